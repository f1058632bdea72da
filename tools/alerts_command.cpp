/*
 * Turns the stored shop data into a tab-separated list of the notifications due from one instant
 * on. alertsCommand checks the arguments and passes the system clock to printAlertSchedule, which
 * opens the shop read-only, converts the schedule entries one by one and answers with the exit
 * codes of db_commands.h. Rows are written as they are made, so an error midway leaves the earlier
 * rows on the output.
 */
#include "alerts_command.h"

#include "db_commands.h"
#include "read_only_shop.h"
#include "tool_options.h"

#include "domain/alerts/alert_schedule.h"

#include <ctime>
#include <ostream>

namespace korvanta::tool {
namespace {

// "2026-03-05 17:50:00 +0200" in the machine's time zone, as the counter's clock shows it.
std::string localTimeText(TimePoint time) {
    // Floor drops the fraction of a second: 17:50:00.900 prints as 17:50:00.
    const std::time_t seconds =
        static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count());
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char buffer[64];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S %z", &local);
    return std::string(buffer, length);
}

} // namespace

int printAlertSchedule(const std::filesystem::path& dataDir, const Clock& clock, std::ostream& out, std::ostream& err) {
    try {
        ReadOnlyShop shop(dataDir, clock);
        const bool sound = alertSoundOn(*shop.store().settings());
        for (const ScheduleEntry& entry : alertSchedule(shop.store(), clock.now())) {
            const Notification notification = scheduledNotification(entry, sound);
            out << notification.id << '\t' << localTimeText(entry.at) << '\t' << notification.title << '\t'
                << notification.body << '\t' << notification.category().identifier << '\n';
        }
        // Asked after the loop, so a damaged shop still gets its rows; the notice goes to err and
        // keeps the list parseable.
        if (shop.damaged()) {
            err << "the database has damaged lines; the program would drop them, and so did this list\n";
            return kDamaged;
        }
        return kHealthy;
    } catch (const std::exception& error) {
        err << error.what() << "\n";
        return kUnreadable;
    }
}

int alertsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The empty test must come first, as args[0] needs an element. A wrong subcommand and bad
    // options both end as nullopt and share one usage branch.
    const std::optional<Options> options =
        !args.empty() && args[0] == "schedule"
            ? parseOptions(std::vector<std::string>(args.begin() + 1, args.end()), {"data-dir"})
            : std::nullopt;
    if (!options) {
        err << "usage: korvanta-tool alerts schedule --data-dir DIR\n";
        return kUsage;
    }
    return printAlertSchedule(options->at("data-dir"), SystemClock::instance(), out, err);
}

} // namespace korvanta::tool
