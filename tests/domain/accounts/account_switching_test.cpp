// Several shops on one machine: parking the live data and switching between accounts at login.
#include "accounts_fixture.h"
#include "domain/accounts/record_validation.h"
#include "domain/accounts/snapshot.h"

namespace korvanta {
namespace {

using test::AccountsFixture;
using test::refusedWith;
using test::staffRecord;
using test::succeeded;

// The same refusal is expected for a wrong password and for a disabled user.
const std::string kWrong = "اسم المستخدم أو كلمة المرور غير صحيحة";

// Writes a device straight through _mutate. The id doubles as the name, and tests look the device
// up by it to tell which shop is live.
Completion addDevice(ShopStore& store, const std::string& id) {
    return store._mutate("devices", "إضافة جهاز", [id](WorkingCopy& records) {
        records.put(id, Json{{"id", id}, {"kind", "device"}, {"name", id}, {"rate", 5000}});
    });
}

// Encodes records as the data text of a parked shop, so that a test can plant a space directly in
// account_spaces. Every record needs a string id, which becomes its key.
std::string parkedText(std::initializer_list<Json> records, TimePoint at) {
    RecordMap items;
    for (const Json& record : records)
        items.set(record.at("id").get<std::string>(), std::make_shared<const Json>(record));
    return encodeSnapshot(items, at);
}

// Shop A (owner sara, a device, an employee ali) parked under "keyA"; shop B (owner karim) live.
struct TwoShops : AccountsFixture {
    // The order matters: the device and ali must be added while shop A is live, because
    // provisioning keyB parks A as it stands then. The final logout leaves B live with nobody
    // logged in. EXPECT is used because the ASSERT macros return from the function, which a
    // constructor does not allow.
    TwoShops() {
        EXPECT_TRUE(succeeded(store->provisionAccount("keyA", "محل أ", "سارة", "sara", "sara-password")));
        EXPECT_TRUE(succeeded(addDevice(*store, "ps5-a")));
        EXPECT_TRUE(succeeded(store->saveStaff("علي", "ali", "ali-pass", "Employee", {"start"})));
        EXPECT_TRUE(succeeded(store->provisionAccount("keyB", "محل ب", "كريم", "karim", "karim-password")));
        store->logout();
    }
    // Read from the live settings on each call, so it follows every switch.
    std::string liveKey() const { return text(*store->settings(), "accountKey"); }
};

TEST(AccountSwitching, LoggingInToAParkedShopSwitchesBackAndForth) {
    TwoShops f;
    ASSERT_EQ(f.liveKey(), "keyB");
    EXPECT_EQ(f.store->find("ps5-a"), nullptr) << "shop A's records are not live";
    const RecordPtr parked = f.space("keyA");
    ASSERT_TRUE(parked);
    EXPECT_EQ(parked->at("updated"), "2026-03-05T18:00:00.000Z");
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // of the snapshot text.
    EXPECT_EQ(parked->at("data").get<std::string>().rfind(R"({"format":"korvanta","version":1,"createdAt":)", 0), 0u);

    int told = 0;
    f.store->addListener([&] { ++told; });
    // The blanks and capitals show that the user name is matched in a normalised form.
    ASSERT_TRUE(succeeded(f.store->loginAnyLocalAccount(" SARA ", "sara-password")));
    // The whole switch reaches listeners as one change, not as separate parking, loading and login
    // steps.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(f.liveKey(), "keyA");
    EXPECT_EQ(text(*f.store->currentUser(), "username"), "sara");
    EXPECT_TRUE(f.store->find("ps5-a"));
    EXPECT_EQ(f.store->all("staff").size(), 2u);
    EXPECT_TRUE(f.space("keyB")) << "shop B was parked before A came in";

    // Added after A's first parking, so finding it later proves that A was parked again with its
    // newer data when karim logged in.
    ASSERT_TRUE(succeeded(addDevice(*f.store, "ps4-a")));
    f.store->logout();
    ASSERT_TRUE(succeeded(f.store->loginAnyLocalAccount("karim", "karim-password")));
    EXPECT_EQ(f.liveKey(), "keyB");
    EXPECT_EQ(f.store->find("ps5-a"), nullptr);

    f.store->logout();
    ASSERT_TRUE(succeeded(f.store->loginAnyLocalAccount("ali", "ali-pass")));
    EXPECT_TRUE(f.store->find("ps4-a")) << "what was done in shop A before switching away is kept";

    f.restart();
    // Both the switched-in shop and the logged-in user must have been stored, as they are expected
    // back after the restart.
    EXPECT_EQ(f.liveKey(), "keyA");
    EXPECT_EQ(text(*f.store->currentUser(), "username"), "ali");
    EXPECT_TRUE(f.store->find("ps4-a"));
}

TEST(AccountSwitching, ADisabledUserOfAParkedShopCannotSwitch) {
    TwoShops f;
    ASSERT_TRUE(succeeded(f.store->loginAnyLocalAccount("sara", "sara-password")));
    // Relies on ali being last in the staff list, after the owner.
    const std::string ali = text(*f.store->all("staff").back(), "id");
    ASSERT_TRUE(succeeded(f.store->toggleStaff(ali)));
    // Switching to B parks A with ali already disabled, so the login below meets that state in the
    // parked copy.
    ASSERT_TRUE(succeeded(f.store->loginAnyLocalAccount("karim", "karim-password")));
    f.store->logout();

    const std::string before = f.fileBytes();
    EXPECT_TRUE(refusedWith(f.store->loginAnyLocalAccount("ali", "ali-pass"), kWrong));
    // A refused login must leave the database file unchanged down to the byte.
    EXPECT_EQ(f.fileBytes(), before);
    EXPECT_EQ(f.liveKey(), "keyB");
    EXPECT_FALSE(f.store->isLoggedIn());
}

TEST(AccountSwitching, TheLiveShopsOwnOldSpaceNeverComesBack) {
    // After A was switched in, "keyA" still holds the copy parked earlier, where ali is enabled.
    TwoShops f;
    ASSERT_TRUE(succeeded(f.store->loginAnyLocalAccount("sara", "sara-password")));
    const std::string ali = text(*f.store->all("staff").back(), "id");
    ASSERT_TRUE(succeeded(f.store->toggleStaff(ali)));
    f.store->logout();

    // The password still matches the enabled ali in the old copy, so the login would succeed if
    // the live shop's own space were searched too.
    EXPECT_TRUE(refusedWith(f.store->loginAnyLocalAccount("ali", "ali-pass"), kWrong));
    EXPECT_TRUE(flag(*f.store->find(ali), "disabled")) << "the live data was not replaced by the old copy";
}

TEST(AccountSwitching, ASuccessfulSwitchIsNotCountedAsAFailedLogin) {
    TwoShops f;
    for (int attempt = 0; attempt < 4; ++attempt)
        ASSERT_TRUE(refusedWith(f.store->loginAnyLocalAccount("sara", "wrong"), kWrong));
    ASSERT_TRUE(succeeded(f.store->loginAnyLocalAccount("sara", "sara-password")));
    f.store->logout();
    // Had the four failures above still counted, fewer than five wrong attempts would be left
    // before the lock.
    EXPECT_EQ(f.wrongLoginsBeforeLock(), 5) << "the switch restarted the count";
}

TEST(AccountSwitching, ParkedDataThatBreaksTheRulesIsRefusedAndNothingIsWritten) {
    const TimePoint at = date("2026-03-01T10:00:00Z");
    // The space is planted through a transaction rather than by parking a shop, which lets it hold
    // a product that the rules refuse.
    AccountsFixture f([&](storage::Transaction& t) {
        t.put("account_spaces", "keyX",
              Json{{"data", parkedText({staffRecord("x-owner", "nour", "nour-password", "Owner"),
                                        Json{{"id", "p1"}, {"kind", "product"}, {"name", "شاي"}, {"price", 0}}},
                                       at)},
                   {"updated", stamp(at)}});
    });
    const std::string before = f.fileBytes();
    // The owner's name and password are right, so the refusal comes from checking the parked
    // records and names the product rule, not the login.
    EXPECT_TRUE(refusedWith(f.store->loginAnyLocalAccount("nour", "nour-password"), std::string(kBadProduct)));
    EXPECT_EQ(f.fileBytes(), before);
    EXPECT_FALSE(f.store->isLoggedIn());
    EXPECT_EQ(f.wrongLoginsBeforeLock(), 5) << "the credentials were right";
}

TEST(AccountSwitching, ShopsWithoutAnAccountKeyAreParkedUnderTheirFirstUserName) {
    // This shop has no accountKey. Its space is named local: plus the user name, trimmed and in
    // lower case, so " Admin " becomes local:admin.
    AccountsFixture f([](storage::Transaction& t) {
        t.put("entities", "a", staffRecord("a", " Admin ", "admin-password", "Owner"));
        t.put("entities", "d1", Json{{"id", "d1"}, {"kind", "device"}, {"name", "قديم"}, {"rate", 4000}});
    });
    ASSERT_TRUE(succeeded(f.store->provisionAccount("k1", "محل", "مالك", "first", "first-password")));
    ASSERT_TRUE(f.space("local:admin"));

    f.store->logout();
    ASSERT_TRUE(succeeded(f.store->loginAnyLocalAccount("admin", "admin-password")));
    // Once switched back in, the shop carries the key it was parked under.
    EXPECT_EQ(text(*f.store->settings(), "accountKey"), "local:admin");
    EXPECT_TRUE(f.store->find("d1"));
    // The space of the shop now live stays in place beside the newly parked k1, which makes two.
    EXPECT_EQ(f.spaceCount(), 2u);
    EXPECT_TRUE(f.space("k1"));
}

TEST(AccountSwitching, AnotherKeylessShopIsNeverOverwrittenWhenParking) {
    const TimePoint at = date("2026-03-01T10:00:00Z");
    // Both shops have an owner named admin and neither has a key, so they would claim the same
    // space, local:admin. Their passwords and owner ids differ, which tells them apart below.
    AccountsFixture f([&](storage::Transaction& t) {
        t.put("entities", "a", staffRecord("a", "admin", "live-password", "Owner"));
        t.put("entities", "d-live", Json{{"id", "d-live"}, {"kind", "device"}, {"name", "حي"}, {"rate", 4000}});
        t.put("account_spaces", "local:admin",
              Json{{"data", parkedText({staffRecord("b", "admin", "other-password", "Owner")}, at)},
                   {"updated", stamp(at)}});
    });
    const std::string other = f.space("local:admin")->dump();
    ASSERT_TRUE(succeeded(f.store->provisionAccount("k1", "محل", "مالك", "first", "first-password")));
    EXPECT_EQ(f.space("local:admin")->dump(), other);
    // The live shop was therefore parked as a second space under a different key.
    ASSERT_EQ(f.spaceCount(), 2u);

    f.store->logout();
    // The user name fits both parked shops, so the password must decide which one is switched in.
    ASSERT_TRUE(succeeded(f.store->loginAnyLocalAccount("admin", "live-password")));
    EXPECT_TRUE(f.store->find("d-live")) << "the shop that was live can be reached again";
    f.store->logout();
    ASSERT_TRUE(succeeded(f.store->loginAnyLocalAccount("admin", "other-password")));
    // Owner id b belongs to the planted shop, which shows that it survived both switches.
    EXPECT_EQ(text(*f.store->currentUser(), "id"), "b");
}

} // namespace
} // namespace korvanta
