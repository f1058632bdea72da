/*
 * Keeps one session's bill on screen and in step with the store. The constructor builds the
 * widgets once; after that refill(), called by the store's listener, matches cards to legs and
 * decides which buttons show, while tick() moves the clocks, the total and the undo button.
 * refill() calls tick() itself, so amounts are written in one place. A button press does not touch
 * the widgets: it opens another dialog or hands over an action, and a change of the records comes
 * back through the listener.
 */
#include "ui/sessions/session_dialog.h"

#include "core/record.h"
#include "core/stamp.h"
#include "domain/billing/session_totals.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/pages/food/order_dialog.h"
#include "ui/sessions/leg_card.h"
#include "ui/sessions/order_list.h"
#include "ui/sessions/split_dialog.h"
#include "ui/sessions/start_session_dialog.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/tinted_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvanta::ui {
namespace {

using theme::Role;
using theme::Tone;

constexpr std::int64_t kUndoSeconds = 120;

// An empty object stands in for a missing record, so callers read fields without testing for null.
// The result is a reference, not a copy, so the record needs an owner for as long as it is read.
const Json& recordOr(const RecordPtr& record) {
    static const Json none = Json::object();
    return record ? *record : none;
}

QString subtitleOf(ShopAppState& state, const Json& session) {
    return (flag(session, "isGroup") ? QStringLiteral("جلسة مجموعة") : QStringLiteral("جلسة فردية")) +
           QStringLiteral(" • بدأت ") + isolated(state.time(text(session, "start"))) + QStringLiteral(" • ") +
           QString::fromStdString(text(session, "startedBy"));
}

QPushButton* bottomButton(const QString& label, ButtonKind kind, const char* icon, const char* name, QWidget* parent) {
    QPushButton* button = makeButton(label, kind, icon ? QString::fromLatin1(icon) : QString(), parent);
    button->setObjectName(QString::fromLatin1(name));
    // A push button in a QDialog is auto-default unless told otherwise, and Return could then
    // press it; without that it takes a click or the space key.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The base class is initialised first, so the title and subtitle look the record up by the
// parameter before the last initialiser moves it into m_sessionId. Both are read once here;
// refill() does not renew them.
SessionDialog::SessionDialog(ShopAppState& state, std::string sessionId)
    : StandardDialog(state.window(), QString::fromStdString(text(recordOr(state.store().find(sessionId)), "name")),
                     subtitleOf(state, recordOr(state.store().find(sessionId))), nullptr, {QString(), {}, 660}),
      m_app(state), m_store(state.store()), m_sessionId(std::move(sessionId)) {
    setObjectName(QStringLiteral("sessionDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_legColumn = new QVBoxLayout;
    m_legColumn->setSpacing(10);
    column->addLayout(m_legColumn);
    m_orders = new OrderList(state, true, body);
    column->addWidget(m_orders);
    column->addWidget(buildTotal(body));
    column->addWidget(buildButtons(body));
    // Needs the widgets made above: refill() takes the cards' parent from m_legColumn, which has
    // one only once it sits in the body's layout, and it writes to the orders, the total and the
    // buttons.
    refill();
    setBodyHeightLimit(640); // much to show: as tall as the window allows
    setBody(body);

    // The callback holds a bare this, so its id is kept and the destructor must remove it. The
    // tick connection has this as its receiver, and Qt drops it by itself.
    m_listener = m_store.addListener([this] { refill(); });
    connect(&state, &ShopAppState::ticked, this, &SessionDialog::tick);
}

SessionDialog::~SessionDialog() {
    m_store.removeListener(m_listener);
}

QWidget* SessionDialog::buildTotal(QWidget* parent) {
    auto* panel = new TintedBox(theme::colour(Role::Accent, 0.10), 16, 18, parent);
    panel->setObjectName(QStringLiteral("sessionTotalPanel"));
    panel->contentLayout()->addWidget(makeLabel(QStringLiteral("إجمالي الحساب"), 14, QFont::Bold, Tone::Accent, panel),
                                      1, Qt::AlignVCenter);
    m_total = makeLabel({}, 22, QFont::ExtraBold, Tone::Accent, panel);
    m_total->setObjectName(QStringLiteral("sessionTotal"));
    panel->contentLayout()->addWidget(m_total, 0, Qt::AlignVCenter);
    return panel;
}

QWidget* SessionDialog::buildButtons(QWidget* parent) {
    auto* buttons = new QWidget(parent);
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_addDevice =
        bottomButton(QStringLiteral("إضافة جهاز"), ButtonKind::Outlined, icons::kAdd, "addDeviceButton", buttons);
    m_split = bottomButton(QStringLiteral("تقسيم الحساب"), ButtonKind::Outlined, icons::kCallSplit, "splitBillButton",
                           buttons);
    m_addOrder =
        bottomButton(QStringLiteral("إضافة طلب"), ButtonKind::Outlined, icons::kLocalCafe, "addOrderButton", buttons);
    row->addWidget(m_addDevice, 1);
    row->addWidget(m_split, 1);
    row->addWidget(m_addOrder, 1);
    column->addLayout(row);
    m_finish = bottomButton(QStringLiteral("إنهاء الجلسة بالكامل"), ButtonKind::Filled, nullptr, "finishSessionButton",
                            buttons);
    m_undo = bottomButton(QStringLiteral("استرجاع الإنهاء"), ButtonKind::Outlined, icons::kUndo, "undoFinishButton",
                          buttons);
    column->addWidget(m_finish);
    column->addWidget(m_undo);

    connect(m_addDevice, &QPushButton::clicked, this, [this] {
        if (const RecordPtr session = m_store.find(m_sessionId))
            (new StartSessionDialog(m_app, {.existing = session}))->open();
    });
    // The total is taken at the press, so the calculator works on a fixed amount while this dialog
    // goes on ticking.
    connect(m_split, &QPushButton::clicked, this,
            [this] { (new SplitDialog(m_app, sessionTotal(m_store, m_sessionId)))->open(); });
    connect(m_addOrder, &QPushButton::clicked, this, [this] { (new OrderDialog(m_app, m_sessionId))->open(); });
    connect(m_finish, &QPushButton::clicked, this, [this] { m_app.openFinish(QString::fromStdString(m_sessionId)); });
    connect(m_undo, &QPushButton::clicked, this, [this] {
        // The action captures the store and a copy of the id, not this, so it does not depend on
        // the dialog still being there when it runs.
        ShopStore* store = &m_store;
        m_app.act([store, id = m_sessionId] { return store->undoFinish(id); }, QStringLiteral("تم استرجاع الجلسة"));
    });
    return buttons;
}

LegCard* SessionDialog::legCard(const std::string& legId) const {
    const auto found =
        std::find_if(m_cards.begin(), m_cards.end(), [&](const LegCard* card) { return card->legId() == legId; });
    return found == m_cards.end() ? nullptr : *found;
}

std::vector<LegCard*> SessionDialog::legCards() const {
    return m_cards;
}

void SessionDialog::refill() {
    const TimePoint now = m_store.clock().now();
    const Json& session = recordOr(m_store.find(m_sessionId));
    // Taken before setSession(), which may show or hide the list, so the two states can be
    // compared at the end. isVisibleTo() answers for the list within the dialog even while the
    // dialog itself is hidden.
    const bool hadOrders = m_orders->isVisibleTo(this);

    // The cards in the store's order: kept where the leg is still there, made for a new leg.
    std::vector<LegCard*> cards;
    bool reordered = false;
    for (const RecordPtr& leg : m_store.legsOf(m_sessionId)) {
        LegCard* card = legCard(text(*leg, "id"));
        if (!card) {
            card = new LegCard(m_app, m_legColumn->parentWidget());
            reordered = true;
        }
        card->setLeg(leg, now);
        cards.push_back(card);
    }
    for (LegCard* card : m_cards)
        if (std::find(cards.begin(), cards.end(), card) == cards.end()) {
            // Deleted once control is back in the event loop, so a handler of this card that is
            // still running ends on a live object.
            card->deleteLater();
            reordered = true;
        }
    // With legs A, B becoming B, A no card is new or gone, yet the lists differ. Adding every card
    // again in the new order leaves the layout in that order.
    if (reordered || cards != m_cards) {
        for (LegCard* card : cards)
            m_legColumn->addWidget(card); // moves a kept card to its place
        for (LegCard* card : cards)
            card->show();
        reordered = true;
    }
    m_cards = std::move(cards);

    m_orders->setSession(m_sessionId);
    const bool open = !has(session, "closed") && !isDeleted(session);
    m_addDevice->setVisible(open && flag(session, "isGroup") && m_store.can("start"));
    m_addOrder->setVisible(open && m_store.can("orders"));
    m_finish->setVisible(open && m_store.can("finish"));
    tick();
    if (reordered || hadOrders != m_orders->isVisibleTo(this))
        bodyChanged();
}

void SessionDialog::tick() {
    const TimePoint now = m_store.clock().now();
    for (LegCard* card : m_cards)
        card->tick(now);
    const QString total = QString::fromStdString(money(m_store, sessionTotal(m_store, m_sessionId)));
    if (m_total->text() != total)
        m_total->setText(total);
    showUndo(recordOr(m_store.find(m_sessionId)), now);
}

void SessionDialog::showUndo(const Json& session, TimePoint now) {
    bool undoable = false;
    if (const std::optional<TimePoint> closed = tryDate(textView(session, "closed"));
        closed && !isDeleted(session) && m_store.can("undoFinish"))
        undoable = std::chrono::duration_cast<std::chrono::seconds>(now - *closed).count() <= kUndoSeconds;
    m_undo->setVisible(undoable);
}

} // namespace korvanta::ui
