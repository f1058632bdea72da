// Food and drinks through the window: the menu page, a product saved with a picture chosen from a
// file (up to the size limit, then shown as its thumbnail), archiving from the product dialog,
// what a cashier without the menu right sees, and orders taken and cancelled from a session.
#include "session_window.h"

#include "core/base64.h"
#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "support/temp_dir.h"
#include "ui/dialogs/file_choice.h"
#include "ui/pages/food/food_page.h"
#include "ui/pages/food/order_dialog.h"
#include "ui/pages/food/product_dialog.h"
#include "ui/pages/food/product_image.h"
#include "ui/pages/food/product_row.h"
#include "ui/sessions/order_list.h"
#include "ui/shell/page_registry.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/counter_selector.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/tick_row.h"
#include "ui/widgets/toast.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

using namespace korvanta;
using namespace korvanta::ui;
using test::Lounge;

namespace {

// 5 MiB, that is 5,242,880 bytes. The tests use this exact size and one byte more.
constexpr qint64 kPictureLimit = 5 * 1024 * 1024;

// A waiter who takes and cancels orders but may not change the menu.
void seedLoungeWithWaiter(storage::Transaction& t) {
    test::seedLoungeWithTea(t);
    // This id is what the test passes to Lounge to work as the waiter. The list of rights has
    // orders and cancelOrder but nothing for the menu.
    t.put("entities", "waiter",
          Json{{"id", "waiter"},
               {"kind", "staff"},
               {"name", "هاني"},
               {"role", "Employee"},
               {"permissions", {"start", "finish", "orders", "cancelOrder"}}});
}

// A real PNG padded after its end to exactly `bytes`: a photo that large decodes all the same.
QString pictureOfSize(const test::TempDir& folder, const char* name, qint64 bytes) {
    QImage picture(640, 320, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = QString::fromStdString(folder.file(name).string());
    picture.save(path, "PNG");
    QFile file(path);
    file.open(QIODevice::Append);
    // Append mode keeps the picture, and the padding is the asked size less what the file already
    // holds, so `bytes` must not be smaller than the saved PNG.
    file.write(QByteArray(int(bytes - file.size()), '\0'));
    file.close();
    return path;
}

// Selecting everything first makes the typed text replace the old value, so one field can be tried
// with several inputs in a row.
void retype(TextField* field, const QString& typed) {
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    test::typeText(field->lineEdit(), typed);
}

// Gives null when the product has no row on the page, so callers check the result where the row
// might be absent.
ProductRow* rowOf(FoodPage* page, const std::string& id) {
    for (ProductRow* row : page->rows())
        if (row->productId() == id)
            return row;
    return nullptr;
}

} // namespace

class FoodPageTest : public QObject {
    Q_OBJECT

private slots:
    void theOwnerAddsAProductWithAPictureUpToTheSizeLimit() {
        Lounge lounge("owner", test::seedLoungeWithTea);
        lounge.state().navigate(pages::kFood);
        lounge.app().redraw();
        auto* page = qobject_cast<FoodPage*>(lounge.app().currentPage());
        QVERIFY(page);
        QCOMPARE(page->rows().size(), std::size_t{1});
        ProductRow* tea = page->rows().front();
        QCOMPARE(tea->detailsLabel()->text(), QStringLiteral("مشروبات • ") + isolated(QStringLiteral("10 ج.م")));
        QCOMPARE(tea->availability()->text(), QStringLiteral("متاح"));
        QVERIFY(!tea->image()->showsPicture());
        QVERIFY(!page->emptyPanel()->isVisibleTo(page));

        page->addButton()->click();
        QPointer<ProductDialog> dialog = lounge.dialog<ProductDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("إضافة صنف"));
        // A product that is not saved yet has nothing to archive, so the button does not exist at
        // all and is not merely hidden.
        QVERIFY(!dialog->archiveButton());
        QVERIFY(!dialog->preview()->isVisibleTo(dialog));
        test::typeText(dialog->nameInput()->lineEdit(), QStringLiteral("كيك"));

