/*
 * Compresses bytes into a gzip stream and inflates such a stream under a size limit. Both
 * directions hand zlib its input in pieces of at most 1 MiB and leave the release of its state to
 * a guard. Inflating checks the size twice: as declared at the end of the stream, before any work,
 * and as actually produced, round by round. Bad streams raise GzipError with a reason, while a
 * zlib that cannot start raises runtime_error.
 */
#include "domain/backup/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace korvanta {
namespace {

constexpr std::size_t kSmallestStream = 18; // 10-byte header, empty deflate body, 8-byte trailer
constexpr int kGzipWindow = 15 + 16;        // the largest window, with a gzip header and trailer
constexpr std::size_t kStep = 1 << 20;      // zlib takes int-sized lengths

Bytef* input(std::string_view bytes) {
    // By default zlib declares its input pointer non-const although it only reads through it,
    // hence the cast.
    return reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
}

} // namespace

std::string gzipCompress(std::string_view bytes, int level) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: cannot start");
    // Made only after the start succeeded, so deflateEnd sees an initialised state on every way
    // out.
    const std::unique_ptr<z_stream, decltype(&deflateEnd)> guard(&z, &deflateEnd);
    // The bound holds the whole stream, so the output never needs to grow.
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    std::size_t given = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (z.avail_in == 0 && given < bytes.size()) {
            const std::size_t step = std::min(kStep, bytes.size() - given);
            z.next_in = input(bytes.substr(given));
            z.avail_in = static_cast<uInt>(step);
            given += step;
        }
        // Z_FINISH goes with the last piece: 2.5 MiB is given as 1, 1 and 0.5 MiB, and the third
        // call finishes. Empty input finishes in the first call and still yields a complete
        // stream.
        status = deflate(&z, given == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
    }
    if (status != Z_STREAM_END)
        throw std::runtime_error("gzip: cannot compress");
    out.resize(z.total_out);
    return out;
}

std::string gzipInflate(std::string_view stream, std::uint32_t maxBytes) {
    using Reason = GzipError::Reason;
    if (stream.size() < kSmallestStream)
        throw GzipError(Reason::TooShort);
    // The trailer ends with the uncompressed length, lowest byte first: 00 00 10 00 reads as
    // 1,048,576. It is taken modulo 2^32 and covers the last member alone, so it cannot replace
    // the count in the loop.
    const auto* tail = reinterpret_cast<const unsigned char*>(stream.data() + stream.size() - 4);
    const std::uint32_t declared = std::uint32_t{tail[0]} | std::uint32_t{tail[1]} << 8 | std::uint32_t{tail[2]} << 16 |
                                   std::uint32_t{tail[3]} << 24;
    if (declared > maxBytes)
        throw GzipError(Reason::DeclaredTooLarge);

    z_stream z{};
    if (inflateInit2(&z, kGzipWindow) != Z_OK)
        throw std::runtime_error("gzip: cannot start");
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> guard(&z, &inflateEnd);
    std::string out;
    // Follows the check above, so a forged length cannot reserve more than maxBytes.
    out.reserve(declared);
    // One byte over the limit is enough to notice an overrun: a limit of 100 gets a buffer of 101.
    // Widening maxBytes first keeps the addition from wrapping.
    std::string buffer(std::min<std::size_t>(kStep, std::size_t{maxBytes} + 1), '\0');
    std::size_t given = 0;
    for (;;) {
        if (z.avail_in == 0 && given < stream.size()) {
            const std::size_t step = std::min(kStep, stream.size() - given);
            z.next_in = input(stream.substr(given));
            z.avail_in = static_cast<uInt>(step);
            given += step;
        }
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        z.avail_out = static_cast<uInt>(buffer.size());
        const int status = inflate(&z, Z_NO_FLUSH);
        // No progress with all input given: the stream ends inside a member.
        if (status == Z_BUF_ERROR && z.avail_in == 0 && given == stream.size())
            throw GzipError(Reason::Corrupt);
        // Z_BUF_ERROR only says that this round made no progress; more input may still follow.
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            throw GzipError(Reason::Corrupt);
        const std::size_t produced = buffer.size() - z.avail_out;
        // Tested before appending, so out never exceeds the limit. Two members of 200 MiB under a
        // limit of 256 MiB pass the declared check with 200 and are stopped here.
        if (out.size() + produced > maxBytes)
            throw GzipError(Reason::InflatesTooLarge);
        out.append(buffer, 0, produced);
        if (status == Z_STREAM_END) {
            if (z.avail_in == 0 && given == stream.size())
                return out;
            // RFC 1952 allows further members after the first.
            if (inflateReset(&z) != Z_OK)
                throw GzipError(Reason::Corrupt);
        }
    }
}

} // namespace korvanta
