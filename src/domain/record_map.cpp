#include "domain/record_map.h"

#include <mutex>

namespace korvanta {

RecordMap::RecordMap() : m_index(std::make_shared<SharedIndex>()) {}

std::optional<std::size_t> RecordMap::positionOf(std::string_view id) const {
    std::size_t position;
    {
        std::shared_lock lock(m_index->mutex);
        const auto it = m_index->positions.find(id);
        if (it == m_index->positions.end())
            return std::nullopt;
        position = it->second;
    }
    // A position past this copy's end was appended by a later copy; one holding another id was
    // appended by a sibling branch.
    if (position >= m_size || idAt(position) != id)
        return std::nullopt;
    return position;
}

RecordPtr RecordMap::find(std::string_view id) const {
    const auto position = positionOf(id);
    return position ? recordAt(*position) : nullptr;
}

// A chunk held by this map alone is written in place; one shared with another copy is cloned
// first, so the other copy never sees the write.
RecordMap::Chunk& RecordMap::writableChunk(std::size_t index) {
    auto& chunk = m_chunks[index];
    if (chunk.use_count() > 1) {
        auto clone = std::make_shared<Chunk>();
        clone->reserve(kChunkSize);
        clone->assign(chunk->begin(), chunk->end());
        chunk = std::move(clone);
    }
    return *chunk;
}

void RecordMap::takePrivateIndex() {
    auto own = std::make_shared<SharedIndex>();
    own->positions.reserve(m_size);
    for (std::size_t position = 0; position < m_size; ++position)
        own->positions.emplace(entry(position).id, position);
    own->frontier = m_size;
    m_index = std::move(own);
}

void RecordMap::reserve(std::size_t count) {
    std::unique_lock lock(m_index->mutex);
    m_index->positions.reserve(count);
}

std::size_t RecordMap::set(std::string_view id, RecordPtr record) {
    if (const auto position = positionOf(id)) {
        writableChunk(*position / kChunkSize)[*position % kChunkSize].record = std::move(record);
        return *position;
    }
    return append(id, std::move(record));
}

std::size_t RecordMap::append(std::string_view id, RecordPtr record) {
    {
        std::shared_lock lock(m_index->mutex);
        if (m_index->frontier != m_size) {
            lock.unlock();
            takePrivateIndex();
        }
    }
    const std::size_t position = m_size;
    if (position % kChunkSize == 0) {
        m_chunks.push_back(std::make_shared<Chunk>());
        m_chunks.back()->reserve(kChunkSize);
    }
    auto sharedId = std::make_shared<const std::string>(id);
    writableChunk(m_chunks.size() - 1).push_back({sharedId, std::move(record)});
    {
        std::unique_lock lock(m_index->mutex);
        m_index->positions.insert_or_assign(std::move(sharedId), position);
        m_index->frontier = position + 1;
    }
    m_size = position + 1;
    return position;
}

} // namespace korvanta
