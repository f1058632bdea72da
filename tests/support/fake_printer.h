#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace korvanta::test {

// A network receipt printer on 127.0.0.1 that keeps every byte it is sent. A stuck printer
// (reading = false) accepts the connection and takes nothing, so the sender's buffers fill up;
// resume() lets it read again and notice whether the sender has hung up.
class FakePrinter : public QObject {
public:
    explicit FakePrinter(bool reading = true) : m_reading(reading) {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                m_client = socket;
                if (!m_reading)
                    socket->setReadBufferSize(1);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    if (m_reading)
                        received += socket->readAll();
                });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    if (m_reading)
                        received += socket->readAll();
                    hungUp = true;
                });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }

    void resume() {
        m_reading = true;
        if (m_client) {
            m_client->setReadBufferSize(0);
            received += m_client->readAll();
        }
    }

    QByteArray received;
    int connections = 0;
    bool hungUp = false; // the sender closed its end

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    bool m_reading;
};

} // namespace korvanta::test
