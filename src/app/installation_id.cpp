/*
 * Reads the stored identifier or, when the value is missing or empty, makes one from the clock's
 * time and stores it.
 */
#include "app/installation_id.h"

#include "core/ids.h"

#include <QSettings>

namespace korvanta {

QString installationId(QSettings& settings, const Clock& clock) {
    const QString key = QString::fromLatin1(kDeviceIdKey);
    QString id = settings.value(key).toString();
    if (id.isEmpty()) {
        id = QString::fromStdString(newId(clock.now()));
        settings.setValue(key, id);
        // Written out now, so that a later crash does not lose the identifier already handed out.
        settings.sync();
    }
    return id;
}

QString installationId(const Clock& clock) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("korvanta"),
                       QStringLiteral("korvanta"));
    return installationId(settings, clock);
}

} // namespace korvanta
