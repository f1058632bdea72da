// Bluetooth on a machine without an adapter: the search and both connectors end once, later,
// with a sentence for the user and nothing left behind.
#include "services/printing/ble_connector.h"
#include "services/printing/bluetooth_connector.h"
#include "services/printing/bluetooth_scan.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace korvanta::printing;

class BluetoothTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each data row, so a skip here covers them
    // all. The expected sentences only apply where no adapter is present.
    void init() {
        if (!QBluetoothLocalDevice::allDevices().isEmpty())
            QSKIP("this machine has a Bluetooth adapter");
    }

    void theSearchFailsWithASentenceAndReleasesItsAgent() {
        int calls = 0;
        QString failure;
        // Starts with one element, so the later empty() check proves that the callback handed over
        // an empty list and not merely that nothing was assigned.
        std::vector<FoundPrinter> found{FoundPrinter{}};
        scanForPrinters([&](std::vector<FoundPrinter> printers, QString text) {
            ++calls;
            found = std::move(printers);
            failure = text;
        });
        QCOMPARE(calls, 0); // never from inside the call
        QTRY_COMPARE(calls, 1);
        QCOMPARE(failure, noBluetoothAdapterText());
        QVERIFY(found.empty());
        // The search is over the children of the application object, at any depth. It is retried
        // because an agent released with deleteLater() only disappears on a later turn of the
        // event loop.
        QTRY_VERIFY(QCoreApplication::instance()->findChildren<QBluetoothDeviceDiscoveryAgent*>().isEmpty());
        // Keeps the event loop running a little longer, so that a second callback would be
        // counted.
        QTest::qWait(50);
        QCOMPARE(calls, 1);
    }

    void connectorsEndOnceWithASentence_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("failure");
        QTest::newRow("classic") << int(PrinterTarget::Kind::Bluetooth) << "00:11:22:33:44:55"
                                 << noBluetoothAdapterText();
        // The malformed address gets its own sentence even without an adapter, so the address has
        // to be checked before the adapter is.
        QTest::newRow("classic with an address that is none")
            << int(PrinterTarget::Kind::Bluetooth) << "printer"
            << QStringLiteral("عنوان طابعة البلوتوث printer غير صالح. اختر الطابعة من جديد.");
        QTest::newRow("low energy") << int(PrinterTarget::Kind::Ble) << "AA:BB:CC:DD:EE:FF" << noBluetoothAdapterText();
    }

    void connectorsEndOnceWithASentence() {
        QFETCH(int, kind);
        QFETCH(QString, address);
        QFETCH(QString, failure);
        PrinterTarget target;
        // The kind travels through the data table as an int and is turned back into the enum here.
        target.kind = static_cast<PrinterTarget::Kind>(kind);
        target.displayName = QStringLiteral("P1");
        target.address = address;
        // A classic target is identified by address and a low energy one by deviceId; filling both
        // lets one body serve every row.
        target.deviceId = address;
        const std::unique_ptr<PrinterConnector> connector = makePrinterConnector(target, {});
        QSignalSpy finished(connector.get(), &PrinterConnector::finished);

        connector->send("receipt");
        // Nothing may be emitted from inside send(): the result has to come through the event
        // loop, even for an address that can be refused at once.
        QCOMPARE(finished.count(), 0);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), failure);
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);
    }
};

QTEST_GUILESS_MAIN(BluetoothTest)
#include "bluetooth_test.moc"
