#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvanta {

// Why a gzip stream was refused. Backups report every reason alike; the reasons exist so that
// tests can tell a bound checked before inflating from a stream found corrupt while inflating.
class GzipError {
public:
    enum class Reason { TooShort, DeclaredTooLarge, Corrupt, InflatesTooLarge };
    explicit GzipError(Reason reason) : reason(reason) {}
    Reason reason;
};

// One gzip member (RFC 1952) of bytes at the given zlib level.
std::string gzipCompress(std::string_view bytes, int level);

// The content of a gzip stream of one or more members. Before inflating, the stream must be at
// least 18 bytes long and the size its trailer declares (ISIZE) at most maxBytes; the output is
// held to maxBytes while inflating too, because a forged trailer may lie. Throws GzipError.
std::string gzipInflate(std::string_view stream, std::uint32_t maxBytes);

} // namespace korvanta
