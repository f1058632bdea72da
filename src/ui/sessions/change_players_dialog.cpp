/*
 * Lets the user step a player count up or down and hands the result to the store when the dialog
 * is confirmed. The constructor takes the leg's id and starting count, then builds the counter
 * panel and a row of facts; after that, change() is the one place that moves the count. It keeps
 * the count, its label and the two buttons in step, so it must not run before buildCounter() has
 * made them. Nothing is written to the store until the confirm action runs, and that action reads
 * the count as it stands then.
 */
#include "ui/sessions/change_players_dialog.h"

#include "core/record.h"
#include "domain/shop_store.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/tinted_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvanta::ui {
namespace {

using theme::Role;
using theme::Tone;

constexpr int kFewest = 1;
constexpr int kMost = 16;

// A small box with a muted caption above its value.
QWidget* factBox(const QString& caption, const QString& value, const char* name, QWidget* parent) {
    auto* box = new TintedBox(theme::colour(Role::Background), 12, 12, parent);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(makeLabel(caption, 11, QFont::Normal, Tone::Muted, box));
    QLabel* shown = makeLabel(value, 15, QFont::ExtraBold, Tone::Normal, box);
    shown->setObjectName(QString::fromLatin1(name));
    column->addWidget(shown);
    box->contentLayout()->addLayout(column, 1);
    return box;
}

} // namespace

// The confirm action goes to the base class before m_store, m_legId and m_players are initialised.
// It only captures this and reads them when it runs, so it must not be called during construction.
// The count is clamped as a 64-bit value before it is narrowed to int: a leg with 20 players
// starts the counter at 16, and one with 0 starts it at 1.
ChangePlayersDialog::ChangePlayersDialog(ShopAppState& state, const Json& leg)
    : StandardDialog(state.window(), QStringLiteral("تغيير عدد اللاعبين"),
                     QStringLiteral("يُغلق الجزء السابق بسعره ويبدأ الحساب الجديد من لحظة التغيير."), nullptr,
                     {QStringLiteral("تطبيق من الآن"),
                      [this] { return m_store.changePlayers(m_legId, std::int64_t(m_players)); }}),
      m_store(state.store()), m_legId(text(leg, "id")),
      m_players(int(std::clamp<std::int64_t>(integerOr(leg, "players", 1), kFewest, kMost))) {
    setObjectName(QStringLiteral("changePlayersDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildCounter(body));
    column->addWidget(buildFacts(leg, body));
    setBody(body);
    // A step of 0 keeps the count but fills the number label, which was made empty, and sets both
    // buttons for the starting count.
    change(0);
    m_increase->setFocus();
}

QWidget* ChangePlayersDialog::buildCounter(QWidget* parent) {
    auto* panel = new TintedBox(theme::colour(Role::Info, 0.10), 18, 18, parent);
    panel->setObjectName(QStringLiteral("playersPanel"));
    QHBoxLayout* row = panel->contentLayout();
    // Reading order: fewer at the start, the number, more at the end.
    m_decrease = makeRoundButton(QString::fromLatin1(icons::kRemove), theme::colour(Role::Text), panel);
    m_decrease->setObjectName(QStringLiteral("playersDecrease"));
    row->addWidget(m_decrease, 0, Qt::AlignVCenter);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(0);
    m_number = makeLabel({}, 40, QFont::ExtraBold, Tone::Info, panel);
    m_number->setObjectName(QStringLiteral("playersNumber"));
    m_number->setAlignment(Qt::AlignCenter);
    auto* unit = makeLabel(QStringLiteral("لاعب"), 12, QFont::Bold, Tone::Muted, panel);
    unit->setAlignment(Qt::AlignCenter);
    middle->addWidget(m_number);
    middle->addWidget(unit);
    row->addLayout(middle, 1);
    m_increase = makeRoundButton(QString::fromLatin1(icons::kAdd), theme::colour(Role::Info), panel);
    m_increase->setObjectName(QStringLiteral("playersIncrease"));
    row->addWidget(m_increase, 0, Qt::AlignVCenter);
    connect(m_decrease, &QToolButton::clicked, this, [this] { change(-1); });
    connect(m_increase, &QToolButton::clicked, this, [this] { change(+1); });
    return panel;
}

// The previous count is read from the leg and not from m_players, so it does not move with the
// buttons and is not clamped.
QWidget* ChangePlayersDialog::buildFacts(const Json& leg, QWidget* parent) {
    auto* facts = new QWidget(parent);
    auto* row = new QHBoxLayout(facts);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(factBox(QStringLiteral("العدد السابق"), QString::number(integerOr(leg, "players", 1)),
                           "previousPlayers", facts),
                   1);
    row->addWidget(factBox(QStringLiteral("يبدأ التغيير"), QStringLiteral("الآن"), "changeStarts", facts), 1);
    return facts;
}

// Stepping from 15 to 16 disables the increase button; if that button had the focus, it goes to
// the decrease button, and the other way round on reaching 1. A step past a limit is clamped back
// to it.
void ChangePlayersDialog::change(int by) {
    m_players = std::clamp(m_players + by, kFewest, kMost);
    m_number->setText(QString::number(m_players));
    // A button that is about to be disabled would take the focus with it: keep it in the panel.
    const bool focusWasOnAButton = m_decrease->hasFocus() || m_increase->hasFocus();
    // The 2 and the 15 here and below are one step inside kFewest and kMost, so a change to those
    // limits has to be made here as well.
    m_decrease->setEnabled(m_players >= 2);
    m_increase->setEnabled(m_players <= 15);
    if (focusWasOnAButton && !m_decrease->hasFocus() && !m_increase->hasFocus())
        (m_increase->isEnabled() ? m_increase : m_decrease)->setFocus();
}

} // namespace korvanta::ui
