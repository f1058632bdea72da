#include "storage/log_replay.h"

#include "core/utf8.h"
#include "storage/line_parser.h"
#include "storage/log_format.h"
#include "storage/storage_error.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace korvanta::storage {
namespace {

// Splits at LF, CR LF and lone CR. Files written here only hold LF, which memchr finds fast.
std::vector<std::string_view> splitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    lines.reserve(bytes.size() / 256 + 1);
    const bool hasCarriageReturns = std::memchr(bytes.data(), '\r', bytes.size()) != nullptr;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end;
        if (hasCarriageReturns) {
            end = bytes.find_first_of("\r\n", start);
        } else {
            const void* found = std::memchr(bytes.data() + start, '\n', bytes.size() - start);
            end = found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data())
                        : std::string_view::npos;
        }
        if (end == std::string_view::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

bool isBlank(std::string_view bytes) {
    return bytes.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

void checkHeader(const Json& header) {
    if (const auto codec = header.find(kCodecMember); codec != header.end() && !codec->is_null())
        throw StorageError("the database file is encoded with a content codec (" + codec->dump() +
                           ") that this program does not read");
    if (const auto format = header.find(kFormatMember); format != header.end()) {
        if (!format->is_number_integer() || format->get<long long>() != kFormatVersion)
            throw StorageError("the database file has storage format " + format->dump() +
                               ", which this program does not read");
    }
}

bool isCommitMarker(const ParsedLine& line) {
    return line.kind == ParsedLine::Kind::Header && line.value.contains(kCommitMember);
}

// Applies parsed lines in file order, a commit at a time once the file is marked. In strict mode
// any unusable line of a closed commit refuses the whole file.
class Replayer {
public:
    explicit Replayer(bool strict) : m_strict(strict) {}

    // Returns false when reading must stop.
    bool apply(ParsedLine& line, std::size_t number) {
        if (!m_image.stats.headerRead)
            return firstLine(line);
        if (isCommitMarker(line)) {
            closeCommit(line);
        } else if (m_image.stats.marked) {
            m_pending.push_back({std::move(line), number});
        } else {
            applyNow(line, number);
        }
        return true;
    }

    LogImage take() {
        if (!m_pending.empty()) {
            m_image.stats.uncommittedLines = m_pending.size();
            m_image.stats.firstUncommittedLine = m_pending.front().number;
        }
        return std::move(m_image);
    }

private:
    struct Pending {
        ParsedLine line;
        std::size_t number;
    };

    bool firstLine(ParsedLine& line) {
        if (line.kind != ParsedLine::Kind::Header || !isHeaderObject(line.value)) {
            // Without a header nothing after it can be trusted; the caller decides what to do.
            if (m_strict)
                throw StorageError("the first line of the database file is not a header");
            m_image.stats.damagedLines.push_back(1);
            return false;
        }
        m_image.stats.headerRead = true;
        if (isCommitMarker(line))
            closeCommit(line);
        else
            takeHeader(line);
        return true;
    }

    void closeCommit(ParsedLine& marker) {
        for (Pending& pending : m_pending)
            applyNow(pending.line, pending.number);
        m_pending.clear();
        m_image.stats.marked = true;
        if (const auto number = marker.value.find(kCommitMember); number->is_number_integer())
            m_image.stats.lastCommit = number->get<std::int64_t>();
        takeHeader(marker);
    }

    void applyNow(ParsedLine& line, std::size_t number) {
        switch (line.kind) {
        case ParsedLine::Kind::Header:
            takeHeader(line);
            return;
        case ParsedLine::Kind::Delete:
            count(m_image.stores.remove(line.store, line.key));
            return;
        case ParsedLine::Kind::Put:
            count(m_image.stores.put(line.store, std::move(line.key), std::move(line.record)));
            return;
        case ParsedLine::Kind::Damaged:
            break;
        }
        if (m_strict)
            throw StorageError("line " + std::to_string(number) + " of the database file " + line.why);
        // A line that cannot be used is skipped, not a reason to ignore every later change.
        m_image.stats.damagedLines.push_back(number);
    }

    void takeHeader(ParsedLine& line) {
        checkHeader(line.value);
        m_image.header = std::move(line.value);
    }

    void count(bool replacedExisting) {
        ++m_image.stats.lines;
        if (replacedExisting)
            ++m_image.stats.obsoleteLines;
    }

    bool m_strict;
    LogImage m_image;
    std::vector<Pending> m_pending; // the lines of the commit being read
};

// Lines are parsed and applied one at a time on the calling thread. Several parsing threads gained
// nothing: they mostly wait on the allocator, and records allocated on a worker's heap cost more
// to free later.
LogImage replayLines(const std::vector<std::string_view>& lines, bool strict) {
    Replayer replayer(strict);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ParsedLine line = parseLine(lines[i]);
        if (!replayer.apply(line, i + 1))
            break;
    }
    return replayer.take();
}

} // namespace

LogImage replayLog(std::string_view bytes) {
    if (isBlank(bytes)) {
        LogImage image;
        image.stats.blank = true;
        return image;
    }
    const bool endsWithLineBreak = bytes.back() == '\n' || bytes.back() == '\r';

    if (isValidUtf8(bytes)) {
        LogImage image = replayLines(splitLines(bytes), /*strict=*/false);
        image.stats.endsWithLineBreak = endsWithLineBreak;
        return image;
    }

    // Split the raw bytes at every CR and LF, keep only the pieces that are UTF-8, and read those
    // strictly: after dropping bytes, any further doubt means the file must not be trusted.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view piece = bytes.substr(start, end - start);
        if (!piece.empty() && isValidUtf8(piece))
            pieces.push_back(piece);
        start = end + 1;
    }
    LogImage image = replayLines(pieces, /*strict=*/true);
    image.stats.invalidUtf8 = true;
    image.stats.endsWithLineBreak = endsWithLineBreak;
    return image;
}

} // namespace korvanta::storage
