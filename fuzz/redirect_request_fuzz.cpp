// The request line the loopback listener reads from whoever connects to it during a sign-in.
#include "fuzz_input.h"
#include "services/drive/redirect_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanta;
    const std::optional<QUrlQuery> query =
        redirectQuery(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (query) {
        query->queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        query->queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    }
    return 0;
}
