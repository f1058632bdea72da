/*
 * Draws one leg as a card and keeps its clock and price moving. The constructor builds the widgets
 * empty; setLeg() has to supply a record before the card shows anything useful. It stores that
 * record, sets the icon, badge, text line and buttons from it, and ends in tick(). Later calls to
 * tick() work from the stored record and not from the store, so a change to the leg reaches the
 * card only through another setLeg(). The buttons pass the current leg id to the app state, which
 * opens the dialogs.
 */
#include "ui/sessions/leg_card.h"

#include "core/record.h"
#include "domain/billing/billing.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/clock_face.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/record_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;
using theme::Tone;

// Leaves the label untouched when the text is the same, as with a price that has not moved since
// the last tick.
void setTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

QPushButton* actionButton(const QString& label, ButtonKind kind, const char* name, QWidget* parent) {
    QPushButton* button = makeButton(label, kind, {}, parent);
    button->setObjectName(QString::fromLatin1(name));
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter could then
    // press one of these, such as the one that finishes the device.
    button->setAutoDefault(false);
    return button;
}

} // namespace

LegCard::LegCard(ShopAppState& state, QWidget* parent) : Surface(16, parent), m_app(state), m_store(state.store()) {
    setObjectName(QStringLiteral("legCard"));
    QVBoxLayout* column = contentLayout();
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    m_icon = new MaterialIcon(QString::fromLatin1(icons::kSportsEsports), 22, theme::colour(Role::Info), this);
    head->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_deviceName = makeLabel({}, 15, QFont::ExtraBold, Tone::Normal, this);
    m_deviceName->setObjectName(QStringLiteral("legDeviceName"));
    // The name comes from a record. In the label's automatic format, a name that looks like markup
    // would be rendered as rich text instead of being shown as written.
    m_deviceName->setTextFormat(Qt::PlainText);
    head->addWidget(m_deviceName, 1, Qt::AlignVCenter);
    m_badge = new Badge({}, theme::colour(Role::Info), this);
    m_badge->setObjectName(QStringLiteral("legBadge"));
    head->addWidget(m_badge, 0, Qt::AlignVCenter);
    column->addLayout(head);

    // The time played and the price so far, at the two ends of one line.
    auto* reading = new QHBoxLayout;
    m_clock = new ClockFace(22, this);
    m_clock->setObjectName(QStringLiteral("legClock"));
    // With a fixed size the clock does not grow, so the stretch after it takes the spare width and
    // pushes the amount to the far end.
    m_clock->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    reading->addWidget(m_clock, 0, Qt::AlignVCenter);
    reading->addStretch(1);
    m_amount = makeLabel({}, 17, QFont::ExtraBold, Tone::Accent, this);
    m_amount->setObjectName(QStringLiteral("legAmount"));
    reading->addWidget(m_amount, 0, Qt::AlignVCenter);
    column->addLayout(reading);

    m_line = makeLabel({}, 11, QFont::Normal, Tone::Muted, this);
    m_line->setObjectName(QStringLiteral("legLine"));
    m_line->setWordWrap(true);
    column->addWidget(m_line);
    column->addWidget(buildActions());
}

