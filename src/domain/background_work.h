#pragma once

#include <functional>

namespace korvanta {

// Where the store does what is too large for the thread that owns it: replacing every record with
// those of a backup, and letting go of the records it replaced. work runs elsewhere; done runs
// afterwards on the thread that owns the store. An implementation calls done exactly once, never
// once it has been destroyed, and lets work's captures go where work ran. The application runs
// work on a worker thread; headless code and tests use InlineWork.
class BackgroundWork {
public:
    virtual ~BackgroundWork() = default;
    virtual void run(std::function<void()> work, std::function<void()> done) = 0;
};

// Runs work where it is asked for, then done, before returning.
class InlineWork final : public BackgroundWork {
public:
    void run(std::function<void()> work, std::function<void()> done) override {
        work();
        work = nullptr;
        done();
    }
};

} // namespace korvanta
