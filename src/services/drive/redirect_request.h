#pragma once

#include <QByteArray>
#include <QUrlQuery>

#include <optional>

namespace korvanta {

// The query of the request line a browser sends to the loopback listener ("GET /?code=..&state=..
// HTTP/1.1"). Bytes from anyone on this computer arrive here, so anything that is not a request
// line with an origin-form target gives none instead of a guess.
std::optional<QUrlQuery> redirectQuery(const QByteArray& requestLine);

} // namespace korvanta
