#include "domain/record_map.h"

namespace korvanta {

std::optional<std::size_t> RecordMap::positionOf(std::string_view id) const {
    if (m_shards.empty())
        return std::nullopt;
    const Shard& shard = *m_shards[shardOf(id)];
    const auto it = shard.find(id);
    if (it == shard.end())
        return std::nullopt;
    return it->second;
}

RecordPtr RecordMap::find(std::string_view id) const {
    const auto position = positionOf(id);
    return position ? recordAt(*position) : nullptr;
}

// A chunk or shard held by this map alone is written in place; one shared with another copy is
// cloned first, so the other copy never sees the write.
RecordMap::Chunk& RecordMap::writableChunk(std::size_t index) {
    auto& chunk = m_chunks[index];
    if (chunk.use_count() > 1)
        chunk = std::make_shared<Chunk>(*chunk);
    return *chunk;
}

RecordMap::Shard& RecordMap::writableShard(std::size_t index) {
    auto& shard = m_shards[index];
    if (shard.use_count() > 1)
        shard = std::make_shared<Shard>(*shard);
    return *shard;
}

std::size_t RecordMap::set(std::string_view id, RecordPtr record) {
    if (const auto position = positionOf(id)) {
        writableChunk(*position / kChunkSize)[*position % kChunkSize].record = std::move(record);
        return *position;
    }
    if (m_shards.empty()) {
        m_shards.reserve(kShardCount);
        for (std::size_t i = 0; i < kShardCount; ++i)
            m_shards.push_back(std::make_shared<Shard>());
    }
    const std::size_t position = m_size++;
    if (position % kChunkSize == 0) {
        m_chunks.push_back(std::make_shared<Chunk>());
        m_chunks.back()->reserve(kChunkSize);
    }
    writableChunk(m_chunks.size() - 1).push_back({std::string(id), std::move(record)});
    writableShard(shardOf(id)).emplace(std::string(id), position);
    return position;
}

} // namespace korvanta