        test::TempDir folder;
        // One byte above the limit. The answer must be set before the click, because the click is
        // what asks for the file.
        file_choice::answerNextWith(pictureOfSize(folder, "big.png", kPictureLimit + 1));
        dialog->pictureButton()->click();
        Toast* toast = nullptr;
        // The assignment sits inside the condition so that every retry searches again until the
        // toast exists.
        QTRY_VERIFY((toast = lounge.app().findChild<Toast*>()));
        QCOMPARE(toast->text(), QStringLiteral("اختر صورة لا تتجاوز 5 ميجابايت"));
        // A refused picture must leave the dialog without an image, so that saving now would not
        // store one.
        QVERIFY(!dialog->image());

        file_choice::answerNextWith(pictureOfSize(folder, "limit.png", kPictureLimit));
        dialog->pictureButton()->click();
        // The picture is loaded in the background, so the dialog has it only some time after the
        // click.
        QTRY_VERIFY(dialog->image().has_value());
        QVERIFY(dialog->preview()->isVisibleTo(dialog));
        QCOMPARE(dialog->preview()->pixmap().height(), 100);
        QVERIFY(dialog->removePictureButton()->isVisibleTo(dialog));

        // The price is read as the cashier typed it; below half a piastre the store refuses it.
        const struct {
            const char* typed;
            QString refusal;
        } prices[] = {
            {"abc", QStringLiteral("أدخل سعرًا صحيحًا")},
            {"-5", QStringLiteral("أدخل سعرًا صحيحًا")},
            {"0.004", QStringLiteral("أدخل اسم الصنف وتصنيفه وسعرًا صحيحًا")},
        };
        // The message tells who refused: "abc" and "-5" are stopped with the dialog's own text,
        // while 0.004 is a valid number but only 0.4 of a piastre, so the store answers with its
        // text. The dialog stays open each time, ready for the next price.
        for (const auto& price : prices) {
            retype(dialog->priceInput(), QString::fromLatin1(price.typed));
            dialog->submit();
            QTRY_COMPARE(dialog->errorText(), price.refusal);
        }
        // Tea is still the only product, so none of the refused prices left a record behind.
        QVERIFY(lounge.store().all("product").size() == 1);
        retype(dialog->priceInput(), QStringLiteral("25.5"));
        QTest::keyClick(dialog->priceInput()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!dialog);

        const RecordPtr cake = lounge.store().all("product").back();
        QCOMPARE(text(*cake, "name"), std::string("كيك"));
        // Prices are stored as whole piastres, so 25.5 typed becomes 2550.
        QCOMPARE(integerOr(*cake, "price", 0), std::int64_t{2550});
        QImage stored;
        QVERIFY(stored.loadFromData(QByteArray::fromStdString(decodeBase64(text(*cake, "image"))), "PNG"));
        // The stored picture is scaled and not the original: 640x320 brought to a width of 256 is
        // 0.4 times its size, which gives a height of 128.
        QCOMPARE(stored.size(), QSize(256, 128));
        ProductRow* row = rowOf(page, text(*cake, "id"));
        QVERIFY(row);
        QVERIFY(row->image()->showsPicture());
        // The thumbnail keeps its square size even though the picture in it is twice as wide as it
        // is high.
        QCOMPARE(row->image()->size(), QSize(48, 48));
    }

    void archivingAfterTheConfirmationClosesBothDialogsAndLeavesTheMenu() {
        Lounge lounge("owner", test::seedLoungeWithTea);
        lounge.state().navigate(pages::kFood);
        lounge.app().redraw();
        auto* page = qobject_cast<FoodPage*>(lounge.app().currentPage());
        // The dialog opened from a row edits that product, so it has another title than the one
        // for adding and starts with the stored values.
        rowOf(page, "tea")->editButton()->click();
        QPointer<ProductDialog> dialog = lounge.dialog<ProductDialog>();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("تعديل الصنف"));
        QCOMPARE(dialog->priceInput()->text(), QStringLiteral("10.0"));
        QVERIFY(dialog->availableSwitch()->isOn());

