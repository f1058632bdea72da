/*
 * Builds a read-only list of the sessions that belong to one customer, under a label with their
 * number. sessionsOf() selects the records, and the constructor makes one row for each. The
 * records are read once, at construction; afterwards the shell's tick signal reaches the rows but
 * adds or removes none.
 */
#include "ui/pages/customers/customer_detail_dialog.h"

#include "core/record.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "ui/sessions/session_row.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"

#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

// Empty parts are skipped before joining, so a customer with only notes gets no stray separator,
// and one with neither gets an empty subtitle.
QString subtitleOf(const Json& customer) {
    QStringList parts;
    for (const char* key : {"phone", "notes"})
        if (const QString part = QString::fromStdString(text(customer, key)); !part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(" • "));
}

} // namespace

// A phone decides alone: a session under the same name but with another phone, or none, is not
// matched. Without a phone the name must be equal in full, so two such customers with one name get
// the same sessions.
std::vector<RecordPtr> CustomerDetailDialog::sessionsOf(const ShopStore& store, const Json& customer) {
    const std::string phone = text(customer, "phone");
    const std::string name = text(customer, "name");
    std::vector<RecordPtr> sessions;
    for (const RecordPtr& session : store.all(kinds::session))
        if (phone.empty() ? text(*session, "name") == name : text(*session, "phone") == phone)
            sessions.push_back(session);
    return sessions;
}

CustomerDetailDialog::CustomerDetailDialog(ShopAppState& state, const RecordPtr& customer)
    : StandardDialog(state.window(), QString::fromStdString(text(*customer, "name")), subtitleOf(*customer), nullptr,
                     {QStringLiteral("حفظ"), {}}) {
    setObjectName(QStringLiteral("customerDetailDialog"));
    ShopStore& store = state.store();
    const std::vector<RecordPtr> sessions = sessionsOf(store, *customer);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_count = makeLabel(QString::number(sessions.size()) + QStringLiteral(" جلسات مسجلة"), 14, QFont::Bold,
                        theme::Tone::Accent, body);
    m_count->setObjectName(QStringLiteral("customerSessionCount"));
    column->addWidget(m_count);
    for (const RecordPtr& session : sessions) {
        auto* row = new SessionRow(state, body);
        row->setObjectName(QStringLiteral("customerSessionRow"));
        row->setSession(session);
        // The row is the receiver, so Qt drops the connection when the row is destroyed with the
        // dialog.
        connect(&state, &ShopAppState::ticked, row, &SessionRow::tick); // a running visit's bill moves
        column->addWidget(row);
    }
    // The stretch takes the spare height, keeping a short list at the top.
    column->addStretch();
    setBody(body);
}

} // namespace korvanta::ui
