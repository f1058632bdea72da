#include "services/drive/loopback_redirect_listener.h"

#include "services/timer_source.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace korvanta {
namespace {

constexpr qint64 kLongestRequestLine = 8192;

} // namespace

LoopbackRedirectListener::LoopbackRedirectListener(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    QObject::connect(m_server, &QTcpServer::newConnection, this, &LoopbackRedirectListener::accept);
}

LoopbackRedirectListener::~LoopbackRedirectListener() {
    close();
}

bool LoopbackRedirectListener::listen() {
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 LoopbackRedirectListener::port() const {
    return m_server->serverPort();
}

bool LoopbackRedirectListener::isListening() const {
    return m_server->isListening();
}

void LoopbackRedirectListener::waitForRedirect(TimerSource& timers, std::chrono::milliseconds limit, QByteArray page,
                                               Done done) {
    m_page = std::move(page);
    m_done = std::move(done);
    m_timer = timers.makeTimer();
    m_timer->start(limit, /*repeating=*/false, [this] {
        Done done = std::move(m_done);
        close();
        if (done)
            done(std::nullopt);
    });
}

void LoopbackRedirectListener::close() {
    if (m_timer)
        m_timer->stop();
    m_done = nullptr;
    m_server->close();
    // Connections that have not been answered are dropped; children of the server die with it
    // only at the end, so they are aborted here.
    for (QTcpSocket* socket : m_server->findChildren<QTcpSocket*>()) {
        socket->abort();
        socket->deleteLater();
    }
}

void LoopbackRedirectListener::accept() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (!m_server->isListening()) { // arrived while the page was going out
            socket->abort();
            socket->deleteLater();
        }
    }
}

void LoopbackRedirectListener::read(QTcpSocket* socket) {
    if (!m_done)
        return;
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestRequestLine) {
            socket->abort();
            socket->deleteLater();
        }
        return;
    }
    const QList<QByteArray> requestLine = socket->readLine(kLongestRequestLine).trimmed().split(' ');
    answer(socket, requestLine.size() >= 2 ? requestLine.at(1) : QByteArray("/"));
}

void LoopbackRedirectListener::answer(QTcpSocket* socket, const QByteArray& target) {
    Done done = std::move(m_done);
    m_done = nullptr;
    if (m_timer)
        m_timer->stop();

    // The answered connection leaves the server's care so that closing the rest spares it.
    socket->setParent(nullptr);
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                  QByteArray::number(m_page.size()) + "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n" +
                  m_page);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
    close();

    const QUrl address(QStringLiteral("http://localhost") + QString::fromLatin1(target));
    done(QUrlQuery(address));
}

} // namespace korvanta
