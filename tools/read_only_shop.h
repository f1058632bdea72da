#pragma once

#include "core/clock.h"
#include "core/temporary_directory.h"
#include "domain/shop_store.h"
#include "storage/database.h"

#include <filesystem>
#include <memory>

namespace korvanta::tool {

// The shop of a data directory, loaded into a store exactly as the program loads it, but from a
// private copy in a temporary directory: the shop's own file is only read, so a support command is
// safe while the program runs. The copy goes away with the object.
class ReadOnlyShop {
public:
    // Throws std::runtime_error with a message for the user when there is no readable database.
    ReadOnlyShop(const std::filesystem::path& dataDir, const Clock& clock);
    ~ReadOnlyShop();
    ReadOnlyShop(const ReadOnlyShop&) = delete;
    ReadOnlyShop& operator=(const ReadOnlyShop&) = delete;

    ShopStore& store() { return *m_store; }
    // Whether the file has damaged lines the program would drop (the store does not hold them).
    bool damaged() const { return m_damaged; }

private:
    std::unique_ptr<TemporaryDirectory> m_scratch; // declared first: it goes last
    std::unique_ptr<storage::Database> m_copy;
    std::unique_ptr<ShopStore> m_store;
    bool m_damaged = false;
};

} // namespace korvanta::tool
