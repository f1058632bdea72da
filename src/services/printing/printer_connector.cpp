/*
 * Runs one print job as a chain of steps: send, connectionOpened, writeAll, allWritten, close,
 * connectionClosed. Subclasses supply the steps, while one of two timers limits the wait at each
 * stage. Success, failure and timeout all meet in finish, which lets only the first outcome
 * through.
 */
#include "services/printing/printer_connector.h"

#include "services/printing/ble_connector.h"
#include "services/printing/bluetooth_connector.h"
#include "services/printing/network_connector.h"

#include <QIODevice>

namespace korvanta::printing {

PrinterConnector::PrinterConnector(ConnectionLimits limits, QObject* parent) : QObject(parent), m_limits(limits) {
    m_connectTimer.setSingleShot(true);
    m_writeTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] { fail(connectTimeoutText()); });
    connect(&m_writeTimer, &QTimer::timeout, this, [this] { fail(stalledText()); });
}

PrinterConnector::~PrinterConnector() = default;

void PrinterConnector::send(QByteArray bytes) {
    Q_ASSERT(!m_done && !m_connectTimer.isActive());
    m_bytes = std::move(bytes);
    // Started before open(), which may report back at once; started later, it would outlive that
    // report.
    m_connectTimer.start(m_limits.connect);
    open();
}

void PrinterConnector::connectionOpened() {
    if (m_done)
        return;
    m_connectTimer.stop();
    m_writeTimer.start(m_limits.write);
    writeAll();
}

void PrinterConnector::progressed() {
    // Each report restarts the full limit, so it bounds the gap and not the job: with 10 s, a 40 s
    // job passes if bytes keep moving.
    if (!m_done)
        m_writeTimer.start(m_limits.write);
}

void PrinterConnector::allWritten() {
    if (m_done || m_closing)
        return;
    m_closing = true;
    m_writeTimer.start(m_limits.write); // the hang-up must come in time too
    close();
}

// Counts as success without looking at m_closing, so a subclass must send an early hang-up to
// fail() instead.
void PrinterConnector::connectionClosed() {
    finish(QString());
}

void PrinterConnector::fail(const QString& sentence) {
    finish(sentence);
}

void PrinterConnector::writeTo(QIODevice& device) {
    if (m_bytes.isEmpty()) {
        allWritten();
        return;
    }
    // Connected before write(), so that no progress report is missed.
    connect(&device, &QIODevice::bytesWritten, this, [this, &device] {
        progressed();
        if (device.bytesToWrite() == 0)
            allWritten();
    });
    if (device.write(m_bytes) != m_bytes.size())
        fail(stalledText());
}

void PrinterConnector::finish(const QString& failure) {
    if (m_done)
        return;
    // Set before release(), so that signals raised while the connection is dropped find the job
    // ended.
    m_done = true;
    m_connectTimer.stop();
    m_writeTimer.stop();
    release();
    // Queued, so that a caller never hears back from inside send() or from a connection's signal.
    QMetaObject::invokeMethod(
        this, [this, failure] { emit finished(failure); }, Qt::QueuedConnection);
}

std::unique_ptr<PrinterConnector> makePrinterConnector(const PrinterTarget& target, ConnectionLimits limits) {
    switch (target.kind) {
    case PrinterTarget::Kind::Network:
        return std::make_unique<NetworkConnector>(target.host, target.port, limits);
    case PrinterTarget::Kind::Bluetooth:
        return std::make_unique<BluetoothConnector>(target.address, target.displayName, limits);
    case PrinterTarget::Kind::Ble:
        return std::make_unique<BleConnector>(target, limits);
    }
    return nullptr;
}

} // namespace korvanta::printing
