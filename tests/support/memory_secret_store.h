/*
 * Answers each call from a plain map before returning, so a read's callback has already run when
 * read() comes back; while unavailable is set, each operation fails and leaves the map as it was.
 */
#pragma once

#include "services/secret_store.h"

#include <map>
#include <stdexcept>
#include <string>

namespace korvanta::test {

// Secret storage in memory for tests; "unavailable" behaves like a machine without a secret store.
class MemorySecretStore final : public SecretStore {
public:
    void read(const std::string& name, std::function<void(Read)> done) override {
        // Counted before the availability check, so failed and missing reads count too.
        ++reads;
        if (unavailable)
            return done({Read::Status::Failed, {}, "no secret service"});
        const auto it = entries.find(name);
        if (it == entries.end())
            return done({Read::Status::Missing, {}, {}});
        // A stored empty string still answers Found; Missing depends on the name alone.
        done({Read::Status::Found, it->second, {}});
    }
    Completion write(const std::string& name, const std::string& value) override {
        if (unavailable)
            return Completion::failure(std::make_exception_ptr(std::runtime_error("no secret service")));
        entries[name] = value;
        return Completion::success();
    }
    Completion remove(const std::string& name) override {
        if (unavailable)
            return Completion::failure(std::make_exception_ptr(std::runtime_error("no secret service")));
        // Erasing an absent name does nothing, so removing the same name twice succeeds both
        // times.
        entries.erase(name);
        return Completion::success();
    }

    std::map<std::string, std::string> entries;
    bool unavailable = false;
    int reads = 0;
};

} // namespace korvanta::test
