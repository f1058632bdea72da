// Registered customers.
#include "accounts_fixture.h"

namespace korvanta {
namespace {

using test::AccountsFixture;
using test::refusedWith;
using test::staffRecord;
using test::succeeded;

// Each test fills a store from this seed, logs a user in, calls saveCustomer or deleteCustomer,
// and reads the result back through the store. The phone decides what a save does: a phone that a
// registered customer already has updates that customer, anything else adds one. The seed
// therefore holds one customer, c1, with phone 0100 and 90 credit minutes. The clerk holds just
// the "start" permission, so both operations can be refused to a logged-in user.
void seed(storage::Transaction& t) {
    t.put("entities", "owner", staffRecord("owner", "owner", "owner-password", "Owner", {{"name", "سارة"}}));
    t.put("entities", "clerk",
          staffRecord("clerk", "clerk", "clerk-password", "Employee", {{"permissions", {"start"}}}));
    t.put("entities", "c1",
          Json{{"id", "c1"},
               {"kind", "customer"},
               {"name", "أحمد"},
               {"phone", "0100"},
               {"notes", ""},
               {"creditMinutes", 90}});
}

std::vector<RecordPtr> customers(const ShopStore& store) {
    return store.all("customer");
}

// The count goes from c1 alone to three. If blank phones matched each other, the second save would
// update the first new customer and leave two.
TEST(Customers, WithoutAPhoneEverySaveAddsACustomer) {
    AccountsFixture f(seed);
    f.logIn("owner");
    ASSERT_TRUE(succeeded(f.store->saveCustomer(" أحمد ", "", "")));
    ASSERT_TRUE(succeeded(f.store->saveCustomer("أحمد", "  ", "")));
    ASSERT_EQ(customers(*f.store).size(), 3u);
    // The whole record is compared, so an unexpected extra field such as creditMinutes would fail
    // here. The id is generated, so it is taken from the record itself. The two typed blanks of
    // the phone are stored as an empty text.
    EXPECT_EQ(*customers(*f.store).back(), (Json{{"id", customers(*f.store).back()->at("id")},
                                                 {"kind", "customer"},
                                                 {"name", "أحمد"},
                                                 {"phone", ""},
                                                 {"notes", ""}}));
    // The log keeps the name as it was typed, blanks included, while the record stores it trimmed.
    EXPECT_EQ(text(*f.store->all("activity").front(), "action"), "حفظ العميل  أحمد ");
}

TEST(Customers, ThePhoneOfARegisteredCustomerUpdatesItAndKeepsItsCredit) {
    AccountsFixture f(seed);
    f.logIn("owner");
    // " 0100 " has to be trimmed before the lookup, or it would miss c1 and add a second customer.
    ASSERT_TRUE(succeeded(f.store->saveCustomer("أحمد علي", " 0100 ", "يفضل PS5")));
    ASSERT_EQ(customers(*f.store).size(), 1u);
    const Json& customer = *f.store->find("c1");
    EXPECT_EQ(customer.at("name"), "أحمد علي");
    EXPECT_EQ(customer.at("notes"), "يفضل PS5");
    EXPECT_EQ(customer.at("creditMinutes"), 90);
}

TEST(Customers, ADeletedCustomerLeavesTheListsAndItsPhoneStartsAfresh) {
    AccountsFixture f(seed);
    f.logIn("owner");
    ASSERT_TRUE(succeeded(f.store->deleteCustomer("c1")));
    // Deletion only marks the record: find still returns it by id, while all("customer") leaves it
    // out.
    const Json& deleted = *f.store->find("c1");
    EXPECT_EQ(deleted.at("deleted"), true);
    EXPECT_EQ(deleted.at("deletedAt"), "2026-03-05T18:00:00.000Z");
    EXPECT_EQ(deleted.at("deletedBy"), "سارة");
    EXPECT_EQ(text(*f.store->all("activity").back(), "action"), "حذف العميل أحمد");
    EXPECT_TRUE(customers(*f.store).empty());

    ASSERT_TRUE(succeeded(f.store->saveCustomer("أحمد", "0100", "")));
    ASSERT_EQ(customers(*f.store).size(), 1u);
    // The deleted c1 still carries phone 0100, so the lookup by phone must skip deleted records.
    // Otherwise this save would bring c1 back together with its 90 credit minutes.
    EXPECT_NE(text(*customers(*f.store)[0], "id"), "c1");
    EXPECT_FALSE(customers(*f.store)[0]->contains("creditMinutes"));
}

TEST(Customers, Refusals) {
    const struct {
        const char* rule;
        std::string user;
        std::function<Completion(ShopStore&)> operation;
        std::string message;
    } cases[] = {
        {"a name is required", "owner", [](ShopStore& s) { return s.saveCustomer("  ", "0101", ""); },
         "أدخل اسم العميل"},
        {"deleting a record that is not a customer", "owner", [](ShopStore& s) { return s.deleteCustomer("clerk"); },
         "العميل غير موجود"},
        {"deleting a missing customer", "owner", [](ShopStore& s) { return s.deleteCustomer("c9"); },
         "العميل غير موجود"},
        {"saving needs the customers key", "clerk", [](ShopStore& s) { return s.saveCustomer("x", "", ""); },
         std::string(kNoPermission)},
        {"deleting needs the customers key", "clerk", [](ShopStore& s) { return s.deleteCustomer("c1"); },
         std::string(kNoPermission)},
    };
    for (const auto& c : cases) {
        AccountsFixture f(seed);
        f.logIn(c.user);
        // Taken after the login, so that the comparison below covers the refused operation alone.
        const std::string before = f.fileBytes();
        EXPECT_TRUE(refusedWith(c.operation(*f.store), c.message)) << c.rule;
        EXPECT_EQ(f.fileBytes(), before) << c.rule;
    }
}

} // namespace
} // namespace korvanta