        // Closing the question keeps the product and its dialog.
        dialog->archiveButton()->click();
        QPointer<StandardDialog> confirm = lounge.app().findChild<StandardDialog*>("archiveProductDialog");
        QVERIFY(confirm);
        confirm->reject();
        // A closed dialog may be deleted or only hidden at this point, and either one counts as
        // closed.
        QTRY_VERIFY(!confirm || !confirm->isVisible());
        QVERIFY(dialog->isVisible());

        dialog->archiveButton()->click();
        // The product dialog is open at the same time, so the object name makes sure the dialog
        // found is the question. The lookup is repeated until the new question is the one
        // returned.
        QTRY_VERIFY((confirm = lounge.dialog<StandardDialog>()) && confirm->objectName() == "archiveProductDialog");
        confirm->submit();
        // One confirmation has to close the question and the product dialog behind it, since the
        // product it was editing has left the menu.
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QVERIFY(!confirm || !confirm->isVisible());
        // The store no longer lists an archived product, so the page loses its last row and shows
        // the empty panel instead.
        QVERIFY(lounge.store().all("product").empty());
        QTRY_VERIFY(page->rows().empty());
        QVERIFY(page->emptyPanel()->isVisibleTo(page));
    }

    void aCashierWithoutTheMenuRightCannotAddOrEdit() {
        Lounge lounge("cashier", test::seedLoungeWithTea);
        lounge.state().navigate(pages::kFood);
        lounge.app().redraw();
        auto* page = qobject_cast<FoodPage*>(lounge.app().currentPage());
        // The two actions are withheld differently: the add button stays in view but disabled,
        // while the edit button of a row is hidden.
        QVERIFY(!page->addButton()->isEnabled());
        QVERIFY(!page->rows().front()->editButton()->isVisibleTo(page->rows().front()));
    }

    void aWaiterOrdersThreeTeasThenCancelsAnOrderUntilTheBillIsClosed() {
        Lounge lounge("waiter", seedLoungeWithWaiter);
        const std::string session = lounge.start({.devices = {{"d1", 1}}, .minutes = 60, .name = "أحمد"});
        QPointer<SessionDialog> sessionDialog = lounge.openFromCard("d1");
        // No time passes in this test, so play adds nothing and the totals below come from the
        // orders alone.
        QCOMPARE(sessionDialog->totalLabel()->text(), QStringLiteral("0 ج.م"));
        QVERIFY(sessionDialog->addOrderButton()->isVisibleTo(sessionDialog));

        sessionDialog->addOrderButton()->click();
        QPointer<OrderDialog> order = lounge.dialog<OrderDialog>();
        QVERIFY(order);
        QCOMPARE(order->windowTitle(), QStringLiteral("طلب جديد • أحمد"));
        QVERIFY(!order->noProductsLabel()->isVisibleTo(order));
        // Submitting before a product is chosen has to be refused and leave the dialog open.
        order->submit();
        QTRY_COMPARE(order->errorText(), QStringLiteral("اختر الصنف"));

        order->productRow("tea")->click();
        QVERIFY(order->productRow("tea")->isChecked());
        // The counter offers 1 to 99 pieces.
        auto* plus = order->quantity()->findChild<QToolButton*>("counterIncrease");
        auto* minus = order->quantity()->findChild<QToolButton*>("counterDecrease");
        // The counter starts at its lowest value of 1, so there is nothing to take away yet.
        QVERIFY(!minus->isEnabled());
        // From 1, 98 clicks are enough to reach 99 and the rest must change nothing. Then 96
        // clicks down leave 3.
        for (int i = 0; i < 120; ++i)
            plus->click();
        QCOMPARE(order->quantity()->value(), 99);
        for (int i = 0; i < 96; ++i)
            minus->click();
        QCOMPARE(order->quantity()->valueText(), QStringLiteral("3 قطع"));
        order->submit();
        QTRY_VERIFY(!order);
        // Three teas at 10 make 30.
        QCOMPARE(sessionDialog->totalLabel()->text(), QStringLiteral("30 ج.م"));

        // A second order that stays on the bill, then the first one cancelled.
        QVERIFY(lounge.store().addOrder(session, "tea", 1, "").succeeded());
        // The first order in the list is the one for three teas, as the title check below
        // confirms, and its id is used to follow it through the cancellation.
        const std::string first = text(*lounge.store().ordersFor(session).front(), "id");
        OrderList* orders = sessionDialog->orderList();
        QCOMPARE(orders->row(first)->findChild<QLabel*>("orderTitle")->text(), QStringLiteral("3 × شاي"));
        orders->row(first)->findChild<QToolButton*>("cancelOrderButton")->click();
        QPointer<StandardDialog> cancel = lounge.app().findChild<StandardDialog*>("cancelOrderDialog");
        QVERIFY(cancel);
        auto* reason = cancel->findChild<TextField*>("cancelReasonInput");
        // Three letters are too short for a reason. The text stays in the field after the refusal,
        // so the single letter typed later completes a word of four, which is accepted.
        test::typeText(reason->lineEdit(), QStringLiteral("تال"));
        cancel->submit();
        QTRY_COMPARE(cancel->errorText(), QStringLiteral("الطلب غير صالح أو سبب الإلغاء غير واضح"));
        // The refused attempt must not have changed the order itself.
        QVERIFY(!flag(*lounge.store().find(first), "cancelled"));
        test::typeText(reason->lineEdit(), QStringLiteral("ف"));
        cancel->submit();
        QTRY_VERIFY(!cancel || !cancel->isVisible());
        // A cancelled order keeps its row and is struck through, but no longer counts: 40 less 30
        // leaves 10. Only the other order still has a cancel button.
        QTRY_VERIFY(orders->row(first)->findChild<QLabel*>("orderTitle")->font().strikeOut());
        QCOMPARE(sessionDialog->totalLabel()->text(), QStringLiteral("10 ج.م"));
        QCOMPARE(orders->findChildren<QToolButton*>("cancelOrderButton").size(), 1);

        // The session is finished through the store and not the window, so the open dialog has to
        // follow the change by itself and take away cancelling as well as adding.
        QVERIFY(lounge.store().finish(session).succeeded());
        QTRY_VERIFY(orders->findChildren<QToolButton*>("cancelOrderButton").isEmpty());
        QVERIFY(!sessionDialog->addOrderButton()->isVisibleTo(sessionDialog));
    }

    void theOrderDialogOffersOnlyProductsThatMayBeOrdered() {
        Lounge lounge("owner", test::seedLoungeWithTea);
        // Two products end up barred for different reasons: the cake is saved as not available,
        // and the tea is archived below.
        QVERIFY(lounge.store()
                    .saveProduct({.available = false, .category = "أخرى", .name = "كيك", .price = 500})
                    .succeeded());
        // Both products must be listed before the tea is archived, so the empty dialog is due to
        // their state and not to a save that has yet to appear.
        QTRY_COMPARE(lounge.store().all("product").size(), std::size_t{2});
        QVERIFY(lounge.store().archiveProduct("tea").succeeded());
        lounge.start({.devices = {{"d1", 1}}, .minutes = 60});
        SessionDialog* sessionDialog = lounge.openFromCard("d1");
        sessionDialog->addOrderButton()->click();
        OrderDialog* order = lounge.dialog<OrderDialog>();
        // A product that may not be ordered has no row at all, and with none left the dialog
        // explains where to add some.
        QVERIFY(!order->productRow("tea"));
        QVERIFY(order->noProductsLabel()->isVisibleTo(order));
        QCOMPARE(order->noProductsLabel()->text(),
                 QStringLiteral("لا توجد أصناف متاحة. أضفها من قسم المأكولات والمشروبات."));
    }
};

KORVANTA_GUI_TEST_MAIN(FoodPageTest)
#include "food_page_test.moc"
