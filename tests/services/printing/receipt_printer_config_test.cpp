// The printer configuration: completeness, the settings page's line, building and storing it,
// and the connection target it names.
#include "core/record.h"
#include "core/state_error.h"
#include "services/printing/ble_connector.h"
#include "services/printing/receipt_printer.h"
#include "support/store_fixture.h"

#include <QTest>

using namespace korvanta;
using namespace korvanta::printing;

namespace {

Json parsed(const QByteArray& text) {
    return Json::parse(text.toStdString());
}

// Turns a refusal into a value that can be compared. "accepted" stands for no refusal, so it must
// never be the wording of a real one. Only StateError is caught; another exception leaves the
// helper and does not pass as a refusal.
QString refusalOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const StateError& refusal) {
        return QString::fromStdString(refusal.what());
    }
    return QStringLiteral("accepted");
}

// Lists the keys in the order in which the object yields them, so comparing the list checks the
// order as well as the names.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

} // namespace

class ReceiptPrinterConfigTest : public QObject {
    Q_OBJECT

private slots:
    void completenessAndTheSettingsPageLine_data() {
        QTest::addColumn<QByteArray>("configuration");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("description");
        const QString none = QStringLiteral("لم يتم اختيار طابعة بعد");
        QTest::newRow("nothing") << QByteArray("null") << false << none;
        QTest::newRow("not a map") << QByteArray(R"("network")") << false << none;
        // Both a host and an address are present, yet they do not count without a known type.
        QTest::newRow("unknown type") << QByteArray(R"({"type":"usb","host":"a","address":"b"})") << false << none;
        QTest::newRow("bluetooth with an empty address")
            << QByteArray(R"({"type":"bluetooth","name":"P","address":"","paper":80})") << false << none;
        QTest::newRow("ble without a device id") << QByteArray(R"({"type":"ble","name":"P"})") << false << none;
        // The port alone is not enough: unlike a missing port, a missing host has no default.
        QTest::newRow("network without a host") << QByteArray(R"({"type":"network","port":9100})") << false << none;
        // A missing port leaves the configuration complete, and the description fills in 9100.
        QTest::newRow("network without a port shows 9100")
            << QByteArray(R"({"type":"network","host":"192.168.1.120","paper":80})") << true
            << "واي فاي: 192.168.1.120:9100 • 80 مم";
        // The paper is not shown as stored: 72 is reduced to 58, one of the two widths used here.
        QTest::newRow("network paper 72 counts as 58")
            << QByteArray(R"({"type":"network","host":"p.local","port":9101,"paper":72})") << true
            << "واي فاي: p.local:9101 • 58 مم";
        QTest::newRow("bluetooth with a name")
            << QByteArray(R"({"type":"bluetooth","name":"MTP-II","address":"00:11:22:33:44:55","paper":58})") << true
            << "بلوتوث: MTP-II • 58 مم";
        // The name is optional: a general word for a printer takes its place, whereas a missing
        // device id makes the configuration incomplete.
        QTest::newRow("ble without a name") << QByteArray(R"({"type":"ble","deviceId":"AA:BB:CC:DD:EE:FF","paper":80})")
                                            << true << "بلوتوث: طابعة • 80 مم";
    }

    void completenessAndTheSettingsPageLine() {
        QFETCH(QByteArray, configuration);
        QFETCH(bool, configured);
        QFETCH(QString, description);
        QCOMPARE(ReceiptPrinter::isConfigured(parsed(configuration)), configured);
        QCOMPARE(ReceiptPrinter::description(parsed(configuration)), description);
    }

    void networkConfigTrimsTheHostAndRefusesBadInput_data() {
        QTest::addColumn<QString>("host");
        // 64 bits wide, so that ports out of range reach the check unchanged. Cut to 16 bits,
        // 70000 would become 4464 and look valid.
        QTest::addColumn<qint64>("port");
        QTest::addColumn<QString>("outcome");
        // A blank host and a bad port share this one sentence.
        const QString refused = QStringLiteral("أدخل عنوان IP صحيحاً ومنفذ الطابعة");
        QTest::newRow("trimmed host") << "  192.168.1.120 \t" << qint64(9100)
                                      << R"({"type":"network","host":"192.168.1.120","port":9100,"paper":80})";
        QTest::newRow("lowest port") << "printer" << qint64(1)
                                     << R"({"type":"network","host":"printer","port":1,"paper":80})";
        QTest::newRow("highest port") << "printer" << qint64(65535)
                                      << R"({"type":"network","host":"printer","port":65535,"paper":80})";
        QTest::newRow("blanks only") << "   " << qint64(9100) << refused;
        // 0 lies just below the lowest valid port, so text that reads as 0 is refused by the range
        // check without a case of its own.
        QTest::newRow("letters in the port field read as 0") << "192.168.1.120" << qint64(0) << refused;
        QTest::newRow("port 70000") << "192.168.1.120" << qint64(70000) << refused;
        QTest::newRow("negative port") << "192.168.1.120" << qint64(-1) << refused;
    }

    void networkConfigTrimsTheHostAndRefusesBadInput() {
        QFETCH(QString, host);
        QFETCH(qint64, port);
        QFETCH(QString, outcome);
        Json made;
        // The paper width comes before the port in the arguments, although the stored text has
        // them the other way round. On a refusal nothing is assigned to made, so it is only looked
        // at when the call was accepted.
        const QString refusal = refusalOf([&] { made = ReceiptPrinter::networkConfig(host, 80, port); });
        if (refusal == QStringLiteral("accepted"))
            QCOMPARE(QString::fromStdString(made.dump()), outcome); // the text keeps the key order too
        else
            QCOMPARE(refusal, outcome);
    }

