/*
 * Refuses a null or too deeply nested value, then renders its line once into a shared, immutable
 * string.
 */
#include "storage/rendered_record.h"

#include "storage/value_codec.h"

#include <stdexcept>
#include <utility>

namespace korvanta::storage {

RenderedRecord::RenderedRecord(std::string store, std::string key, RecordPtr value)
    : m_store(std::move(store)), m_key(std::move(key)), m_value(std::move(value)) {
    if (!m_value)
        throw std::invalid_argument("a rendered record needs a value");
    requireStorable(*m_value);
    // Reads the members because the initialiser list has already moved from the parameters.
    m_line = std::make_shared<const std::string>(putLine(m_store, m_key, *m_value));
}

} // namespace korvanta::storage