// Makes the buttons once; setLeg() only shows or hides them. The handlers read m_legId at the time
// of the click, so the card can be given another leg without connecting them again.
QWidget* LegCard::buildActions() {
    m_actions = new QWidget(this);
    auto* row = new QHBoxLayout(m_actions);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(2);
    m_extend = actionButton(QStringLiteral("تمديد"), ButtonKind::Text, "legExtendButton", m_actions);
    m_transfer = actionButton(QStringLiteral("نقل"), ButtonKind::Text, "legTransferButton", m_actions);
    m_edit = actionButton(QStringLiteral("تعديل"), ButtonKind::Text, "legEditButton", m_actions);
    m_players = actionButton(QStringLiteral("عدد اللاعبين"), ButtonKind::Text, "legPlayersButton", m_actions);
    m_finish = actionButton(QStringLiteral("إنهاء الجهاز"), ButtonKind::Danger, "legFinishButton", m_actions);
    for (QPushButton* button : {m_extend, m_transfer, m_edit, m_players})
        row->addWidget(button);
    row->addStretch(1);
    row->addWidget(m_finish);

    // Each opens its dialog for the leg as it is when pressed.
    const auto id = [this] { return QString::fromStdString(m_legId); };
    // Extending and editing share one call; the flag tells them apart, false here and true for
    // editing.
    connect(m_extend, &QPushButton::clicked, this, [this, id] { m_app.openExtendDialog(id(), false); });
    connect(m_transfer, &QPushButton::clicked, this, [this, id] { m_app.openTransfer(id()); });
    connect(m_edit, &QPushButton::clicked, this, [this, id] { m_app.openExtendDialog(id(), true); });
    connect(m_players, &QPushButton::clicked, this, [this, id] { m_app.openChangePlayers(id()); });
    connect(m_finish, &QPushButton::clicked, this, [this, id] {
        // Finishing also needs the session's id, which is read from the leg's group field, so it
        // does nothing before the first setLeg().
        if (m_leg)
            m_app.openFinish(recordText(*m_leg, "group"), id());
    });
    return m_actions;
}

// The leg must not be null, as it is read straight away. Keeping the pointer in m_leg is what lets
// tick() work without a look-up.
void LegCard::setLeg(const RecordPtr& leg, TimePoint now) {
    m_leg = leg;
    m_legId = text(*leg, "id");
    const RecordPtr device = m_store.find(text(*leg, "device"));
    // A device that is not found, or of another type than PC, gets the game controller icon.
    const bool pc = device && text(*device, "type") == "PC";
    m_icon->setIcon(QString::fromLatin1(pc ? icons::kDesktopWindows : icons::kSportsEsports));
    setTextIfChanged(m_deviceName, recordText(*leg, "deviceName"));

    const bool running = !has(*leg, "closed");
    m_badge->setText(running ? QStringLiteral("قيد اللعب") : QStringLiteral("منتهية"));
    m_badge->setColour(theme::colour(running ? Role::Info : Role::Muted));
    m_icon->setColour(theme::colour(running ? Role::Info : Role::Muted));

    QString line = QString::number(integerOr(*leg, "players", 1)) + QStringLiteral(" لاعبين • بدأت ") +
                   isolated(m_app.time(text(*leg, "start")));
    if (!running)
        line += QStringLiteral(" • انتهت ") + isolated(m_app.time(text(*leg, "closed")));
    setTextIfChanged(m_line, line);

    // A leg without an end has no planned finish to move, so extending and editing are both off
    // for it. With all permissions, such a running leg offers transfer, players and finish; a
    // closed leg offers nothing.
    const bool timed = has(*leg, "end");
    const bool mayExtend = running && timed && m_store.can("extend");
    const bool mayTransfer = running && m_store.can("transfer");
    const bool mayEdit = running && timed && m_store.can("edit");
    const bool mayChangePlayers = running && m_store.can("players");
    const bool mayFinish = running && m_store.can("finish");
    m_extend->setVisible(mayExtend);
    m_transfer->setVisible(mayTransfer);
    m_edit->setVisible(mayEdit);
    m_players->setVisible(mayChangePlayers);
    m_finish->setVisible(mayFinish);
    // Worked out from the flags and not from the buttons' isVisible(), which is false for as long
    // as the card itself is not on screen. Hiding the whole row avoids an empty gap under a closed
    // leg.
    m_actions->setVisible(mayExtend || mayTransfer || mayEdit || mayChangePlayers || mayFinish);
    tick(now);
}

void LegCard::tick(TimePoint now) {
    // Before the first setLeg() there is no record to read, and a tick is ignored.
    if (!m_leg)
        return;
    const bool running = !has(*m_leg, "closed");
    m_clock->setReading(QString::fromStdString(timerText(elapsedSeconds(*m_leg, now))),
                        theme::colour(running ? Role::Text : Role::Muted));
    setTextIfChanged(m_amount, QString::fromStdString(money(m_store, cost(*m_leg, now))));
}

} // namespace korvanta::ui
