#pragma once

#include "core/json.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace korvanta::storage {

// The put lines of the largest records (a restore's safety copy or a parked shop account: a
// snapshot document each, tens of megabytes at a year of trade), kept as rendered, so that every
// compaction copies them instead of writing every one out again. A record never changes once
// stored, so its line stays right for as long as the record lives; a line goes when its record
// does. Safe to use from several threads.
class LineCache {
public:
    static constexpr std::size_t kSmallestKept = std::size_t{1} << 20;

    // The put line (without the line feed) of the value stored under key in store.
    std::shared_ptr<const std::string> putLine(std::string_view store, std::string_view key, const RecordPtr& value);
    // Takes a put line rendered elsewhere (a RenderedRecord's), kept by the same rule.
    void keep(std::string_view store, std::string_view key, const RecordPtr& value,
              std::shared_ptr<const std::string> line);

private:
    struct Entry {
        std::weak_ptr<const Json> record;
        std::string store;
        std::string key;
        std::shared_ptr<const std::string> line;
    };

    std::mutex m_mutex;
    std::unordered_map<const Json*, Entry> m_lines;
};

} // namespace korvanta::storage
