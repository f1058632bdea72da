// Logging in to the live data: password forms, user names, the lock, and who stays logged in.
#include "accounts_fixture.h"

#include <chrono>

namespace korvanta {
namespace {

using test::AccountsFixture;
using test::refusedWith;
using test::staffRecord;
using test::succeeded;

// The tests call login or loginAnyLocalAccount and check the returned Completion, the current user
// and the saved session. Wrong credentials get one shared message, whether the user is unknown,
// disabled or mistyped, and each such failure is counted; five in a row lock login for sixty
// seconds. With the cheap inline hasher a login is settled when the call returns. After
// holdHashing it stays pending until deliver, which lets a test change the data in between.
const std::string kWrong = "اسم المستخدم أو كلمة المرور غير صحيحة";
const std::string kLocked = test::kLoginLocked;

// The owner's name is stored as "Sara", in mixed case, so a match with "  SARA " needs both sides
// normalised. mona differs from a working user only by the disabled mark.
void seed(storage::Transaction& t) {
    t.put("entities", "owner", staffRecord("owner", "Sara", "1234567890", "Owner"));
    t.put("entities", "ascii", staffRecord("ascii", "karim", "2468"));
    t.put("entities", "off", staffRecord("off", "mona", "secret1", "Employee", {{"disabled", true}}));
}

TEST(Login, PasswordsMatchWhateverDigitsAndBlanksAreTyped) {
    const struct {
        const char* rule;
        std::string username;
        std::string password;
        std::string user; // empty: refused
    } cases[] = {
        {"ASCII password typed in Arabic-Indic digits", "karim", "٢٤٦٨", "ascii"},
        {"ASCII password typed in Persian digits", "karim", "۲۴۶۸", "ascii"},
        {"blanks around the password ignored", "karim", "  2468\t", "ascii"},
        {"user name in another case and with blanks", "  SARA ", "1234567890", "owner"},
        {"wrong password", "karim", "2469", ""},
        {"unknown user", "nobody", "2468", ""},
        {"disabled user with the right password", "mona", "secret1", ""},
    };
    for (const auto& c : cases) {
        // A new store for each case starts with no failures counted and nobody logged in, so the
        // checks below depend on this one login.
        AccountsFixture f(seed);
        const Completion done = f.store->login(c.username, c.password);
        if (c.user.empty()) {
            EXPECT_TRUE(refusedWith(done, kWrong)) << c.rule;
            EXPECT_FALSE(f.store->isLoggedIn()) << c.rule;
        } else {
            EXPECT_TRUE(succeeded(done)) << c.rule;
            EXPECT_EQ(text(*f.store->currentUser(), "id"), c.user) << c.rule;
        }
    }
}

TEST(Login, AnOwnerPasswordSetInArabicOrPersianDigitsIsTypedInAnyDigits) {
    AccountsFixture f;
    // The password mixes five Persian digits with five Arabic-Indic ones. It is normalised to
    // 1234567890 before hashing, which is why plain ASCII digits can match it below.
    ASSERT_TRUE(succeeded(f.store->provisionAccount("k1", "محل", "سارة", "sara", "۱۲۳۴۵٦٧٨٩٠")));
    for (const std::string typed : {"1234567890", "١٢٣٤٥٦٧٨٩٠", "۱۲۳۴۵۶۷۸۹۰", " 1234567890 "}) {
        // Provisioning and each successful login leave the owner logged in, so the next spelling
        // has to start from a logged-out store.
        f.store->logout();
        EXPECT_TRUE(succeeded(f.store->loginAnyLocalAccount("sara", typed))) << typed;
    }
}

TEST(Login, ALoginIsRememberedAcrossRestartsAndLogoutForgetsIt) {
    AccountsFixture f(seed);
    int told = 0;
    f.store->addListener([&] { ++told; });
    ASSERT_TRUE(succeeded(f.store->login("karim", "2468")));
    EXPECT_EQ(told, 1);
    // The saved session names the user by id, "ascii", and not by the user name karim.
    EXPECT_EQ(*f.database->get("auth", "session"), (Json{{"user", "ascii"}}));
    EXPECT_TRUE(f.store->all("activity").empty()) << "logins are not changes";

    f.restart();
    EXPECT_EQ(text(*f.store->currentUser(), "id"), "ascii");
    f.store->logout();
    // The second restart shows that the logout was saved too, and did not just clear the user in
    // memory.
    f.restart();
    EXPECT_FALSE(f.store->isLoggedIn());
}

TEST(Login, FiveFailuresLockLoginForAMinute) {
    AccountsFixture f(seed);
    for (int attempt = 1; attempt <= 4; ++attempt)
        ASSERT_TRUE(refusedWith(f.store->login("karim", "wrong"), kWrong)) << attempt;
    // Failures are counted across user names: four for karim and one for nobody together reach
    // five and lock karim out.
    EXPECT_TRUE(refusedWith(f.store->login("nobody", "wrong"), kWrong)) << "the fifth failure still says why";

    EXPECT_TRUE(refusedWith(f.store->login("karim", "2468"), kLocked)) << "sixth attempt, right password";
    // Both ways of logging in obey the same lock.
    EXPECT_TRUE(refusedWith(f.store->loginAnyLocalAccount("karim", "2468"), kLocked));
    f.clock.advance(std::chrono::seconds(59));
    EXPECT_TRUE(refusedWith(f.store->login("karim", "2468"), kLocked));
    EXPECT_FALSE(f.store->isLoggedIn());

    // The lock ends at exactly 60 seconds: 59 is still refused and one more opens it. The three
    // attempts made while it was locked did not prolong it.
    f.clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(succeeded(f.store->login("karim", "2468")));
    EXPECT_EQ(text(*f.store->currentUser(), "id"), "ascii");
}

TEST(Login, TheCountRestartsWhenTheLockIsSet) {
    AccountsFixture f(seed);
    for (int attempt = 1; attempt <= 5; ++attempt)
        ASSERT_TRUE(refusedWith(f.store->login("karim", "wrong"), kWrong)) << attempt;
    f.clock.advance(std::chrono::seconds(60));
    // The helper counts wrong logins answered before the lock message appears. Had the earlier
    // five been kept after the minute passed, fewer than five would fit.
    EXPECT_EQ(f.wrongLoginsBeforeLock(), 5) << "the failures before the lock are not counted again";
}

TEST(Login, ASuccessRestartsTheCount) {
    AccountsFixture f(seed);
    for (int attempt = 0; attempt < 4; ++attempt)
        ASSERT_TRUE(refusedWith(f.store->login("karim", "wrong"), kWrong));
    ASSERT_TRUE(succeeded(f.store->login("karim", "2468")));
    // Four more failures after the success would make eight in total, enough to lock if the
    // success had not set the count back to zero.
    for (int attempt = 0; attempt < 4; ++attempt)
        ASSERT_TRUE(refusedWith(f.store->login("karim", "wrong"), kWrong));
    EXPECT_TRUE(succeeded(f.store->login("karim", "2468"))) << "eight failures, never five in a row";
}

TEST(Login, NoStaffAtAllIsAWrongLogin) {
    AccountsFixture f;
    EXPECT_TRUE(refusedWith(f.store->loginAnyLocalAccount("admin", "1234567890"), kWrong));
    // One failure is already counted, so four more are answered as wrong and the one after them
    // meets the lock.
    EXPECT_EQ(f.wrongLoginsBeforeLock(), 4) << "counted as one failure";
}

TEST(Login, SettlesOnlyWhenTheHashArrives) {
    AccountsFixture f(seed);
    f.holdHashing();
    const Completion done = f.store->login("karim", "2468");
    // The password is not compared yet: the hash request sits in the queue, and nobody may count
    // as logged in until its result comes back.
    EXPECT_TRUE(done.isPending());
    EXPECT_FALSE(f.store->isLoggedIn());
    f.deliver();
    EXPECT_TRUE(succeeded(done));
    EXPECT_EQ(text(*f.store->currentUser(), "id"), "ascii");
}

TEST(Login, AUserDisabledWhileTheHashIsComputedIsRefused) {
    AccountsFixture f(seed);
    f.logIn("owner");
    f.holdHashing();
    const Completion done = f.store->login("karim", "2468");
    // Toggling ascii disables it while its login is still waiting for the hash. The login must
    // look at the user again when the hash arrives; relying on what it saw at the start would let
    // a disabled user in.
    ASSERT_TRUE(succeeded(f.store->toggleStaff("ascii")));
    f.deliver();
    EXPECT_TRUE(refusedWith(done, kWrong));
    // A refused login does not log out the user who was already there.
    EXPECT_EQ(text(*f.store->currentUser(), "id"), "owner");
}

} // namespace
} // namespace korvanta
