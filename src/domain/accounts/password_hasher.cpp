/*
 * Runs a batch of password hashes and hands over either all of them or an error. hashAll does the
 * work, and the inline hasher passes its result straight to the callback.
 */
#include "domain/accounts/password_hasher.h"

#include "domain/accounts/password.h"

namespace korvanta {

HashResult PasswordHasher::hashAll(const std::vector<HashRequest>& requests, const HashFunction& function) {
    HashResult result;
    // Exceptions become part of the result, so a caller on another thread can still receive them;
    // the partial hashes are dropped to keep the batch all or nothing.
    try {
        result.hashes.reserve(requests.size());
        for (const HashRequest& request : requests)
            result.hashes.push_back(function(request.password, request.salt));
    } catch (...) {
        result.hashes.clear();
        result.error = std::current_exception();
    }
    return result;
}

InlinePasswordHasher::InlinePasswordHasher()
    : m_function([](const std::string& password, const std::string& salt) { return hashPassword(password, salt); }) {}

void InlinePasswordHasher::hash(std::vector<HashRequest> requests, Done done) {
    done(hashAll(requests, m_function));
}

} // namespace korvanta
