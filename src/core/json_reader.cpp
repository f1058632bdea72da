#include "core/json_reader.h"

#include "core/utf8.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace korvanta {
namespace {

// Deeper documents go to the general parser, after a scan that refuses what nests too deep for it.
constexpr int kMaxDepth = 64;
// 18 decimal digits always fit an unsigned 64-bit integer without an overflow check.
constexpr std::ptrdiff_t kMaxIntegerDigits = 18;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Members and elements are gathered on these stacks and moved into a container of the exact
// size once complete: the general parser grows each container one member at a time. The stacks
// are reused from line to line, so reading a file allocates them once per thread.
struct Scratch {
    std::vector<std::pair<std::string, Json>> members;
    std::vector<Json> elements;
};

class QuickReader {
public:
    QuickReader(std::string_view text, Scratch& scratch)
        : m_p(text.data()), m_end(text.data() + text.size()), m_scratch(scratch) {}

    bool readDocument(Json& out) {
        if (!readNext(out))
            return false;
        skipSpace();
        return m_p == m_end;
    }

    // One value, after any white space; position() is then just past it.
    bool readNext(Json& out) {
        skipSpace();
        return readValue(out, 0);
    }

    const char* position() const { return m_p; }

private:
    bool readValue(Json& out, int depth) {
        if (m_p == m_end)
            return false;
        switch (*m_p) {
        case '{':
            return readObject(out, depth + 1);
        case '[':
            return readArray(out, depth + 1);
        case '"': {
            std::string text;
            if (!readString(text))
                return false;
            out = Json(std::move(text));
            return true;
        }
        case 't':
            return readWord("true", true, out);
        case 'f':
            return readWord("false", false, out);
        case 'n':
            return readWord("null", nullptr, out);
        default:
            return readNumber(out);
        }
    }

    bool readObject(Json& out, int depth) {
        if (depth > kMaxDepth)
            return false;
        auto& members = m_scratch.members;
        const std::size_t first = members.size();
        const bool read = readItems('}', [&] {
            std::string key;
            Json value;
            if (!readString(key))
                return false;
            skipSpace();
            if (m_p == m_end || *m_p != ':')
                return false;
            ++m_p;
            skipSpace();
            if (!readValue(value, depth))
                return false;
            // The general parser lets a repeated name overwrite the first in its place; rare
            // enough to leave to it.
            for (std::size_t i = first; i < members.size(); ++i)
                if (members[i].first == key)
                    return false;
            members.emplace_back(std::move(key), std::move(value));
            return true;
        });
        if (!read)
            return false;
        out = Json(Json::value_t::object);
        takeItems(*out.get_ptr<Json::object_t*>(), members, first);
        return true;
    }

    bool readArray(Json& out, int depth) {
        if (depth > kMaxDepth)
            return false;
        auto& elements = m_scratch.elements;
        const std::size_t first = elements.size();
        const bool read = readItems(']', [&] {
            Json value;
            if (!readValue(value, depth))
                return false;
            elements.push_back(std::move(value));
            return true;
        });
        if (!read)
            return false;
        out = Json(Json::value_t::array);
        takeItems(*out.get_ptr<Json::array_t*>(), elements, first);
        return true;
    }

    // The items of an object or array from its opening bracket to the closing one, separated by
    // commas; readItem reads one, starting at its first character.
    template <typename ReadItem> bool readItems(char closing, ReadItem&& readItem) {
        ++m_p;
        skipSpace();
        if (m_p < m_end && *m_p == closing) {
            ++m_p;
            return true;
        }
        for (;;) {
            skipSpace();
            if (!readItem())
                return false;
            skipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == closing) {
                ++m_p;
                return true;
            }
            if (*m_p != ',')
                return false;
            ++m_p;
        }
    }

    // Moves the items gathered since first into the container, which is given their exact count.
    // The container's own emplace_back: an ordered map's emplace would search for each name again.
    template <typename Container, typename Item>
    static void takeItems(Container& container, std::vector<Item>& gathered, std::size_t first) {
        container.reserve(gathered.size() - first);
        for (std::size_t i = first; i < gathered.size(); ++i)
            container.emplace_back(std::move(gathered[i]));
        gathered.resize(first);
    }

