/*
 * Shows one session as a pressable row of child labels over a painted panel. The constructor
 * builds empty labels, setSession() fills them from a record and remembers its id, and tick() then
 * works from that id alone, reading only the bill again. A row can be given another session later,
 * since the press handler too looks at the id only when it is pressed.
 */
#include "ui/sessions/session_row.h"

#include "core/record.h"
#include "domain/billing/session_totals.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/clock_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/record_text.h"
#include "ui/widgets/store_time.h"
#include "ui/widgets/surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {

using theme::Role;

SessionRow::SessionRow(ShopAppState& state, QWidget* parent) : QAbstractButton(parent), m_app(state) {
    setObjectName(QStringLiteral("sessionRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    m_icon = new MaterialIcon(QString::fromLatin1(icons::kPerson), 26, theme::colour(Role::Info), this);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_name = makeLabel({}, 15, QFont::Bold, theme::Tone::Normal, this);
    m_name->setObjectName(QStringLiteral("sessionRowName"));
    m_devices = makeLabel({}, 11, QFont::Normal, theme::Tone::Muted, this);
    m_devices->setObjectName(QStringLiteral("sessionRowDevices"));
    m_start = makeLabel({}, 11, QFont::Normal, theme::Tone::Muted, this);
    m_start->setObjectName(QStringLiteral("sessionRowStart"));
    texts->addWidget(m_name);
    texts->addWidget(m_devices);
    texts->addWidget(m_start);
    row->addLayout(texts, 1);
    m_total = makeLabel({}, 16, QFont::ExtraBold, theme::Tone::Accent, this);
    m_total->setObjectName(QStringLiteral("sessionRowTotal"));
    row->addWidget(m_total, 0, Qt::AlignVCenter);
    connect(this, &QAbstractButton::clicked, this, [this] { m_app.openSession(QString::fromStdString(m_sessionId)); });
}

// A start that cannot be read gives an empty string. With the AP mark, hh counts to twelve: 16:00
// is written 04:00 with the afternoon sign.
QString SessionRow::startText(const Json& session) {
    const std::optional<QDateTime> start = localDateTimeOf(textView(session, "start"));
    return start ? arabicLocale().toString(*start, QStringLiteral("yyyy/MM/dd • hh:mm AP")) : QString();
}

// The record must not be null. The id is set first because both the look-up of the legs and tick()
// use it.
void SessionRow::setSession(const RecordPtr& session) {
    const ShopStore& store = m_app.store();
    // Qualified because QAbstractButton has a text() of its own that would be found first.
    m_sessionId = korvanta::text(*session, "id");
    m_icon->setIcon(QString::fromLatin1(flag(*session, "isGroup") ? icons::kGroups : icons::kPerson));
    m_name->setText(recordText(*session, "name"));
    QStringList devices;
    for (const RecordPtr& leg : store.legsOf(m_sessionId))
        devices << isolated(recordText(*leg, "deviceName"));
    m_devices->setText(devices.join(QStringLiteral(" • ")));
    m_start->setText(isolated(startText(*session)) + QStringLiteral(" • ") + recordText(*session, "startedBy"));
    tick();
}

void SessionRow::tick() {
    const QString total = QString::fromStdString(money(m_app.store(), sessionTotal(m_app.store(), m_sessionId)));
    if (m_total->text() != total)
        m_total->setText(total);
}

// The constructor installs the layout, so it is there whenever Qt asks for the size.
QSize SessionRow::sizeHint() const {
    return layout()->sizeHint();
}

// QAbstractButton leaves its painting to the subclass. Only the panel is drawn here; the labels
// are child widgets and paint themselves on top.
void SessionRow::paintEvent(QPaintEvent*) {
    paintPanel(*this, 14, theme::colour(m_hovered ? Role::Background : Role::Panel));
}

void SessionRow::enterEvent(QEnterEvent*) {
    m_hovered = true;
    update();
}

void SessionRow::leaveEvent(QEvent*) {
    m_hovered = false;
    update();
}

} // namespace korvanta::ui
