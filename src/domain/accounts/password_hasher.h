#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace korvanta {

struct HashRequest {
    std::string password;
    std::string salt;
};

struct HashResult {
    std::vector<std::string> hashes; // one per request, in request order
    std::exception_ptr error;        // set when hashing failed; hashes is then empty
};

// Where the store's password hashing runs. The store asks for a batch of hashes and goes on
// serving its thread; the implementation must call done exactly once, on the thread that owns
// the store, and never after it has been destroyed. The application uses a worker-thread
// implementation; headless code and tests use InlinePasswordHasher.
class PasswordHasher {
public:
    using Done = std::function<void(HashResult)>;
    using HashFunction = std::function<std::string(const std::string& password, const std::string& salt)>;

    virtual ~PasswordHasher() = default;
    virtual void hash(std::vector<HashRequest> requests, Done done) = 0;

    // Runs the batch where it is called; the worker body of every implementation.
    static HashResult hashAll(const std::vector<HashRequest>& requests, const HashFunction& function);
};

// Hashes on the calling thread before returning: done runs inside hash().
class InlinePasswordHasher final : public PasswordHasher {
public:
    InlinePasswordHasher();
    explicit InlinePasswordHasher(HashFunction function) : m_function(std::move(function)) {}

    void hash(std::vector<HashRequest> requests, Done done) override;

private:
    HashFunction m_function;
};

} // namespace korvanta
