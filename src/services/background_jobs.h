#pragma once

#include <QObject>
#include <QThreadPool>

#include <exception>
#include <functional>

namespace korvanta {

// Runs slow work (compression, encryption, disk writes, parsing) on one worker thread, in the
// order given, and hands each result back through the event loop of the thread that created
// this object. Destroying it waits for the running job and drops results not yet delivered.
class BackgroundJobs {
public:
    BackgroundJobs();
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    // work runs on the worker; done runs later on the owning thread with its value or its error.
    template <typename T> void run(std::function<T()> work, std::function<void(T, std::exception_ptr)> done) {
        start([this, work = std::move(work), done = std::move(done)] {
            T value{};
            std::exception_ptr error;
            try {
                value = work();
            } catch (...) {
                error = std::current_exception();
            }
            deliver([done, value = std::move(value), error]() mutable { done(std::move(value), error); });
        });
    }

private:
    void start(std::function<void()> job);
    void deliver(std::function<void()> result);

    QObject m_owner; // lives on the creating thread; results are delivered in its context
    QThreadPool m_pool;
};

} // namespace korvanta
