#pragma once

#include "core/json.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvanta {

struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// All records of the shop: an insertion-ordered map from id to immutable record, kept so that
// every committed state can stay whole while a change builds the next one.
//
// A copy shares everything: entries live in chunks that a write clones only when another copy
// still holds them, so a change pays for the chunk it touches plus one pointer per chunk. Records
// are only ever added or replaced, never removed, so a record's position never changes; that lets
// all copies of one line of history share a single append-only id index, in which a copy simply
// ignores positions beyond its own size. A copy that appends after another copy already did (a
// branch) takes a private index first. Copies may be read from any thread.
class RecordMap {
public:
    RecordMap();

    std::size_t size() const { return m_size; }

    std::optional<std::size_t> positionOf(std::string_view id) const;
    RecordPtr find(std::string_view id) const;
    const std::string& idAt(std::size_t position) const { return *entry(position).id; }
    const RecordPtr& recordAt(std::size_t position) const { return entry(position).record; }

    // Replaces the record stored under id, or appends it. Returns its position.
    std::size_t set(std::string_view id, RecordPtr record);
    // Appends a record under an id the map does not hold yet (filling a new map from unique ids).
    std::size_t append(std::string_view id, RecordPtr record);
    // Makes room for count records in all, so that filling a new map does not rehash its index.
    void reserve(std::size_t count);

    // visit(id, record) for every entry in insertion order.
    template <typename Visit> void forEach(Visit&& visit) const {
        for (const auto& chunk : m_chunks)
            for (const Entry& e : *chunk)
                visit(*e.id, e.record);
    }

private:
    static constexpr std::size_t kChunkSize = 256;

    using IdPtr = std::shared_ptr<const std::string>;
    struct Entry {
        IdPtr id; // shared, so cloning a chunk allocates no strings
        RecordPtr record;
    };
    using Chunk = std::vector<Entry>;

    // Keys are the entries' own id strings, so indexing a record allocates no second copy of its id.
    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const noexcept { return TransparentStringHash{}(id); }
        std::size_t operator()(const IdPtr& id) const noexcept { return TransparentStringHash{}(*id); }
    };
    struct IdEqual {
        using is_transparent = void;
        static std::string_view view(std::string_view id) { return id; }
        static std::string_view view(const IdPtr& id) { return *id; }
        template <typename A, typename B> bool operator()(const A& a, const B& b) const noexcept {
            return view(a) == view(b);
        }
    };

    // Shared by every copy along one line of history; positions only ever get added.
    struct SharedIndex {
        mutable std::shared_mutex mutex;
        std::unordered_map<IdPtr, std::size_t, IdHash, IdEqual> positions;
        std::size_t frontier = 0; // one past the highest position any copy appended
    };

    const Entry& entry(std::size_t position) const { return (*m_chunks[position / kChunkSize])[position % kChunkSize]; }
    Chunk& writableChunk(std::size_t index);
    void takePrivateIndex();

    std::vector<std::shared_ptr<Chunk>> m_chunks;
    std::shared_ptr<SharedIndex> m_index;
    std::size_t m_size = 0;
};

} // namespace korvanta
