#include "services/drive/redirect_request.h"

#include <QList>
#include <QUrl>

namespace korvanta {

std::optional<QUrlQuery> redirectQuery(const QByteArray& requestLine) {
    const QList<QByteArray> parts = requestLine.trimmed().split(' ');
    if (parts.size() != 3 || parts.at(0).isEmpty() || !parts.at(2).startsWith("HTTP/"))
        return std::nullopt;
    const QByteArray& target = parts.at(1);
    // Only a path with its query: an absolute or authority target could name another host.
    if (!target.startsWith('/') || target.startsWith("//"))
        return std::nullopt;
    const QUrl address(QStringLiteral("http://127.0.0.1") + QString::fromLatin1(target), QUrl::StrictMode);
    if (!address.isValid())
        return std::nullopt;
    return QUrlQuery(address);
}

} // namespace korvanta
