#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta {

// The outcome of a queued operation: pending, then succeeded or failed with an error, once.
// Callbacks given to then() run when it settles, at once if it already has. Copies share state.
class Completion {
public:
    Completion();

    static Completion success();
    static Completion failure(std::exception_ptr error);
    static Completion refused(std::string_view message); // failed with the refusal (a StateError)

    bool isPending() const;
    bool succeeded() const;
    bool failed() const;
    std::exception_ptr error() const;
    // The message of the error that stopped it: for a refusal, the Arabic sentence for the user.
    std::string errorMessage() const;

    void then(std::function<void(const Completion&)> callback) const;

    void succeed() const;
    void fail(std::exception_ptr error) const;
    void settleLike(const Completion& other) const;

private:
    struct State;
    void settle(bool success, std::exception_ptr error) const;
    std::shared_ptr<State> m_state;
};

} // namespace korvanta
