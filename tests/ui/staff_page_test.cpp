// The owner's staff page: adding a member (hashed off the window's thread) who then logs in with
// either digits, the dialog's refusals, the default permissions, disabling a member, and the
// denied panel for everybody but the owner.
#include "core/record.h"
#include "core/stamp.h"
#include "domain/accounts/password.h"
#include "services/threaded_password_hasher.h"
#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "support/shell_fixture.h"
#include "ui/pages/customers/customer_dialog.h"
#include "ui/pages/login/login_screen.h"
#include "ui/pages/staff/edit_staff_dialog.h"
#include "ui/pages/staff/staff_dialog.h"
#include "ui/pages/staff/staff_page.h"
#include "ui/pages/staff/staff_row.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/select_field.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/tick_row.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace korvanta;
using namespace korvanta::ui;
using test::typeText;

namespace {

// Cheap hashes for the seeded accounts; the hasher under test derives them the same way.
std::string cheapHash(const std::string& password, const std::string& salt) {
    // The seeded records and the hasher installed by Shop both derive through here, so their
    // hashes use the same count of 2. A different count on either side would give another hash for
    // the same password and salt, and the seeded hashes would no longer compare equal.
    return derivePasswordHash(password, salt, 2);
}

// Salt and hash are built from the id, so a seeded member's password can be worked out in a test:
// for "emp" it is "emp-password" with the salt "emp-salt". The edit test relies on this when it
// recomputes the hash.
Json member(const std::string& id, const std::string& username, const std::string& role, Json permissions) {
    return {{"id", id},
            {"kind", "staff"},
            {"name", "اسم " + id},
            {"username", username},
            {"role", role},
            {"permissions", std::move(permissions)},
            {"salt", id + "-salt"},
            {"hash", cheapHash(id + "-password", id + "-salt")}};
}

// The tests depend on these values. "Kareem" has a capital letter so that "KAREEM" clashes with it
// by case alone, and the count of three is compared against. "emp" holds the customers permission,
// so the refusal after disabling does not come from lacking it.
void seedShop(storage::Transaction& t) {
    t.put("entities", "owner", member("owner", "sara", "Owner", Json::array()));
    t.put("entities", "manager", member("manager", "Kareem", "Manager", {"customers"}));
    t.put("entities", "emp", member("emp", "mona", "Employee", {"customers"}));
}

// A shown window over a seeded store. Each test builds its own, so a member added or disabled in
// one test does not reach the next.
class Shop {
public:
    // The hasher is replaced before anybody logs in or adds a member, so new passwords get the
    // same cheap derivation as the seeded ones.
    Shop() : shell(seedShop) {
        // Hashing runs on a worker thread, as in the program; only the iteration count is cut.
        shell.shop.store->setPasswordHasher(std::make_unique<ThreadedPasswordHasher>(
            [](const std::string& password, const std::string& salt) { return cheapHash(password, salt); }));
        shell.shop.clock.set(date("2026-03-05T16:00:00Z"));
        shell.app.resize(1280, 800);
        shell.app.show();
    }

    ShopStore& store() { return *shell.shop.store; }
    ShopAppState& state() { return shell.app.state(); }
    // Logs in by id through the fixture, without the login screen or a password. Navigation comes
    // after the login, and the redraw after both, so that page() finds the page built for this
    // user.
    void logIn(const char* id, int page = pages::kStaff) {
        shell.shop.logIn(id);
        state().navigate(page);
        shell.app.redraw();
    }
    // Null when another page is showing, for example after logging in to the customers page. row()
    // uses the result unchecked, so it may be called only while the staff page is current.
    StaffPage* page() { return qobject_cast<StaffPage*>(shell.app.currentPage()); }
    // Gives null for an id that has no row. The tests ask for the row again after a redraw instead
    // of keeping the pointer.
    StaffRow* row(const std::string& id) {
        for (StaffRow* row : page()->rows())
            if (row->staffId() == id)
                return row;
        return nullptr;
    }
    // Finds the open dialog by its type among the window's descendants; null when there is none.
    template <class Dialog> Dialog* dialog() { return shell.app.findChild<Dialog*>(); }

