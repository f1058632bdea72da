/*
 * Funnels every way of finishing into settle(), which records the result first and calls the
 * listeners last. The settling methods are const because they change the shared State and not the
 * handle, so a copy captured by a lambda can still settle it.
 */
#include "domain/completion.h"

#include "core/state_error.h"

#include <stdexcept>

namespace korvanta {

struct Completion::State {
    enum class Status { Pending, Succeeded, Failed } status = Status::Pending;
    std::exception_ptr error;
    std::vector<std::function<void(const Completion&)>> callbacks;
};

Completion::Completion() : m_state(std::make_shared<State>()) {}

Completion Completion::success() {
    Completion completion;
    completion.succeed();
    return completion;
}

Completion Completion::failure(std::exception_ptr error) {
    Completion completion;
    completion.fail(std::move(error));
    return completion;
}

Completion Completion::refused(std::string_view message) {
    return failure(refusal(message));
}

bool Completion::isPending() const {
    return m_state->status == State::Status::Pending;
}
bool Completion::succeeded() const {
    return m_state->status == State::Status::Succeeded;
}
bool Completion::failed() const {
    return m_state->status == State::Status::Failed;
}
std::exception_ptr Completion::error() const {
    return m_state->error;
}

std::string Completion::errorMessage() const {
    if (!m_state->error)
        return {};
    try {
        // The error behind an exception_ptr can be examined only by throwing it again.
        std::rethrow_exception(m_state->error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// On a settled completion the callback runs before then() returns.
void Completion::then(std::function<void(const Completion&)> callback) const {
    if (isPending())
        m_state->callbacks.push_back(std::move(callback));
    else
        callback(*this);
}

void Completion::succeed() const {
    settle(true, nullptr);
}
void Completion::fail(std::exception_ptr error) const {
    settle(false, std::move(error));
}

void Completion::settleLike(const Completion& other) const {
    // A pending completion is not succeeded, so without this test it would be passed on as a
    // failure with no error.
    if (other.isPending())
        throw std::logic_error("cannot settle like a pending completion");
    settle(other.succeeded(), other.error());
}

void Completion::settle(bool success, std::exception_ptr error) const {
    if (!isPending())
        throw std::logic_error("a completion settles only once");
    m_state->status = success ? State::Status::Succeeded : State::Status::Failed;
    m_state->error = std::move(error);
    // The list is moved out before the loop. The status is already set, so a then() made inside a
    // callback runs at once and cannot grow the list being walked.
    auto callbacks = std::move(m_state->callbacks);
    m_state->callbacks.clear();
    for (auto& callback : callbacks)
        callback(*this);
}

} // namespace korvanta
