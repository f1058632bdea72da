/*
 * Draws one device as a row on a painted panel, with its texts, a state badge and two buttons. The
 * constructor makes the widgets without content; setDevice() fills them from a record and ends in
 * tick(), which works out the state. The page can therefore refresh the badge through tick()
 * alone, without touching the texts. The edit button looks its device up by id when clicked, while
 * confirmArchive() takes the name from the record held since the last setDevice().
 */
#include "ui/pages/devices/device_row.h"

#include "core/record.h"
#include "domain/billing/device_state.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/korvanta_nav_icon.h"
#include "ui/widgets/state_colour.h"
#include "ui/widgets/surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvanta::ui {

using theme::Role;

// setDevice() must follow before the row is used: until then it has no texts, and confirmArchive()
// would dereference an empty m_device.
DeviceRow::DeviceRow(ShopAppState& state, QWidget* parent) : QFrame(parent), m_app(state) {
    setObjectName(QStringLiteral("deviceRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new KorvantaNavIcon(QStringLiteral("devices"), true, 42, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = makeLabel({}, 15, QFont::ExtraBold, theme::Tone::Normal, this);
    m_name->setObjectName(QStringLiteral("deviceRowName"));
    // The details start with the type ("PS5 • VIP • 60 ج.م / ساعة"): drawn as a right-to-left line.
    m_details = new ElidedLabel({}, this);
    m_details->setFont(theme::font(11));
    theme::setTone(m_details, theme::Tone::Muted);
    m_details->setObjectName(QStringLiteral("deviceRowDetails"));
    texts->addWidget(m_name);
    texts->addWidget(m_details);
    // The stretch of 1 gives the texts all the spare width, which keeps the badge and the buttons
    // together at the end of the row.
    row->addLayout(texts, 1);
    m_state = new Badge({}, theme::colour(Role::Accent), this);
    m_state->setObjectName(QStringLiteral("deviceRowState"));
    row->addWidget(m_state, 0, Qt::AlignVCenter);
    m_edit = makeIconButton(QString::fromLatin1(icons::kEdit), QStringLiteral("تعديل الجهاز"),
                            theme::colour(Role::Text), 20, this);
    m_edit->setObjectName(QStringLiteral("editDeviceButton"));
    connect(m_edit, &QToolButton::clicked, this, [this] {
        // Looked up again at the click, so the dialog opens on the store's current record and not
        // on the one last drawn. If the store no longer finds it, the click does nothing.
        if (const RecordPtr device = m_app.store().find(m_deviceId))
            m_app.openDeviceDialog(device);
    });
    row->addWidget(m_edit, 0, Qt::AlignVCenter);
    m_archive = makeIconButton(QString::fromLatin1(icons::kArchiveOutlined), QStringLiteral("أرشفة الجهاز"),
                               theme::colour(Role::Muted), 20, this);
    m_archive->setObjectName(QStringLiteral("archiveDeviceButton"));
    connect(m_archive, &QToolButton::clicked, this, &DeviceRow::confirmArchive);
    row->addWidget(m_archive, 0, Qt::AlignVCenter);
}

// The device must not be null, as it is dereferenced at once. Everything that depends on the
// record is set anew, so a row can be given a changed record at any time.
void DeviceRow::setDevice(const RecordPtr& device, TimePoint now) {
    m_device = device;
    m_deviceId = text(*device, "id");
    m_name->setText(QString::fromStdString(text(*device, "name")));
    // The type and "VIP" are isolated so that Latin text keeps its place in the right-to-left
    // line. The VIP piece brings its own separator, so a plain device goes from type to rate
    // without a doubled dot.
    m_details->setText(isolated(QString::fromStdString(text(*device, "type"))) + QStringLiteral(" • ") +
                       (flag(*device, "vip") ? isolated(QStringLiteral("VIP")) + QStringLiteral(" • ") : QString()) +
                       QString::fromStdString(money(m_app.store(), integerOr(*device, "rate", 0))) +
                       QStringLiteral(" / ساعة"));
    // Only a user who manages devices sees their buttons.
    const bool manages = m_app.store().can("devices");
    // The permission is asked again at each setDevice() but not in tick(), so a change of rights
    // shows only with the next refill.
    m_edit->setVisible(manages);
    m_archive->setVisible(manages);
    tick(now);
}

void DeviceRow::tick(TimePoint now) {
    if (!m_device)
        return;
    // The state depends on the time as well as on the records, so it can change while the device
    // stays the same. Its text also selects the badge's colour, so a reworded state must be
    // matched in stateColour().
    const std::string state = stateOf(m_app.store(), *m_device, now);
    m_state->setText(QString::fromStdString(state));
    m_state->setColour(stateColour(state));
}

void DeviceRow::confirmArchive() {
    auto* body = makeLabel(QStringLiteral("لا يمكن أرشفة جهاز مرتبط بجلسة نشطة أو حجز قادم."), theme::kBody,
                           QFont::Normal, theme::Tone::Muted);
    body->setWordWrap(true);
    // The action runs after this method has returned, and the row may have been removed by then.
    // It therefore captures a copy of the id and the app state, and not this.
    const std::string deviceId = m_deviceId;
    ShopAppState& app = m_app;
    StandardDialog* dialog = m_app.modal(
        QStringLiteral("أرشفة الجهاز"),
        QString::fromStdString(text(*m_device, "name")) + QStringLiteral(" • يظل سجل الجلسات محفوظًا."), body,
        QStringLiteral("تأكيد الأرشفة"), [&app, deviceId] { return app.store().deleteDevice(deviceId); });
    dialog->setObjectName(QStringLiteral("archiveDeviceDialog"));
}

// The base class's painting isn't called, so the panel is all that is drawn behind the child
// widgets.
void DeviceRow::paintEvent(QPaintEvent*) {
    paintPanel(*this, 16, theme::colour(Role::Panel));
}

} // namespace korvanta::ui