    bool readString(std::string& out) {
        if (m_p == m_end || *m_p != '"')
            return false;
        const char* const start = ++m_p;
        const char* run = start;
        bool hasEscapes = false;
        bool hasHighBytes = false;
        for (;;) {
            if (m_p == m_end)
                return false;
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"')
                break;
            if (c < 0x20)
                return false;
            if (c >= 0x80) {
                hasHighBytes = true;
                ++m_p;
                continue;
            }
            if (c != '\\') {
                ++m_p;
                continue;
            }
            hasEscapes = true;
            out.append(run, m_p);
            if (++m_p == m_end)
                return false;
            switch (*m_p) {
            case '"':
                out.push_back('"');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case '/':
                out.push_back('/');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            default:
                return false; // \u and anything unknown
            }
            run = ++m_p;
        }
        // Escapes are ASCII, so checking the raw text checks what it stands for.
        if (hasHighBytes && !isValidUtf8(std::string_view(start, static_cast<std::size_t>(m_p - start))))
            return false;
        if (hasEscapes)
            out.append(run, m_p);
        else
            out.assign(start, m_p);
        ++m_p;
        return true;
    }

    template <typename Value> bool readWord(std::string_view word, Value value, Json& out) {
        if (static_cast<std::size_t>(m_end - m_p) < word.size() || std::memcmp(m_p, word.data(), word.size()) != 0)
            return false;
        m_p += word.size();
        out = Json(value);
        return true;
    }

    bool readNumber(Json& out) {
        const char* const start = m_p;
        const bool negative = *m_p == '-';
        if (negative)
            ++m_p;
        const char* const digits = m_p;
        if (m_p == m_end || !isDigit(*m_p))
            return false;
        if (*m_p == '0')
            ++m_p;
        else
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        const char* const integerEnd = m_p;
        bool isInteger = true;
        if (m_p < m_end && *m_p == '.') {
            isInteger = false;
            if (!skipDigits(++m_p))
                return false;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            isInteger = false;
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (!skipDigits(m_p))
                return false;
        }

        if (!isInteger) {
            double value = 0;
            const auto [end, error] = std::from_chars(start, m_p, value);
            if (error != std::errc() || end != m_p)
                return false;
            out = Json(value);
            return true;
        }
        if (integerEnd - digits > kMaxIntegerDigits)
            return false;
        std::uint64_t value = 0;
        for (const char* d = digits; d < integerEnd; ++d)
            value = value * 10 + static_cast<std::uint64_t>(*d - '0');
        // As the general parser does: a minus sign makes a signed integer, even for -0.
        if (negative)
            out = Json(-static_cast<std::int64_t>(value));
        else
            out = Json(value);
        return true;
    }

    bool skipDigits(const char*& p) const {
        const char* const from = p;
        while (p < m_end && isDigit(*p))
            ++p;
        return p != from;
    }

    void skipSpace() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    const char* m_p;
    const char* const m_end;
    Scratch& m_scratch;
};

Scratch& threadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// Runs read on a reader over text with this thread's scratch stacks.
template <typename Read> bool readWithScratch(std::string_view text, Read&& read) {
    Scratch& scratch = threadScratch();
    QuickReader reader(text, scratch);
    const bool done = read(reader);
    if (!done) {
        // A reading given up half-way leaves the members of the objects it was in.
        scratch.members.clear();
        scratch.elements.clear();
    }
    return done;
}

} // namespace

bool readJsonQuickly(std::string_view text, Json& out) {
    return readWithScratch(text, [&](QuickReader& reader) { return reader.readDocument(out); });
}

bool readJsonValueQuickly(std::string_view text, std::size_t& position, Json& out) {
    if (position > text.size())
        return false;
    const std::string_view rest = text.substr(position);
    return readWithScratch(rest, [&](QuickReader& reader) {
        if (!reader.readNext(out))
            return false;
        position += static_cast<std::size_t>(reader.position() - rest.data());
        return true;
    });
}

Json parseJsonText(std::string_view text, std::size_t maxDepth) {
    Json value;
    if (maxDepth >= static_cast<std::size_t>(kMaxDepth) && readJsonQuickly(text, value))
        return value;
    if (!nestsWithin(text, maxDepth))
        return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

} // namespace korvanta
