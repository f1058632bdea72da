// The writer the crash test kills: it commits numbered transactions into a database file for as
// long as it lives and prints "ack N" on its standard output once transaction N has committed.
//
// Transaction N overwrites three records ("slot-a", "slot-b", "slot-c", each holding N), adds a
// small one, "txn-N", and deletes "txn-(N-64)", so that the file keeps the last 64. Every third
// commit carries large records, which makes its write long enough for a kill to cut part-way; the
// overwrites make the file compact every few commits, so kills land in compactions too. The first
// transaction continues from what the file already holds.
//
// Given a compaction step (twin-written, caught-up, replaced), the writer kills itself the first
// time a compaction reaches it, while its main thread goes on committing, and says so first with
// a line "dying at STEP".
//
// usage: crash_writer FILE SEED [STEP]
#include "storage/database.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using korvanta::Json;
using korvanta::storage::CompactionStep;
using korvanta::storage::Database;
using korvanta::storage::DatabaseOptions;
using korvanta::storage::Transaction;

constexpr const char* kSlots[] = {"slot-a", "slot-b", "slot-c"};
constexpr long long kKept = 64; // the newest "txn-N" records the file keeps

// Two-byte characters, so that a cut can fall inside one.
std::string padding(std::mt19937_64& random) {
    static const std::string text = [] {
        std::string arabic;
        for (int i = 0; i < 200'000; ++i)
            arabic += "ح";
        return arabic;
    }();
    const std::size_t characters = random() % 3 == 0 ? random() % 200'000 : random() % 1'000;
    return text.substr(0, characters * 2);
}

// Straight to the pipe: nothing may wait in a buffer when the kill comes.
void say(const std::string& line) {
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        std::exit(3);
}

void acknowledge(long long number) {
    say("ack " + std::to_string(number) + "\n");
}

std::optional<CompactionStep> stepNamed(const char* name) {
    if (std::strcmp(name, "twin-written") == 0)
        return CompactionStep::TwinWritten;
    if (std::strcmp(name, "caught-up") == 0)
        return CompactionStep::CaughtUp;
    if (std::strcmp(name, "replaced") == 0)
        return CompactionStep::Replaced;
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::optional<CompactionStep> deathStep = argc == 4 ? stepNamed(argv[3]) : std::nullopt;
    if ((argc != 3 && argc != 4) || (argc == 4 && !deathStep)) {
        std::fprintf(stderr, "usage: crash_writer FILE SEED [twin-written|caught-up|replaced]\n");
        return 64;
    }
    std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
    DatabaseOptions options;
    if (deathStep)
        options.compactionProbe = [step = *deathStep, name = std::string(argv[3])](CompactionStep reached) {
            if (reached != step)
                return;
            say("dying at " + name + "\n");
            ::kill(::getpid(), SIGKILL);
        };
    try {
        const auto database = Database::open(argv[1], options);
        const korvanta::RecordPtr last = database->get("crash", kSlots[0]);
        for (long long number = last ? last->at("txn").get<long long>() + 1 : 1;; ++number) {
            database->transaction([&](Transaction& transaction) {
                for (const char* slot : kSlots)
                    transaction.put("crash", slot, Json{{"txn", number}, {"pad", padding(random)}});
                transaction.put("crash", "txn-" + std::to_string(number), Json{{"txn", number}});
                transaction.remove("crash", "txn-" + std::to_string(number - kKept));
            });
            acknowledge(number);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "crash_writer: %s\n", error.what());
        return 2;
    }
}
