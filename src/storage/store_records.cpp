/*
 * Keeps the records as a list of sorted chunks, themselves in key order, so a lookup takes two
 * binary searches: one over the chunks' last keys, one inside the chosen chunk. Changes to entries
 * go through writable(), which first makes the chunk private to this copy. Splitting a chunk that
 * grows too long and dropping one that runs empty keep both searches valid.
 */
#include "storage/store_records.h"

#include <algorithm>
#include <atomic>

namespace korvanta::storage {
namespace {

bool keyBelow(const StoreRecords::Entry& entry, std::string_view key) {
    return entry.first < key;
}

} // namespace

StoreRecords::const_iterator& StoreRecords::const_iterator::operator++() {
    // Stepping off a chunk's last entry lands on entry 0 of the next. With chunks of 3 and 2
    // entries, the step from (1, 1) gives (2, 0), which is what end() returns.
    if (++m_entry == (*m_chunks)[m_chunk]->size()) {
        ++m_chunk;
        m_entry = 0;
    }
    return *this;
}

// Needs at least one chunk, or size() - 1 would wrap around; callers check first. With chunks
// ending in "f" and "m", "c" gives 0, "g" gives 1 and "z", above both, also gives 1.
std::size_t StoreRecords::chunkFor(std::string_view key) const {
    const auto it = std::partition_point(m_chunks.begin(), m_chunks.end(), [&](const std::shared_ptr<Chunk>& chunk) {
        return chunk->back().first < key;
    });
    return it == m_chunks.end() ? m_chunks.size() - 1 : static_cast<std::size_t>(it - m_chunks.begin());
}

// A chunk held by this copy alone is written in place; one that another copy holds is cloned
// first, so that copy never sees the write.
StoreRecords::Chunk& StoreRecords::writable(std::size_t index) {
    auto& chunk = m_chunks[index];
    if (chunk.use_count() > 1) {
        auto clone = std::make_shared<Chunk>();
        // One place over the capacity: put() inserts the 257th entry before it splits.
        clone->reserve(kChunkCapacity + 1);
        clone->assign(chunk->begin(), chunk->end());
        chunk = std::move(clone);
    } else {
        // The last other holder may have let go on another thread just now: its reads of the
        // chunk happen before this write.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    return *chunk;
}

RecordPtr StoreRecords::get(std::string_view key) const {
    if (m_chunks.empty())
        return nullptr;
    const Chunk& chunk = *m_chunks[chunkFor(key)];
    const auto it = std::lower_bound(chunk.begin(), chunk.end(), key, keyBelow);
    return it != chunk.end() && it->first == key ? it->second : nullptr;
}

bool StoreRecords::put(std::string&& key, RecordPtr value) {
    // Opening a compacted file, and most new records, append in key order: no search.
    if (m_chunks.empty() || m_chunks.back()->back().first < key) {
        // A full last chunk is left as it is, not split, so keys arriving in order leave full
        // chunks behind them.
        if (m_chunks.empty() || m_chunks.back()->size() >= kChunkCapacity) {
            m_chunks.push_back(std::make_shared<Chunk>());
            m_chunks.back()->reserve(kChunkCapacity + 1);
        }
        writable(m_chunks.size() - 1).emplace_back(std::move(key), std::move(value));
        ++m_size;
        return false;
    }
    const std::size_t index = chunkFor(key);
    // Made private before the search: a clone would leave an iterator found earlier pointing into
    // the shared chunk.
    Chunk& chunk = writable(index);
    const auto it = std::lower_bound(chunk.begin(), chunk.end(), key, keyBelow);
    if (it != chunk.end() && it->first == key) {
        it->second = std::move(value);
        return true;
    }
    chunk.emplace(it, std::move(key), std::move(value));
    ++m_size;
    // At 257 entries the lower 128 stay here and the upper 129 move to a new chunk placed right
    // after, which keeps the chunks in key order.
    if (chunk.size() > kChunkCapacity) {
        auto upper = std::make_shared<Chunk>();
        upper->reserve(kChunkCapacity + 1);
        const auto middle = chunk.begin() + static_cast<std::ptrdiff_t>(chunk.size() / 2);
        upper->assign(std::make_move_iterator(middle), std::make_move_iterator(chunk.end()));
        chunk.erase(middle, chunk.end());
        m_chunks.insert(m_chunks.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(upper));
    }
    return false;
}

bool StoreRecords::remove(std::string_view key) {
    if (m_chunks.empty())
        return false;
    const std::size_t index = chunkFor(key);
    {
        // Looked up in the possibly shared chunk first, so that removing an absent key clones
        // nothing.
        const Chunk& chunk = *m_chunks[index];
        const auto it = std::lower_bound(chunk.begin(), chunk.end(), key, keyBelow);
        if (it == chunk.end() || it->first != key)
            return false;
    }
    Chunk& chunk = writable(index);
    // Searched again, since writable() may have put a clone in the chunk's place.
    chunk.erase(std::lower_bound(chunk.begin(), chunk.end(), key, keyBelow));
    --m_size;
    // An empty chunk has no last key for chunkFor() to compare.
    if (chunk.empty())
        m_chunks.erase(m_chunks.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

} // namespace korvanta::storage
