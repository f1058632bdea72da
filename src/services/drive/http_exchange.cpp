/*
 * Sends one request through the shared network manager and turns its end into a single callback
 * carrying either a response or an exception. The reply and a silence timer race, and a shared
 * Pending record with a settled flag decides which of them reports. The signal connections on the
 * reply keep that state alive, so deleting the reply frees it. The rest reads headers, decodes
 * bodies and percent-encodes query and form fields.
 */
#include "services/drive/http_exchange.h"

#include "services/timer_source.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>

namespace korvanta {

QByteArray HttpResponse::header(const QByteArray& name) const {
    // The first match wins when a header is repeated.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QString HttpResponse::text() const {
    QByteArray charset = "utf-8";
    // For "text/html; charset=ISO-8859-1" the second part matches, and the 8 characters of
    // "charset=" are cut off. Only the comparison is lowercased, and quotes around the name are
    // dropped.
    for (QByteArray part : header("content-type").split(';')) {
        part = part.trimmed();
        if (part.toLower().startsWith("charset="))
            charset = part.mid(8).trimmed().replace('"', "");
    }
    QStringDecoder decoder(charset.constData());
    // A character set name that Qt does not know falls back to UTF-8 instead of yielding no text.
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

HttpExchange::HttpExchange(QNetworkAccessManager& network, TimerSource& timers)
    : m_network(network), m_timers(timers) {}

HttpExchange::~HttpExchange() = default;

void HttpExchange::send(const HttpRequest& request, std::chrono::milliseconds limit, Done done) {
    QNetworkRequest outgoing(request.url);
    outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : request.headers)
        outgoing.setRawHeader(name, value);

    QNetworkReply* reply = nullptr;
    // The body is sent only on the last branch; one set on a GET or DELETE request is ignored.
    if (request.method == "GET")
        reply = m_network.get(outgoing);
    else if (request.method == "DELETE")
        reply = m_network.deleteResource(outgoing);
    else
        reply = m_network.sendCustomRequest(outgoing, request.method, request.body);

    // The timer and the reply both end the exchange; whichever comes first wins. The reply's
    // connection owns the callback; the timer only reaches it while the reply lives. The limit
    // counts silence, not the whole exchange: every byte that moves either way starts it again, so
    // a large backup on a slow line completes while a hung server is still given up on.
    struct Pending {
        std::unique_ptr<ServiceTimer> timer;
        std::function<void()> expire;
        qint64 sent = 0;
        qint64 received = 0;
        bool settled = false;
    };
    auto pending = std::make_shared<Pending>();
    pending->timer = m_timers.makeTimer();
    auto finish = std::make_shared<std::function<void(HttpResponse, std::exception_ptr)>>(
        [alive = std::weak_ptr<bool>(m_alive), pending, done = std::move(done)](HttpResponse response,
                                                                                std::exception_ptr error) {
            // Aborting the reply after a timeout raises finished as well, so the second arrival
            // has to stop here.
            if (pending->settled)
                return;
            pending->settled = true;
            pending->timer->stop();
            if (!alive.expired())
                done(std::move(response), error);
        });
    QPointer<QNetworkReply> guarded = reply;
    // The reference to finish is weak because finish owns pending, which owns this function; a
    // strong one would form a cycle that is never freed.
    pending->expire = [guarded, weakFinish = std::weak_ptr(finish)] {
        const auto finishNow = weakFinish.lock();
        if (!finishNow)
            return;
        (*finishNow)({}, std::make_exception_ptr(HttpTimeout("nothing moved within the time limit")));
        // The abort comes after the timeout is reported; the other way round, finished would
        // settle first with a transport error. The callback may have destroyed the reply, hence
        // the guard.
        if (guarded)
            guarded->abort();
    };
    pending->timer->start(limit, /*repeating=*/false, pending->expire);
    auto moved = [pending, limit](qint64& mark, qint64 bytes) {
        // Only growth counts as movement: with 100 bytes marked, another signal for 100 changes
        // nothing, while 150 restarts the limit. Uploads and downloads have separate marks.
        if (pending->settled || bytes <= mark)
            return;
        mark = bytes;
        pending->timer->start(limit, /*repeating=*/false, pending->expire);
    };
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                     [pending, moved](qint64 bytes, qint64) { moved(pending->sent, bytes); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [pending, moved](qint64 bytes, qint64) { moved(pending->received, bytes); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, finish] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The test is for a status, not for a reply error, because Qt reports a 404 as an error
        // too and that must reach the caller as a response.
        if (!status.isValid())
            return (*finish)({}, std::make_exception_ptr(HttpTransportError(reply->errorString().toStdString())));
        HttpResponse response;
        response.status = status.toInt();
        for (const auto& pair : reply->rawHeaderPairs())
            response.headers.emplace_back(pair.first, pair.second);
        response.body = reply->readAll();
        (*finish)(std::move(response), nullptr);
    });
}

QString encodedQuery(const std::vector<std::pair<QByteArray, QString>>& items) {
    QByteArray query;
    for (const auto& [key, value] : items) {
        if (!query.isEmpty())
            query += '&';
        // A value "a b&c" under the key q becomes q=a%20b%26c, so separators inside values cannot
        // split a pair. The result is pure ASCII, which makes the Latin-1 conversions lossless.
        query += QUrl::toPercentEncoding(QString::fromLatin1(key)) + '=' + QUrl::toPercentEncoding(value);
    }
    return QString::fromLatin1(query);
}

QByteArray formBody(const std::vector<std::pair<QByteArray, QString>>& fields) {
    return encodedQuery(fields).toLatin1();
}

} // namespace korvanta
