/*
 * Shows a session's orders with their total and, where allowed, a button to cancel each one.
 * setSession() is the entry point and is meant to be called again whenever the records may have
 * changed: it rebuilds the rows only if something they show has changed, but refreshes the total
 * and its own visibility each time. makeRow() builds one line and ties its button to
 * askToCancel(), which opens a dialog that passes the reason to the store. That dialog does not
 * redraw the list; a cancelled order appears as such after the next setSession().
 */
#include "ui/sessions/order_list.h"

#include "core/record.h"
#include "domain/billing/session_totals.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/record_text.h"
#include "ui/widgets/text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;
using theme::Tone;

} // namespace

OrderList::OrderList(ShopAppState& state, bool allowCancel, QWidget* parent)
    : QWidget(parent), m_app(state), m_store(state.store()), m_allowCancel(allowCancel) {
    setObjectName(QStringLiteral("orderList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makeLabel(QStringLiteral("المأكولات والمشروبات"), 14, QFont::Bold, Tone::Normal, this));
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(6);
    column->addLayout(m_rows);
    m_total = makeLabel({}, 12, QFont::Bold, Tone::Muted, this);
    m_total->setObjectName(QStringLiteral("ordersTotal"));
    column->addWidget(m_total);
    // Stays hidden until setSession() finds at least one order.
    hide();
}

void OrderList::setSession(const std::string& sessionId) {
    const std::vector<RecordPtr> orders = m_store.ordersFor(sessionId);
    const RecordPtr session = m_store.find(sessionId);
    const bool open = session && !has(*session, "closed");
    // Three things must hold: the owner of this list allows cancelling, the session exists and is
    // not closed, and the user has the permission.
    const bool mayCancel = m_allowCancel && open && m_store.can("cancelOrder");

    // A snapshot of all that the rows depend on: a copy of each order, then the cancel flag as the
    // last element. Two orders without permission give order, order, false; once the permission is
    // granted the last element becomes true, the arrays differ, and the rows are rebuilt with
    // their buttons. Anything new that a row comes to depend on must be added here, or the row
    // will go stale.
    Json shown = Json::array();
    for (const RecordPtr& order : orders)
        shown.push_back(*order);
    shown.push_back(mayCancel);
    if (shown != m_shown) {
        m_shown = std::move(shown);
        // Deleting a row also deletes its labels and button, and Qt takes it out of m_rows. The
        // pointers are dangling from then on, so the list of them is cleared before new rows are
        // added.
        for (const auto& [id, row] : m_rowWidgets)
            delete row;
        m_rowWidgets.clear();
        for (const RecordPtr& order : orders) {
            // An order that is already cancelled gets no button, even when others do.
            QWidget* row = makeRow(*order, mayCancel && !flag(*order, "cancelled"));
            m_rows->addWidget(row);
            m_rowWidgets.emplace_back(text(*order, "id"), row);
        }
    }
    m_total->setText(QStringLiteral("إجمالي الطلبات: ") +
                     isolated(QString::fromStdString(money(m_store, ordersTotal(m_store, sessionId)))));
    // Cancelled orders count here, so a session whose orders were all cancelled still shows the
    // list.
    setVisible(!orders.empty());
}

// Returns null for an unknown id. The pointer is good only until the next rebuild in setSession(),
// so it should not be kept.
QWidget* OrderList::row(const std::string& orderId) const {
    for (const auto& [id, row] : m_rowWidgets)
        if (id == orderId)
            return row;
    return nullptr;
}

QWidget* OrderList::makeRow(const Json& order, bool mayCancel) {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("orderRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);

    const bool cancelled = flag(order, "cancelled");
    const std::int64_t quantity = integerOr(order, "quantity", 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel* title = makeLabel(QString::number(quantity) + QStringLiteral(" × ") + recordText(order, "name"),
                              theme::kBody, QFont::Bold, cancelled ? Tone::Muted : Tone::Normal, row);
    title->setObjectName(QStringLiteral("orderTitle"));
    if (cancelled) {
        // After the style sheet has given the label its font, which would drop the line otherwise.
        title->ensurePolished();
        QFont struck = title->font();
        struck.setStrikeOut(true);
        title->setFont(struck);
    }
    // A cancelled order shows its reason where the others show the unit price and the person who
    // entered the order.
    const QString subtitle = cancelled
                                 ? QStringLiteral("ملغي: ") + recordText(order, "cancelReason")
                                 : isolated(QString::fromStdString(money(m_store, integerOr(order, "unitPrice", 0)))) +
                                       QStringLiteral(" للوحدة • ") + recordText(order, "actor");
    QLabel* below = makeLabel(subtitle, 11, QFont::Normal, Tone::Muted, row);
    below->setObjectName(QStringLiteral("orderSubtitle"));
    texts->addWidget(title);
    texts->addWidget(below);
    line->addLayout(texts, 1);

    // Three units at 250 come to 750; the same order cancelled shows 0. A missing price or
    // quantity also counts as 0.
    const std::int64_t value = cancelled ? 0 : integerOr(order, "unitPrice", 0) * quantity;
    QLabel* amount = makeLabel(QString::fromStdString(money(m_store, value)), theme::kBody, QFont::ExtraBold,
                               cancelled ? Tone::Muted : Tone::Normal, row);
    amount->setObjectName(QStringLiteral("orderValue"));
    line->addWidget(amount, 0, Qt::AlignVCenter);
    if (mayCancel) {
        QToolButton* cancel = makeIconButton(QString::fromLatin1(icons::kRemoveCircleOutline),
                                             QStringLiteral("إلغاء الطلب"), theme::colour(Role::Danger), 20, row);
        cancel->setObjectName(QStringLiteral("cancelOrderButton"));
        // The handler outlives this call, so it needs its own copy of the id and cannot refer to
        // the order passed in.
        const std::string id = text(order, "id");
        connect(cancel, &QToolButton::clicked, this, [this, id] { askToCancel(id); });
        line->addWidget(cancel, 0, Qt::AlignVCenter);
    }
    return row;
}

void OrderList::askToCancel(const std::string& orderId) {
    TextField* reason = m_app.field(QStringLiteral("سبب الإلغاء"));
    reason->setObjectName(QStringLiteral("cancelReasonInput"));
    // The confirm action captures the store and not this list, so it does not depend on the list
    // or its rows when it runs. The reason is read at that moment, with whatever has been typed by
    // then.
    ShopStore* store = &m_store;
    StandardDialog* dialog =
        m_app.modal(QStringLiteral("إلغاء طلب"), QStringLiteral("يسجل الإلغاء والسبب باسم الموظف."), reason,
                    QStringLiteral("تأكيد الإلغاء"),
                    [store, orderId, reason] { return store->cancelOrder(orderId, reason->text().toStdString()); });
    dialog->setObjectName(QStringLiteral("cancelOrderDialog"));
    reason->setFocus();
}

} // namespace korvanta::ui
