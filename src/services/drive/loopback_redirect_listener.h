#pragma once

#include <QObject>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace korvanta {

class ServiceTimer;
class TimerSource;

// The one-time web listener that receives the browser's redirect after the Google sign-in. It
// listens on 127.0.0.1 only, at a port the system chooses, takes the first request that arrives
// on any connection, answers it, and then closes: the answered connection once the page is out,
// every other connection at once. The browser is told of success only when the caller accepts
// the request; anything else (a refusal, another state, a malformed request) gets the failure
// page. A request line longer than a few kilobytes is not a redirect and is dropped with its
// connection.
class LoopbackRedirectListener : public QObject {
public:
    // The query of the first request (empty when it was malformed), or none when the time limit
    // passed first.
    using Done = std::function<void(std::optional<QUrlQuery> query)>;
    using Accepts = std::function<bool(const QUrlQuery& query)>;
    struct Pages {
        QByteArray success; // for a request the caller accepts
        QByteArray failure; // for every other first request
    };

    explicit LoopbackRedirectListener(QObject* parent = nullptr);
    ~LoopbackRedirectListener() override;

    // False when no port could be opened.
    bool listen();
    quint16 port() const;
    bool isListening() const;

    void waitForRedirect(TimerSource& timers, std::chrono::milliseconds limit, Accepts accepts, Pages pages, Done done);
    // Stops listening and drops every connection; a pending wait is not called back.
    void close();

private:
    void accept();
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& requestLine);

    QTcpServer* m_server;
    std::unique_ptr<ServiceTimer> m_timer;
    Accepts m_accepts;
    Pages m_pages;
    Done m_done;
};

} // namespace korvanta
