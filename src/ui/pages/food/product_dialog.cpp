/*
 * Edits one product of the menu or creates a new one, with its picture. The picture is held in
 * m_image as encoded text: the constructor takes it from the record, pickPicture() and the remove
 * button change it through setImage(), which also updates the preview, and save() sends it with
 * the other fields. The category is likewise kept in a member, while name, price and availability
 * are read from their widgets when saving. Archiving is offered only for an existing product and
 * asks in a second dialog, whose acceptance closes this one too.
 */
#include "ui/pages/food/product_dialog.h"

#include "core/record.h"
#include "core/state_error.h"
#include "domain/front_desk/front_desk_texts.h"
#include "domain/front_desk/price_input.h"
#include "domain/shop_store.h"
#include "ui/dialogs/file_choice.h"
#include "ui/pages/food/product_image.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/picture_file.h"
#include "ui/widgets/record_text.h"
#include "ui/widgets/select_field.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/text_field.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

// Used for the label as well as for the scaled picture, so the two heights agree.
constexpr int kPreviewHeight = 100;

// A missing field and a JSON null both mean no picture, as does any value that isn't a string.
std::optional<QString> storedImage(const Json& product) {
    const auto image = product.find("image");
    if (image == product.end() || !image->is_string())
        return std::nullopt;
    return QString::fromStdString(image->get<std::string>());
}

} // namespace

