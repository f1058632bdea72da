// Regular customers at the counter: saving one again by phone keeps their prepaid minutes, a
// customer's visits, deleting after a confirmation, and what a cashier without the right sees.
#include "core/record.h"
#include "core/stamp.h"
#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "support/shell_fixture.h"
#include "ui/pages/customers/customer_detail_dialog.h"
#include "ui/pages/customers/customer_dialog.h"
#include "ui/pages/customers/customer_row.h"
#include "ui/pages/customers/customers_page.h"
#include "ui/sessions/session_row.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace korvanta;
using namespace korvanta::ui;
using test::typeText;

namespace {

// Works the customers page and its dialogs with clicks and keys over two customers and four closed
// sessions, then checks the rows and the stored records. Counter seeds the shop, logs a user in
// and opens the page, so a test begins with its rows in place. Customers and sessions are linked
// by phone or name and not by an id, and the seeded records are chosen to tell those two links
// apart.
Json session(const std::string& id, const std::string& name, const std::string& phone) {
    return {{"id", id},
            {"kind", "session"},
            {"name", name},
            {"phone", phone},
            {"start", "2026-03-04T18:00:00.000Z"},
            {"closed", "2026-03-04T19:00:00.000Z"}};
}

void seedShop(storage::Transaction& t) {
    test::StoreFixture::seedStaff(t);
    t.put(
        "entities", "cashier",
        Json{{"id", "cashier"}, {"kind", "staff"}, {"name", "منى"}, {"role", "Employee"}, {"permissions", {"start"}}});
    // The credit of 90 minutes is what a second save under phone 0100 must not lose.
    t.put("entities", "c1",
          Json{{"id", "c1"}, {"kind", "customer"}, {"name", "يوسف"}, {"phone", "0100"}, {"creditMinutes", 90}});
    // An empty phone matches nobody, so this customer's sessions have to be found by name.
    t.put("entities", "c2", Json{{"id", "c2"}, {"kind", "customer"}, {"name", "ليلى"}, {"phone", ""}});
    t.put("entities", "s1", session("s1", "يوسف", "0100"));
    // Same phone as s1 under another name: it counts as a visit of c1 only if the phone decides.
    t.put("entities", "s2", session("s2", "جو", "0100"));
    t.put("entities", "s3", session("s3", "ليلى", ""));
    // Neither the phone nor the name belongs to a customer, so this session must stay out of both
    // lists.
    t.put("entities", "s4", session("s4", "آخر", "0199"));
}

// The shop window opened on the customers page. The clock is set before the login, to the day
// after the seeded sessions.
class Counter {
public:
    explicit Counter(const char* user = "owner") : shell(seedShop) {
        shell.shop.clock.set(date("2026-03-05T16:00:00Z"));
        shell.app.resize(1280, 800);
        shell.app.show();
        shell.shop.logIn(user);
        shell.app.state().navigate(pages::kCustomers);
        shell.app.redraw();
    }

    ShopStore& store() { return *shell.shop.store; }
    CustomersPage* page() { return qobject_cast<CustomersPage*>(shell.app.currentPage()); }
    // Null when no row has the id, which the deletion test uses to see that the row is gone. The
    // customers page must be current.
    CustomerRow* row(const std::string& id) {
        for (CustomerRow* row : page()->rows())
            if (row->customerId() == id)
                return row;
        return nullptr;
    }
    template <class Dialog> Dialog* dialog() { return shell.app.findChild<Dialog*>(); }

    test::ShellFixture shell;
};

} // namespace

