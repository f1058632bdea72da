// The writer the crash test kills: it commits numbered transactions into a database file for as
// long as it lives and prints "ack N" on its standard output once transaction N has committed.
//
// Transaction N overwrites three records ("slot-a", "slot-b", "slot-c", each holding N), adds a
// small one, "txn-N", and deletes "txn-(N-64)", so that the file keeps the last 64. Every third
// commit carries large records, which makes its write long enough for a kill to cut part-way; the
// overwrites make the file compact every few commits, so kills land in compactions too. The first
// transaction continues from what the file already holds.
//
// usage: crash_writer FILE SEED
#include "storage/database.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using korvanta::Json;
using korvanta::storage::Database;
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

void acknowledge(long long number) {
    const std::string line = "ack " + std::to_string(number) + "\n";
    // Straight to the pipe: nothing may wait in a buffer when the kill comes.
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        std::exit(3);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: crash_writer FILE SEED\n");
        return 64;
    }
    std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
    try {
        const auto database = Database::open(argv[1]);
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
