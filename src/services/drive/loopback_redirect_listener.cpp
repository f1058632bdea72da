/*
 * Waits on a loopback port for one HTTP request line, answers it with a success or failure page,
 * and passes its query on. The order is listen(), then waitForRedirect(); the request, the time
 * limit and close() each end the wait. m_done doubles as the state: while it is empty nobody is
 * waiting, and incoming bytes are ignored. Whoever ends the wait takes or clears it first, so the
 * callback cannot run twice.
 */
#include "services/drive/loopback_redirect_listener.h"

#include "services/drive/redirect_request.h"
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

void LoopbackRedirectListener::waitForRedirect(TimerSource& timers, std::chrono::milliseconds limit, Accepts accepts,
                                               Pages pages, Done done) {
    m_accepts = std::move(accepts);
    m_pages = std::move(pages);
    m_done = std::move(done);
    m_timer = timers.makeTimer();
    m_timer->start(limit, /*repeating=*/false, [this] {
        // The callback is moved out first because close() clears m_done, and it runs last so that
        // nothing here touches the listener after the caller has been told.
        Done done = std::move(m_done);
        close();
        if (done)
            done(std::nullopt);
    });
}

void LoopbackRedirectListener::close() {
    if (m_timer)
        m_timer->stop();
    // Cleared before the sockets are aborted, so nothing they signal on the way down can be taken
    // for an answer.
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
    // A request line may arrive in pieces, so an incomplete one waits for the next readyRead
    // unless more than 8192 bytes have gathered without a line end.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestRequestLine) {
            socket->abort();
            socket->deleteLater();
        }
        return;
    }
    answer(socket, socket->readLine(kLongestRequestLine));
}

void LoopbackRedirectListener::answer(QTcpSocket* socket, const QByteArray& requestLine) {
    Done done = std::move(m_done);
    m_done = nullptr;
    if (m_timer)
        m_timer->stop();

    // A malformed line becomes an empty query, which still goes through the caller's check and
    // still uses up the one answer.
    const QUrlQuery query = redirectQuery(requestLine).value_or(QUrlQuery());
    const bool accepted = m_accepts && m_accepts(query);
    const QByteArray& page = accepted ? m_pages.success : m_pages.failure;
    // The answered connection leaves the server's care so that closing the rest spares it.
    socket->setParent(nullptr);
    // The length is counted in bytes of the encoded page, not characters, as Content-Length
    // requires for non-ASCII text.
    socket->write(QByteArray(accepted ? "HTTP/1.1 200 OK" : "HTTP/1.1 400 Bad Request") +
                  "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + QByteArray::number(page.size()) +
                  "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n" + page);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Closes only after the queued page has been written, unlike abort(), which would discard it.
    socket->disconnectFromHost();
    // A socket that is already unconnected will not signal disconnected again, and it no longer
    // has a parent to delete it.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
    close();
    done(query);
}

} // namespace korvanta
