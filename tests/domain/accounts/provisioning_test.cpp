// Creating a shop account, taking an existing shop over with its owner's credentials, re-keying.
#include "accounts_fixture.h"
#include "domain/accounts/snapshot.h"
#include "domain/front_desk/permissions.h"

namespace korvanta {
namespace {

using test::AccountsFixture;
using test::cheapHash;
using test::refusedWith;
using test::staffRecord;
using test::succeeded;

// The tests follow provisionAccount through its three outcomes. A key equal to the live shop's
// accountKey keeps the live data if the owner's credentials match. With another key, a shop parked
// in account_spaces that has this user name is taken over under the new key, again only with the
// owner's credentials. Otherwise a new shop is created, and only there must the password have ten
// characters. A live shop that gets replaced is parked under its own key.
const std::string kWrong = "اسم المستخدم أو كلمة المرور غير صحيحة";
const std::string kShort = "كلمة مرور المالك يجب ألا تقل عن 10 أحرف";

// Shop X: an owner with a short old password, a disabled owner, an employee and a device.
std::vector<Json> shopX() {
    // sara's password has four characters, below the minimum for new shops, so accepting it shows
    // that an existing shop was recognised. The currency USD differs from the default of a new
    // shop and reveals whether the settings were kept.
    return {Json{{"id", "settings"}, {"kind", "settings"}, {"shop", "X"}, {"accountKey", "kX"}, {"currency", "USD"}},
            staffRecord("sara", "Sara", "1234", "Owner"),
            staffRecord("mona", "mona", "mona-password", "Owner", {{"disabled", true}}),
            staffRecord("ali", "ali", "ali-password"),
            Json{{"id", "d1"}, {"kind", "device"}, {"name", "PS5"}, {"rate", 5000}}};
}

void seedLiveX(storage::Transaction& t) {
    for (const Json& record : shopX())
        t.put("entities", record.at("id").get<std::string>(), record);
}

// Here shop X exists only as snapshot text in the space "kX", while another shop with key "kL" is
// live. sara can therefore be found only by searching the parked data.
void seedParkedX(storage::Transaction& t) {
    RecordMap items;
    for (const Json& record : shopX())
        items.set(record.at("id").get<std::string>(), std::make_shared<const Json>(record));
    t.put("account_spaces", "kX",
          Json{{"data", encodeSnapshot(items, date("2026-03-01T10:00:00Z"))}, {"updated", "x"}});
    t.put("entities", "other", staffRecord("other", "other", "other-password", "Owner"));
    t.put("entities", "settings", Json{{"id", "settings"}, {"kind", "settings"}, {"accountKey", "kL"}});
}

TEST(Provisioning, ANewShopGetsItsOwnerAndSettings) {
    AccountsFixture f;
    // The arguments are the account key, shop name, owner name, user name and password. All but
    // the key carry blanks, capitals or Arabic digits to be normalised.
    ASSERT_TRUE(succeeded(f.store->provisionAccount("k1", " محل النجوم ", " سارة ", " Sara ", "١٢٣٤٥٦٧٨٩٠")));

    const auto staff = f.store->all("staff");
    ASSERT_EQ(staff.size(), 1u);
    const Json& owner = *staff[0];
    EXPECT_EQ(owner.at("name"), "سارة");
    EXPECT_EQ(owner.at("username"), "sara");
    EXPECT_EQ(owner.at("role"), "Owner");
    EXPECT_EQ(owner.at("disabled"), false);
    EXPECT_EQ(owner.at("permissions"), allPermissionKeys());
    // The salt is made anew for each account, so the expected hash is computed from the salt found
    // in the record.
    EXPECT_EQ(owner.at("hash"), cheapHash("1234567890", owner.at("salt"))) << "the digits are stored normalised";
    EXPECT_EQ(*f.store->settings(), (Json{{"id", "settings"},
                                          {"kind", "settings"},
                                          {"shop", "محل النجوم"},
                                          {"accountKey", "k1"},
                                          {"currency", "ج.م"},
                                          {"rounding", 1},
                                          {"billing", "device"},
                                          {"warning", 10},
                                          {"sound", true}}));
    EXPECT_EQ(f.store->syncState(), (Json{{"dirty", true}, {"generation", 1}, {"revision", 0}}));
    // Provisioning also logs the new owner in; no separate login is needed, and the restart below
    // shows that this session was saved.
    EXPECT_EQ(text(*f.store->currentUser(), "id"), owner.at("id"));
    EXPECT_TRUE(f.store->all("activity").empty());

    f.restart();
    EXPECT_EQ(text(*f.store->currentUser(), "id"), owner.at("id"));
    EXPECT_EQ(f.store->syncState(), (Json{{"dirty", true}, {"generation", 1}, {"revision", 0}}));
    f.store->logout();
    EXPECT_TRUE(succeeded(f.store->login("SARA", "1234567890")));
}

TEST(Provisioning, ANewShopNeedsAnOwnerPasswordOfTenCharacters) {
    AccountsFixture f;
    const std::string before = f.fileBytes();
    EXPECT_TRUE(refusedWith(f.store->provisionAccount("k1", "محل", "سارة", "sara", "123456789"), kShort));
    // Thirteen characters are typed, but nine remain after trimming, one short of the minimum.
    EXPECT_TRUE(refusedWith(f.store->provisionAccount("k1", "محل", "سارة", "sara", "  ١٢٣٤٥٦٧٨٩  "), kShort))
        << "blanks around it do not count";
    EXPECT_EQ(f.fileBytes(), before);
    // Exactly ten characters pass: eight letters and digits plus the two blanks between the words,
    // which do count.
    EXPECT_TRUE(succeeded(f.store->provisionAccount("k1", "محل", "سارة", "sara", "كلمة سر ١٠")));
}

TEST(Provisioning, AnEmptyAccountKeyIsRefused) {
    AccountsFixture f;
    // A key made of blanks is treated as empty. The other arguments are valid, so the key alone
    // causes the refusal.
    EXPECT_TRUE(refusedWith(f.store->provisionAccount("  ", "محل", "سارة", "sara", "1234567890"), "تعذر تحديد الحساب"));
    EXPECT_FALSE(f.store->isLoggedIn());
}

TEST(Provisioning, TheSameKeyAndOwnerCredentialsKeepTheLiveDataWhateverThePasswordLength) {
    AccountsFixture f(seedLiveX);
    // Read before the call, because provisioning replaces the record of sara and its salt.
    const std::string oldSalt = text(*f.store->find("sara"), "salt");
    // Four digits are accepted since kX is already live and they match sara's password once
    // normalised. The rule of ten characters must not shut out the owner of an existing shop.
    ASSERT_TRUE(succeeded(f.store->provisionAccount("kX", "محل X", "", "SARA", "١٢٣٤")));

    const Json& owner = *f.store->find("sara");
    EXPECT_EQ(owner.at("role"), "Owner");
    EXPECT_EQ(owner.at("disabled"), false);
    EXPECT_EQ(owner.at("permissions"), allPermissionKeys());
    EXPECT_EQ(owner.at("name"), "sara") << "an empty owner name falls back to the user name";
    EXPECT_NE(owner.at("salt"), oldSalt);
    // The password stays the same but is hashed again with the new salt, so salt and hash have to
    // be replaced together.
    EXPECT_EQ(owner.at("hash"), cheapHash("1234", owner.at("salt")));
    EXPECT_TRUE(f.store->find("d1"));
    EXPECT_TRUE(f.store->find("ali"));
    EXPECT_EQ(text(*f.store->settings(), "currency"), "USD") << "existing settings are kept";
    EXPECT_EQ(text(*f.store->settings(), "shop"), "محل X");
    EXPECT_EQ(f.spaceCount(), 0u) << "nothing to park: the live data is this account's";
}

TEST(Provisioning, WrongCredentialsOnAnExistingShopChangeNothing) {
    const struct {
        const char* rule;
        std::string key; // "kX": the live shop; "kNew": found parked under "kX" by user name
        std::string username;
        std::string password;
    } cases[] = {
        {"live shop, user name not among its staff", "kX", "ghost", "1234567890"},
        {"live shop, wrong password", "kX", "sara", "12345"},
        {"live shop, disabled owner", "kX", "mona", "mona-password"},
        {"live shop, an employee's credentials do not make an owner", "kX", "ali", "ali-password"},
        {"parked shop, wrong password", "kNew", "sara", "12345"},
        {"parked shop, disabled owner", "kNew", "mona", "mona-password"},
        {"parked shop, an employee's credentials do not make an owner", "kNew", "ali", "ali-password"},
    };
    // The answer is the wrong-login message even for "12345", which is also too short: once the
    // shop is recognised, credentials are judged and not length. For ghost, the ten-digit password
    // would satisfy a new shop, but a live key must not lead to creating one.
    for (const auto& c : cases) {
        // "kNew" belongs to no shop, so the parked data is reached through the user name.
        AccountsFixture f(c.key == "kX" ? seedLiveX : seedParkedX);
        const auto items = f.store->items();
        const std::string before = f.fileBytes();
        EXPECT_TRUE(refusedWith(f.store->provisionAccount(c.key, "محل", "مالك", c.username, c.password), kWrong))
            << c.rule;
        EXPECT_EQ(f.fileBytes(), before) << c.rule << ": live data, spaces and session untouched";
        // items() returns a pointer, so equality means the store still holds the very same map and
        // not just one with equal contents.
        EXPECT_EQ(f.store->items(), items) << c.rule;
        EXPECT_FALSE(f.store->isLoggedIn()) << c.rule;
    }
}

TEST(Provisioning, ParkedCredentialsTakeTheirShopOverUnderTheNewKey) {
    AccountsFixture f(seedParkedX);
    // sara with "1234" matches the owner inside the space "kX", so that shop becomes live under
    // kNew instead of a new one being created.
    ASSERT_TRUE(succeeded(f.store->provisionAccount("kNew", "محل جديد", "سارة", "sara", "1234")));
    EXPECT_EQ(text(*f.store->settings(), "accountKey"), "kNew");
    EXPECT_TRUE(f.store->find("d1"));
    EXPECT_EQ(text(*f.store->currentUser(), "id"), "sara");
    // Leaving the old space would keep two copies of the shop, and sara's credentials would still
    // match the outdated one.
    EXPECT_FALSE(f.space("kX")) << "its data now lives under the new key";
    EXPECT_TRUE(f.space("kL")) << "the shop that was live is parked under its key";
}

TEST(Provisioning, ANewKeyParksTheLiveShopAndStartsEmpty) {
    AccountsFixture f(seedLiveX);
    // karim is in neither the live shop nor a parked one, so this is a new shop and his password
    // must meet the length rule.
    ASSERT_TRUE(succeeded(f.store->provisionAccount("kNew", "محل آخر", "كريم", "karim", "karim-password")));
    EXPECT_EQ(f.store->items()->size(), 2u) << "only the owner and the settings";
    ASSERT_TRUE(f.space("kX"));
    const auto parked = decodeSnapshotItems(f.space("kX")->at("data").get<std::string>());
    ASSERT_TRUE(parked);
    EXPECT_TRUE(parked->find("d1"));
    // All five records are parked, the disabled owner included, so the shop can be brought back
    // whole.
    EXPECT_EQ(parked->size(), shopX().size());
}

TEST(Provisioning, GuessingAnOwnersPasswordIsThrottledLikeALogin) {
    AccountsFixture f(seedLiveX);
    for (int attempt = 0; attempt < 5; ++attempt)
        ASSERT_TRUE(refusedWith(f.store->provisionAccount("kX", "محل", "مالك", "sara", "guess"), kWrong));
    // The sixth attempt has the right password and is still refused. Without this limit,
    // provisioning would be a way round the login lock.
    EXPECT_TRUE(refusedWith(f.store->provisionAccount("kX", "محل", "مالك", "sara", "1234"),
                            "محاولات كثيرة. انتظر دقيقة ثم حاول مجددًا"));
}

TEST(Provisioning, ChangesMadeWhileThePasswordIsHashedAreKept) {
    AccountsFixture f(seedLiveX);
    f.logIn("sara");
    f.holdHashing();
    const Completion done = f.store->provisionAccount("kX", "محل", "سارة", "sara", "1234");
    // This change is applied at once, while provisioning still waits for its hash. Provisioning
    // has to work on the records as they are when the hash arrives; writing back a copy taken at
    // the call would lose d2.
    ASSERT_TRUE(succeeded(f.store->_mutate("devices", "إضافة جهاز", [](WorkingCopy& records) {
        records.put("d2", Json{{"id", "d2"}, {"kind", "device"}, {"name", "PS4"}, {"rate", 3000}});
    })));
    f.deliver();
    ASSERT_TRUE(succeeded(done));
    EXPECT_TRUE(f.store->find("d2"));
}

} // namespace
} // namespace korvanta
