// The login screen: its texts on a first start and with accounts, the mode switch, the busy state,
// failures shown bare with the inputs kept, and the real accounts of the store end to end.
#include "core/record.h"
#include "core/state_error.h"
#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "support/services_double.h"
#include "support/store_fixture.h"
#include "ui/pages/login/account_actions.h"
#include "ui/pages/login/login_screen.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace korvanta;
using namespace korvanta::ui;

namespace {

// Records what the screen asked for and settles when the test says.
class FakeAccounts final : public AccountActions {
public:
    // Returns a new unsettled completion and keeps it in pending as well. The test later settles
    // pending and the screen reacts, so the two must share one outcome.
    Completion loginAnyLocalAccount(const std::string& username, const std::string& password) override {
        calls.push_back("login " + username + " " + password);
        pending = Completion();
        return pending;
    }
    // The key goes into its own list because it differs on each call, which leaves the rest of the
    // call as a fixed text that tests can compare whole.
    Completion provisionAccount(const std::string& key, const std::string& shop, const std::string& owner,
                                const std::string& username, const std::string& password) override {
        calls.push_back("provision " + shop + " " + owner + " " + username + " " + password);
        keys.push_back(key);
        pending = Completion();
        return pending;
    }
    std::vector<std::string> calls;
    std::vector<std::string> keys;
    // Holds the latest call's completion only; a new call replaces it, so a test settles one
    // attempt before it starts the next.
    Completion pending;
};

using test::typeText;

// The label must exist under the root, since the lookup's result is used without a check.
QString labelText(QWidget* root, const char* name) {
    return root->findChild<QLabel*>(name)->text();
}

} // namespace

class LoginScreenTest : public QObject {
    Q_OBJECT

private slots:
    void theFirstStartAsksForAccountDataOrARestore() {
        // No seed is given, so the store has no accounts and the screen takes its first-start
        // texts. The store, accounts and services are declared before the app that refers to them,
        // so they outlive it.
        test::StoreFixture shop;
        FakeAccounts accounts;
        test::ServicesDouble services;
        ShopApp app(*shop.store, &accounts, services);
        QVERIFY(app.isShowingLogin());
        LoginScreen* login = app.loginScreen();
        QCOMPARE(login->objectName(), QStringLiteral("loginScreen"));
        QCOMPARE(labelText(login, "loginHeading"), QStringLiteral("تسجيل الدخول"));
        QCOMPARE(labelText(login, "loginHint"),
                 QStringLiteral("أدخل بيانات حسابك، أو استعد بيانات المحل على هذا الجهاز."));
        QCOMPARE(login->findChild<QPushButton*>("authSubmitButton")->text(), QStringLiteral("تسجيل الدخول"));
        // The app is not shown in this test, so visibility is asked relative to the login screen;
        // plain isVisible would be false for every input.
        QVERIFY(login->shopNameInput()->isHidden() || !login->shopNameInput()->isVisibleTo(login));
        QCOMPARE(login->passwordInput()->label(), QStringLiteral("كلمة المرور (10 خانات على الأقل)"));
        QCOMPARE(login->passwordInput()->lineEdit()->echoMode(), QLineEdit::Password);
    }

