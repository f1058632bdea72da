/*
 * Lists the device alerts the app state reports at the moment of opening, one pressable row each,
 * or a single calm message when there are none. The list is read once in the constructor, while
 * the session behind a row is looked up only when that row is pressed.
 */
#include "ui/shell/alerts_dialog.h"

#include "core/record.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/state_colour.h"

#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {

AlertsDialog::AlertsDialog(ShopAppState& state)
    : StandardDialog(state.window(), QStringLiteral("تنبيهات الصالة"),
                     QStringLiteral("الجلسات التي تحتاج انتباهك الآن."), nullptr, {QString(), {}}) {
    setObjectName(QStringLiteral("alertsDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const std::vector<DeviceAlert> alerts = state.deviceAlerts();
    if (alerts.empty()) {
        auto* calm = makeLabel(QStringLiteral("كل شيء على ما يرام. لا توجد تنبيهات الآن."), theme::kBody, QFont::Normal,
                               theme::Tone::Muted, body);
        calm->setObjectName(QStringLiteral("alertsCalmText"));
        calm->setAlignment(Qt::AlignCenter);
        calm->setWordWrap(true);
        calm->setContentsMargins(24, 24, 24, 24);
        column->addWidget(calm);
    }
    for (const DeviceAlert& alert : alerts) {
        // The state text is used twice: stateColour picks the icon's colour from it, and the row
        // shows it as it stands.
        const QColor colour = stateColour(alert.state.toStdString());
        auto* row = new ListRow(new MaterialIcon(QString::fromLatin1(icons::kTimer), 24, colour),
                                QString::fromStdString(text(*alert.device, "name")), alert.state, body);
        row->setObjectName(QStringLiteral("alertRow"));
        // Copied for the handler below, because alerts is a local that ends with the constructor.
        // The app state is captured by reference there, so it must outlive the rows.
        const std::string deviceId = text(*alert.device, "id");
        connect(row, &ListRow::clicked, this, [&state, deviceId] {
            // The device may have been finished since the dialog opened; then there is nothing to open.
            if (const RecordPtr leg = state.store().legFor(deviceId))
                state.openSession(QString::fromStdString(text(*leg, "group")));
        });
        column->addWidget(row);
    }
    setBody(body);
}

} // namespace korvanta::ui
