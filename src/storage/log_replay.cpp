#include "storage/log_replay.h"

#include "core/utf8.h"
#include "storage/log_format.h"
#include "storage/storage_error.h"
#include "storage/value_codec.h"

#include <memory>
#include <string>

namespace korvanta::storage {
namespace {

// Calls visit(line, number) for every line, accepting LF, CRLF and a lone CR as line ends.
template <typename Visit>
void forEachLine(std::string_view bytes, Visit&& visit) {
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            visit(bytes.substr(start), ++number);
            return;
        }
        if (!visit(bytes.substr(start, end - start), ++number))
            return;
        start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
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

bool isHeader(const Json& line) {
    return line.is_object() && line.contains(kVersionMember) && !line.contains("key");
}

class Replayer {
public:
    explicit Replayer(bool strict) : m_strict(strict) {}

    // Returns false when reading must stop.
    bool line(std::string_view text, std::size_t number) {
        if (!m_image.stats.headerRead)
            return firstLine(text);

        Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (parsed.is_discarded() || !parsed.is_object())
            return damaged(number, "is not a JSON object");

        const auto key = parsed.find("key");
        if (key == parsed.end()) {
            if (!parsed.contains(kVersionMember))
                return damaged(number, "is neither a record nor a header");
            checkHeader(parsed);
            m_image.header = std::move(parsed);
            return true;
        }
        if (!key->is_string())
            return damaged(number, "has a key that is not text");

        std::string store;
        if (const auto storeMember = parsed.find("store"); storeMember != parsed.end()) {
            if (!storeMember->is_string())
                return damaged(number, "has a store name that is not text");
            store = storeMember->get<std::string>();
        }
        const std::string& keyText = key->get_ref<const std::string&>();

        const auto deleted = parsed.find("deleted");
        if (deleted != parsed.end() && deleted->is_boolean() && deleted->get<bool>()) {
            count(m_image.stores.remove(store, keyText));
            return true;
        }
        const auto value = parsed.find("value");
        if (value == parsed.end())
            return damaged(number, "puts a record without a value");

        Json decoded = text.find("\"@") == std::string_view::npos ? std::move(*value) : decodeValue(std::move(*value));
        count(m_image.stores.put(store, keyText, std::make_shared<const Json>(std::move(decoded))));
        return true;
    }

    LogImage take() { return std::move(m_image); }
    LogImage& image() { return m_image; }

private:
    bool firstLine(std::string_view text) {
        Json parsed = Json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !isHeader(parsed)) {
            // Without a header nothing after it can be trusted; the caller decides what to do.
            if (m_strict)
                throw StorageError("the first line of the database file is not a header");
            m_image.stats.damagedLines.push_back(1);
            return false;
        }
        checkHeader(parsed);
        m_image.header = std::move(parsed);
        m_image.stats.headerRead = true;
        return true;
    }

    void count(bool replacedExisting) {
        ++m_image.stats.lines;
        if (replacedExisting)
            ++m_image.stats.obsoleteLines;
    }

    bool damaged(std::size_t number, const char* why) {
        if (m_strict)
            throw StorageError("line " + std::to_string(number) + " of the database file " + why);
        m_image.stats.damagedLines.push_back(number);
        // A line that cannot be used is skipped, not a reason to ignore every later change.
        return true;
    }

    bool m_strict;
    LogImage m_image;
};

} // namespace

LogImage replayLog(std::string_view bytes) {
    if (isBlank(bytes)) {
        LogImage image;
        image.stats.blank = true;
        return image;
    }
    const bool endsWithLineBreak = bytes.back() == '\n' || bytes.back() == '\r';

    if (isValidUtf8(bytes)) {
        Replayer replayer(/*strict=*/false);
        forEachLine(bytes, [&](std::string_view line, std::size_t number) { return replayer.line(line, number); });
        LogImage image = replayer.take();
        image.stats.endsWithLineBreak = endsWithLineBreak;
        return image;
    }

    // Split the raw bytes at every CR and LF, keep only the pieces that are UTF-8, and read those
    // strictly: after dropping bytes, any further doubt means the file must not be trusted.
    Replayer replayer(/*strict=*/true);
    std::size_t number = 0;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view piece = bytes.substr(start, end - start);
        if (!piece.empty()) {
            if (isValidUtf8(piece))
                replayer.line(piece, ++number);
        }
        start = end + 1;
    }
    LogImage image = replayer.take();
    image.stats.invalidUtf8 = true;
    image.stats.endsWithLineBreak = endsWithLineBreak;
    return image;
}

} // namespace korvanta::storage