class CustomersPageTest : public QObject {
    Q_OBJECT

private slots:
    void savingAgainWithTheSamePhoneKeepsTheCredit() {
        Counter counter;
        QCOMPARE(counter.page()->rows().size(), std::size_t(2));
        counter.page()->findChild<QPushButton*>("addCustomerButton")->click();
        // QPointer becomes null when the dialog is destroyed, so waiting for !dialog means waiting
        // for the save to be accepted.
        QPointer<CustomerDialog> dialog = counter.dialog<CustomerDialog>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->nameInput()->lineEdit()->hasFocus());
        // A blank name is refused inside the dialog, which keeps what was typed.
        typeText(dialog->phoneInput()->lineEdit(), QStringLiteral("0100"));
        dialog->submitButton()->click();
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("أدخل اسم العميل"));
        QCOMPARE(dialog->phoneInput()->text(), QStringLiteral("0100"));

        typeText(dialog->nameInput()->lineEdit(), QStringLiteral("يوسف علي"));
        typeText(dialog->notesInput()->plainTextEdit(), QStringLiteral("يفضل PS5"));
        // Enter in the name field saves; the test moves back to that field because the notes were
        // typed last.
        QTest::keyClick(dialog->nameInput()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!dialog);
        counter.shell.app.redraw();

        // Phone 0100 was already known, so the save went to c1 and the count stays at two.
        QCOMPARE(counter.store().all("customer").size(), std::size_t(2)); // no second customer
        const Json& saved = *counter.store().find("c1");
        QCOMPARE(text(saved, "name"), std::string("يوسف علي"));
        QCOMPARE(text(saved, "notes"), std::string("يفضل PS5"));
        // The test enters no credit, so the 90 can only come from the old record: saving changes
        // the fields of the dialog and keeps the others.
        QCOMPARE(integerOr(saved, "creditMinutes", 0), std::int64_t{90});
        QCOMPARE(counter.row("c1")->findChild<QLabel*>("customerRowName")->text(), QStringLiteral("يوسف علي"));
    }

    void theDetailListsTheSessionsByPhoneOrElseByName() {
        Counter counter;
        // The row itself is clicked, at a fixed point and not at its centre, where QTest would
        // click by default.
        QTest::mouseClick(counter.row("c1"), Qt::LeftButton, {}, QPoint(60, 20));
        QPointer<CustomerDetailDialog> detail = counter.dialog<CustomerDetailDialog>();
        QVERIFY(detail);
        QVERIFY2(!detail->submitButton(), "nothing to save");
        // The two are s1 and s2. Going by name would give only s1, since s2 is under جو.
        QCOMPARE(detail->countLabel()->text(), QStringLiteral("2 جلسات مسجلة"));
        const QList<SessionRow*> rows = detail->findChildren<SessionRow*>("customerSessionRow");
        QCOMPARE(rows.size(), qsizetype(2));
        // The spy has to exist before the click, as it records only the signals sent while it is
        // connected.
        QSignalSpy opened(&counter.shell.app.state(), &ShopAppState::sessionRequested);
        rows.front()->click();
        QCOMPARE(opened.size(), qsizetype(1));
        // The row passes on the id of its session through the shared state, so this test needs no
        // session window.
        QCOMPARE(opened.front().front().toString(), QStringLiteral("s1"));
        detail->reject();
        QTRY_VERIFY(!detail);

        // Without a phone the customer's sessions are those under their name.
        const auto sessions = CustomerDetailDialog::sessionsOf(counter.store(), *counter.store().find("c2"));
        QCOMPARE(sessions.size(), std::size_t(1));
        QCOMPARE(text(*sessions.front(), "id"), std::string("s3"));
    }

    void deletingAsksFirstAndKeepsTheSessions() {
        Counter counter;
        counter.row("c1")->deleteButton()->click();
        // Found by its object name, because the type is the general dialog and says nothing about
        // deleting.
        QPointer<StandardDialog> confirm = counter.shell.app.findChild<StandardDialog*>("deleteCustomerDialog");
        QVERIFY(confirm);
        QCOMPARE(confirm->submitButton()->text(), QStringLiteral("تأكيد حذف العميل"));
        QVERIFY2(!isDeleted(*counter.store().find("c1")), "nothing happens before the confirmation");
        confirm->submitButton()->click();
        QTRY_VERIFY(!confirm);
        counter.shell.app.redraw();
        // Deleting marks the record and doesn't remove it: find still returns c1, while the page
        // no longer lists it.
        QVERIFY(isDeleted(*counter.store().find("c1")));
        QVERIFY(!counter.row("c1"));
        // The session stands on its own, with its own name and phone, so it outlasts the customer.
        QVERIFY(counter.store().find("s1") && !isDeleted(*counter.store().find("s1")));
    }

    void withoutTheCustomersRightTheListStaysButCannotBeChanged() {
        Counter counter("cashier");
        // The two buttons are treated differently without the right: adding stays in view but is
        // disabled, while deleting is hidden from the row.
        QVERIFY(!counter.page()->findChild<QPushButton*>("addCustomerButton")->isEnabled());
        CustomerRow* row = counter.row("c1");
        QVERIFY(row->isVisible());
        QVERIFY(!row->deleteButton()->isVisible());
        // The sessions are still there to look at.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, 20));
        QTRY_VERIFY(counter.dialog<CustomerDetailDialog>());
    }
};

KORVANTA_GUI_TEST_MAIN(CustomersPageTest)
#include "customers_page_test.moc"
