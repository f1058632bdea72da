// Receipts printed to a fake network printer on 127.0.0.1 and read back line by line.
#include "printed_lines.h"
#include "printing_test_main.h"

#include "core/stamp.h"
#include "services/printing/paper_format.h"
#include "services/printing/receipt_printer.h"
#include "support/fake_printer.h"
#include "support/local_zone.h"
#include "support/store_fixture.h"

#include <QTest>

using namespace korvanta;
using namespace korvanta::printing;
using korvanta::test::FakePrinter;
using korvanta::test::printedLines;
using korvanta::test::separatorOf;

namespace {

// The two limits add up to 4000 ms, which is less than the 5000 ms printAndWait waits. Even if
// both run out one after the other, the job can settle with its own error instead of showing up as
// "still pending".
constexpr ConnectionLimits kQuickLimits{std::chrono::milliseconds(2000), std::chrono::milliseconds(2000)};

// The port comes from the test's own FakePrinter, so no fixed port has to be free on the machine.
// Paper defaults to 58, which gives 32 dashes per separator.
Json networkPrinter(quint16 port, int paper = 58) {
    return Json{{"type", "network"}, {"host", "127.0.0.1"}, {"port", port}, {"paper", paper}};
}

// Prints and waits for the outcome; the message is empty on success.
QString printAndWait(const ReceiptData& data, const Json& configuration) {
    // The printer object is a temporary that is gone after this statement, while the job may still
    // be pending. Printing therefore has to finish without it.
    const Completion printed = ReceiptPrinter(kQuickLimits).printInvoice(data, configuration);
    // qWaitFor keeps processing events while it polls, so an outcome delivered through the event
    // loop can arrive. A plain sleep here would hold it back until the wait was over.
    if (!QTest::qWaitFor([&] { return !printed.isPending(); }, 5000))
        return QStringLiteral("still pending");
    // A null and an empty QString compare equal, so callers can check for success with QString().
    return QString::fromStdString(printed.failed() ? printed.errorMessage() : std::string());
}

// One running leg, tied to session s1 by its "group". It has no "total", and the session has an
// empty phone and no "closed" or "endedBy", so the receipt has to cope without those values.
void seedOpenSession(storage::Transaction& t) {
    test::StoreFixture::seedStaff(t);
    // Amounts are in hundredths: a rate of 6000 is 60 an hour, so 1.5 hours come to 9000 and print
    // as 90.
    t.put("entities", "d1", Json{{"id", "d1"}, {"kind", "device"}, {"name", "PS5 - 1"}, {"rate", 6000}});
    t.put(
        "entities", "s1",
        Json{
            {"id", "s1"}, {"kind", "session"}, {"name", "أحمد"}, {"phone", ""}, {"start", "2026-03-05T16:30:00.000Z"}});
    // Still running: 90 minutes at 60 an hour by the fixture's clock (18:00).
    t.put("entities", "l1",
          Json{{"id", "l1"},
               {"kind", "leg"},
               {"device", "d1"},
               {"deviceName", "PS5 - 1"},
               {"group", "s1"},
               {"players", 1},
               {"start", "2026-03-05T16:30:00.000Z"},
               {"end", nullptr},
               {"rate", 6000},
               {"rounding", 1}});
}

// A closed session whose total can be added up by hand: 12500 + 7550 + 2 × 1000 = 22050, printed
// as 220.50. Counting the cancelled order as well would give 31050.
void seedFinishedSession(storage::Transaction& t) {
    test::StoreFixture::seedStaff(t);
    t.put("entities", "settings", Json{{"id", "settings"}, {"kind", "settings"}, {"shop", "صالة النجوم"}});
    t.put("entities", "s2",
          Json{{"id", "s2"},
               {"kind", "session"},
               {"name", "مجموعة الأصدقاء"},
               {"phone", "01001234567"},
               {"closed", "2025-03-01T18:05:09.120Z"},
               {"endedBy", "سارة"}});
    // Both legs share start, close and rate but get different totals, so the printed amounts can
    // only come from the stored "total", not from a fresh calculation over the time played.
    const auto leg = [](const char* id, const char* device, std::int64_t total) {
        return Json{{"id", id},
                    {"kind", "leg"},
                    {"device", device},
                    {"deviceName", "جهاز " + std::string(device)},
                    {"group", "s2"},
                    {"start", "2025-03-01T16:00:00.000Z"},
                    {"closed", "2025-03-01T18:05:09.120Z"},
                    {"rate", 6000},
                    {"total", total}};
    };
    // A whole amount prints without decimals (12500 as 125), while the next leg's 7550 prints as
    // 75.50. The pair covers both forms.
    t.put("entities", "l2", leg("l2", "1", 12500));
    t.put("entities", "l3", leg("l3", "2", 7550));
    t.put("entities", "o1",
          Json{{"id", "o1"},
               {"kind", "order"},
               {"group", "s2"},
               {"name", "شاي"},
               {"unitPrice", 1000},
               {"quantity", 2},
               {"cancelled", false}});
    t.put("entities", "o2",
          Json{{"id", "o2"},
               {"kind", "order"},
               {"group", "s2"},
               {"name", "بيتزا"},
               {"unitPrice", 9000},
               {"quantity", 1},
               {"cancelled", true}});
}

} // namespace

