#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

class QNetworkAccessManager;

namespace korvanta {

class TimerSource;

using HttpHeaders = std::vector<std::pair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method; // GET, POST, PUT or DELETE
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;

    // Header names compare without regard to case; empty when absent.
    QByteArray header(const QByteArray& name) const;
    // The body decoded by the character set its Content-Type names (UTF-8 when it names none).
    QString text() const;
};

// No answer came within the limit.
class HttpTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The request never got an HTTP answer (no network, refused connection, broken TLS).
class HttpTransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One request and its answer over a shared network manager, with a limit on silence kept by a
// timer of the given source so that tests move time by hand: the exchange fails with HttpTimeout
// once no byte has moved in either direction for the limit, however long it has run in total. Every HTTP status is an
// answer, 3xx included: redirects are never followed, so the Authorization header never travels to another address. The
// callback runs once, on the thread of the manager; none after this object is destroyed.
class HttpExchange {
public:
    using Done = std::function<void(HttpResponse response, std::exception_ptr error)>;

    HttpExchange(QNetworkAccessManager& network, TimerSource& timers);
    ~HttpExchange();
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    void send(const HttpRequest& request, std::chrono::milliseconds limit, Done done);

private:
    QNetworkAccessManager& m_network;
    TimerSource& m_timers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// application/x-www-form-urlencoded, every value percent-encoded, in the order given.
QByteArray formBody(const std::vector<std::pair<QByteArray, QString>>& fields);

// A query string of percent-encoded pairs in the order given (for addresses that need exact order).
QString encodedQuery(const std::vector<std::pair<QByteArray, QString>>& items);

} // namespace korvanta
