// The two dialogs the shell itself opens: the quick search of the narrow layout and the alerts.
#include "ui/shell/shop_app_state.h"

#include "core/record.h"
#include "ui/theme/icons.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/state_colour.h"

#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {

// Starts from the current search text, so opening the dialog and confirming unchanged keeps the
// search apart from trimmed blanks. The field is created before the dialog because the confirm
// action has to capture it.
StandardDialog* ShopAppState::quickSearchDialog() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    TextField* input = field(QStringLiteral("اكتب كلمة البحث"), QString::fromLatin1(icons::kSearch));
    input->setObjectName(QStringLiteral("quickSearchField"));
    input->setText(m_query);
    column->addWidget(input);
    auto* dialog = modal(QStringLiteral("البحث السريع"), QStringLiteral("ابحث عن جهاز أو عميل أو مجموعة أو حجز."), body,
                         QStringLiteral("عرض النتائج"), [this, input] {
                             // The text is read when the action runs, so it is what the user typed
                             // last.
                             setQuery(input->text().trimmed());
                             return Completion::success();
                         });
    dialog->setObjectName(QStringLiteral("quickSearchDialog"));
    // Enter takes the same path as the button, which keeps the trimming in one place.
    connect(input, &TextField::returnPressed, dialog, &StandardDialog::submit);
    input->setFocus();
    return dialog;
}

// The list is a snapshot taken when the dialog is built; its rows are not updated while it stays
// open.
StandardDialog* ShopAppState::alertsDialog() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const std::vector<DeviceAlert> alerts = deviceAlerts();
    // With no alerts the calm text is the only content, as the loop below then adds no rows.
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
        // The icon's colour is derived from the same state text that the row shows, so the two
        // cannot disagree.
        const QColor colour = stateColour(alert.state.toStdString());
        auto* row = new ListRow(new MaterialIcon(QString::fromLatin1(icons::kTimer), 24, colour),
                                QString::fromStdString(text(*alert.device, "name")), alert.state, body);
        row->setObjectName(QStringLiteral("alertRow"));
        // The click comes after this function has returned and the alerts list is gone, so the
        // handler keeps its own copy of the id. It looks up the running session by that id at the
        // moment of the click and passes on the session's group, not the device.
        const std::string deviceId = text(*alert.device, "id");
        connect(row, &ListRow::clicked, this, [this, deviceId] {
            // The device may have been finished since the dialog opened; then there is nothing to open.
            if (const RecordPtr leg = m_store.legFor(deviceId))
                emit sessionRequested(QString::fromStdString(text(*leg, "group")));
        });
        column->addWidget(row);
    }
    // Called with an empty button text and an empty action, since there is nothing to confirm.
    auto* dialog = modal(QStringLiteral("تنبيهات الصالة"), QStringLiteral("الجلسات التي تحتاج انتباهك الآن."), body,
                         QString(), {});
    dialog->setObjectName(QStringLiteral("alertsDialog"));
    return dialog;
}

} // namespace korvanta::ui