    // Logs out from the navigation and in again through the login screen.
    bool logInAs(const QString& username, const QString& password) {
        // Needs somebody logged in, since it starts from the logout button. The redraw that
        // follows lets the login screen appear before its fields are used.
        shell.app.findChild<QAbstractButton*>("logoutButton")->click();
        shell.app.redraw();
        LoginScreen* login = shell.app.loginScreen();
        login->usernameInput()->setText(username);
        // The password goes in as key presses, which add to what the field already holds, so it is
        // emptied first.
        login->passwordInput()->lineEdit()->clear();
        typeText(login->passwordInput()->lineEdit(), password);
        login->findChild<QPushButton*>("authSubmitButton")->click();
        // The hash is derived on another thread, so the outcome is not known when click() returns.
        // qWaitFor keeps the event loop running until the state is no longer busy, and
        // isLoggedIn() then tells a success from a refusal. A timeout also gives false.
        return QTest::qWaitFor([this] { return !state().authBusy(); }) && store().isLoggedIn();
    }

    test::ShellFixture shell;
};

} // namespace

class StaffPageTest : public QObject {
    Q_OBJECT

private slots:
    // One dialog goes through three attempts: a short password, a taken user name, then valid
    // data. What was typed stays in the fields between attempts, so each step corrects only what
    // was refused.
    void aNewMemberGetsTheDefaultsAndLogsInWithEitherDigits() {
        Shop shop;
        shop.logIn("owner");
        // The owner's own row can be edited, never disabled or given permissions.
        StaffRow* owner = shop.row("owner");
        QVERIFY(owner->editButton()->isVisible());
        QVERIFY(!owner->permissionsButton()->isVisible());
        QVERIFY(!owner->toggleButton()->isVisible());
        QCOMPARE(shop.row("manager")->findChild<QLabel*>("staffRowDetails")->text().contains(QStringLiteral("Manager")),
                 true);

        shop.page()->findChild<QPushButton*>("addStaffButton")->click();
        // QPointer turns null when the dialog is destroyed, which is what the later wait for
        // !dialog watches. A plain pointer would be left dangling.
        QPointer<StaffDialog> dialog = shop.dialog<StaffDialog>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->nameInput()->lineEdit()->hasFocus());
        typeText(dialog->nameInput()->lineEdit(), QStringLiteral("هدى"));
        typeText(dialog->usernameInput()->lineEdit(), QStringLiteral("huda"));
        // Five Arabic-Indic digits, one short of the six characters required.
        typeText(dialog->passwordInput()->lineEdit(), QStringLiteral("١٢٣٤٥"));
        QVERIFY(dialog->permissionTick("start")->isChecked());
        QVERIFY(!dialog->permissionTick("cancel")->isChecked());