// The title tests product before it is moved into m_product, as the base is initialised first. The
// body must use m_product.
ProductDialog::ProductDialog(ShopAppState& state, RecordPtr product)
    : StandardDialog(state.window(), product ? QStringLiteral("تعديل الصنف") : QStringLiteral("إضافة صنف"),
                     QStringLiteral("تغيير السعر يطبق على الطلبات الجديدة فقط."), nullptr,
                     {QStringLiteral("حفظ"), [this] { return save(); }}),
      m_app(state), m_product(std::move(product)) {
    setObjectName(QStringLiteral("productDialog"));
    const Json empty = Json::object();
    const Json& record = m_product ? *m_product : empty;
    // A new product starts in the first category. The value is needed from the start, because
    // save() takes it from here even if the list is never touched.
    m_chosenCategory = m_product ? recordText(record, "category") : QString::fromUtf8(kProductCategories[0].data());
    // Only stored for now; the setImage() call near the end shows it, once the preview and the
    // remove button exist.
    m_image = storedImage(record);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_name = state.field(QStringLiteral("اسم الصنف"), QString::fromLatin1(icons::kRestaurantMenu));
    m_name->setObjectName(QStringLiteral("productNameInput"));
    m_name->setText(recordText(record, "name"));
    column->addWidget(m_name);

    SelectField::Options categories;
    for (std::string_view category : kProductCategories) {
        const QString text = QString::fromUtf8(category.data(), qsizetype(category.size()));
        categories.emplace_back(text, text);
    }
    m_category = state.select(QStringLiteral("التصنيف"), m_chosenCategory, categories,
                              [this](const QVariant& category) { m_chosenCategory = category.toString(); });
    m_category->setObjectName(QStringLiteral("productCategoryInput"));
    column->addWidget(m_category);

    m_price = state.field(QStringLiteral("سعر البيع بالجنيه"), {}, 1, true);
    m_price->setObjectName(QStringLiteral("productPriceInput"));
    // For a new product the field stays empty, so no 0 is offered as if it were a price.
    if (m_product)
        m_price->setText(QString::fromStdString(editableAmount(integerOr(record, "price", 0))));
    column->addWidget(m_price);

    m_preview = new QLabel(body);
    m_preview->setObjectName(QStringLiteral("productPicturePreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFixedHeight(kPreviewHeight);
    column->addWidget(m_preview);
    m_pick = makeButton(QStringLiteral("صورة الصنف"), ButtonKind::Outlined, QString::fromLatin1(icons::kImage), body);
    m_pick->setObjectName(QStringLiteral("productPictureButton"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
    // could then press this one instead of the confirm button. The other two buttons of the form
    // switch it off for the same reason.
    m_pick->setAutoDefault(false);
    connect(m_pick, &QPushButton::clicked, this, &ProductDialog::pickPicture);
    column->addWidget(m_pick);
    m_remove = makeButton(QStringLiteral("حذف الصورة"), ButtonKind::Text, {}, body);
    m_remove->setObjectName(QStringLiteral("removeProductPictureButton"));
    m_remove->setAutoDefault(false);
    connect(m_remove, &QPushButton::clicked, this, [this] { setImage(std::nullopt); });
    column->addWidget(m_remove, 0, Qt::AlignHCenter);

    m_available = new SwitchRow(QStringLiteral("متاح للطلب"), {}, body);
    m_available->setObjectName(QStringLiteral("productAvailableSwitch"));
    // A new product is available unless switched off; the empty record has no flag to say so.
    m_available->setOn(m_product ? flag(record, "available") : true);
    column->addWidget(m_available);

    // confirmArchive() dereferences m_product, so its button is made only when there is one.
    if (m_product) {
        m_archive = makeButton(QStringLiteral("أرشفة الصنف"), ButtonKind::Danger,
                               QString::fromLatin1(icons::kArchiveOutlined), body);
        m_archive->setObjectName(QStringLiteral("archiveProductButton"));
        m_archive->setAutoDefault(false);
        connect(m_archive, &QPushButton::clicked, this, &ProductDialog::confirmArchive);
        column->addWidget(m_archive, 0, Qt::AlignLeading);
    }
    // Must come after the preview and the remove button are made, as it uses both. It runs before
    // setBody(), while the dialog has no body yet, so bodyChanged() isn't called for a form still
    // being built. The parameter is a copy, which makes passing the member itself harmless.
    setImage(m_image);
    setBody(body);
    m_name->setFocus();
}

void ProductDialog::setImage(std::optional<QString> image) {
    // Read before the visibility changes below. isVisibleTo() tells whether the preview would show
    // along with the dialog, so the answer is right even while the dialog itself is still hidden.
    const bool shown = m_preview->isVisibleTo(this);
    m_image = std::move(image);
    // A picture that can't be decoded gives an empty preview, but m_image keeps its text. The
    // visibility follows m_image and not the pixmap, so the remove button stays and the user can
    // still delete such a picture.
    const QPixmap picture = m_image ? ProductImage::decode(*m_image) : QPixmap();
    m_preview->setPixmap(picture.isNull() ? QPixmap()
                                          : picture.scaledToHeight(kPreviewHeight, Qt::SmoothTransformation));
    m_preview->setVisible(m_image.has_value());
    m_remove->setVisible(m_image.has_value());
    // The form's height changes only when the picture appears or goes. Replacing one picture by
    // another keeps the preview's fixed height and needs no new layout.
    if (shown != m_image.has_value() && body())
        bodyChanged();
}

void ProductDialog::pickPicture() {
    file_choice::openPicture(this, QStringLiteral("صورة الصنف"), [this](std::optional<QString> path) {
        // No path means no file was chosen, and the current picture stays.
        if (!path)
            return;
        // Disabled until the load reports back, so a second load can't be started from here and
        // finish out of order.
        m_pick->setEnabled(false);
        PictureRequest request;
        request.path = *path;
        request.tooLarge = QStringLiteral("اختر صورة لا تتجاوز 5 ميجابايت");
        loadPicture(this, std::move(request), [this](const PictureResult& result) {
            // Enabled again before the result is examined, so the user can try another file after
            // a refusal. A refusal is shown as a toast and keeps the current picture, as does a
            // result with neither refusal nor data.
            m_pick->setEnabled(true);
            if (!result.refusal.isEmpty())
                m_app.toast(result.refusal);
            else if (result.base64)
                setImage(result.base64);
        });
    });
}

Completion ProductDialog::save() {
    // The price is kept in hundredths of a pound: a typed 12.5 becomes 1250. An unreadable price
    // stops here, before the store is called.
    const std::optional<std::int64_t> price = typedHundredths(m_price->text().toStdString());
    if (!price)
        throw StateError("أدخل سعرًا صحيحًا");
    ProductFields fields;
    fields.available = m_available->isOn();
    fields.category = m_chosenCategory.toStdString();
    if (m_product)
        fields.id = text(*m_product, "id");
    // After a removal m_image is empty and fields.image stays unset, which is how the store gets a
    // product without a picture.
    if (m_image)
        fields.image = m_image->toStdString();
    fields.name = m_name->text().toStdString();
    fields.price = *price;
    return m_app.store().saveProduct(std::move(fields));
}

void ProductDialog::confirmArchive() {
    auto* name = makeLabel(recordText(*m_product, "name"), theme::kBody, QFont::Bold);
    // The action captures the store and a copied id instead of this, so it doesn't depend on the
    // product dialog or its record when the user confirms.
    ShopStore* store = &m_app.store();
    const std::string id = text(*m_product, "id");
    StandardDialog* confirm =
        m_app.modal(QStringLiteral("أرشفة الصنف"), QStringLiteral("يبقى الصنف محفوظًا في الطلبات السابقة."), name,
                    QStringLiteral("تأكيد الأرشفة"), [store, id] { return store->archiveProduct(id); });
    confirm->setObjectName(QStringLiteral("archiveProductDialog"));
    // Only a confirmed archive closes the product dialog; closing the question keeps it open.
    connect(confirm, &QDialog::accepted, this, &QDialog::accept);
}

} // namespace korvanta::ui
