#pragma once

#include "core/json.h"

#include <QString>

namespace korvanta {

// The words of the dialog that stays on screen when a leg's time is up, so that the shell only
// lays them out: the device (highlighted there), when the session ended in the shop's local time
// with the Arabic locale, and what to do about it.
struct SessionEndDialogText {
    QString title;
    QString deviceName;
    QString message; // two lines
    QString button;
};

SessionEndDialogText sessionEndDialogText(const Json& leg, bool time24);

} // namespace korvanta