        // Five characters are refused; so is a user name that differs only in letter case.
        QTest::keyClick(dialog->nameInput()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("أكمل البيانات ورمز دخول لا يقل عن 6 خانات"));
        // Typed without clearing, so the field now holds the five digits plus these four
        // characters: nine in all, ١٢٣٤٥٦abc.
        typeText(dialog->passwordInput()->lineEdit(), QStringLiteral("٦abc"));
        dialog->usernameInput()->lineEdit()->clear();
        typeText(dialog->usernameInput()->lineEdit(), QStringLiteral("KAREEM"));
        dialog->submitButton()->click();
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("اسم المستخدم موجود بالفعل"));
        QVERIFY(dialog->isVisible());
        // Still the three seeded members: neither refused attempt left a record behind.
        QCOMPARE(shop.store().all("staff").size(), std::size_t(3));

        dialog->usernameInput()->lineEdit()->clear();
        typeText(dialog->usernameInput()->lineEdit(), QStringLiteral("huda"));
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        shop.shell.app.redraw();
        // The new member is expected last, after the three seeded ones.
        const Json& huda = *shop.store().all("staff").back();
        QCOMPARE(text(huda, "username"), std::string("huda"));
        QCOMPARE(text(huda, "role"), std::string("Employee"));
        // Arrays compare element by element, so the order of the defaults is checked too. The
        // extra parentheses keep the commas inside the braces from splitting the macro's argument.
        QVERIFY((huda.at("permissions") == Json{"start", "finish", "extend", "book", "customers"}));
        QCOMPARE(shop.row(text(huda, "id"))->stateBadge()->text(), QStringLiteral("نشط"));

        // The password was set with Arabic-Indic digits. Logging in first with 123456abc and then
        // with the digits as originally typed shows that both spellings lead to the same account.
        QVERIFY(shop.logInAs(QStringLiteral("huda"), QStringLiteral("123456abc")));
        QCOMPARE(text(*shop.store().currentUser(), "username"), std::string("huda"));
        QVERIFY(shop.logInAs(QStringLiteral("huda"), QStringLiteral("١٢٣٤٥٦abc")));
        QCOMPARE(text(*shop.store().currentUser(), "username"), std::string("huda"));
    }

    // "emp" starts with customers. Ticking reports appends it, clicking customers takes that one
    // away, and ticking book appends again, which leaves reports, book. The stored list follows
    // the clicks, not the order of the rows.
    void permissionsAreChangedInTheOrderTicked() {
        Shop shop;
        shop.logIn("owner");
        shop.row("emp")->permissionsButton()->click();
        QPointer<StaffDialog> dialog = shop.dialog<StaffDialog>();
        QVERIFY(dialog);
        QVERIFY2(!dialog->nameInput(), "only a new member has the account fields");
        QTest::mouseClick(dialog->permissionTick("reports"), Qt::LeftButton);
        QTest::mouseClick(dialog->permissionTick("customers"), Qt::LeftButton);
        QTest::mouseClick(dialog->permissionTick("book"), Qt::LeftButton);
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        QVERIFY((shop.store().find("emp")->at("permissions") == Json{"reports", "book"}));
    }

    // The password field is left alone and only the name is retyped. The hash must still equal the
    // one derived from the seeded password and salt, so hashing an empty password or drawing a new
    // salt would fail the test.
    void anEditWithoutAPasswordKeepsIt() {
        Shop shop;
        shop.logIn("owner");
        shop.row("emp")->editButton()->click();
        QPointer<EditStaffDialog> dialog = shop.dialog<EditStaffDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->usernameInput()->text(), QStringLiteral("mona"));
        dialog->nameInput()->lineEdit()->clear();
        typeText(dialog->nameInput()->lineEdit(), QStringLiteral("منى علي"));
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        QCOMPARE(text(*shop.store().find("emp"), "name"), std::string("منى علي"));
        QCOMPARE(text(*shop.store().find("emp"), "hash"), cheapHash("emp-password", "emp-salt"));
    }

    void aDisabledMembersNextActionIsRefused() {
        Shop shop;
        shop.logIn("owner");
        shop.row("emp")->toggleButton()->click();
        // The macro evaluates its expression again on every poll, so the record is looked up
        // afresh each time until the change shows.
        QTRY_VERIFY(flag(*shop.store().find("emp"), "disabled"));
        shop.shell.app.redraw();
        QCOMPARE(shop.row("emp")->stateBadge()->text(), QStringLiteral("معطل"));

        // Still logged in at the counter, say: the next change is refused inside its dialog.
        shop.logIn("emp", pages::kCustomers);
        shop.shell.app.findChild<QPushButton*>("addCustomerButton")->click();
        QPointer<CustomerDialog> dialog = shop.dialog<CustomerDialog>();
        QVERIFY(dialog);
        typeText(dialog->nameInput()->lineEdit(), QStringLiteral("زبون"));
        dialog->submitButton()->click();
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("ليس لديك صلاحية لهذه العملية"));
        // The refusal has to reach the store as well as the dialog: no customer was written.
        QVERIFY(shop.store().all("customer").empty());
    }

    // The manager is refused like the employee, and the page builds no rows behind the panel. The
    // owner comes last in the same window, which shows that the denial does not stick to the page
    // after another login.
    void everybodyButTheOwnerSeesTheDeniedPanel() {
        Shop shop;
        for (const char* id : {"manager", "emp"}) {
            shop.logIn(id);
            QVERIFY2(shop.page()->isDenied(), id);
            QVERIFY(shop.page()->rows().empty());
        }
        shop.logIn("owner");
        QVERIFY(!shop.page()->isDenied());
        QCOMPARE(shop.page()->rows().size(), std::size_t(3));
    }
};

KORVANTA_GUI_TEST_MAIN(StaffPageTest)
#include "staff_page_test.moc"
