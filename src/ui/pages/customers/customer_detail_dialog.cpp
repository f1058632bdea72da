#include "ui/pages/customers/customer_detail_dialog.h"

#include "core/record.h"
#include "domain/billing/session_totals.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/store_time.h"

#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

QString subtitleOf(const Json& customer) {
    QStringList parts;
    for (const char* key : {"phone", "notes"})
        if (const QString part = QString::fromStdString(text(customer, key)); !part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(" • "));
}

// "03/06 • 18:00" and the bill, or that the session is still running.
QString sessionLine(ShopAppState& app, const Json& session) {
    const std::optional<QDateTime> start = localDateTimeOf(textView(session, "start"));
    return start
               ? start->toString(QStringLiteral("MM/dd")) + QStringLiteral(" • ") + app.time(textView(session, "start"))
               : QString();
}

} // namespace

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
        const bool open = !has(*session, "closed") || text(*session, "closed").empty();
        const QString id = QString::fromStdString(text(*session, "id"));
        const QString bill = open ? QStringLiteral("جلسة جارية")
                                  : QString::fromStdString(money(store, sessionTotal(store, text(*session, "id"))));
        auto* row = new ListRow(
            new MaterialIcon(QString::fromLatin1(flag(*session, "isGroup") ? icons::kGroups : icons::kPerson), 22,
                             theme::colour(theme::Role::Accent)),
            sessionLine(state, *session), bill, body);
        row->setObjectName(QStringLiteral("customerSessionRow"));
        connect(row, &ListRow::clicked, &state, [&state, id] { state.openSession(id); });
        column->addWidget(row);
    }
    column->addStretch();
    setBody(body);
}

} // namespace korvanta::ui
