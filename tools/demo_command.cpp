/*
 * Builds a demo shop by replaying invented business days against a real store on a simulated
 * clock. demoCommand parses and bounds the options; buildDemo opens the database, creates the
 * owner, sets the shop up, lives the past days oldest first and then adds the present. DemoShop
 * carries the store, clock, random source and owner id through these steps, so setup has to come
 * before the days and the days before the present.
 */
#include "demo_command.h"

#include "db_commands.h"
#include "demo_shop.h"
#include "tool_options.h"

#include "core/ids.h"
#include "core/local_day.h"
#include "core/record.h"
#include "domain/record_kinds.h"
#include "storage/database.h"

#include <charconv>
#include <ostream>

namespace korvanta::tool {
namespace {

// The usage text in demoCommand repeats this limit and has to change with it.
constexpr int kMaxDays = 365;

// The whole text must be a number: "14" gives 14, while "14d", " 14", "+14", an empty text and a
// value too large for the type give nullopt. For the unsigned seed "-1" fails too.
template <typename Number> std::optional<Number> number(const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

TimePoint noonOf(LocalDate day) {
    return localTimeOn(day, 12);
}

// Counting from noon keeps the date right across a clock change: a one-hour shift lands on 11:00
// or 13:00 of the wanted day, where starting from midnight could slip into a neighbouring one.
LocalDate daysBefore(LocalDate day, int count) {
    return localDateOf(noonOf(day) - std::chrono::hours(24) * count);
}

// The menu's Turkish coffee gets a new name and price half-way, so earlier orders keep the old ones.
void renameCoffee(DemoShop& shop) {
    for (const RecordPtr& product : shop.store.all(kinds::product))
        if (text(*product, "name") == "قهوة تركي")
            shop.ok(shop.store.saveProduct({.available = true,
                                            .category = text(*product, "category"),
                                            .id = text(*product, "id"),
                                            .image = std::nullopt,
                                            .name = "قهوة تركي مظبوط",
                                            .price = 1700}),
                    "product renamed");
}

void liveAllDays(DemoShop& shop, const DemoOptions& options) {
    const LocalDate today = localDateOf(options.now);
    // Finished play ends two hours before now, leaving the devices free for the play running now.
    const TimePoint historyEnd = options.now - std::chrono::hours(2);
    // Runs days + 1 times, since back = 0 is today. With 14 days the shop lives 14 past days and
    // what fits of the present one.
    for (int back = options.days; back >= 0; --back) {
        const LocalDate day = daysBefore(today, back);
        const TimePoint open = localTimeOn(day, 12);
        // Normally 23:30, but never later than historyEnd. With now at 16:00, today closes at
        // 14:00; with now at 13:30 the close of 11:30 falls before opening and the day is skipped
        // below.
        const TimePoint close = std::min(localTimeOn(day, 23) + minutes(30), historyEnd);
        const TimePoint lastEnd =
            back == 0 ? close : std::min(localTimeOn(daysBefore(today, back - 1), 11), historyEnd);
        // For 14 days this is the day 7 days back, at 11:30, after the previous day's latest end
        // of 11:00. With a single day the half is 0 and no rename happens.
        if (back == options.days / 2 && back > 0) {
            shop.at(open - minutes(30));
            renameCoffee(shop);
        }
        if (close - open >= std::chrono::hours(1))
            liveDay(shop, open, close, lastEnd, back == options.days);
    }
}

std::string summary(const ShopStore& store) {
    std::string lines;
    for (const char* kind : {kinds::device, kinds::product, kinds::customer, kinds::session, kinds::leg, kinds::order,
                             kinds::booking, kinds::queue, kinds::controller, kinds::activity})
        lines += std::string(kind) + ": " + std::to_string(store.all(kind).size()) + "\n";
    return lines;
}

} // namespace

int buildDemo(const DemoOptions& options, std::ostream& out, std::ostream& err) {
    try {
        // Checked before anything is opened: opening a shop may repair it, and the demo must not
        // change a directory it was not given to fill.
        std::error_code missing;
        // The left operand has to run first because it sets the error code. A directory that does
        // not exist yet reports an error and is let through, to be created below.
        if (!std::filesystem::is_empty(options.dataDir, missing) && !missing) {
            err << kDirectoryNotEmpty << "\n";
            return kUnreadable;
        }
        std::filesystem::create_directories(options.dataDir);
        const std::filesystem::path file = options.dataDir / "korvanta.db";
        const auto database = storage::Database::open(file);
        DemoClock clock;
        ShopStore store(*database, clock);
        store.load();
        DemoRandom random(options.seed);
        DemoShop shop{store, clock, random};

        const LocalDate first = daysBefore(localDateOf(options.now), options.days);
        shop.at(localTimeOn(first, 10));
        shop.ok(
            store.provisionAccount(newId(clock.now()), "صالة النجوم للألعاب", "سارة", options.owner, options.password),
            "owner account");
        // Taken right after the account is made, because the replayed steps switch to this id to
        // act as the owner.
        shop.ownerId = text(*store.currentUser(), "id");
        setUpShop(shop, clock.now());
        liveAllDays(shop, options);
        setUpPresent(shop, options.now);
        shop.as(shop.ownerId);

        out << "demo shop in " << file.string() << " (seed " << options.seed << ", " << options.days << " days)\n"
            << summary(store) << "log in as " << options.owner << "; the employee mona has the password "
            << shop.employeePassword << "\n";
        // Comes before the general handler so that its sentence is printed without the "demo
        // stopped" prefix.
        return kHealthy;
    } catch (const storage::ShopInUseError& error) {
        err << error.what() << "\n";
        return kUnreadable;
    } catch (const std::exception& error) {
        err << "demo stopped: " << error.what() << "\n";
        return kUnreadable;
    }
}

int demoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::optional<Options> options = parseOptions(args, {"data-dir", "owner", "password"}, {"days", "seed"});
    // The defaults are texts, so they pass through the same parser as given values. Failed option
    // parsing leaves both results empty and ends in the usage branch.
    const std::optional<int> days =
        options ? number<int>(options->count("days") ? options->at("days") : "14") : std::nullopt;
    const std::optional<std::uint64_t> seed =
        options ? number<std::uint64_t>(options->count("seed") ? options->at("seed") : "1") : std::nullopt;
    if (!days || *days < 1 || *days > kMaxDays || !seed) {
        err << "usage: korvanta-tool demo --data-dir DIR --owner USER --password PW [--days 1..365] [--seed S]\n";
        return kUsage;
    }
    // 17:50:42 becomes 17:50:00, so runs within the same minute with equal options share one
    // present.
    const TimePoint now = std::chrono::floor<std::chrono::minutes>(SystemClock::instance().now());
    return buildDemo({options->at("data-dir"), options->at("owner"), options->at("password"), *days, *seed, now}, out,
                     err);
}

} // namespace korvanta::tool
