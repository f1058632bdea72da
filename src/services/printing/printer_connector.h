#pragma once

#include "services/printing/printer_target.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

class QIODevice;

namespace korvanta::printing {

// How long a printer may keep the counter waiting.
struct ConnectionLimits {
    std::chrono::milliseconds connect{8000}; // from the first attempt until the printer is ready to take bytes
    std::chrono::milliseconds write{10000};  // the longest the printer may take no bytes at all, or to hang up
};

// One delivery of a print job to one printer: open the connection, write every byte, close.
// Everything runs on the owning thread's event loop and nothing waits, so the counter never
// freezes. finished() comes exactly once and never from inside send(); by then the connection
// has been closed and released, whatever happened, so the next attempt starts clean.
// Subclasses open, write and close their kind of connection and report back through the
// protected calls; this class keeps the time limits and the once-only ending.
class PrinterConnector : public QObject {
    Q_OBJECT

public:
    explicit PrinterConnector(ConnectionLimits limits, QObject* parent = nullptr);
    ~PrinterConnector() override;

    void send(QByteArray bytes);

signals:
    // Empty on success, otherwise the Arabic sentence for the user.
    void finished(const QString& failure);

protected:
    virtual void open() = 0;     // start connecting; then connectionOpened() or fail()
    virtual void writeAll() = 0; // write bytes(); report progressed(), then allWritten()
    virtual void close() = 0;    // an orderly close after everything was written; then connectionClosed()
    virtual void release() = 0;  // drop the connection at once and free it; may run more than once
    virtual QString connectTimeoutText() const = 0;
    virtual QString stalledText() const = 0;

    const QByteArray& bytes() const { return m_bytes; }
    bool isClosing() const { return m_closing; }

    void connectionOpened();
    void progressed();
    void allWritten();
    void connectionClosed();
    void fail(const QString& sentence);

    // For stream connections: writes bytes() and reports progress until all has left.
    void writeTo(QIODevice& device);

private:
    void finish(const QString& failure);

    ConnectionLimits m_limits;
    QByteArray m_bytes;
    QTimer m_connectTimer;
    QTimer m_writeTimer;
    bool m_closing = false;
    bool m_done = false;
};

// The connector for a target: TCP for network printers, RFCOMM for classic Bluetooth, GATT
// writes for Bluetooth Low Energy.
std::unique_ptr<PrinterConnector> makePrinterConnector(const PrinterTarget& target, ConnectionLimits limits);

} // namespace korvanta::printing
