#pragma once

#include "core/json.h"
#include "domain/completion.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace korvanta {

// What the backup scheduler needs of a cloud store for encrypted backups: linking an account,
// unlinking it, and uploading one envelope; and what a restore needs: the backups on an account
// and one of them. Failures carry the message for the screens.
class CloudBackup {
public:
    virtual ~CloudBackup() = default;

    // Signs in and gives back the linked account's e-mail address.
    virtual void linkAccount(std::function<void(std::string email, std::exception_ptr error)> done) = 0;
    virtual Completion unlinkAccount() = 0;
    virtual Completion upload(const std::string& email, const std::string& envelope, const std::string& deviceId,
                              std::int64_t generation) = 0;

    using FilesDone = std::function<void(std::vector<Json> files, std::exception_ptr error)>;
    using TextDone = std::function<void(std::string text, std::exception_ptr error)>;
    // The backups of every installation on the account, newest first.
    virtual void list(const std::string& email, FilesDone done) = 0;
    virtual void download(const std::string& email, const std::string& fileId, TextDone done) = 0;

    // Empty when the cloud can be used; otherwise why not (missing configuration), for the screens.
    virtual std::string unavailableReason() const { return {}; }
};

} // namespace korvanta
