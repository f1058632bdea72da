#pragma once

#include "core/json.h"

#include <memory>
#include <string>

namespace korvanta::storage {

// A record together with the line that stores it, rendered ahead on a thread that has time for
// it. Meant for records of tens of megabytes (a restore's safety copy), whose rendering would
// otherwise hold up the commit that stores them. The line is made here and nowhere else, so it is
// always the line the database would render itself.
class RenderedRecord {
public:
    // Throws NestingError for a value too deep to be stored.
    RenderedRecord(std::string store, std::string key, RecordPtr value);

    const std::string& store() const { return m_store; }
    const std::string& key() const { return m_key; }
    const RecordPtr& value() const { return m_value; }
    const std::shared_ptr<const std::string>& line() const { return m_line; }

private:
    std::string m_store;
    std::string m_key;
    RecordPtr m_value;
    std::shared_ptr<const std::string> m_line; // without the line feed
};

} // namespace korvanta::storage
