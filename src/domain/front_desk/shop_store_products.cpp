// The food and drinks menu and the orders put on a running session's bill. An order copies the
// product's name, category and price, so later edits of the menu never change a bill.
#include "core/base64.h"
#include "core/ids.h"
#include "core/record.h"
#include "core/stamp.h"
#include "core/state_error.h"
#include "core/unicode_text.h"
#include "domain/accounts/record_validation.h"
#include "domain/front_desk/front_desk_texts.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"

namespace korvanta {
namespace {

// Measured by characterCount on the name as typed, so blanks around it count towards the 100 even
// though they are trimmed before storing.
constexpr std::size_t kMaxProductName = 100;
// Limits the Base64 text, not the picture: 500,000 characters of Base64 carry about 375,000 bytes.
constexpr std::size_t kMaxImage = 500'000;
constexpr std::int64_t kMaxQuantity = 999;
constexpr std::size_t kMaxOrderNotes = 300;
// Applied to the trimmed reason, so blanks cannot make up the length.
constexpr std::size_t kMinCancelReason = 4;
constexpr std::string_view kNoSuchProduct = "الصنف غير موجود";

// Accepts a null record, so the action texts can be built before the mutator has checked that the
// record exists.
std::string nameOf(const RecordPtr& record) {
    return record ? text(*record, "name") : std::string();
}

} // namespace

// Creates a product, or replaces the stored one when an id is given. Every check runs before the
// put.
Completion ShopStore::saveProduct(ProductFields product) {
    std::string action = "حفظ الصنف " + product.name;
    return _mutate("products", std::move(action), [this, product = std::move(product)](WorkingCopy& records) {
        const std::string name = trimBlanks(product.name);
        if (name.empty() || characterCount(product.name) > kMaxProductName || product.price <= 0 ||
            !isOneOf(kProductCategories, product.category))
            throw StateError("أدخل اسم الصنف وتصنيفه وسعرًا صحيحًا");
        // The size is checked before the encoding, so isBase64 only ever reads a text within the
        // limit. A product without a picture passes both checks.
        if (product.image && characterCount(*product.image) > kMaxImage)
            throw StateError("صورة الصنف أكبر من الحجم المسموح");
        // A picture that is not Base64 would be stored, and the record check would later refuse the
        // whole shop's data (a parked shop could not be switched back in): refuse it here, in its words.
        if (product.image && !isBase64(*product.image))
            throw StateError(std::string(kBadImageEncoding));
        // The product's own record is skipped by id, and archived products do not block a name, so
        // it can be used again.
        for (const Json* other : records.ofKind("product"))
            if (!isDeleted(*other) && text(*other, "name") == name &&
                (!product.id || text(*other, "id") != *product.id))
                throw StateError("اسم الصنف موجود بالفعل");
        // Saving writes the record whole: under the id of another kind of record it would destroy that
        // record, and under an archived product's id it would bring the product back.
        if (product.id)
            if (const Json* stored = records.find(*product.id);
                stored && (!isKind(*stored, kinds::product) || isDeleted(*stored)))
                throw StateError(std::string(kNoSuchProduct));

        const std::string id = product.id ? *product.id : newId(m_clock.now());
        // The record is replaced whole: saving without a picture stores null and so removes the
        // earlier one.
        records.put(id, Json{{"id", id},
                             {"kind", kinds::product},
                             {"name", name},
                             {"category", product.category},
                             {"price", product.price},
                             {"image", product.image ? Json(*product.image) : Json(nullptr)},
                             {"available", product.available}});
    });
}

// Orders already placed hold their own name, category and price, so archiving touches no bill. It
// does stop new orders, since addOrder refuses a deleted product.
Completion ShopStore::archiveProduct(std::string productId) {
    // The name is looked up before productId is moved into the lambda; after the move the id could
    // no longer be relied on.
    std::string action = "أرشفة الصنف " + nameOf(find(productId));
    return _mutate("products", std::move(action), [productId = std::move(productId)](WorkingCopy& records) {
        Json* product = records.edit(productId);
        if (!product || !isKind(*product, kinds::product))
            throw StateError(std::string(kNoSuchProduct));
        (*product)["deleted"] = true;
    });
}

// Adds one order record to a session that is still open. The session and the product are both
// looked up again inside the mutator, because the finds for the action text only supply names.
Completion ShopStore::addOrder(std::string sessionId, std::string productId, std::int64_t quantity, std::string notes) {
    std::string action =
        "إضافة " + std::to_string(quantity) + " × " + nameOf(find(productId)) + " إلى " + nameOf(find(sessionId));
    auto mutator = [this, sessionId = std::move(sessionId), productId = std::move(productId), quantity,
                    notes = std::move(notes)](WorkingCopy& records) {
        const Json* session = records.find(sessionId);
        if (!session || !isKind(*session, kinds::session) || has(*session, "closed"))
            throw StateError("الطلبات تضاف لجلسة نشطة فقط");
        // A product can be on the menu and still be refused: it must exist, not be archived and be
        // marked available.
        const Json* product = records.find(productId);
        if (!product || !isKind(*product, kinds::product) || isDeleted(*product) || !flag(*product, "available"))
            throw StateError("الصنف غير متاح");
        // Both ends are allowed, 1 and 999. The notes are measured before trimming.
        if (quantity < 1 || quantity > kMaxQuantity || characterCount(notes) > kMaxOrderNotes)
            throw StateError("الكمية أو الملاحظات غير صحيحة");

        // One reading of the clock serves both the id and "at", so the two cannot disagree.
        const TimePoint now = m_clock.now();
        const std::string id = newId(now);
        // "group" is the key by which RecordIndexes finds a session's orders. The price is stored
        // per unit and not multiplied: 3 pieces at 15 give "unitPrice" 15 and "quantity" 3. The
        // Json is complete before put runs, so product is read before anything is written.
        records.put(id, Json{{"id", id},
                             {"kind", kinds::order},
                             {"group", sessionId},
                             {"product", productId},
                             {"name", product->value("name", Json())},
                             {"category", product->value("category", Json())},
                             {"unitPrice", product->value("price", Json())},
                             {"quantity", quantity},
                             {"notes", trimBlanks(notes)},
                             {"at", stamp(now)},
                             {"actor", text(*currentUser(), "name")},
                             {"cancelled", false}});
    };
    return _mutate("orders", std::move(action), std::move(mutator));
}

// The order is kept and marked, with who cancelled it, when and why, instead of being removed.
Completion ShopStore::cancelOrder(std::string orderId, std::string reason) {
    const RecordPtr current = find(orderId);
    // Uses reason before it is moved into the mutator, so this text has to be built first.
    std::string action = "إلغاء الطلب " + nameOf(current) + ": " + reason;
    auto mutator = [this, orderId = std::move(orderId), reason = std::move(reason)](WorkingCopy& records) {
        const std::string why = trimBlanks(reason);
        Json* order = records.edit(orderId);
        // An order already cancelled is refused, which keeps the first reason, name and time from
        // being overwritten. A reason typed as "  no " trims to 2 characters, under the minimum of
        // 4, and is refused as well.
        if (!order || !isKind(*order, kinds::order) || flag(*order, "cancelled") ||
            characterCount(why) < kMinCancelReason)
            throw StateError("الطلب غير صالح أو سبب الإلغاء غير واضح");
        // Once the session is closed its bill is settled, so its orders may no longer change.
        if (const Json* session = records.find(text(*order, "group")); session && has(*session, "closed"))
            throw StateError("لا يمكن إلغاء طلب بعد إغلاق الفاتورة");
        (*order)["cancelled"] = true;
        (*order)["cancelReason"] = why;
        (*order)["cancelledBy"] = text(*currentUser(), "name");
        (*order)["cancelledAt"] = stamp(m_clock.now());
    };
    // Passed under "cancelOrder" where addOrder passes "orders", so _mutate can tell the two
    // apart.
    return _mutate("cancelOrder", std::move(action), std::move(mutator));
}

} // namespace korvanta
