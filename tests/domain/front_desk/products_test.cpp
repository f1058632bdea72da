// The food and drinks menu: saving a product whole, its name and price rules, and archiving.
#include "domain/front_desk/price_input.h"
#include "front_desk_fixture.h"

namespace korvanta {
namespace {

using test::lastActivity;
using test::Shop;
using test::succeeded;
using Fields = ProductFields;

// One sentence covers a bad name, category or price. Pictures, duplicate names and unknown ids
// have sentences of their own.
constexpr const char* kBadProduct = "أدخل اسم الصنف وتصنيفه وسعرًا صحيحًا";

// Gives a stored record with each field a saved product has. The extra fields are merged last, so
// they replace a field of the same name or add a new one such as "deleted".
Json product(const std::string& id, const std::string& name, Json extra = Json::object()) {
    Json record = {{"id", id},      {"kind", "product"}, {"name", name},     {"category", "مشروبات"},
                   {"price", 1500}, {"image", nullptr},  {"available", true}};
    record.update(extra);
    return record;
}

// Appends the piece as a whole string, because an Arabic letter takes two bytes in UTF-8 and the
// std::string fill constructor repeats a single char.
std::string repeated(const std::string& piece, int times) {
    std::string result;
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}

// The stored name loses its outer blanks, while the activity line keeps the name as it was typed.
// The second save goes to the same id and replaces the record instead of adding another, so one
// product remains.
TEST(SaveProduct, WritesTheProductWholeInItsKeyOrder) {
    Shop shop;
    shop.ok(shop.s().saveProduct(
        {.available = false, .category = "مأكولات", .image = "iVBORw0KGgo=", .name = "  ساندوتش جبن ", .price = 3550}));
    // A copy, because the second save replaces the stored record while its id is still needed
    // here.
    const Json saved = *shop.s().all("product").back();
    EXPECT_EQ(saved, (Json{{"id", saved.at("id")},
                           {"kind", "product"},
                           {"name", "ساندوتش جبن"},
                           {"category", "مأكولات"},
                           {"price", 3550},
                           {"image", "iVBORw0KGgo="},
                           {"available", false}}));
    EXPECT_EQ(lastActivity(shop.s()), "حفظ الصنف   ساندوتش جبن ");

    // Neither the picture nor the availability is passed, and both fall back to their defaults:
    // the picture becomes null and the product becomes available again. An edit therefore has to
    // send each value it wants to keep.
    shop.ok(shop.s().saveProduct({.category = "أخرى", .id = text(saved, "id"), .name = "ساندوتش", .price = 3000}));
    EXPECT_EQ(*shop.s().find(text(saved, "id")), (Json{{"id", saved.at("id")},
                                                       {"kind", "product"},
                                                       {"name", "ساندوتش"},
                                                       {"category", "أخرى"},
                                                       {"price", 3000},
                                                       {"image", nullptr},
                                                       {"available", true}}));
    EXPECT_EQ(shop.s().all("product").size(), 1u);
}

// The limit counts characters, not bytes, and counts them before the blanks are trimmed: 98
// letters and 3 blanks are 101 characters and are refused, although only 98 would be stored.
TEST(SaveProduct, TheNameAsTypedMayHoldAHundredCharacters) {
    Shop shop;
    EXPECT_TRUE(succeeded(shop.s().saveProduct({.category = "أخرى", .name = repeated("ب", 100), .price = 100})))
        << "a hundred Arabic letters, two hundred bytes";
    shop.refused(
        [&] { return shop.s().saveProduct({.category = "أخرى", .name = repeated("ت", 98) + "   ", .price = 100}); },
        kBadProduct);
}

// In hundredths, 0.004 is 0.4 and rounds to 0, which is a value and not a reading failure, so the
// store has to refuse it. 0.005 is 0.5 and rounds to 1, the smallest price that can be saved.
TEST(SaveProduct, ATypedPriceBelowHalfAPiastreIsRefusedAndHalfAPiastreIsOne) {
    Shop shop;
    const std::optional<std::int64_t> tooSmall = typedHundredths("0.004");
    // This has to stop the test on a mismatch, since the next step dereferences the optional.
    ASSERT_EQ(tooSmall, 0) << "the dialog lets it through to the store";
    shop.refused([&] { return shop.s().saveProduct({.category = "أخرى", .name = "علكة", .price = *tooSmall}); },
                 kBadProduct);
    shop.ok(shop.s().saveProduct({.category = "أخرى", .name = "علكة", .price = typedHundredths("0.005").value()}));
    EXPECT_EQ(shop.s().all("product").back()->at("price"), 1);
}

// Only the outer blanks are removed before names are compared, so " شاي " collides with "p1".
// Letter case and inner blanks stay significant. A product is not compared with itself, which lets
// an edit keep its name.
TEST(SaveProduct, NamesAreUniqueAmongProductsThatAreNotArchivedExactlyAsWritten) {
    Shop shop({product("p1", "شاي"), product("p2", "قهوة", {{"deleted", true}}), product("p3", "Cola")});
    EXPECT_TRUE(succeeded(shop.s().saveProduct({.category = "مشروبات", .name = "قهوة", .price = 2000})))
        << "an archived name";
    EXPECT_TRUE(succeeded(shop.s().saveProduct({.category = "مشروبات", .id = "p1", .name = "شاي", .price = 1200})))
        << "its own name";
    EXPECT_TRUE(succeeded(shop.s().saveProduct({.category = "مشروبات", .name = "cola", .price = 1200})))
        << "case counts";
    shop.ok(shop.s().saveProduct({.category = "مشروبات", .name = "شاي  أخضر", .price = 1200}));
    EXPECT_TRUE(succeeded(shop.s().saveProduct({.category = "مشروبات", .name = "شاي أخضر", .price = 1200})))
        << "inner blanks count";
    shop.refused([&] { return shop.s().saveProduct({.category = "مشروبات", .name = " شاي ", .price = 900}); },
                 "اسم الصنف موجود بالفعل");
}

TEST(SaveProduct, RefusesWithTheReasonAndWritesNothing) {
    // "p2" is archived and "s1" is a session, so both ids exist and yet neither may be edited as a
    // product.
    Shop shop({product("p1", "شاي"), product("p2", "قهوة", {{"deleted", true}}), {{"id", "s1"}, {"kind", "session"}}});
    // Exactly at the limit, and a multiple of four characters, so it is also well-formed Base64
    // and is saved. One more "A" makes 500,001 characters, which breaks both rules; the size
    // sentence is expected, so the size is checked first.
    const std::string largest(500'000, 'A');
    shop.ok(shop.s().saveProduct({.category = "أخرى", .image = largest, .name = "صورة كبيرة", .price = 100}));
    const struct {
        const char* rule;
        Fields fields;
        std::string refusal;
    } cases[] = {
        {"a blank name", {.category = "أخرى", .name = " \n ", .price = 100}, kBadProduct},
        {"101 characters", {.category = "أخرى", .name = repeated("ب", 101), .price = 100}, kBadProduct},
        {"a price of 0", {.category = "أخرى", .name = "كيك", .price = 0}, kBadProduct},
        {"an unknown category", {.category = "حلويات", .name = "كيك", .price = 100}, kBadProduct},
        {"a picture above 500,000 characters",
         {.category = "أخرى", .image = largest + "A", .name = "كيك", .price = 100},
         "صورة الصنف أكبر من الحجم المسموح"},
        {"a picture that is not Base64, which the record check refuses later",
         {.category = "أخرى", .image = "not a picture!", .name = "كيك", .price = 100},
         "صورة تالفة في النسخة: بياناتها ليست ترميز Base64 صالحًا"},
        {"a picture in the URL-safe alphabet",
         {.category = "أخرى", .image = "ab-_", .name = "كيك", .price = 100},
         "صورة تالفة في النسخة: بياناتها ليست ترميز Base64 صالحًا"},
        {"the name of another product", {.category = "أخرى", .name = "شاي", .price = 100}, "اسم الصنف موجود بالفعل"},
        {"an archived product cannot be edited",
         {.category = "أخرى", .id = "p2", .name = "قهوة", .price = 100},
         "الصنف غير موجود"},
        {"an id of another kind of record",
         {.category = "أخرى", .id = "s1", .name = "كيك", .price = 100},
         "الصنف غير موجود"},
    };
    // The rows can share one shop because a refused save leaves nothing behind for the next row to
    // trip over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        shop.refused([&] { return shop.s().saveProduct(c.fields); }, c.refusal);
    }
}

// The expected record is the original with one key added, so a change to the name, price or
// picture would fail the comparison. The record can still be read by its id, but the product list
// leaves it out.
TEST(ArchiveProduct, SetsDeletedAndNothingElse) {
    Shop shop({product("p1", "شاي")});
    shop.ok(shop.s().archiveProduct("p1"));
    Json archived = product("p1", "شاي");
    archived["deleted"] = true;
    EXPECT_EQ(shop.record("p1"), archived);
    EXPECT_EQ(lastActivity(shop.s()), "أرشفة الصنف شاي");
    EXPECT_TRUE(shop.s().all("product").empty());
    shop.refused([&] { return shop.s().archiveProduct("nope"); }, "الصنف غير موجود");
    // "d1" exists but is a device, and it gets the same answer as an id that names nothing.
    shop.refused([&] { return shop.s().archiveProduct("d1"); }, "الصنف غير موجود");
}

} // namespace
} // namespace korvanta
