#pragma once

#include "domain/completion.h"

#include <functional>
#include <string>

namespace korvanta {

// Named text entries in the platform's secure key storage: the backup recovery key and the
// cloud tokens live only here, never in the database or any file of ours. Operations finish
// later, on the thread that owns the store; a failure is reported, never worked around.
class SecretStore {
public:
    struct Read {
        enum class Status { Found, Missing, Failed };
        Status status = Status::Missing;
        std::string value; // when Found
        std::string error; // when Failed: the storage's own description, not for the screens
    };

    virtual ~SecretStore() = default;

    virtual void read(const std::string& name, std::function<void(Read)> done) = 0;
    virtual Completion write(const std::string& name, const std::string& value) = 0;
    virtual Completion remove(const std::string& name) = 0; // a missing entry counts as removed
};

} // namespace korvanta
