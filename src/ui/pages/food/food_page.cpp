/*
 * Shows the shop's products as rows, with a button that opens the dialog for a new one. build()
 * lays out the fixed parts, and refill() then brings the button, the empty notice and the rows
 * into line with the store. A product row is filled from its record alone, without the time, so no
 * live refresh is overridden here.
 */
#include "ui/pages/food/food_page.h"

#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "ui/pages/food/product_dialog.h"
#include "ui/pages/food/product_row.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/record_rows.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {

FoodPage::FoodPage(ShopAppState& state, QWidget* parent) : Page(state, pages::kFood, parent) {
    setObjectName(QStringLiteral("page_food"));
}

void FoodPage::build(QVBoxLayout* layout) {
    m_add = makeButton(QStringLiteral("إضافة صنف"), ButtonKind::Filled, QString::fromLatin1(icons::kAdd));
    m_add->setObjectName(QStringLiteral("addProductButton"));
    // A null product makes the dialog start as a new one. open() doesn't wait for the answer, so
    // nothing may be read from the dialog here.
    connect(m_add, &QPushButton::clicked, this, [this] { (new ProductDialog(state(), nullptr))->open(); });
    layout->addWidget(state().title(QStringLiteral("المأكولات والمشروبات"),
                                    QStringLiteral("أصناف محلك، جاهزة للإضافة على حساب اللاعبين."), m_add));
    m_empty = state().empty(QStringLiteral("أضف قائمة محلك"),
                            QStringLiteral("سجل الأصناف والأسعار ثم أضف الطلبات من تفاصيل الجلسة."),
                            QString::fromLatin1(icons::kRestaurantMenu));
    m_empty->setObjectName(QStringLiteral("noProductsPanel"));
    layout->addWidget(m_empty);
    m_list = new QVBoxLayout;
    m_list->setSpacing(10);
    layout->addLayout(m_list);
}

void FoodPage::refill() {
    ShopStore& store = state().store();
    // Without the permission the button stays visible but disabled.
    m_add->setEnabled(store.can("products"));
    const std::vector<RecordPtr> products = store.all(kinds::product);
    m_empty->setVisible(products.empty());
    // Rows are matched by product id, so the filling lambda must set everything a reused row
    // shows.
    refillRows(
        *m_list, m_rows, products, &ProductRow::productId, [this] { return new ProductRow(state(), this); },
        [](ProductRow& row, const RecordPtr& product) { row.setProduct(product); });
}

} // namespace korvanta::ui
