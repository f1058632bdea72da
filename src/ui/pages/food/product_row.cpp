/*
 * The constructor builds the widgets once, and setProduct refills them from a record, so the same
 * row can later show another product. setProduct also keeps the record pointer, which the edit
 * button hands to a new dialog when clicked. Colours, texts and the button's visibility change in
 * setProduct and not in between.
 */
#include "ui/pages/food/product_row.h"

#include "core/record.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/pages/food/product_dialog.h"
#include "ui/pages/food/product_image.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/record_text.h"
#include "ui/widgets/surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvanta::ui {

using theme::Role;

ProductRow::ProductRow(ShopAppState& state, QWidget* parent) : QFrame(parent), m_app(state) {
    setObjectName(QStringLiteral("productRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    m_image = new ProductImage(48, this);
    row->addWidget(m_image, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = makeLabel({}, 15, QFont::Bold, theme::Tone::Normal, this);
    m_name->setObjectName(QStringLiteral("productName"));
    m_details = makeLabel({}, 11, QFont::Normal, theme::Tone::Muted, this);
    m_details->setObjectName(QStringLiteral("productDetails"));
    texts->addWidget(m_name);
    texts->addWidget(m_details);
    // The texts take the spare width, which pushes the badge and the edit button to the end of the
    // row.
    row->addLayout(texts, 1);
    m_available = new Badge({}, theme::colour(Role::Accent), this);
    m_available->setObjectName(QStringLiteral("productAvailability"));
    row->addWidget(m_available, 0, Qt::AlignVCenter);
    m_edit = makeIconButton(QString::fromLatin1(icons::kEdit), QStringLiteral("تعديل الصنف"), theme::colour(Role::Info),
                            20, this);
    m_edit->setObjectName(QStringLiteral("editProductButton"));
    connect(m_edit, &QToolButton::clicked, this, [this] {
        // Until setProduct has run the pointer is null, and a dialog given null would add a
        // product instead of editing one.
        if (m_product)
            (new ProductDialog(m_app, m_product))->open();
    });
    row->addWidget(m_edit, 0, Qt::AlignVCenter);
}

// The product must not be null: it is dereferenced at once.
void ProductRow::setProduct(const RecordPtr& product) {
    m_product = product;
    m_productId = text(*product, "id");
    const Json& record = *product;
    // Empty picture text is passed on as none, so the fallback shows without an attempt at
    // decoding.
    m_image->setImage(textView(record, "image").empty() ? std::nullopt
                                                        : std::optional<QString>(recordText(record, "image")));
    m_name->setText(recordText(record, "name"));
    // The amount is isolated so that its digits and the Arabic text around it do not reorder each
    // other.
    m_details->setText(recordText(record, "category") + QStringLiteral(" • ") +
                       isolated(QString::fromStdString(money(m_app.store(), integerOr(record, "price", 0)))));
    const bool available = flag(record, "available");
    m_available->setText(available ? QStringLiteral("متاح") : QStringLiteral("غير متاح"));
    m_available->setColour(theme::colour(available ? Role::Accent : Role::Muted));
    // The permission is read here, so a change in it shows at the next setProduct.
    m_edit->setVisible(m_app.store().can("products"));
}

void ProductRow::paintEvent(QPaintEvent*) {
    paintPanel(*this, 14, theme::colour(Role::Panel));
}

} // namespace korvanta::ui
