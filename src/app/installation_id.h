#pragma once

#include "core/clock.h"

#include <QString>

class QSettings;

namespace korvanta {

inline constexpr char kDeviceIdKey[] = "deviceId";

// The text that identifies this installation (the backup service puts it on its cloud copies):
// a new identifier made on the first start and kept in the application's configuration, so that
// every later start of the same installation reads the same text.
QString installationId(QSettings& settings, const Clock& clock);

// The same, in the application's own configuration.
QString installationId(const Clock& clock);

} // namespace korvanta
