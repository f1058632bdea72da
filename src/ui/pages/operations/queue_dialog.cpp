/*
 * Collects a new queue entry and hands it to the store. The name and phone are read from their
 * fields when the entry is saved, while the number of players and the device type are kept in
 * m_count and m_chosenType, which the controls update as they are used. Both start with a valid
 * value, so the dialog can be saved without touching either control.
 */
#include "ui/pages/operations/queue_dialog.h"

#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/counter_selector.h"
#include "ui/widgets/select_field.h"
#include "ui/widgets/text_field.h"

#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

// The last number accepted: from 32 the plus button asks for 33, which setPlayers ignores.
constexpr int kMostPlayers = 32;

// The unit word shown beside the number: one form for a single player, another for more.
QString playersUnit(int players) {
    return players == 1 ? QStringLiteral("لاعب") : QStringLiteral("لاعبين");
}

} // namespace

QueueDialog::QueueDialog(ShopAppState& state)
    : StandardDialog(state.window(), QStringLiteral("إضافة إلى قائمة الانتظار"),
                     QStringLiteral("سيظهر العميل حسب وقت وصوله."), nullptr,
                     {QStringLiteral("إضافة للانتظار"),
                      [this] {
                          // Reads the members when it is called, which must be after construction.
                          // The named fields have to stay in the order in which the struct
                          // declares them, as C++ requires.
                          return m_app.store().addQueue({.deviceType = m_chosenType.toStdString(),
                                                         .name = m_name->text().toStdString(),
                                                         .phone = m_phone->text().toStdString(),
                                                         .players = m_count});
                      }}),
      m_app(state) {
    setObjectName(QStringLiteral("queueDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_name = state.field(QStringLiteral("اسم العميل أو المجموعة"), QString::fromLatin1(icons::kPersonOutline));
    m_name->setObjectName(QStringLiteral("queueNameInput"));
    m_phone = state.field(QStringLiteral("رقم الهاتف (اختياري)"), {}, 1, true);
    m_phone->setObjectName(QStringLiteral("queuePhoneInput"));
    // Starts at 1, the same as m_count. The buttons pass the wanted number to setPlayers, which
    // decides whether it is taken.
    m_players =
        state.counterSelector([this] { setPlayers(m_count - 1); }, [this] { setPlayers(m_count + 1); },
                              QStringLiteral("عدد اللاعبين"), playersUnit(1), 1, theme::colour(theme::Role::Info));
    m_players->setObjectName(QStringLiteral("queuePlayers"));

    SelectField::Options types;
    for (const std::string& type : deviceTypes(state.store()))
        types.emplace_back(QString::fromStdString(type), QString::fromStdString(type));
    // With no device types in the store, one fixed choice is offered. It also keeps the list from
    // being empty, which front() below relies on.
    if (types.empty())
        types.emplace_back(QStringLiteral("PS5"), QStringLiteral("PS5"));
    m_chosenType = types.front().first.toString();
    m_type = state.select(QStringLiteral("نوع الجهاز المطلوب"), m_chosenType, types,
                          [this](const QVariant& type) { m_chosenType = type.toString(); });
    m_type->setObjectName(QStringLiteral("queueTypeInput"));
    column->addWidget(m_name);
    column->addWidget(m_phone);
    column->addWidget(m_players);
    column->addWidget(m_type);
    setBody(body);
    m_name->setFocus();
}

void QueueDialog::setPlayers(int players) {
    // A number out of range changes nothing, so the count that is saved and the one on screen stay
    // equal.
    if (players < 1 || players > kMostPlayers)
        return;
    m_count = players;
    m_players->setValue(players);
    m_players->setUnit(playersUnit(players));
}

} // namespace korvanta::ui
