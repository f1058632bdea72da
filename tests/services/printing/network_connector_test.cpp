// The network connector against a fake printer on 127.0.0.1: delivery, refusal and a printer
// that stops reading, each ending once with the socket released.
#include "services/printing/network_connector.h"
#include "support/fake_printer.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <vector>

using namespace korvanta::printing;
using korvanta::test::FakePrinter;

namespace {

// Short enough for the failing cases to end well inside the five seconds the tests wait.
constexpr ConnectionLimits kQuickLimits{std::chrono::milliseconds(1000), std::chrono::milliseconds(300)};

// More than the kernel buffers on both ends of a loopback connection hold.
QByteArray bigJob() {
    QByteArray bytes(48 * 1024 * 1024, '\0');
    // Marks the first byte of each 4096-byte block with the block number, cut to eight bits: block
    // 1 gets 1, block 256 gets 0 and block 257 gets 1 again. The 48 MiB make 12288 blocks.
    for (qsizetype i = 0; i < bytes.size(); i += 4096)
        bytes[i] = static_cast<char>(i / 4096);
    return bytes;
}

} // namespace

class NetworkConnectorTest : public QObject {
    Q_OBJECT

private slots:
    void deliversEveryByteThenHangsUp() {
        FakePrinter printer;
        NetworkConnector connector(QStringLiteral("127.0.0.1"), printer.port(), kQuickLimits);
        QSignalSpy finished(&connector, &PrinterConnector::finished);
        // 3 MiB of filler plus three closing bytes, 3145731 in total. The different ending makes a
        // lost tail visible.
        const QByteArray job = QByteArray(3 * 1024 * 1024, 'x') + "end";

        connector.send(job);
        QCOMPARE(finished.count(), 0); // never from inside send()
        QTRY_COMPARE(finished.count(), 1);
        // An empty text is how finished reports success; a failure carries the sentence for the
        // user.
        QCOMPARE(finished.at(0).at(0).toString(), QString());
        // The printer sees the hang-up on a later turn of the event loop. Waiting for it first
        // makes the size and content checks below final, because no more bytes can follow.
        QTRY_VERIFY(printer.hungUp);
        QCOMPARE(printer.received.size(), job.size());
        QVERIFY(printer.received == job);
        QTRY_VERIFY(connector.findChildren<QTcpSocket*>().isEmpty());
    }

    void aRefusedConnectionEndsOnceWithASentenceAndNoSocket() {
        quint16 closedPort = 0;
        {
            // The printer lives only inside this block. Its port was just in use and has no
            // listener once it is destroyed, so connecting there is refused.
            FakePrinter gone;
            closedPort = gone.port();
        }
        NetworkConnector connector(QStringLiteral("127.0.0.1"), closedPort, kQuickLimits);
        QSignalSpy finished(&connector, &PrinterConnector::finished);

        connector.send("receipt");
        QTRY_COMPARE(finished.count(), 1);
        // Only the beginning is compared, since the port after the colon differs from run to run.
        QVERIFY(finished.at(0).at(0).toString().startsWith(QStringLiteral("رفضت الطابعة على 127.0.0.1:")));
        QTRY_VERIFY(connector.findChildren<QTcpSocket*>().isEmpty());
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);
    }

    void aPrinterThatStopsReadingFailsAfterTheWriteLimitAndIsHungUpOn() {
        FakePrinter printer(/*reading=*/false);
        NetworkConnector connector(QStringLiteral("127.0.0.1"), printer.port(), kQuickLimits);
        QSignalSpy finished(&connector, &PrinterConnector::finished);

        // The printer accepts the connection but does not read, so the kernel buffers fill up and
        // writing stalls with part of the job still unsent.
        connector.send(bigJob());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QCOMPARE(finished.at(0).at(0).toString(),
                 QStringLiteral("توقفت الطابعة على 127.0.0.1:%1 عن استقبال الوصل. تأكد من الورق وأن الطابعة تعمل ثم "
                                "أعد المحاولة.")
                     .arg(printer.port()));
        QTRY_VERIFY(connector.findChildren<QTcpSocket*>().isEmpty());

        // Once the printer reads again it finds the connection closed, with part of the job.
        printer.resume();
        QTRY_VERIFY(printer.hungUp);
        // Bytes already in the kernel buffers may still arrive, so the exact size is not
        // predictable. It has to stay below the full job, which shows that the rest was dropped
        // and not sent after the failure.
        QVERIFY(printer.received.size() < bigJob().size());
        QCOMPARE(finished.count(), 1);
    }

    void aConnectionThatNeverCompletesFailsAfterTheConnectLimit() {
        // A listener that never accepts, with its kernel queue filled: further handshakes go unanswered.
        QTcpServer busy;
        // pauseAccepting() only stops Qt from taking connections; the kernel goes on completing
        // handshakes until its own queue is full. The smallest backlog lets a few clients fill it.
        busy.setListenBacklogSize(0);
        QVERIFY(busy.listen(QHostAddress::LocalHost));
        busy.pauseAccepting();
        // Owns the clients for the rest of the test: destroying a socket would close its
        // connection while the queue has to stay full.
        std::vector<std::unique_ptr<QTcpSocket>> queued;
        for (int i = 0; i < 4; ++i) {
            queued.push_back(std::make_unique<QTcpSocket>());
            queued.back()->connectToHost(QHostAddress::LocalHost, busy.serverPort());
        }
        // connectToHost() only starts connecting, so the event loop has to run for the clients to
        // take their places before the connector tries.
        QTest::qWait(100);

        NetworkConnector connector(QStringLiteral("127.0.0.1"), busy.serverPort(),
                                   ConnectionLimits{std::chrono::milliseconds(300), std::chrono::milliseconds(300)});
        QSignalSpy finished(&connector, &PrinterConnector::finished);
        connector.send("receipt");
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QCOMPARE(finished.at(0).at(0).toString(),
                 QStringLiteral("لم ترد الطابعة على 127.0.0.1:%1. تأكد أنها تعمل وأنها على نفس الشبكة.")
                     .arg(busy.serverPort()));
        // The abandoned connection attempt must not leave its socket behind either.
        QTRY_VERIFY(connector.findChildren<QTcpSocket*>().isEmpty());
    }
};

QTEST_GUILESS_MAIN(NetworkConnectorTest)
#include "network_connector_test.moc"
