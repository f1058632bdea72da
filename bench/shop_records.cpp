/*
 * Builds a shop's history as JSON records from one seeded random engine and one simulated clock,
 * without reading the real time. makeShopRecords checks the count and hands it to a one-use
 * Generator, whose run writes the settings, staff, devices and products first and then a shuffled
 * stream of day-to-day records. That order matters, because the later builders pick from id lists
 * the earlier ones fill. The builders share the engine and the clock, so adding, removing or
 * moving a single draw changes the values drawn after it.
 */
#include "shop_records.h"

#include "core/ids.h"
#include "core/stamp.h"
#include "domain/front_desk/permissions.h"
#include "domain/record_kinds.h"

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>

namespace korvanta::bench {
namespace {

using namespace std::chrono_literals;

// Used for two kinds: this many of the newest legs and as many of the newest sessions stay open.
constexpr std::size_t kRunningLegs = 5;
constexpr std::size_t kPendingBookings = 3;
// Devices take these types in turn by number, so the 20 devices give five of each.
constexpr std::array<const char*, 4> kDeviceTypes = {"PS5", "PS4", "Xbox", "PC"};
constexpr std::array<const char*, 6> kFirstNames = {"محمود", "يوسف", "كريم", "عمر", "مصطفى", "حسن"};
constexpr std::array<const char*, 4> kDrinks = {"شاي", "قهوة", "عصير مانجو", "مياه غازية"};

// Generates records in the order a shop would have created them, one every few minutes, with ids
// and stamps that agree with that order.
class Generator {
public:
    // The count is part of the seed: one size repeats its own sequence, and another size gets a
    // different one.
    explicit Generator(std::size_t count) : m_random(0x6b6f7276u + count) {}

    // Good for one call only, since it moves the finished shop out of the generator.
    ShopRecords run(std::size_t count);

private:
    // Moves the clock on by 60 to 659 seconds, then joins the new time and a random number, both
    // in base 36. Each builder except settings calls this once, before reading the clock, so a
    // record's stamps match the time in its id, and the time behind one id is later than that
    // behind the one before.
    std::string newId() {
        m_now += std::chrono::seconds(60 + m_random() % 600);
        return toBase36(static_cast<std::uint64_t>(m_now.time_since_epoch().count())) + "-" +
               toBase36(m_random() % 2147483647u);
    }
    std::string nowStamp() const { return stamp(m_now); }
    // Leaves the clock where it is. With 30 and 150 the result lies 30 to 179 minutes after the
    // current record.
    std::string laterStamp(std::size_t minimumMinutes, std::size_t spreadMinutes) {
        return stamp(m_now + std::chrono::minutes(minimumMinutes + pick(spreadMinutes)));
    }
    // Gives 0 to bound - 1. The bound must not be zero, so a list has to hold something before an
    // entry is picked from it.
    std::size_t pick(std::size_t bound) { return static_cast<std::size_t>(m_random() % bound); }
    // Prices and totals in the smallest unit, in steps of 50 as a cashier would round them.
    std::int64_t amount(int low, int high) { return low + static_cast<std::int64_t>(pick((high - low) / 50 + 1)) * 50; }
    std::string hex(std::size_t digits);
    std::string personName() {
        return std::string(kFirstNames[pick(kFirstNames.size())]) + " " + kFirstNames[pick(kFirstNames.size())];
    }
    // The number added to the prefix runs from 10000000 to 99999998, so it has eight digits and
    // the whole has eleven.
    std::string phone() { return "010" + std::to_string(10000000 + pick(89999999)); }
    std::size_t someStaffIndex() { return pick(m_staffIds.size()); }
    const std::string& someStaffName() { return m_staffNames[someStaffIndex()]; }
    // Legs and orders belong to one of the sessions opened lately.
    const std::string& recentSession() {
        // Counts back from the end: with ten sessions it picks index 9, 8 or 7, and with a single
        // one index 0. At least one session must exist, which run sees to by putting one at the
        // head of the stream.
        return m_sessionIds[m_sessionIds.size() - 1 - pick(std::min<std::size_t>(3, m_sessionIds.size()))];
    }

