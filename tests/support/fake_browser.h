#pragma once

#include "services/drive/browser_launcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace korvanta::test {

// Plays the user's browser: remembers the address it was sent to and, like a user who agrees at
// once, loads it, follows the consent page's redirect to the program's loopback listener and
// keeps the page shown there. With `available` false it behaves like a machine without a browser;
// with `follows` false it opens the page and the user never answers.
class FakeBrowser final : public BrowserLauncher {
public:
    bool open(const QUrl& address) override {
        opened.push_back(address);
        if (!available)
            return false;
        if (follows)
            QTimer::singleShot(0, &m_network, [this, address] { load(address); });
        return true;
    }

    std::vector<QUrl> opened;
    bool available = true;
    bool follows = true;
    bool preconnects = false; // opens an idle connection to the listener before the real request
    QTcpSocket idle;
    std::optional<QByteArray> shownPage; // what the loopback listener answered
    QByteArray shownContentType;

private:
    void load(const QUrl& address) {
        QNetworkRequest request(address);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* consent = m_network.get(request);
        QObject::connect(consent, &QNetworkReply::finished, &m_network, [this, consent] {
            consent->deleteLater();
            const QUrl redirect(QString::fromUtf8(consent->rawHeader("Location")));
            if (!redirect.isValid() || redirect.isEmpty())
                return;
            if (preconnects)
                idle.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(redirect.port()));
            QNetworkReply* landing = m_network.get(QNetworkRequest(redirect));
            QObject::connect(landing, &QNetworkReply::finished, &m_network, [this, landing] {
                landing->deleteLater();
                shownPage = landing->readAll();
                shownContentType = landing->rawHeader("Content-Type");
            });
        });
    }

    QNetworkAccessManager m_network;
};

} // namespace korvanta::test
