/*
 * Sends one job to a printer over a plain TCP socket. open() starts the connection and returns at
 * once; later progress arrives through the socket's signals and is passed to the base class as
 * connectionOpened(), connectionClosed() or fail(). The same disconnected signal means success
 * while closing and failure before that. The socket is made in open() and given up in release(),
 * so writeAll() and close() may run only between the two.
 */
#include "services/printing/network_connector.h"

#include <QTcpSocket>

namespace korvanta::printing {

NetworkConnector::NetworkConnector(QString host, quint16 port, ConnectionLimits limits)
    : PrinterConnector(limits), m_host(std::move(host)), m_port(port) {}

NetworkConnector::~NetworkConnector() {
    // The base destructor could not reach this override, so the socket is given up here.
    release();
}

void NetworkConnector::open() {
    m_socket = new QTcpSocket(this);
    // The handlers are connected before connectToHost(), so no early signal is missed.
    connect(m_socket, &QTcpSocket::connected, this, [this] { connectionOpened(); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, &NetworkConnector::onError);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        if (isClosing())
            connectionClosed();
        else
            fail(QStringLiteral("أغلقت الطابعة على %1 الاتصال قبل اكتمال الوصل.").arg(where()));
    });
    m_socket->connectToHost(m_host, m_port);
}

void NetworkConnector::writeAll() {
    writeTo(*m_socket);
}

void NetworkConnector::close() {
    m_socket->disconnectFromHost(); // sends what is still buffered, then hangs up
    // Hanging up can finish inside the call above, and its handler may lead to release(), hence
    // the new test of m_socket. If data is still being sent, the state is not yet unconnected and
    // the disconnected signal reports the end later.
    if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
        connectionClosed();
}

void NetworkConnector::release() {
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    // Cleared before the socket is touched, so a release() that comes in again finds nothing to
    // do.
    m_socket = nullptr;
    // Without this, abort() would emit disconnected into the handler above and could report a
    // failure for a send that is already over.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater(); // release() may run inside one of the socket's own signals
}

void NetworkConnector::onError(QAbstractSocket::SocketError error) {
    // A printer that hangs up once it has everything has done its job.
    if (isClosing() && error == QAbstractSocket::RemoteHostClosedError)
        return;
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        fail(QStringLiteral("رفضت الطابعة على %1 الاتصال. تأكد من عنوان IP والمنفذ وأن الطابعة تعمل.").arg(where()));
        return;
    case QAbstractSocket::HostNotFoundError:
        fail(QStringLiteral("لم يتم العثور على الطابعة %1. تأكد من عنوان IP.").arg(where()));
        return;
    case QAbstractSocket::RemoteHostClosedError:
        fail(QStringLiteral("أغلقت الطابعة على %1 الاتصال قبل اكتمال الوصل.").arg(where()));
        return;
    case QAbstractSocket::NetworkError:
        fail(QStringLiteral("تعذر الوصول إلى الطابعة على %1. تأكد أن الجهاز والطابعة على نفس الشبكة.").arg(where()));
        return;
    default:
        // The socket's own description is added for the less common errors, or the error number
        // when the socket has been released.
        fail(QStringLiteral("تعذر الاتصال بالطابعة على %1 (%2).")
                 .arg(where(), m_socket ? m_socket->errorString() : QString::number(int(error))));
        return;
    }
}

QString NetworkConnector::connectTimeoutText() const {
    return QStringLiteral("لم ترد الطابعة على %1. تأكد أنها تعمل وأنها على نفس الشبكة.").arg(where());
}

QString NetworkConnector::stalledText() const {
    return QStringLiteral("توقفت الطابعة على %1 عن استقبال الوصل. تأكد من الورق وأن الطابعة تعمل ثم أعد المحاولة.")
        .arg(where());
}

QString NetworkConnector::where() const {
    return m_host + QLatin1Char(':') + QString::number(m_port);
}

} // namespace korvanta::printing