    Json settings();
    Json staff(const std::string& name, const char* role, Json permissions);
    Json device(std::size_t number);
    Json product(std::size_t number);
    Json customer();
    Json activity();
    Json leg(bool running);
    Json session(bool open);
    Json order();
    Json booking(bool pending);

    std::mt19937_64 m_random;
    // A fixed start, not today's date, so that ids and stamps come out the same on any day.
    TimePoint m_now = std::chrono::sys_days{std::chrono::year{2024} / 1 / 1} + 9h;
    ShopRecords m_shop;
    // Runs parallel to m_staffNames: one index gives the id and the name of the same person, as
    // activity needs.
    std::vector<std::string> m_staffIds;
    std::vector<std::string> m_staffNames;
    std::vector<std::string> m_productIds;
    // Grows in creation order, which is what lets recentSession find the latest ones at the end.
    std::vector<std::string> m_sessionIds;
};

std::string Generator::hex(std::size_t digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(digits, '0');
    for (char& digit : text)
        digit = kDigits[pick(16)];
    return text;
}

Json Generator::settings() {
    // The one record with a fixed id; it neither moves the clock nor draws a number. The keys of
    // typePrices are written out by hand and have to follow kDeviceTypes when that list changes.
    return Json{{"id", "settings"},
                {"kind", kinds::settings},
                {"shop", "صالة النجوم للألعاب"},
                {"currency", "ج.م"},
                {"rounding", 15},
                {"billing", "device"},
                {"warning", 10},
                {"sound", true},
                {"deviceTypes", kDeviceTypes},
                {"typePrices", Json{{"PS5", 3000}, {"PS4", 2000}, {"Xbox", 2500}, {"PC", 1500}}},
                {"time24", false}};
}

Json Generator::staff(const std::string& name, const char* role, Json permissions) {
    const std::string id = newId();
    m_staffIds.push_back(id);
    m_staffNames.push_back(name);
    // The id is already in the list, so usernames count from user1. Salt and hash are independent
    // random digits that only have the length of real ones; the hash is not computed from the
    // salt.
    return Json{{"id", id},         {"kind", kinds::staff},
                {"name", name},     {"username", "user" + std::to_string(m_staffIds.size())},
                {"role", role},     {"permissions", std::move(permissions)},
                {"salt", hex(32)},  {"hash", hex(64)},
                {"disabled", false}};
}

// The number counts from zero and the name from one. Devices are made in number order, so position
// in deviceIds and number agree, and leg can rebuild the same name from the index alone.
Json Generator::device(std::size_t number) {
    const std::string id = newId();
    m_shop.deviceIds.push_back(id);
    // Steps of 50 from 1500 to 3000, both ends included: 1500 / 50 + 1 gives 31 possible prices.
    // Held in a local because the multiplayer rate builds on it.
    const std::int64_t rate = amount(1500, 3000);
    return Json{{"id", id},
                {"kind", kinds::device},
                {"name", "جهاز " + std::to_string(number + 1)},
                {"type", kDeviceTypes[number % kDeviceTypes.size()]},
                {"rate", rate},
                {"multiplayerRate", rate + 500},
                {"notes", ""}};
}

Json Generator::product(std::size_t number) {
    const std::string id = newId();
    m_productIds.push_back(id);
    return Json{
        {"id", id}, {"kind", kinds::product}, {"name", kDrinks[number % kDrinks.size()]}, {"price", amount(500, 1500)}};
}

Json Generator::customer() {
    // Braced lists are evaluated from left to right, so newId has moved the clock before nowStamp
    // reads it. The credit is 0, 30, 60 or 90 minutes.
    return Json{{"id", newId()},    {"kind", kinds::customer},       {"name", personName()},
                {"phone", phone()}, {"creditMinutes", pick(4) * 30}, {"createdAt", nowStamp()}};
}

Json Generator::activity() {
    static constexpr std::array<const char*, 5> kActions = {
        "بدء جلسة جديدة على الجهاز رقم ", "إنهاء الجلسة وتحصيل الحساب من الجهاز ", "إضافة طلب مشروبات إلى جلسة الجهاز ",
        "نقل اللاعبين إلى جهاز آخر من الجهاز ", "تغيير عدد اللاعبين على الجهاز رقم "};
    // Taken before the call below, because function arguments have no fixed order of evaluation
    // and nowStamp must see the clock after newId has moved it.
    const std::string id = newId();
    const std::size_t actor = someStaffIndex();
    return activityRecord(id, kActions[pick(kActions.size())] + std::to_string(1 + pick(kDeviceCount)),
                          m_staffNames[actor], m_staffIds[actor], nowStamp());
}

// A running leg takes the next device in turn, the first five being devices 0 to 4, while a closed
// one takes a random device. The counter it raises is returned with the shop as the number of
// running legs.
Json Generator::leg(bool running) {
    // Each running leg on a device of its own, as the store allows.
    const std::size_t deviceIndex = running ? m_shop.runningLegs++ % kDeviceCount : pick(kDeviceCount);
    const std::string id = newId();
    Json leg{{"id", id},
             {"kind", kinds::leg},
             {"device", m_shop.deviceIds[deviceIndex]},
             {"deviceName", "جهاز " + std::to_string(deviceIndex + 1)},
             {"group", recentSession()},
             {"players", 1 + pick(4)},
             {"start", nowStamp()},
             {"end", nullptr},
             {"rate", amount(1500, 3000)},
             {"rounding", 15},
             {"startedBy", someStaffName()},
             {"moves", Json::array()}};
    // An open leg lacks the closing keys altogether; they are not present as null.
    if (running)
        return leg;
    // The clock still stands at this leg's start, so the closing time falls 30 to 179 minutes
    // after it.
    const std::string closed = laterStamp(30, 150);
    leg["closed"] = closed;
    leg["endedBy"] = someStaffName();
    leg["total"] = amount(1000, 12000);
    return leg;
}

// Registers its id at once, so that the legs and orders that follow can be attached to it. About
// one session in five is a group.
Json Generator::session(bool open) {
    const std::string id = newId();
    m_sessionIds.push_back(id);
    Json session{{"id", id},
                 {"kind", kinds::session},
                 {"name", personName()},
                 {"phone", phone()},
                 {"isGroup", pick(5) == 0},
                 {"start", nowStamp()},
                 {"startedBy", someStaffName()},
                 {"booking", nullptr}};
    if (open)
        return session;
    // Between 45 and 164 minutes after the start.
    session["closed"] = laterStamp(45, 120);
    session["endedBy"] = someStaffName();
    return session;
}

Json Generator::order() {
    // One index serves both lists: products are made in the order of kDrinks, so the order's name
    // is that of the product it points to.
    const std::size_t product = pick(m_productIds.size());
    return Json{{"id", newId()},
                {"kind", kinds::order},
                {"group", recentSession()},
                {"product", m_productIds[product]},
                {"name", kDrinks[product % kDrinks.size()]},
                {"unitPrice", amount(500, 1500)},
                {"quantity", 1 + pick(3)},
                {"at", nowStamp()},
                {"by", someStaffName()}};
}

Json Generator::booking(bool pending) {
    // Drawn once so that start and end share it: the booking begins 24 to 95 hours after it was
    // made and lasts two hours. The pending flag changes the status alone.
    const std::size_t hoursAhead = 24 + pick(72);
    return Json{{"id", newId()},
                {"kind", kinds::booking},
                {"name", personName()},
                {"phone", phone()},
                {"devices", Json::array({m_shop.deviceIds[pick(kDeviceCount)]})},
                {"start", stamp(m_now + std::chrono::hours(hoursAhead))},
                {"end", stamp(m_now + std::chrono::hours(hoursAhead + 2))},
                {"deposit", amount(0, 2000)},
                {"status", pending ? "مؤكد" : "بدأ اللعب"},
                {"by", someStaffName()}};
}

ShopRecords Generator::run(std::size_t count) {
    // Whole-number shares round down; whatever they leave over ends up with the customers.
    const std::size_t activities = count * 60 / 100;
    const std::size_t legs = count * 15 / 100;
    const std::size_t sessions = count * 10 / 100;
    const std::size_t orders = count * 8 / 100;
    const std::size_t bookings = count * 4 / 100;
    // Settings, three staff, 20 devices and four drinks make 28. This must match the records
    // pushed before the stream, or the total is no longer exactly count.
    const std::size_t fixed = 1 + 3 + kDeviceCount + kDrinks.size();
    // For 1000 records: 1000 - 600 - 150 - 100 - 80 - 40 - 28 leaves 2. The type is unsigned, so a
    // much smaller count would wrap round to a huge number; kMinimumRecords prevents that.
    const std::size_t customers = count - activities - legs - sessions - orders - bookings - fixed;

    auto& records = m_shop.records;
    records.reserve(count);
    records.push_back(settings());
    records.push_back(staff("المالك", kOwnerRole, Json::array()));
    // The owner must be the first staff record made, since the id is read from the front of the
    // list.
    m_shop.ownerId = m_staffIds.front();
    records.push_back(staff("كريم", "Staff", Json{"sessions", "orders"}));
    records.push_back(staff("عمر", "Staff", Json{"sessions", "orders", "bookings"}));
    // All devices exist before the stream starts, because legs and bookings index deviceIds up to
    // kDeviceCount.
    for (std::size_t i = 0; i < kDeviceCount; ++i)
        records.push_back(device(i));
    for (std::size_t i = 0; i < kDrinks.size(); ++i)
        records.push_back(product(i));

    // The day-to-day records, interleaved as they happen. A session comes first, since legs and
    // orders belong to one; the newest legs and sessions are still open, and the newest
    // bookings still ahead.
    enum class Kind { activity, leg, session, order, booking, customer };
    std::vector<Kind> stream;
    stream.reserve(count - fixed);
    stream.insert(stream.end(), activities, Kind::activity);
    stream.insert(stream.end(), legs, Kind::leg);
    stream.insert(stream.end(), sessions, Kind::session);
    stream.insert(stream.end(), orders, Kind::order);
    stream.insert(stream.end(), bookings, Kind::booking);
    stream.insert(stream.end(), customers, Kind::customer);
    std::shuffle(stream.begin(), stream.end(), m_random);
    // Swaps the first session found to the front. The search succeeds because the smallest shop
    // already has 100 sessions.
    std::iter_swap(stream.begin(), std::find(stream.begin(), stream.end(), Kind::session));

    std::size_t legsMade = 0;
    std::size_t sessionsMade = 0;
    std::size_t bookingsMade = 0;
    for (const Kind kind : stream) {
        switch (kind) {
        case Kind::activity:
            records.push_back(activity());
            break;
        case Kind::leg:
            // With 150 legs the counter runs from 0 to 149 and those from 145 on are running,
            // which makes five. The subtraction relies on there being at least that many legs.
            records.push_back(leg(legsMade++ >= legs - kRunningLegs));
            break;
        case Kind::session:
            records.push_back(session(sessionsMade++ >= sessions - kRunningLegs));
            break;
        case Kind::order:
            records.push_back(order());
            break;
        case Kind::booking:
            // With 40 bookings, numbers 37, 38 and 39 are pending.
            records.push_back(booking(bookingsMade++ >= bookings - kPendingBookings));
            break;
        case Kind::customer:
            records.push_back(customer());
            break;
        }
    }
    // A member is not moved implicitly on return; without the move the whole shop would be copied.
    return std::move(m_shop);
}

} // namespace

ShopRecords makeShopRecords(std::size_t count) {
    // Checked before a Generator exists, since run does its unsigned subtractions without checks
    // of its own.
    if (count < kMinimumRecords)
        throw std::invalid_argument("a benchmark shop needs at least " + std::to_string(kMinimumRecords) + " records");
    return Generator(count).run(count);
}

// Also used by the SQLite commit benchmark, so generated and newly committed activities share one
// shape.
Json activityRecord(const std::string& id, const std::string& action, const std::string& actor,
                    const std::string& actorId, std::string at) {
    return Json{{"id", id},       {"kind", kinds::activity}, {"action", action},
                {"actor", actor}, {"actorId", actorId},      {"at", std::move(at)}};
}

} // namespace korvanta::bench
