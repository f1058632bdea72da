#pragma once

#include "core/json.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvanta::storage {

// The records of one named store, in ascending key order (byte order of the UTF-8 text).
//
// A copy shares everything: the entries live in sorted chunks that a write clones only while
// another copy still holds them, so copying a store of 100,000 records costs one pointer per
// chunk. That is what lets a compaction write the file from a copy on a worker thread while
// commits go on changing the original. A copy may be read on any thread; each copy is written
// by one thread at a time.
class StoreRecords {
public:
    using Entry = std::pair<std::string, RecordPtr>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        const_iterator() = default;
        reference operator*() const { return (*(*m_chunks)[m_chunk])[m_entry]; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++();
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const {
            return m_chunk == other.m_chunk && m_entry == other.m_entry;
        }

    private:
        friend class StoreRecords;
        using Chunks = std::vector<std::shared_ptr<std::vector<Entry>>>;
        const_iterator(const Chunks* chunks, std::size_t chunk, std::size_t entry)
            : m_chunks(chunks), m_chunk(chunk), m_entry(entry) {}

        const Chunks* m_chunks = nullptr;
        std::size_t m_chunk = 0;
        std::size_t m_entry = 0;
    };

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // Null when the key has no record.
    RecordPtr get(std::string_view key) const;
    // Returns whether the key had a record before.
    bool put(std::string&& key, RecordPtr value);
    bool remove(std::string_view key);

    const_iterator begin() const { return {&m_chunks, 0, 0}; }
    const_iterator end() const { return {&m_chunks, m_chunks.size(), 0}; }

private:
    using Chunk = std::vector<Entry>;
    // A chunk that grows past this is split in two; appending in key order fills chunks to it.
    static constexpr std::size_t kChunkCapacity = 256;

    // The chunk whose key range holds key: the first whose last key is not below it, else the last.
    std::size_t chunkFor(std::string_view key) const;
    Chunk& writable(std::size_t index);

    std::vector<std::shared_ptr<Chunk>> m_chunks; // none empty
    std::size_t m_size = 0;
};

} // namespace korvanta::storage
