#pragma once

#include "services/printing/printer_connector.h"

#include <QBluetoothSocket>
#include <QPointer>

namespace korvanta::printing {

// Classic Bluetooth: the serial port profile (RFCOMM) most receipt printers offer. The socket
// lives only for one send and is aborted and deleted when it ends.
class BluetoothConnector final : public PrinterConnector {
    Q_OBJECT

public:
    BluetoothConnector(QString address, QString name, ConnectionLimits limits);
    ~BluetoothConnector() override;

protected:
    void open() override;
    void writeAll() override;
    void close() override;
    void release() override;
    QString connectTimeoutText() const override;
    QString stalledText() const override;

private:
    void onError(QBluetoothSocket::SocketError error);

    QString m_address;
    QString m_name;
    QPointer<QBluetoothSocket> m_socket;
};

// The sentence for a machine whose Bluetooth cannot be used at all.
QString noBluetoothAdapterText();

} // namespace korvanta::printing