    void bluetoothConfigKeepsTheKeysInTheirOrder() {
        // A classic printer is stored with its address only; the three fields left empty here must
        // not appear as keys.
        const FoundPrinter classic{FoundPrinter::Kind::Classic, "MTP-II", "00:11:22:33:44:55", {}, {}, {}};
        QCOMPARE(QString::fromStdString(ReceiptPrinter::bluetoothConfig(classic, 58).dump()),
                 R"({"type":"bluetooth","name":"MTP-II","address":"00:11:22:33:44:55","paper":58})");
        // The empty name is stored as it is and not replaced: the general word is only put in when
        // the description is built.
        const FoundPrinter ble{FoundPrinter::Kind::Ble, "", {}, "AA:BB", "svc", "chr"};
        QCOMPARE(
            QString::fromStdString(ReceiptPrinter::bluetoothConfig(ble, 80).dump()),
            R"({"type":"ble","name":"","deviceId":"AA:BB","serviceUuid":"svc","txCharacteristicUuid":"chr","paper":80})");
        // A default FoundPrinter is neither Classic nor Ble, so it is refused before anything is
        // built.
        QCOMPARE(refusalOf([] { ReceiptPrinter::bluetoothConfig(FoundPrinter{}, 58); }),
                 QStringLiteral("نوع الطابعة المختار غير مدعوم"));
    }

    void theTargetOfEachKind() {
        // Neither a port nor a name is given, so this covers both defaults: 9100 and the general
        // display name.
        PrinterTarget network = ReceiptPrinter::_device(parsed(R"({"type":"network","host":"10.0.0.7"})"));
        QCOMPARE(network.kind, PrinterTarget::Kind::Network);
        QCOMPARE(network.host, QStringLiteral("10.0.0.7"));
        QCOMPARE(network.port, quint16(9100));
        QCOMPARE(network.displayName, QStringLiteral("Wi-Fi printer"));

        PrinterTarget classic =
            ReceiptPrinter::_device(parsed(R"({"type":"bluetooth","address":"00:11:22:33:44:55"})"));
        QCOMPARE(classic.kind, PrinterTarget::Kind::Bluetooth);
        QCOMPARE(classic.address, QStringLiteral("00:11:22:33:44:55"));
        QCOMPARE(classic.displayName, QStringLiteral("Bluetooth printer"));

        PrinterTarget ble = ReceiptPrinter::_device(
            parsed(R"({"type":"ble","name":"P1","deviceId":"AA","serviceUuid":"s","txCharacteristicUuid":"c"})"));
        QCOMPARE(ble.kind, PrinterTarget::Kind::Ble);
        QCOMPARE(ble.displayName, QStringLiteral("P1"));
        // Joining the three fields checks them in one comparison: "AA", "s" and "c" give "AAsc",
        // and a swapped or empty field would change the result. It also shows that
        // txCharacteristicUuid ends up in characteristic.
        QCOMPARE(ble.deviceId + ble.serviceUuid + ble.characteristic, QStringLiteral("AAsc"));

        // An unknown type, null and a value that is not a map all end in the same refusal, so
        // callers have one sentence to handle.
        for (const char* unknown : {R"({"type":"usb"})", "null", "[]"})
            QCOMPARE(refusalOf([&] { ReceiptPrinter::_device(parsed(unknown)); }),
                     QStringLiteral("إعداد الطابعة غير صالح"));
    }

    void aSavedConfigurationSurvivesARestartWithItsKeyOrder() {
        test::StoreFixture shop(test::StoreFixture::seedStaff);
        shop.logIn("owner");
        const Completion saved =
            ReceiptPrinter::saveConfiguration(*shop.store, ReceiptPrinter::networkConfig("192.168.1.120", 58, 9100));
        // Saving finishes through the event loop. It has to be over before the store is reopened,
        // or the restart would be tested without a saved configuration.
        QTRY_VERIFY(!saved.isPending());
        QVERIFY2(saved.succeeded(), saved.errorMessage().c_str());

        shop.reopen();
        const Json printer = shop.store->settings()->at("printer");
        // This is the order in which networkConfig builds the keys. Sorted keys would read host,
        // paper, port, type, so a store that sorts them on the way would fail here.
        QCOMPARE(keysOf(printer), (std::vector<std::string>{"type", "host", "port", "paper"}));
        QCOMPARE(ReceiptPrinter::description(printer), QStringLiteral("واي فاي: 192.168.1.120:9100 • 58 مم"));
        // Saving the printer is logged as a change of the shop settings. The check takes the last
        // entry, so reopening the shop must not add one of its own.
        QCOMPARE(QString::fromStdString(text(*shop.store->all("activity").back(), "action")),
                 QStringLiteral("تعديل إعدادات المحل والأسعار"));
    }

    // A write carries three bytes of protocol header, so the usable chunk is the MTU less 3: 23
    // gives 20 and 185 gives 182.
    void bleWritesFitTheLink_data() {
        QTest::addColumn<int>("mtu");
        QTest::addColumn<int>("chunk");
        // -1 stands for an MTU that is not known yet and falls back to 20, the chunk that fits the
        // default MTU.
        QTest::newRow("no MTU negotiated yet") << -1 << 20;
        QTest::newRow("the default MTU of 23") << 23 << 20;
        QTest::newRow("a negotiated MTU") << 185 << 182;
        // 1024 - 3 would be 1021, but an attribute value holds at most 512 bytes, so the chunk is
        // capped there.
        QTest::newRow("beyond the longest attribute") << 1024 << 512;
    }

    void bleWritesFitTheLink() {
        QFETCH(int, mtu);
        QFETCH(int, chunk);
        QCOMPARE(BleConnector::chunkSizeFor(mtu), chunk);
    }
};

QTEST_GUILESS_MAIN(ReceiptPrinterConfigTest)
#include "receipt_printer_config_test.moc"
