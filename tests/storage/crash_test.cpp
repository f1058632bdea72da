// Kills a writer at random moments while it commits and checks, after every kill, that the file
// opens, that every acknowledged transaction is there and that none is there in part. A second run
// has the writer kill itself at each step of a compaction running beside its commits.
//
// KORVANTA_CRASH_ROUNDS sets the number of kills (default 40, a few seconds); the long run uses a
// thousand or more. KORVANTA_CRASH_SEED repeats a run.
#include "storage/database.h"
#include "storage/log_format.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace korvanta::storage {
namespace {

using test::readFile;
using test::TempDir;

constexpr const char* kSlots[] = {"slot-a", "slot-b", "slot-c"};
constexpr long long kKept = 64; // the writer keeps the newest 64 "txn-N" records

long long environmentNumber(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoll(text) : fallback;
}

struct Round {
    long long lastAcknowledged = 0; // 0 when the writer acknowledged nothing
    bool killed = false;            // ended by the kill, not by an error of its own
    std::string output;
};

// When the kill comes: a delay from the writer's start (landing in its start, its opening and its
// first commits), or from its first acknowledgement (landing anywhere among commits and compactions),
// or, with a death step, when the writer's compaction reaches that step.
struct KillMoment {
    bool afterFirstAcknowledgement = false;
    std::chrono::microseconds delay{};
    const char* deathStep = nullptr;
};

// Starts the writer, kills it at the moment (or waits for it to kill itself) and collects what it
// acknowledged.
Round runWriterAndKill(const std::filesystem::path& file, std::uint64_t seed, KillMoment moment) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        const std::string seedText = std::to_string(seed);
        ::execl(KORVANTA_CRASH_WRITER, KORVANTA_CRASH_WRITER, file.c_str(), seedText.c_str(), moment.deathStep,
                nullptr);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    Round round;
    char buffer[4096];
    const auto readSome = [&] {
        const ssize_t count = ::read(pipeFds[0], buffer, sizeof buffer);
        if (count > 0)
            round.output.append(buffer, static_cast<std::size_t>(count));
        return count > 0;
    };
    if (moment.deathStep) {
        // The pipe closes when the writer dies; one that never gets to its step is ended here.
        pollfd readable{pipeFds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline && ::poll(&readable, 1, 100) >= 0) {
            if ((readable.revents & (POLLIN | POLLHUP)) && !readSome())
                break;
        }
    } else {
        if (moment.afterFirstAcknowledgement)
            while (round.output.find('\n') == std::string::npos && readSome()) {
            }
        std::this_thread::sleep_for(moment.delay);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    round.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    while (readSome()) {
    }
    ::close(pipeFds[0]);
    if (const std::size_t last = round.output.rfind("ack "); last != std::string::npos)
        round.lastAcknowledged = std::atoll(round.output.c_str() + last + 4);
    return round;
}

long long txnOf(const Database& database, const std::string& key) {
    const RecordPtr record = database.get("crash", key);
    return record ? record->at("txn").get<long long>() : -1;
}

// What opening the file after a kill found.
struct Survey {
    bool whole = true;    // the newest transaction is there entirely, and nothing of a later one
    bool allThere = true; // every acknowledged transaction is there
    long long applied = 0;
    bool copyKept = false;
};

Survey surveyAfterKill(const std::filesystem::path& file, long long lastAcknowledged) {
    const std::string found = std::filesystem::exists(file) ? readFile(file) : std::string();
    const auto database = Database::open(file);
    const OpeningReport& report = database->openingReport();
    Survey survey;
    if (!report.damagedCopy.empty()) {
        // What the repair left out is kept byte for byte; the copy then goes, so the run stays small.
        EXPECT_EQ(readFile(report.damagedCopy), found);
        survey.copyKept = true;
        std::filesystem::remove(report.damagedCopy);
    }
    EXPECT_TRUE(report.replay.damagedLines.empty()) << "a kill only cuts the end";

    const long long applied = txnOf(*database, kSlots[0]) < 0 ? 0 : txnOf(*database, kSlots[0]);
    survey.applied = applied;
    for (const char* slot : kSlots)
        survey.whole = survey.whole && txnOf(*database, slot) == (applied ? applied : -1);
    // The newest transaction's own record is there, the one it deleted is not, nor any later one.
    survey.whole = survey.whole && (applied == 0 || txnOf(*database, "txn-" + std::to_string(applied)) == applied) &&
                   txnOf(*database, "txn-" + std::to_string(applied - kKept)) < 0 &&
                   txnOf(*database, "txn-" + std::to_string(applied + 1)) < 0;
    survey.allThere = applied >= lastAcknowledged;
    for (long long number = std::max(1LL, applied - kKept + 1); number <= applied && survey.allThere; ++number)
        survey.allThere = txnOf(*database, "txn-" + std::to_string(number)) == number;
    return survey;
}

TEST(CrashTest, EveryAcknowledgedTransactionSurvivesAKillAtAnyMomentAndNoneSurvivesInPart) {
    const long long rounds = environmentNumber("KORVANTA_CRASH_ROUNDS", 40);
    const auto seed = static_cast<std::uint64_t>(environmentNumber("KORVANTA_CRASH_SEED", std::random_device{}()));
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 40'000);

    TempDir dir;
    const auto file = dir.file("korvanta.db");
    long long lost = 0, torn = 0, duringCompaction = 0, copiesKept = 0, acknowledged = 0;
    long long lastAcknowledged = 0;
    for (long long round = 0; round < rounds; ++round) {
        const KillMoment moment{round % 2 == 1, std::chrono::microseconds(delayMicroseconds(random))};
        const Round writer = runWriterAndKill(file, random(), moment);
        ASSERT_TRUE(writer.killed) << "round " << round << ": the writer ended by itself:\n" << writer.output;
        if (writer.lastAcknowledged > 0) {
            acknowledged += writer.lastAcknowledged - lastAcknowledged;
            lastAcknowledged = writer.lastAcknowledged;
        }
        if (std::filesystem::exists(temporaryTwinOf(file)))
            ++duringCompaction;

        const Survey survey = surveyAfterKill(file, lastAcknowledged);
        copiesKept += survey.copyKept;
        torn += !survey.whole;
        lost += !survey.allThere;
        EXPECT_TRUE(survey.whole && survey.allThere) << "round " << round << " (seed " << seed << "): applied "
                                                     << survey.applied << ", acknowledged " << lastAcknowledged;
        if (!survey.whole || !survey.allThere)
            break; // later rounds would only repeat the finding
    }
    std::printf("crash test: %lld kills (%lld during a compaction, %lld leaving a cut commit), %lld transactions "
                "acknowledged, %lld lost, %lld torn, seed %llu\n",
                rounds, duringCompaction, copiesKept, acknowledged, lost, torn, static_cast<unsigned long long>(seed));
    EXPECT_GT(acknowledged, 0) << "the writer never got to commit: the kills tested nothing";
}

TEST(CrashTest, EveryAcknowledgedTransactionSurvivesAKillAtEachStepOfABackgroundCompaction) {
    const auto seed = static_cast<std::uint64_t>(environmentNumber("KORVANTA_CRASH_SEED", std::random_device{}()));
    std::mt19937_64 random(seed);
    TempDir dir;
    const auto file = dir.file("korvanta.db");
    long long lastAcknowledged = 0;
    for (const char* step : {"twin-written", "caught-up", "replaced"}) {
        for (int round = 0; round < 2; ++round) {
            const Round writer = runWriterAndKill(file, random(), {.deathStep = step});
            ASSERT_NE(writer.output.find(std::string("dying at ") + step), std::string::npos)
                << step << ": the writer never reached the step:\n"
                << writer.output;
            ASSERT_TRUE(writer.killed) << step;
            lastAcknowledged = std::max(lastAcknowledged, writer.lastAcknowledged);
            const Survey survey = surveyAfterKill(file, lastAcknowledged);
            EXPECT_TRUE(survey.whole && survey.allThere) << step << " (seed " << seed << "): applied " << survey.applied
                                                         << ", acknowledged " << lastAcknowledged;
        }
    }
    EXPECT_GT(lastAcknowledged, 0);
}

} // namespace
} // namespace korvanta::storage
