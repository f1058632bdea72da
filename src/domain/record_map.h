#pragma once

#include "core/json.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvanta {

struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// All records of the shop: an insertion-ordered map from id to immutable record. A copy costs a
// few hundred pointer copies whatever the number of records, because copies share their chunks
// of entries and their shards of the id index; a write clones only the chunk and shard it
// touches. So every committed state can be kept whole while a change builds the next one.
// Records are only ever added or replaced, never removed, so a record's position is stable.
class RecordMap {
public:
    std::size_t size() const { return m_size; }

    std::optional<std::size_t> positionOf(std::string_view id) const;
    RecordPtr find(std::string_view id) const;
    const std::string& idAt(std::size_t position) const { return entry(position).id; }
    const RecordPtr& recordAt(std::size_t position) const { return entry(position).record; }

    // Replaces the record stored under id, or appends it. Returns its position.
    std::size_t set(std::string_view id, RecordPtr record);

    // visit(id, record) for every entry in insertion order.
    template <typename Visit>
    void forEach(Visit&& visit) const {
        for (const auto& chunk : m_chunks)
            for (const Entry& e : *chunk)
                visit(e.id, e.record);
    }

private:
    static constexpr std::size_t kChunkSize = 256;
    static constexpr std::size_t kShardCount = 256;

    struct Entry {
        std::string id;
        RecordPtr record;
    };
    using Chunk = std::vector<Entry>;
    using Shard = std::unordered_map<std::string, std::size_t, TransparentStringHash, std::equal_to<>>;

    const Entry& entry(std::size_t position) const { return (*m_chunks[position / kChunkSize])[position % kChunkSize]; }
    static std::size_t shardOf(std::string_view id) { return TransparentStringHash{}(id) % kShardCount; }
    Chunk& writableChunk(std::size_t index);
    Shard& writableShard(std::size_t index);

    std::vector<std::shared_ptr<Chunk>> m_chunks;
    std::vector<std::shared_ptr<Shard>> m_shards;
    std::size_t m_size = 0;
};

} // namespace korvanta
