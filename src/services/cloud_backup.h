#pragma once

#include "domain/completion.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace korvanta {

// What the backup scheduler needs of a cloud store for encrypted backups: linking an account,
// unlinking it, and uploading one envelope. Failures carry the message for the screens.
class CloudBackup {
public:
    virtual ~CloudBackup() = default;

    // Signs in and gives back the linked account's e-mail address.
    virtual void connect(std::function<void(std::string email, std::exception_ptr error)> done) = 0;
    virtual Completion disconnect() = 0;
    virtual Completion upload(const std::string& email, const std::string& envelope, const std::string& deviceId,
                              std::int64_t generation) = 0;
};

} // namespace korvanta
