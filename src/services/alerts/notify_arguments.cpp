/*
 * Turns one domain notification into the eight positional values of the daemon's Notify call,
 * taking urgency, sound and expiry from its presentation and leaving icon and actions empty.
 */
#include "services/alerts/notify_arguments.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace korvanta {
namespace {

// The urgency hint has to travel as a D-Bus byte, which QtDBus makes from uchar; an int would
// arrive with another type.
constexpr uchar kNormalUrgency = 1;
constexpr uchar kCriticalUrgency = 2;
constexpr int kNeverExpires = 0;
constexpr int kDaemonDefault = -1;

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QVariantList notifyArguments(const Notification& notification, quint32 replacesId) {
    // Scenario and duration are read separately: "alarm" decides urgency and sound name, "long"
    // decides expiry.
    const NotificationPresentation presentation = notification.presentation();
    const bool alarm = presentation.scenario == "alarm";
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(alarm ? kCriticalUrgency : kNormalUrgency));
    // Vendor categories take the "x-vendor." form; the rest of the name is our channel identifier.
    hints.insert(QStringLiteral("category"),
                 QStringLiteral("x-korvanta.") + fromView(notification.category().identifier));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral(KORVANTA_DESKTOP_ID));
    // Either suppress-sound or sound-name is set, never both; a silent alarm still goes out with
    // critical urgency.
    if (presentation.silent)
        hints.insert(QStringLiteral("suppress-sound"), true);
    else
        hints.insert(QStringLiteral("sound-name"),
                     alarm ? QStringLiteral("alarm-clock-elapsed") : QStringLiteral("dialog-warning"));
    return {QString::fromLatin1(kApplicationName),
            replacesId,
            QString(),
            QString::fromStdString(notification.title),
            QString::fromStdString(notification.body),
            QStringList(),
            hints,
            presentation.duration == "long" ? kNeverExpires : kDaemonDefault};
}

} // namespace korvanta
