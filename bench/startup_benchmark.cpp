/*
 * Times the program from its launch to the line on standard error that announces the login screen.
 * For each start, startupToLogin copies the fixture's shop into a fresh directory, and ProgramRun
 * launches the program and reads its pipe until the line appears. The time is taken by hand, so
 * copying the file and killing the program stay out of it. Locals go in reverse order, which ends
 * the program before its directories are let go.
 */
#include "startup_benchmark.h"
#include "figures.h"
#include "fixture_benchmark.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Declared outside the namespace, since it has to name the C library's own variable.
extern char** environ;

namespace korvanta::bench {
namespace {

// Must match the program's output to the letter; otherwise a start that worked ends in the
// timeout.
constexpr char kLoginPainted[] = "korvanta: first screen painted: login";
constexpr std::chrono::seconds kPatience{30};

// The program, started with its standard error on a pipe, and killed when this goes.
class ProgramRun {
public:
    ProgramRun(const std::filesystem::path& dataDirectory, const std::filesystem::path& runtimeDirectory) {
        int fds[2];
        // Close-on-exec keeps both pipe ends out of the program. The duplicate made on its
        // standard error does not inherit the flag and stays open.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        m_read = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

        // Offscreen, on a runtime directory of its own, and away from any session bus: the
        // program's secret store and notifications then fail at once, as on a bare machine.
        std::vector<std::string> variables = {"QT_QPA_PLATFORM=offscreen", "KORVANTA_STARTUP_PROBE=1",
                                              "XDG_RUNTIME_DIR=" + runtimeDirectory.string(),
                                              "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"};
        // The rest of the environment is passed on. The four names set above are skipped so that
        // none appears twice, and KORVANTA_DATA_DIR is dropped because the option below names the
        // directory.
        for (char** variable = environ; *variable; ++variable) {
            const std::string_view text(*variable);
            const std::string_view name = text.substr(0, text.find('='));
            if (name != "QT_QPA_PLATFORM" && name != "KORVANTA_STARTUP_PROBE" && name != "XDG_RUNTIME_DIR" &&
                name != "DBUS_SESSION_BUS_ADDRESS" && name != "KORVANTA_DATA_DIR")
                variables.emplace_back(text);
        }
        // Pointers are taken only once the list is complete: growing the vector moves its strings,
        // and a short string keeps its characters inside itself.
        std::vector<char*> environment;
        for (std::string& variable : variables)
            environment.push_back(variable.data());
        environment.push_back(nullptr);
        std::string program = KORVANTA_PROGRAM;
        std::string option = "--data-dir=" + dataDirectory.string();
        char* arguments[] = {program.data(), option.data(), nullptr};

        // Read just before the spawn, so that creating the process counts as part of the start.
        m_started = std::chrono::steady_clock::now();
        const int status = ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, arguments, environment.data());
        // The parent's write end is closed next; while it stayed open, the program's exit would
        // not show as end of file on the pipe.
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // posix_spawn returns the error number itself and need not set errno. The destructor will
        // not run after a throw, so the read end is closed here.
        if (status != 0) {
            ::close(m_read);
            throw std::runtime_error(std::string("cannot start the program: ") + std::strerror(status));
        }
    }

    // SIGKILL cannot be caught, so the wait ends soon, and it reaps the process so that no zombie
    // is left.
    ~ProgramRun() {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        ::close(m_read);
    }

    // Seconds from the start until the program said it painted the login screen.
    double secondsToLogin() {
        // Collects all output so far, so the line is found even when it arrives split over two
        // reads, and error messages can quote it.
        std::string said;
        const auto deadline = m_started + kPatience;
        while (said.find(kLoginPainted) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("no login screen within " + std::to_string(kPatience.count()) +
                                         " s; the program said: " + said);
            // Waits at most 100 ms at a time so that the deadline is checked even when the program
            // is silent. Output ends the wait early, so the measured time is not rounded to that
            // step.
            pollfd readable{m_read, POLLIN, 0};
            if (::poll(&readable, 1, 100) <= 0)
                continue;
            char buffer[4096];
            const ssize_t count = ::read(m_read, buffer, sizeof buffer);
            // Zero means that the write end is closed everywhere, as when the program has exited.
            if (count <= 0)
                throw std::runtime_error("the program ended before its login screen; it said: " + said);
            said.append(buffer, static_cast<std::size_t>(count));
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    }

private:
    pid_t m_pid = -1;
    int m_read = -1;
    std::chrono::steady_clock::time_point m_started;
};

void startupToLogin(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    const ShopFixture& fixture = fixtures.fixture(recordCount);
    for (auto _ : state) {
        // A shop of its own for every start: a start leaves its lock and its socket behind.
        TemporaryDirectory shop("korvanta-bench-start-");
        TemporaryDirectory runtime("korvanta-bench-runtime-");
        // Replaces the directory's permissions with owner-only access, which the XDG rules demand
        // of a runtime directory.
        std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
        // The program works on a copy, so the fixture stays the same for the next start.
        std::filesystem::copy_file(fixture.shopFile, shop.path() / "korvanta.db");
        ProgramRun run(shop.path(), runtime.path());
        const double seconds = run.secondsToLogin();
        state.SetIterationTime(seconds);
        // Kept in milliseconds: 0.25 s is stored as 250.
        Figures::instance().add("startup-to-login", seconds * 1e3);
    }
}

} // namespace

void registerStartupBenchmark(FixtureSet& fixtures, std::size_t recordCount) {
    // Manual time makes the benchmark use what SetIterationTime was given. One iteration in each
    // of seven repetitions makes every start a sample of its own; the table shows only the
    // aggregates, while Figures receives the single times.
    registerFixtureBenchmark("startup_to_login", startupToLogin, fixtures, recordCount)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
}

} // namespace korvanta::bench
