/*
 * Finds large rendered put lines by record address; on a miss putLine renders the line and hands
 * it to keep, which decides whether it stays.
 */
#include "storage/line_cache.h"

#include "storage/value_codec.h"

namespace korvanta::storage {

std::shared_ptr<const std::string> LineCache::putLine(std::string_view store, std::string_view key,
                                                      const RecordPtr& value) {
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_lines.find(value.get());
        // The same record may stand under another key; a record at the same address may be a new one.
        if (it != m_lines.end() && it->second.record.lock() == value && it->second.store == store &&
            it->second.key == key)
            return it->second.line;
    }
    // Rendered without the lock, so other lookups go on meanwhile; two threads may render the same
    // line, and the later keep wins.
    auto line = std::make_shared<const std::string>(storage::putLine(store, key, *value));
    keep(store, key, value, line);
    return line;
}

void LineCache::keep(std::string_view store, std::string_view key, const RecordPtr& value,
                     std::shared_ptr<const std::string> line) {
    if (line->size() < kSmallestKept)
        return;
    std::lock_guard lock(m_mutex);
    // Expired entries leave the map only here, when the next large line arrives.
    std::erase_if(m_lines, [](const auto& entry) { return entry.second.record.expired(); });
    // One entry per address: the same record under a second key replaces the first.
    m_lines[value.get()] = {value, std::string(store), std::string(key), std::move(line)};
}

} // namespace korvanta::storage