class ReceiptPrintingTest : public QObject {
    Q_OBJECT

private slots:
    // Each row ties a paper width to its dot width and separator length. Both sizes work out at 12
    // dots per dash: 384 / 32 and 576 / 48.
    void testPagePrintsExactlyItsFourLinesThenFeedsAndCuts_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("shop"); // empty: no "shop" in the settings
        QTest::addColumn<QString>("printedShop");
        QTest::addColumn<int>("dots");
        QTest::addColumn<int>("dashes");
        QTest::newRow("58 mm with a shop name") << 58 << "صالة النجوم"
                                                << "صالة النجوم" << 384 << 32;
        QTest::newRow("80 mm without a shop name") << 80 << QString() << "Korvanta" << 576 << 48;
        QTest::newRow("any other paper counts as 58 mm") << 72 << "Arena"
                                                         << "Arena" << 384 << 32;
    }

    void testPagePrintsExactlyItsFourLinesThenFeedsAndCuts() {
        QFETCH(int, paper);
        QFETCH(QString, shop);
        QFETCH(QString, printedShop);
        QFETCH(int, dots);
        QFETCH(int, dashes);
        FakePrinter printer;
        Json settings = Json::object();
        // An empty column leaves the key out altogether, so the row tests a missing name rather
        // than an empty one.
        if (!shop.isEmpty())
            settings["shop"] = shop.toStdString();

        QCOMPARE(printAndWait(ReceiptData::testPage(settings), networkPrinter(printer.port(), paper)), QString());
        QCOMPARE(printer.connections, 1);
        // The job can be reported as done before the fake has read everything. Waiting for the
        // hang-up makes sure the received bytes are complete before they are compared.
        QTRY_VERIFY(printer.hungUp);
        // ESC @ is the ESC/POS command that resets the printer, so settings left by an earlier job
        // cannot affect this page. The hex escape ends before "@" because that is not a hex digit.
        QVERIFY(printer.received.startsWith("\x1b@"));
        // The last two texts belong to an ordinary receipt and are missing from the expected
        // lines, so the comparison fails if the test page prints them.
        const QStringList candidates{printedShop, "اختبار طابعة الوصل", "تم الاتصال بالطابعة بنجاح", "وصل حساب",
                                     "العميل: اختبار"};
        QCOMPARE(printedLines(printer.received, candidates, dots),
                 (QStringList{"large: " + printedShop, "large: اختبار طابعة الوصل", separatorOf(dashes),
                              "normal: تم الاتصال بالطابعة بنجاح", "feed 3", "full cut"}));
    }

    void openSessionWithoutPhonePrintsTheOpenLegAtZeroAndTheRunningTotal() {
        test::StoreFixture shop(seedOpenSession);
        FakePrinter printer;
        const ReceiptData data = ReceiptData::fromStore(*shop.store, "s1");
        // The total is worked out when the data is read from the store, from the fixture's clock:
        // 16:30 to 18:00 at 6000 an hour.
        QCOMPARE(data.total, 9000);

        QCOMPARE(printAndWait(data, networkPrinter(printer.port())), QString());
        QTRY_VERIFY(printer.hungUp);
        // Some candidates are deliberately wrong: a phone or staff label with nothing after it,
        // and a total of 0. None of them is in the expected list.
        const QStringList candidates{"Korvanta",       "وصل حساب",         "العميل: أحمد",    "الهاتف: ",
                                     "PS5 - 1  0 ج.م", "الإجمالي: 90 ج.م", "الإجمالي: 0 ج.م", "الموظف: "};
        // The leg shows 0 because it has no stored total yet, while the sum below includes its
        // running cost of 90.
        QCOMPARE(
            printedLines(printer.received, candidates, kPaper58.dots),
            (QStringList{"large: Korvanta", "large: وصل حساب", separatorOf(32), "normal: العميل: أحمد",
                         "normal: PS5 - 1  0 ج.م", separatorOf(32), "large: الإجمالي: 90 ج.م", "feed 3", "full cut"}));
    }

    void finishedSessionPrintsEveryLineButTheCancelledOrder() {
        // POSIX zone strings give the offset to add to local time to reach UTC, so -3 means ahead
        // of it. The closing time 18:05:09 UTC therefore prints as 21:05, without seconds. The
        // zone is declared first so that it outlives the store and the printing.
        const test::LocalZone zone("<+03>-3"); // the shop's wall clock is three hours ahead of UTC
        test::StoreFixture shop(seedFinishedSession);
        FakePrinter printer;

        QCOMPARE(printAndWait(ReceiptData::fromStore(*shop.store, "s2"), networkPrinter(printer.port(), 80)),
                 QString());
        QTRY_VERIFY(printer.hungUp);
        const QStringList candidates{"صالة النجوم",          "وصل حساب",          "العميل: مجموعة الأصدقاء",
                                     "الهاتف: 01001234567",  "2025/03/01  21:05", "جهاز 1  125 ج.م",
                                     "جهاز 2  75.50 ج.م",    "شاي × 2  20 ج.م",   "بيتزا × 1  90 ج.م",
                                     "الإجمالي: 220.50 ج.م", "الموظف: سارة"};
        QCOMPARE(
            printedLines(printer.received, candidates, kPaper80.dots),
            (QStringList{"large: صالة النجوم", "large: وصل حساب", separatorOf(48), "normal: العميل: مجموعة الأصدقاء",
                         "normal: الهاتف: 01001234567", "normal: 2025/03/01  21:05", "normal: جهاز 1  125 ج.م",
                         "normal: جهاز 2  75.50 ج.م", "normal: شاي × 2  20 ج.م", separatorOf(48),
                         "large: الإجمالي: 220.50 ج.م", "normal: الموظف: سارة", "feed 3", "full cut"}));
    }

    // Builds the data by hand and reads the ticket's bytes directly, so neither a store nor a
    // connection is involved.
    void missingFieldsPrintTheirStandIns() {
        ReceiptData data;
        data.session = Json{{"id", "s"}, {"kind", "session"}};
        data.legs = {Json{{"id", "l"}, {"kind", "leg"}}};
        // The price is set but the quantity is not. A missing quantity counts as 0, so the line
        // shows 0 × 500 = 0 rather than the price of one.
        data.orders = {Json{{"id", "o"}, {"kind", "order"}, {"unitPrice", 500}}};
        // Data put together by hand needs its own formatter. The "$" suffix shows that the ticket
        // formats amounts through this function.
        data.money = [](std::int64_t amount) { return std::to_string(amount) + " $"; };
        const QStringList lines = printedLines(
            ReceiptPrinter().ticketBytes(data, Json::object()),
            {"Korvanta", "وصل حساب", "العميل: -", "جهاز  0 $", "طلب × 0  0 $", "الإجمالي: 0 $"}, kPaper58.dots);
        QCOMPARE(lines, (QStringList{"large: Korvanta", "large: وصل حساب", separatorOf(32), "normal: العميل: -",
                                     "normal: جهاز  0 $", "normal: طلب × 0  0 $", separatorOf(32),
                                     "large: الإجمالي: 0 $", "feed 3", "full cut"}));
    }

    // Configurations are kept as JSON text because networkPrinter takes a 16-bit port and could
    // not carry 70000, which would wrap to 4464. The highest valid port is 65535, and going past
    // it has its own message, different from the one for no usable printer.
    void refusalsReachTheCallerAsTheSentenceAlone_data() {
        QTest::addColumn<QByteArray>("configuration");
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer") << QByteArray("null") << "اختر طابعة الوصل أولاً";
        QTest::newRow("a type nobody knows") << QByteArray(R"({"type":"usb","host":"x"})") << "اختر طابعة الوصل أولاً";
        QTest::newRow("a network printer without a host")
            << QByteArray(R"({"type":"network","host":"","port":9100})") << "اختر طابعة الوصل أولاً";
        QTest::newRow("a port no printer can have")
            << QByteArray(R"({"type":"network","host":"127.0.0.1","port":70000})") << "إعداد الطابعة غير صالح";
    }

    // The whole message is compared, so any prefix or technical detail added around the sentence
    // fails the test.
    void refusalsReachTheCallerAsTheSentenceAlone() {
        QFETCH(QByteArray, configuration);
        QFETCH(QString, message);
        QCOMPARE(printAndWait(ReceiptData::testPage(Json::object()), Json::parse(configuration.toStdString())),
                 message);
    }

    void aPrinterThatRefusesTheConnectionFailsWithAnArabicSentence() {
        quint16 closedPort = 0;
        {
            // The port has to be copied inside this block: leaving it destroys the fake, after
            // which connecting to that number is refused.
            FakePrinter gone; // a port that was just free and is closed again
            closedPort = gone.port();
        }
        const QString failure = printAndWait(ReceiptData::testPage(Json::object()), networkPrinter(closedPort));
        QCOMPARE(failure, QStringLiteral("رفضت الطابعة على 127.0.0.1:%1 الاتصال. تأكد من عنوان IP والمنفذ وأن "
                                         "الطابعة تعمل.")
                              .arg(closedPort));
    }
};

KORVANTA_PRINTING_TEST_MAIN(ReceiptPrintingTest)
#include "receipt_printing_test.moc"
