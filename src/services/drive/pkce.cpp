/*
 * Produces the random text and the hashed challenge for a PKCE sign-in.
 */
#include "services/drive/pkce.h"

#include "core/base64.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <string_view>

namespace korvanta {
namespace {

constexpr std::string_view kUnreserved = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~";
// 26 + 26 + 10 + 4 characters; one dropped or doubled by mistake fails the build.
static_assert(kUnreserved.size() == 66);

} // namespace

std::string unreservedRandomText(int length) {
    std::string text;
    // The length must not be negative, since the cast would turn it into an enormous size.
    text.reserve(static_cast<std::size_t>(length));
    QRandomGenerator* secure = QRandomGenerator::system(); // bounded() rejects biased draws
    for (int i = 0; i < length; ++i)
        text += kUnreserved[secure->bounded(static_cast<quint32>(kUnreserved.size()))];
    return text;
}

std::string codeChallenge(const std::string& verifier) {
    // The digest is 32 raw bytes that may include zeros, so its size is passed explicitly.
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(verifier), QCryptographicHash::Sha256);
    return encodeBase64Url(std::string_view(digest.constData(), static_cast<std::size_t>(digest.size())));
}

} // namespace korvanta