    void withAccountsCreationFillsTheShopAndTheFirstAccountsName() {
        // Seeds both sources of the prefilled texts: the staff supply the owner's name and the
        // settings record the shop's.
        test::StoreFixture shop([](storage::Transaction& t) {
            test::StoreFixture::seedStaff(t);
            t.put("entities", "settings", Json{{"id", "settings"}, {"kind", "settings"}, {"shop", "صالة النجوم"}});
        });
        FakeAccounts accounts;
        test::ServicesDouble services;
        ShopApp app(*shop.store, &accounts, services);
        LoginScreen* login = app.loginScreen();
        QCOMPARE(labelText(login, "loginHeading"), QStringLiteral("تسجيل الدخول إلى المحل"));
        QCOMPARE(labelText(login, "loginHint"), QStringLiteral("أدخل اسم المستخدم والرمز للمتابعة."));

        // Typed before the mode switch, to show further down that filling in the shop and owner
        // leaves the username alone.
        login->usernameInput()->setText(QStringLiteral("kareem"));
        login->findChild<QPushButton*>("createModeButton")->click();
        QVERIFY(app.state().creatingShop());
        QCOMPARE(labelText(login, "loginHeading"), QStringLiteral("إنشاء حساب محل"));
        QCOMPARE(labelText(login, "loginHint"), QStringLiteral("أنشئ بيانات مالك المحل على هذا الجهاز."));
        QCOMPARE(login->findChild<QPushButton*>("authSubmitButton")->text(), QStringLiteral("إنشاء الحساب والبدء"));
        QVERIFY(login->shopNameInput()->isVisibleTo(login));
        QCOMPARE(login->shopNameInput()->text(), QStringLiteral("صالة النجوم"));
        // The first staff record in the store's order (loaded by key: "manager" comes first).
        QCOMPARE(login->ownerNameInput()->text(),
                 QString::fromStdString(text(*shop.store->all("staff").front(), "name")));
        QCOMPARE(login->ownerNameInput()->text(), QStringLiteral("كريم"));
        QCOMPARE(login->usernameInput()->text(), QStringLiteral("kareem")); // the other inputs keep their text

        login->findChild<QPushButton*>("loginModeButton")->click();
        QVERIFY(!app.state().creatingShop());
        QVERIFY(!login->shopNameInput()->isVisibleTo(login));
        QCOMPARE(login->shopNameInput()->text(), QStringLiteral("صالة النجوم")); // hidden, still filled
    }

    void aFailureIsShownBareAndTheInputsKeepTheirTextThePasswordIncluded() {
        test::StoreFixture shop;
        FakeAccounts accounts;
        test::ServicesDouble services;
        ShopApp app(*shop.store, &accounts, services);
        LoginScreen* login = app.loginScreen();
        auto* submit = login->findChild<QPushButton*>("authSubmitButton");
        typeText(login->usernameInput()->lineEdit(), QStringLiteral("Sara"));
        typeText(login->passwordInput()->lineEdit(), QStringLiteral("١٢٣٤٥٦٧٨٩٠"));
        submit->click();
        // The texts reach the accounts exactly as typed, with the capital letter kept and the
        // Arabic digits not converted.
        QCOMPARE(accounts.calls, std::vector<std::string>{"login Sara ١٢٣٤٥٦٧٨٩٠"});
        // The fake has not settled the call, so the busy state holds for as long as the test needs
        // to look at it.
        QVERIFY(app.state().authBusy());
        QCOMPARE(submit->text(), QStringLiteral("جارٍ التحقق..."));
        QVERIFY(!submit->isEnabled());
        // A click on a disabled button does nothing, so the number of calls must stay at one.
        submit->click(); // one at a time
        QCOMPARE(accounts.calls.size(), std::size_t(1));

        // Settled by hand, and the screen reacts before fail returns, so the checks that follow
        // need no waiting. The label must hold the error's sentence alone, with no prefix.
        accounts.pending.fail(std::make_exception_ptr(StateError("اسم المستخدم أو كلمة المرور غير صحيحة")));
        QVERIFY(!app.state().authBusy());
        auto* error = login->findChild<QLabel*>("authError");
        QVERIFY(error->isVisibleTo(login));
        QCOMPARE(error->text(), QStringLiteral("اسم المستخدم أو كلمة المرور غير صحيحة"));
        QCOMPARE(login->usernameInput()->text(), QStringLiteral("Sara"));
        QCOMPARE(login->passwordInput()->text(), QStringLiteral("١٢٣٤٥٦٧٨٩٠"));
        QCOMPARE(submit->text(), QStringLiteral("تسجيل الدخول"));

        // A second press clears the error before trying again.
        submit->click();
        QVERIFY(!error->isVisibleTo(login));
        accounts.pending.succeed();
        // Success empties the password but keeps the username, unlike a failure, which keeps both.
        QCOMPARE(login->passwordInput()->text(), QString());
        QCOMPARE(login->usernameInput()->text(), QStringLiteral("Sara"));
    }

