/*
 * Collects one order for a session: a product picked from radio rows, a count and notes. The
 * constructor makes a row for each available product and keeps it with its id in m_rows. Clicks on
 * a row go to choose() and the counter's buttons to setQuantity(), which keep m_chosen and
 * m_count; save() relies on these two members and not on the widgets. The products are read once,
 * so an open dialog doesn't follow later changes of the menu.
 */
#include "ui/pages/food/order_dialog.h"

#include "core/record.h"
#include "core/state_error.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/pages/food/product_image.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/theme.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/counter_selector.h"
#include "ui/widgets/record_text.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/tick_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

constexpr int kMostPieces = 99;

// A session the store doesn't find gives an empty name, and the dialog's title then ends after its
// separator.
QString sessionName(const ShopStore& store, const std::string& sessionId) {
    const RecordPtr session = store.find(sessionId);
    return session ? recordText(*session, "name") : QString();
}

// Only 1 takes the singular; 2 to 99 share the plural.
QString piecesUnit(int quantity) {
    return quantity == 1 ? QStringLiteral("قطعة") : QStringLiteral("قطع");
}

} // namespace

// The title reads sessionId before it is moved into m_sessionId, which holds because the base is
// initialised before the members.
OrderDialog::OrderDialog(ShopAppState& state, std::string sessionId)
    : StandardDialog(state.window(), QStringLiteral("طلب جديد • ") + sessionName(state.store(), sessionId),
                     QStringLiteral("يضاف الطلب إلى فاتورة الجلسة بالكامل."), nullptr,
                     {QStringLiteral("إضافة إلى الحساب"), [this] { return save(); }}),
      m_app(state), m_sessionId(std::move(sessionId)) {
    setObjectName(QStringLiteral("orderDialog"));
    ShopStore& store = state.store();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_none = makeLabel(QStringLiteral("لا توجد أصناف متاحة. أضفها من قسم المأكولات والمشروبات."), theme::kBody,
                       QFont::Normal, theme::Tone::Warning, body);
    m_none->setObjectName(QStringLiteral("noProductsToOrder"));
    m_none->setWordWrap(true);
    column->addWidget(m_none);
    for (const RecordPtr& product : store.all(kinds::product)) {
        // A product that isn't available gets no row, so it can't be chosen and productRow()
        // returns null for it.
        if (!flag(*product, "available"))
            continue;
        const std::string id = text(*product, "id");
        auto* row = new TickRow(recordText(*product, "name"),
                                isolated(QString::fromStdString(money(store, integerOr(*product, "price", 0)))), body,
                                TickRow::Mark::Radio);
        row->setObjectName(QStringLiteral("orderProductRow"));
        auto* image = new ProductImage(48, row);
        // An empty picture text is passed on as no image, so the widget isn't handed an empty
        // string to decode.
        image->setImage(textView(*product, "image").empty() ? std::nullopt
                                                            : std::optional<QString>(recordText(*product, "image")));
        // The cast holds only while TickRow lays itself out with a QHBoxLayout. Index 1 puts the
        // image right after the row's first item.
        static_cast<QHBoxLayout*>(row->layout())->insertWidget(1, image, 0, Qt::AlignVCenter);
        connect(row, &TickRow::clicked, this, [this, id] { choose(id); });
        column->addWidget(row);
        m_rows.emplace_back(id, row);
    }
    // The notice was placed above the rows, but only after the loop is it known whether a product
    // was offered.
    m_none->setVisible(m_rows.empty());

    // The steps start from m_count at the moment of the click. The unit and value given here must
    // match its initial 1, since setQuantity() isn't called at the start.
    m_quantity = state.counterSelector([this] { setQuantity(m_count - 1); }, [this] { setQuantity(m_count + 1); },
                                       QStringLiteral("الكمية"), piecesUnit(1), 1);
    m_quantity->setObjectName(QStringLiteral("orderQuantity"));
    column->addSpacing(4);
    column->addWidget(m_quantity);
    m_notes = state.field(QStringLiteral("ملاحظات الطلب (اختياري)"));
    m_notes->setObjectName(QStringLiteral("orderNotesInput"));
    column->addWidget(m_notes);
    setBodyHeightLimit(640); // a long menu: as tall as the window allows, so the quantity is near
    setBody(body);
}

TickRow* OrderDialog::productRow(const std::string& productId) const {
    for (const auto& [id, row] : m_rows)
        if (id == productId)
            return row;
    return nullptr;
}

void OrderDialog::choose(const std::string& productId) {
    m_chosen = productId;
    // All rows are set, not just the clicked one, so the earlier choice loses its mark.
    for (const auto& [id, row] : m_rows)
        row->setTicked(id == productId);
}

void OrderDialog::setQuantity(int quantity) {
    // A step past either end is ignored and the count stays: at 1 the minus button asks for 0, at
    // 99 the plus button asks for 100.
    if (quantity < 1 || quantity > kMostPieces)
        return;
    m_count = quantity;
    m_quantity->setValue(quantity);
    m_quantity->setUnit(piecesUnit(quantity));
}

Completion OrderDialog::save() {
    // Nothing is chosen beforehand, so this is reached when the user confirms at once. The count
    // needs no check, as setQuantity() keeps it within 1 to 99.
    if (m_chosen.empty())
        throw StateError("اختر الصنف");
    return m_app.store().addOrder(m_sessionId, m_chosen, m_count, m_notes->text().toStdString());
}

} // namespace korvanta::ui
