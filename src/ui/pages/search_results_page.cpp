/*
 * Turns the current search text into a page of plain result rows. build asks the state for the
 * hits, puts the heading with its clear button on top, and then adds either an empty panel or the
 * rows, grouped as devices, sessions, bookings and customers. The rows are a snapshot of the hits
 * at build time, and nothing here updates them afterwards.
 */
#include "ui/pages/search_results_page.h"

#include "core/record.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/page_title.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;

// Bridges the record helper's std::string, taken as UTF-8, to the QString the row labels need.
QString field(const Json& record, const char* key) {
    return QString::fromStdString(text(record, key));
}

} // namespace

// The base gets the id of the page current at construction, so the results stand in for that page
// and have no id of their own.
SearchResultsPage::SearchResultsPage(ShopAppState& state, QWidget* parent) : Page(state, state.page(), parent) {
    setObjectName(QStringLiteral("searchResults"));
}

void SearchResultsPage::build(QVBoxLayout* layout) {
    auto* clear = makeButton(QStringLiteral("مسح البحث"), ButtonKind::Text, QString::fromLatin1(icons::kSearchOff));
    clear->setObjectName(QStringLiteral("clearSearchButton"));
    connect(clear, &QPushButton::clicked, &state(), &ShopAppState::clearSearch);
    layout->addWidget(state().title(QStringLiteral("نتائج البحث"),
                                    QStringLiteral("نتائج مطابقة لـ «") + state().query() + QStringLiteral("»"),
                                    clear));

    const SearchHits hits = state().searchHits();
    // With no hits the heading and the empty panel are the whole page; the return comes before the
    // row helper is set up.
    if (hits.isEmpty()) {
        auto* none =
            state().empty(QStringLiteral("لا توجد نتائج"), QStringLiteral("جرّب الاسم أو رقم الهاتف أو اسم الجهاز."),
                          QString::fromLatin1(icons::kSearchOff));
        none->setObjectName(QStringLiteral("noResults"));
        layout->addWidget(none);
        return;
    }
    // Devices, sessions and bookings show as plain rows until their own cards and rows land.
    const auto addRow = [&](const char* icon, Role colour, const QString& title, const QString& subtitle,
                            const char* name) {
        // The row is made without a parent; adding it to the layout hands it to the widget that
        // owns the layout.
        auto* row = new ListRow(new MaterialIcon(QString::fromLatin1(icon), 24, theme::color(colour)), title, subtitle);
        row->setObjectName(QString::fromLatin1(name));
        layout->addWidget(row);
        layout->addSpacing(12);
    };
    for (const RecordPtr& device : hits.devices)
        addRow(icons::kSportsEsports, Role::Info, field(*device, "name"), field(*device, "type"), "deviceResult");
    // A record without a start time gets an empty subtitle, so state().time() is not called on a
    // missing value. The bookings below follow the same rule.
    for (const RecordPtr& session : hits.sessions)
        addRow(flag(*session, "isGroup") ? icons::kGroups : icons::kPerson, Role::Accent, field(*session, "name"),
               has(*session, "start") ? state().time(text(*session, "start")) : QString(), "sessionResult");
    for (const RecordPtr& booking : hits.bookings)
        addRow(icons::kEventAvailableOutlined, Role::Booked, field(*booking, "name"),
               has(*booking, "start") ? state().time(text(*booking, "start")) : QString(), "bookingResult");
    for (const RecordPtr& customer : hits.customers)
        addRow(icons::kPerson, Role::Info, field(*customer, "name"), field(*customer, "phone"), "customerResult");
}

} // namespace korvanta::ui