    void creationSendsANewAccountKeyAndTheTypedTexts() {
        test::StoreFixture shop;
        FakeAccounts accounts;
        test::ServicesDouble services;
        ShopApp app(*shop.store, &accounts, services);
        LoginScreen* login = app.loginScreen();
        login->chooseMode(true);
        // The spaces around the shop name are passed on untrimmed, which is where the doubled
        // spaces in the expected call come from.
        login->shopNameInput()->setText(QStringLiteral(" محل "));
        login->ownerNameInput()->setText(QStringLiteral("سارة"));
        login->usernameInput()->setText(QStringLiteral("sara"));
        login->passwordInput()->setText(QStringLiteral("0123456789"));
        login->submit();
        QCOMPARE(accounts.calls, std::vector<std::string>{"provision  محل  سارة sara 0123456789"});
        QCOMPARE(accounts.keys.size(), std::size_t(1));
        // The key is generated, so the test can check just its shape here and, below, that it
        // changes.
        QVERIFY(accounts.keys[0].find('-') != std::string::npos);
        // Settles the first attempt so that the second submit does not meet a screen that is still
        // busy.
        accounts.pending.succeed();
        login->submit();
        QVERIFY(accounts.keys[1] != accounts.keys[0]); // a new key for every press
    }

    void withoutAccountsWiredTheButtonStaysDisabled() {
        test::StoreFixture shop;
        test::ServicesDouble services;
        // A null accounts pointer is allowed: the login screen is still built, but its submit
        // button cannot be pressed.
        ShopApp app(*shop.store, nullptr, services);
        QVERIFY(!app.loginScreen()->findChild<QPushButton*>("authSubmitButton")->isEnabled());
    }

    void creatingTheShopAccountLeadsIntoTheShellAndLogOutEmptiesTheCredentials() {
        test::StoreFixture shop;
        // This test uses the store's own accounts in place of the fake, so results arrive in their
        // own time and have to be waited for, with ten seconds allowed instead of the usual five.
        StoreAccountActions accounts(*shop.store);
        test::ServicesDouble services;
        ShopApp app(*shop.store, &accounts, services);
        app.resize(1280, 800);
        app.show();
        LoginScreen* login = app.loginScreen();
        login->chooseMode(true);
        login->shopNameInput()->setText(QStringLiteral("صالة النجوم"));
        login->ownerNameInput()->setText(QStringLiteral("سارة"));
        login->usernameInput()->setText(QStringLiteral("Sara"));
        login->passwordInput()->setText(QStringLiteral("١٢٣٤٥٦٧٨٩٠"));
        login->submit();
        QTRY_VERIFY_WITH_TIMEOUT(shop.store->isLoggedIn(), 10000);
        QTRY_VERIFY(!app.isShowingLogin());
        QCOMPARE(app.findChild<QLabel*>("userName")->text(), QStringLiteral("سارة"));
        QCOMPARE(app.findChild<QLabel*>("shopName")->text(), QStringLiteral("صالة النجوم"));

        app.findChild<QAbstractButton*>("logoutButton")->click();
        QTRY_VERIFY(app.isShowingLogin());
        // Logging out ends the store's login as well as changing the screen, and puts the form
        // back in login mode although it was last used to create an account. The same screen
        // object is used again, so the earlier pointer still serves.
        QVERIFY(!shop.store->isLoggedIn());
        QVERIFY(!app.state().creatingShop());
        QCOMPARE(login->usernameInput()->text(), QString());
        QCOMPARE(login->passwordInput()->text(), QString());
        QCOMPARE(login->shopNameInput()->text(), QStringLiteral("صالة النجوم")); // kept

        // A wrong password is refused with the store's sentence, shown as it is.
        login->usernameInput()->setText(QStringLiteral("sara"));
        login->passwordInput()->setText(QStringLiteral("wrong-password"));
        login->submit();
        // Waits for the busy state to end and not for a change of screen, because a refused login
        // stays where it is.
        QTRY_VERIFY_WITH_TIMEOUT(!app.state().authBusy(), 10000);
        QCOMPARE(login->findChild<QLabel*>("authError")->text(),
                 QStringLiteral("اسم المستخدم أو كلمة المرور غير صحيحة"));
        QVERIFY(app.isShowingLogin());
    }
};

KORVANTA_GUI_TEST_MAIN(LoginScreenTest)
#include "login_screen_test.moc"
