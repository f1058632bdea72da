// The standard dialog: busy state, a refusal shown as the bare sentence with the dialog kept open
// and what was typed kept, success closing it.
#include "core/state_error.h"
#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "support/services_double.h"
#include "support/store_fixture.h"
#include "ui/dialogs/standard_dialog.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace korvanta;
using namespace korvanta::ui;

namespace {

// QTest::keyClicks cannot type Arabic; one key event per character can.
using test::typeText;

} // namespace

// Drives ShopAppState::modal() on a plain window, without the shop's own shell. The submit
// callback returns a Completion, and its outcome decides whether the dialog closes or stays open
// with an error.
class SharedDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and cleanup() after it. The store and the window
    // come first because the state is built on both.
    void init() {
        m_shop = std::make_unique<test::StoreFixture>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(1100, 760);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_state = std::make_unique<ShopAppState>(*m_shop->store, m_services, m_window.get());
    }

    // The reverse of init(): the state refers to the store and the window, so it has to go before
    // them.
    void cleanup() {
        m_state.reset();
        m_window.reset();
        m_shop.reset();
    }

    void aRefusalShowsTheBareSentenceAndKeepsTheDialogOpenWithWhatWasTyped() {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        TextField* shopName = m_state->field(QStringLiteral("اسم المحل"), QStringLiteral("storefront"));
        column->addWidget(shopName);

        // The test keeps this handle to settle the save when it chooses. The copy returned to the
        // dialog shares its outcome, so fail() and succeed() below reach the dialog.
        Completion pending;
        int submits = 0;
        QPointer<StandardDialog> dialog = m_state->modal(
            QStringLiteral("هوية المحل"), QStringLiteral("اسم المحل والعملة"), body, QStringLiteral("حفظ"), [&] {
                ++submits;
                // Each submit needs a fresh Completion, since the one from the first attempt has
                // already failed.
                pending = Completion();
                return pending;
            });
        QTRY_VERIFY(dialog->isVisible());
        shopName->lineEdit()->setFocus();
        typeText(shopName->lineEdit(), QStringLiteral("صالة النجوم"));
        QCOMPARE(shopName->text(), QStringLiteral("صالة النجوم"));

        auto* button = dialog->findChild<QPushButton*>("dialogSubmitButton");
        auto* close = dialog->findChild<QToolButton*>("dialogCloseButton");
        QCOMPARE(button->text(), QStringLiteral("حفظ"));
        button->click();
        QCOMPARE(submits, 1);
        QVERIFY(dialog->isBusy());
        QCOMPARE(button->text(), QStringLiteral("جارٍ الحفظ…"));
        // With the button and the cross both off while the save is pending, it can neither be sent
        // twice nor be abandoned halfway.
        QVERIFY(!button->isEnabled());
        QVERIFY(!close->isEnabled());
        QTest::keyClick(dialog, Qt::Key_Escape); // no way out while saving
        QVERIFY(dialog->isVisible());

        pending.fail(std::make_exception_ptr(StateError("اسم المحل والعملة مطلوبان")));
        // Checked without waiting: the failure reaches the dialog within the fail() call, which
        // must not delete it.
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isBusy());
        auto* error = dialog->findChild<QLabel*>("dialogError");
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("اسم المحل والعملة مطلوبان"));
        QCOMPARE(shopName->text(), QStringLiteral("صالة النجوم"));
        QCOMPARE(button->text(), QStringLiteral("حفظ"));
        QVERIFY(button->isEnabled());

        // Corrected and saved again: the error goes while saving and the dialog closes on success.
        typeText(shopName->lineEdit(), QStringLiteral("!"));
        button->click();
        QCOMPARE(submits, 2);
        // The earlier error is hidden as soon as the new save starts, before its outcome is known.
        QVERIFY(!error->isVisible());
        pending.succeed();
        // Waits because the deletion need not happen inside succeed().
        QTRY_VERIFY(!dialog);
    }

    void aDialogWithoutSubmitHasNoButtonAndTheCrossClosesIt() {
        QPointer<StandardDialog> dialog =
            m_state->modal(QStringLiteral("تنبيهات الصالة"), {}, new QLabel(QStringLiteral("لا شيء")), {}, {});
        QTRY_VERIFY(dialog->isVisible());
        // Without a submit label and callback the button is never created, so the lookup gives
        // null. The subtitle label does exist when its text is empty, and is only hidden.
        QVERIFY(!dialog->findChild<QPushButton*>("dialogSubmitButton"));
        QVERIFY(!dialog->findChild<QLabel*>("dialogSubtitle")->isVisible());
        dialog->findChild<QToolButton*>("dialogCloseButton")->click();
        QTRY_VERIFY(!dialog);
    }

    void theDialogKeepsToItsWidthAndClearOfTheWindowSides() {
        QPointer<StandardDialog> wide = m_state->modal(
            QStringLiteral("حوار"), {}, new QLabel(QStringLiteral("نص")), QStringLiteral("حفظ"),
            [] { return Completion::success(); }, 420);
        QTRY_VERIFY(wide->isVisible());
        // The window is 1100 wide, so the requested width fits and is used exactly.
        QCOMPARE(wide->width(), 420);
        wide->reject();
        QTRY_VERIFY(!wide);

        m_window->resize(400, 700);
        QPointer<StandardDialog> narrow = m_state->modal(QStringLiteral("حوار"), {}, new QLabel(QStringLiteral("نص")));
        QTRY_VERIFY(narrow->isVisible());
        // No width is asked for here, and the window sets the limit: 400 less 32 kept free at the
        // sides gives 368.
        QCOMPARE(narrow->width(), 400 - 32);
        narrow->reject();
    }

    // The callback throws before it can return a Completion. The dialog must catch that itself,
    // show the exception's own text at once and stay open.
    void aSubmitThatThrowsIsShownLikeAFailure() {
        QPointer<StandardDialog> dialog =
            m_state->modal(QStringLiteral("حوار"), {}, new QLabel(QStringLiteral("نص")), QStringLiteral("حفظ"),
                           []() -> Completion { throw std::runtime_error("disk full"); });
        QTRY_VERIFY(dialog->isVisible());
        dialog->findChild<QPushButton*>("dialogSubmitButton")->click();
        QCOMPARE(dialog->errorText(), QStringLiteral("disk full"));
        QVERIFY(dialog->isVisible());
        dialog->reject();
    }

private:
    // Members are destroyed in reverse order, so the state, declared last, goes before the
    // services it refers to. The services double is not rebuilt by init(), so the tests share one.
    std::unique_ptr<test::StoreFixture> m_shop;
    std::unique_ptr<QWidget> m_window;
    test::ServicesDouble m_services;
    std::unique_ptr<ShopAppState> m_state;
};

KORVANTA_GUI_TEST_MAIN(SharedDialogsTest)
#include "shared_dialogs_test.moc"
