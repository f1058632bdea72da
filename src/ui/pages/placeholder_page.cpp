/*
 * Shows nothing but a heading: the page registry's entry for the given number supplies both the
 * object name and the label used as the title.
 */
#include "ui/pages/placeholder_page.h"

#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/page_title.h"

#include <QVBoxLayout>

namespace korvanta::ui {

PlaceholderPage::PlaceholderPage(ShopAppState& state, int number, QWidget* parent) : Page(state, number, parent) {
    setObjectName(QStringLiteral("page_") + pageEntry(number).name);
}

void PlaceholderPage::build(QVBoxLayout* layout) {
    layout->addWidget(state().title(pageEntry(number()).label, {}));
}

} // namespace korvanta::ui
