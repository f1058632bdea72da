#pragma once

#include "services/printing/printer_connector.h"

#include <QAbstractSocket>
#include <QPointer>

class QTcpSocket;

namespace korvanta::printing {

// Raw TCP to a network printer (ESC/POS on port 9100 by convention). The socket lives only for
// one send and is aborted and deleted when it ends, also when the printer refuses, never answers
// or stops taking bytes.
class NetworkConnector final : public PrinterConnector {
    Q_OBJECT

public:
    NetworkConnector(QString host, quint16 port, ConnectionLimits limits);
    ~NetworkConnector() override;

protected:
    void open() override;
    void writeAll() override;
    void close() override;
    void release() override;
    QString connectTimeoutText() const override;
    QString stalledText() const override;

private:
    void onError(QAbstractSocket::SocketError error);
    QString where() const;

    QString m_host;
    quint16 m_port;
    QPointer<QTcpSocket> m_socket;
};

} // namespace korvanta::printing
