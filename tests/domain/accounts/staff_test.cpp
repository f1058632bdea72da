// The owner's staff management.
#include "accounts_fixture.h"

#include <functional>

namespace korvanta {
namespace {

using test::AccountsFixture;
using test::cheapHash;
using test::lastActivity;
using test::refusedWith;
using test::staffRecord;
using test::succeeded;

// The wording tells which rule refused. In the table below, saveStaff and editStaff answer a
// manager with kOwnersOnly, while toggleStaff and updateStaffPermissions answer kCannotChange,
// both when a manager calls and when the target is the owner. kNoSuchAccount covers a missing id
// and an id that belongs to another kind of record.
const std::string kOwnersOnly = "إدارة الموظفين للمالك فقط";
const std::string kCannotChange = "لا يمكن تعديل هذا الحساب";
const std::string kNoSuchAccount = "الحساب غير موجود";

// Three staff members and one customer share the "entities" table. The customer c1 gives the
// refusal cases an id that exists but is not staff, so a lookup that ignores the kind would show
// up.
void seed(storage::Transaction& t) {
    t.put("entities", "owner", staffRecord("owner", "Owner", "owner-password", "Owner"));
    // The devices key lets the manager past the permission check of the pipeline, so a manager's
    // refusal comes from the rule inside the operation. The employee lacks that key and is stopped
    // earlier, with kNoPermission.
    t.put("entities", "manager",
          staffRecord("manager", "manager", "manager-password", "Manager", {{"permissions", {"devices"}}}));
    t.put("entities", "emp", staffRecord("emp", "emp", "emp-password", "Employee", {{"permissions", {"start"}}}));
    t.put("entities", "c1", Json{{"id", "c1"}, {"kind", "customer"}, {"name", "زبون"}});
}

TEST(Staff, TheOwnerAddsAMember) {
    AccountsFixture f(seed);
    f.logIn("owner");
    ASSERT_TRUE(succeeded(f.store->saveStaff(" هدى ", " Huda ", "123456", "Manager",
                                             {"start", "finish", "extend", "book", "customers"})));
    // The member just saved is expected at the end of the staff list; a change in that list's
    // order would make these checks read a seeded record.
    const Json& huda = *f.store->all("staff").back();
    EXPECT_EQ(huda.at("name"), "هدى");
    EXPECT_EQ(huda.at("username"), "Huda") << "stored trimmed, in the case typed";
    EXPECT_EQ(huda.at("role"), "Manager");
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas into several macro arguments.
    EXPECT_EQ(huda.at("permissions"), (Json{"start", "finish", "extend", "book", "customers"}));
    // The hash is worked out again from the record's own salt, so the check holds whatever salt
    // the save picked.
    EXPECT_EQ(huda.at("hash"), cheapHash("123456", huda.at("salt")));
    EXPECT_FALSE(huda.contains("disabled"));
    // The activity line carries the name as it was typed, blanks included, which gives the two
    // spaces before it; the record above holds the trimmed name.
    EXPECT_EQ(lastActivity(*f.store), "إضافة الموظف  هدى ");

    f.store->logout();
    EXPECT_TRUE(succeeded(f.store->login("HUDA", "۱۲۳۴۵۶"))) << "typed in Persian digits";
}

// Each row logs in as one member, runs one operation and expects an exact message with the stored
// file left byte for byte the same. A new refusal rule needs just another row.
TEST(Staff, RefusalsChangeNothing) {
    using Operation = std::function<Completion(ShopStore&)>;
    const struct {
        const char* rule;
        // The id of the seeded member who is logged in when the operation runs.
        std::string user;
        Operation operation;
        std::string message;
    } cases[] = {
        {"a manager cannot add staff, even with the devices key", "manager",
         [](ShopStore& s) { return s.saveStaff("هدى", "huda", "123456", "Employee", {}); }, kOwnersOnly},
        {"a password of five characters", "owner",
         [](ShopStore& s) { return s.saveStaff("هدى", "huda", "12345", "Employee", {}); },
         "أكمل البيانات ورمز دخول لا يقل عن 6 خانات"},
        {"a blank name", "owner", [](ShopStore& s) { return s.saveStaff("  ", "huda", "123456", "Employee", {}); },
         "أكمل البيانات ورمز دخول لا يقل عن 6 خانات"},
        {"a user name differing only in case and blanks", "owner",
         [](ShopStore& s) { return s.saveStaff("هدى", " EMP ", "123456", "Employee", {}); },
         "اسم المستخدم موجود بالفعل"},
        {"a manager cannot edit accounts", "manager", [](ShopStore& s) { return s.editStaff("emp", "x", "emp", ""); },
         kOwnersOnly},
        {"a new password of five characters", "owner",
         [](ShopStore& s) { return s.editStaff("emp", "x", "emp", "12345"); },
         "أكمل البيانات؛ رمز الدخول الجديد 6 خانات على الأقل"},
        {"an edit with a blank user name", "owner", [](ShopStore& s) { return s.editStaff("emp", "x", " ", ""); },
         "أكمل البيانات؛ رمز الدخول الجديد 6 خانات على الأقل"},
        {"renaming to another member's user name", "owner",
         [](ShopStore& s) { return s.editStaff("emp", "x", "Manager", ""); }, "اسم المستخدم موجود"},
        {"editing a record that is not staff", "owner", [](ShopStore& s) { return s.editStaff("c1", "x", "y", ""); },
         kNoSuchAccount},
        {"the owner cannot be disabled", "owner", [](ShopStore& s) { return s.toggleStaff("owner"); }, kCannotChange},
        {"the owner's permissions cannot be changed", "owner",
         [](ShopStore& s) { return s.updateStaffPermissions("owner", {}); }, kCannotChange},
        {"a manager cannot disable a member", "manager", [](ShopStore& s) { return s.toggleStaff("emp"); },
         kCannotChange},
        {"a manager cannot change permissions", "manager",
         [](ShopStore& s) { return s.updateStaffPermissions("emp", {"backup"}); }, kCannotChange},
        {"without the devices key the pipeline refuses first", "emp",
         [](ShopStore& s) { return s.toggleStaff("manager"); }, std::string(kNoPermission)},
        {"toggling an id that is not staff", "owner", [](ShopStore& s) { return s.toggleStaff("c1"); }, kNoSuchAccount},
        {"toggling a missing id", "owner", [](ShopStore& s) { return s.toggleStaff("nobody"); }, kNoSuchAccount},
    };
    for (const auto& c : cases) {
        // A new fixture for each row keeps the rows independent, so their order does not matter.
        AccountsFixture f(seed);
        f.logIn(c.user);
        // The bytes are read after the login, so whatever logging in may write is not counted as a
        // change made by the refused operation.
        const std::string before = f.fileBytes();
        // EXPECT rather than ASSERT lets the remaining rows run after one fails, and the rule text
        // names the row.
        EXPECT_TRUE(refusedWith(c.operation(*f.store), c.message)) << c.rule;
        EXPECT_EQ(f.fileBytes(), before) << c.rule;
    }
}

TEST(Staff, EditingKeepsThePasswordUnlessANewOneIsGiven) {
    AccountsFixture f(seed);
    f.logIn("owner");
    // This is a copy, not a reference, because the old hash, salt and permissions are compared
    // with the record after it has been edited.
    const Json before = *f.store->find("emp");
    // The empty last argument means that the password stays as it is. The user name check has to
    // leave out the member being edited, or "EMP" would clash with its own "emp".
    ASSERT_TRUE(succeeded(f.store->editStaff("emp", " عماد ", " EMP ", "")));
    const Json& renamed = *f.store->find("emp");
    EXPECT_EQ(renamed.at("name"), "عماد");
    EXPECT_EQ(renamed.at("username"), "EMP") << "its own user name in another case is allowed";
    EXPECT_EQ(renamed.at("hash"), before.at("hash"));
    EXPECT_EQ(renamed.at("permissions"), before.at("permissions"));
    // The activity names the member as it was before the edit, not by the new name.
    EXPECT_EQ(lastActivity(*f.store), "تعديل حساب اسم emp");

    ASSERT_TRUE(succeeded(f.store->editStaff("emp", "عماد", "emp", "new-password")));
    // A new password brings a new salt as well, so hash and salt are replaced together.
    EXPECT_NE(f.store->find("emp")->at("salt"), before.at("salt"));
    // The owner may edit its own account. This password has two letters and four Arabic-Indic
    // digits, six characters but twelve bytes in UTF-8, so it meets the minimum of six exactly
    // when counted in characters.
    ASSERT_TRUE(succeeded(f.store->editStaff("owner", "سارة", "Owner", "سر٤٥٦٧")));
    const Json& owner = *f.store->find("owner");
    EXPECT_EQ(owner.at("hash"), cheapHash("سر4567", owner.at("salt"))) << "kept with ASCII digits";
    f.store->logout();
    // Both logins are needed: the first shows that the old hash is gone, the second that the new
    // one took its place.
    EXPECT_TRUE(refusedWith(f.store->login("emp", "emp-password"), "اسم المستخدم أو كلمة المرور غير صحيحة"));
    EXPECT_TRUE(succeeded(f.store->login("emp", "new-password")));
}

// Passwords are kept with ASCII digits, so a member logs in with either keyboard; a hash stored
// before that, of the Arabic-Indic digits as typed, still matches the password typed that way.
TEST(Staff, APasswordSetInArabicIndicDigitsLogsInWithEitherDigits) {
    AccountsFixture f([](storage::Transaction& t) {
        seed(t);
        // This record is written straight into the table, without going through saveStaff, so its
        // hash stays that of the digits as given.
        t.put("entities", "old", staffRecord("old", "old", "٦٥٤٣٢١xy"));
    });
    f.logIn("owner");
    ASSERT_TRUE(succeeded(f.store->saveStaff("هدى", "huda", "١٢٣٤٥٦abc", "Employee", {})));
    // The blanks around the new password are dropped before hashing; the logins below succeed
    // without them.
    ASSERT_TRUE(succeeded(f.store->editStaff("emp", "عماد", "emp", " ۹۸۷۶۵۴zz ")));
    // The members huda and emp each appear once with ASCII digits and once with the digits used
    // when the password was set. The member old appears just with the digits its hash was made
    // from.
    const struct {
        const char* username;
        const char* typed;
    } logins[] = {
        {"huda", "123456abc"}, {"huda", "١٢٣٤٥٦abc"}, {"emp", "987654zz"}, {"emp", "۹۸۷۶۵۴zz"}, {"old", "٦٥٤٣٢١xy"}};
    for (const auto& login : logins) {
        // Each round starts logged out; the first ends the owner's session and later ones that of
        // the member before.
        f.store->logout();
        EXPECT_TRUE(succeeded(f.store->login(login.username, login.typed))) << login.username << " " << login.typed;
    }
}

TEST(Staff, BlanksAroundAPasswordDoNotCountTowardsItsLength) {
    AccountsFixture f(seed);
    f.logIn("owner");
    // Nine characters are typed but five remain after trimming, one short of the minimum.
    EXPECT_TRUE(refusedWith(f.store->saveStaff("هدى", "huda", "  12345  ", "Employee", {}),
                            "أكمل البيانات ورمز دخول لا يقل عن 6 خانات"));
    // Blanks are not the same as the empty argument: an empty password keeps the old one, while
    // one made of blanks is refused as too short.
    EXPECT_TRUE(refusedWith(f.store->editStaff("emp", "عماد", "emp", "      "),
                            "أكمل البيانات؛ رمز الدخول الجديد 6 خانات على الأقل"))
        << "six blanks would otherwise set an empty password";
    f.store->logout();
    // The old password still opens the account, so the refused edit left the stored hash alone.
    EXPECT_TRUE(succeeded(f.store->login("emp", "emp-password")));
}

TEST(Staff, ADisabledMemberCanChangeNothingUntilEnabledAgain) {
    AccountsFixture f(seed);
    f.logIn("owner");
    ASSERT_TRUE(succeeded(f.store->toggleStaff("manager")));
    EXPECT_EQ(lastActivity(*f.store), "تغيير إتاحة الموظف اسم manager");
    // The flag is read through flag() and not at(), as a member who was never disabled may have no
    // such field; a new member is saved without it.
    EXPECT_TRUE(flag(*f.store->find("manager"), "disabled"));

    f.logIn("manager"); // still logged in elsewhere, say
    // The manager still holds the devices key, so the refusal comes from the disabled flag. The
    // empty change shows that the permission check alone decides.
    EXPECT_TRUE(refusedWith(f.store->_mutate("devices", "x", [](WorkingCopy&) {}), std::string(kNoPermission)));

    f.logIn("owner");
    // The same call turns the flag back, and it has to come from the owner, hence the login before
    // it.
    ASSERT_TRUE(succeeded(f.store->toggleStaff("manager")));
    EXPECT_FALSE(flag(*f.store->find("manager"), "disabled"));
}

TEST(Staff, PermissionsAreReplacedByTheGivenList) {
    AccountsFixture f(seed);
    f.logIn("owner");
    ASSERT_TRUE(succeeded(f.store->updateStaffPermissions("emp", {"reports", "backup"})));
    // The seeded "start" is gone, so the list is replaced and not merged. Json arrays compare in
    // order, so the order given is kept too.
    EXPECT_EQ(f.store->find("emp")->at("permissions"), (Json{"reports", "backup"}));
    EXPECT_EQ(lastActivity(*f.store), "تعديل صلاحيات اسم emp");
}

TEST(Staff, WhoeverIsLoggedInWhenTheHashArrivesMustBeTheOwner) {
    AccountsFixture f(seed);
    f.logIn("owner");
    // Hashing has to be held before saveStaff is called, so that the save is still waiting when
    // the user changes. The order hold, save, switch, deliver is what creates the case.
    f.holdHashing();
    const Completion done = f.store->saveStaff("هدى", "huda", "123456", "Employee", {});
    f.logIn("manager");
    // Delivering the hash lets the save go on with the manager logged in. The owner check has to
    // be made at this point too, since the one made when the save began saw the owner.
    f.deliver();
    EXPECT_TRUE(refusedWith(done, kOwnersOnly));
    // The three are the seeded staff members; the customer is not counted.
    EXPECT_EQ(f.store->all("staff").size(), 3u);
}

} // namespace
} // namespace korvanta
