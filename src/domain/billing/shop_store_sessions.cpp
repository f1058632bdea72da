// Starting play and changing a running leg: its players, its time and its device.
#include "core/ids.h"
#include "core/record.h"
#include "core/stamp.h"
#include "core/state_error.h"
#include "core/unicode_text.h"
#include "domain/billing/availability.h"
#include "domain/billing/billing.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"

#include <algorithm>
#include <chrono>

namespace korvanta {
namespace {

// The limit is inclusive and applies both to a new leg and to a changed one. startSession has no
// player test of its own and relies on _makeLeg for it.
constexpr std::int64_t kMaxPlayers = 16;
constexpr std::string_view kBadPlayersOrMinutes = "عدد اللاعبين أو المدة غير صحيح";

// The instant `minutes` after `time`, or none when a stamp cannot hold it: a record's times are
// written with four-digit years, so an end past 9999 could never be read back, and minutes that
// large would overflow the arithmetic and wrap the end before the start.
std::optional<TimePoint> plusMinutes(TimePoint time, std::int64_t minutes) {
    // The bounds are parsed once and kept as tick counts, so the range test below is plain integer
    // arithmetic.
    static const std::int64_t first = date("0001-01-01T00:00:00Z").time_since_epoch().count();
    static const std::int64_t last = date("9999-12-31T23:59:59.999999Z").time_since_epoch().count();
    // Ticks are microseconds. With a time 90 seconds before the last instant, (last - from) /
    // perMinute is 90,000,000 / 60,000,000 = 1, so one more minute is accepted and two are
    // refused.
    constexpr std::int64_t perMinute = 60'000'000;
    const std::int64_t from = time.time_since_epoch().count();
    // Both quotients round toward zero, which keeps the bounds inside [first, last].
    if (from < first || from > last || minutes > (last - from) / perMinute || minutes < (first - from) / perMinute)
        return std::nullopt;
    return time + std::chrono::minutes(minutes);
}

// A map keeps one entry per device: its first place, its last players.
DevicePlayers distinctDevices(const DevicePlayers& devices) {
    // A device listed twice would otherwise get two legs and make a plain session look like one
    // with several devices. The list A:2, B:1, A:3 becomes A:3, B:1.
    DevicePlayers distinct;
    for (const auto& device : devices) {
        // Not a structured binding: clang 14, which builds the fuzz targets, cannot capture one.
        const auto& deviceId = device.first;
        auto same = std::find_if(distinct.begin(), distinct.end(), [&](const auto& e) { return e.first == deviceId; });
        if (same == distinct.end())
            distinct.emplace_back(deviceId, device.second);
        else
            same->second = device.second;
    }
    return distinct;
}

// The record as the change sees it when it is a running leg, else null.
const Json* runningLeg(const WorkingCopy& records, const std::string& legId) {
    // The lookup goes to the working copy, so it sees edits made earlier in the same change. It
    // depends on has() reading null as absent, since changePlayers writes a null "closed" on the
    // leg that continues.
    const Json* leg = records.find(legId);
    return leg && isKind(*leg, kinds::leg) && !has(*leg, "closed") ? leg : nullptr;
}

// Used for the action text, which is built before the mutator has checked the leg. An unknown leg
// therefore gives an empty name here, and the refusal comes later from the mutator.
std::string deviceNameOf(const RecordPtr& leg) {
    return leg ? text(*leg, "deviceName") : std::string();
}

// Stands in for a device record that is missing, so that its rates read as absent.
const Json& noRecord() {
    // Static, so that the returned reference stays valid after the call.
    static const Json empty = Json::object();
    return empty;
}

// A new leg, not yet stored; refuses players outside 1..16, minutes below 1 and an end that cannot be written.
Json _makeLeg(const ShopStore& store, std::string_view deviceId, const std::string& sessionId, std::int64_t players,
              std::optional<std::int64_t> minutes, bool forGroup, TimePoint now) {
    // Negative minutes can still give a valid end: -5 yields an instant five minutes before now.
    // That is why the test below needs both the lower limit on minutes and the check for a missing
    // end.
    const std::optional<TimePoint> end = minutes ? plusMinutes(now, *minutes) : std::nullopt;
    if (players < 1 || players > kMaxPlayers || (minutes && (*minutes < 1 || !end)))
        throw StateError(std::string(kBadPlayersOrMinutes));
    const RecordPtr found = store.find(deviceId);
    const Json& device = found ? *found : noRecord();
    const std::string id = newId(now);
    // The rate and rounding are copied onto the leg, because cost() is later given just the leg
    // and a time. A null end means open time, which changeTime refuses to alter.
    return Json{{"id", id},
                {"kind", kinds::leg},
                {"device", deviceId},
                {"deviceName", text(device, "name")},
                {"group", sessionId},
                {"players", players},
                {"start", stamp(now)},
                {"end", end ? Json(stamp(*end)) : Json(nullptr)},
                {"rate", hourlyRate(device, players, forGroup, text(*store.settings(), "billing", "device"))},
                {"rounding", integerOr(*store.settings(), "rounding", 1)},
                {"startedBy", text(*store.currentUser(), "name")},
                {"moves", Json::array()}};
}

} // namespace

Completion ShopStore::startSession(SessionStart start) {
    // Must be built before the request is moved into the lambda below.
    std::string action =
        start.groupId ? "إضافة جهاز للمجموعة" : "بدء جلسة " + (start.name.empty() ? std::string("زائر") : start.name);
    return _mutate("start", std::move(action), [this, start = std::move(start)](WorkingCopy& records) {
        // One reading of the clock serves the whole change, so the legs and their session carry
        // the same start and their ends agree.
        const TimePoint now = m_clock.now();
        const DevicePlayers devices = distinctDevices(start.devices);
        if (devices.empty())
            throw StateError("اختر جهازًا واحدًا على الأقل");
        // Adding to an existing group is exempt, as the request may then bring several devices
        // without setting isGroup itself.
        if (!start.isGroup && !start.groupId && devices.size() > 1)
            throw StateError("استخدم جلسة مجموعة لأكثر من جهاز");
        // The id must lead to a session record that is a group and still open; an id of another
        // kind of record is refused in the same way.
        if (start.groupId) {
            const Json* group = records.find(*start.groupId);
            if (!group || !isKind(*group, kinds::session) || !flag(*group, "isGroup") || has(*group, "closed"))
                throw StateError("هذه المجموعة منتهية");
        }
        if (start.bookingId) {
            const Json* booking = records.find(*start.bookingId);
            if (!booking || !isKind(*booking, kinds::booking) || !isPending(*booking))
                throw StateError("الحجز غير متاح للتحويل إلى جلسة");
        }

        // Each leg points to its session through this id, even when the session has a single
        // device. Joining a group reuses the group's id, so no second session record is written.
        const std::string sessionId = start.groupId ? *start.groupId : newId(now);
        // The end is needed here for the availability check, before _makeLeg works it out again.
        // An empty end also stands for open time, so minutes without a writable end must be
        // refused first or they would be checked as open play.
        const std::optional<TimePoint> end = start.minutes ? plusMinutes(now, *start.minutes) : std::nullopt;
        if (start.minutes && !end)
            throw StateError(std::string(kBadPlayersOrMinutes));
        // The booking being started is named to the check, since it may itself hold this device
        // for this time. Without a booking the id is empty.
        for (const auto& [deviceId, players] : devices) {
            checkAvailability(deviceId, now, end, start.bookingId.value_or(""));
            Json leg = _makeLeg(*this, deviceId, sessionId, players, start.minutes,
                                start.isGroup || start.groupId.has_value(), now);
            // Read before the call, because within one call the leg could be moved out before its
            // id is read.
            const std::string legId = text(leg, "id");
            records.put(legId, std::move(leg));
        }

        // A group that is being joined keeps its own name, phone and start.
        if (!start.groupId) {
            std::string name = trimBlanks(start.name);
            if (name.empty())
                name = start.isGroup ? "مجموعة بدون اسم" : "زائر";
            records.put(sessionId, Json{{"id", sessionId},
                                        {"kind", kinds::session},
                                        {"name", name},
                                        {"phone", trimBlanks(start.phone)},
                                        {"isGroup", start.isGroup},
                                        {"start", stamp(now)},
                                        {"startedBy", text(*currentUser(), "name")},
                                        {"booking", start.bookingId ? Json(*start.bookingId) : Json(nullptr)}});
        }
        // Dereferenced without a test because the booking was found in this same working copy
        // above.
        if (start.bookingId)
            (*records.edit(*start.bookingId))["status"] = "بدأ اللعب";
    });
}

// Splits the leg in two at the current moment. A leg of two players from 18:00 to 20:00, changed
// to four at 18:40, becomes one closed at 18:40 with its total fixed and one running from 18:40
// with the same 20:00 end.
Completion ShopStore::changePlayers(std::string legId, std::int64_t players) {
    std::string action = "تغيير عدد اللاعبين على " + deviceNameOf(find(legId)) + " إلى " + std::to_string(players);
    return _mutate("players", std::move(action), [this, legId = std::move(legId), players](WorkingCopy& records) {
        const TimePoint now = m_clock.now();
        const Json* running = runningLeg(records, legId);
        // Asking for the current number is refused, as it would split the leg for nothing. A leg
        // without a stored number reads as 0, so any number in range counts as a change.
        if (!running || players < 1 || players > kMaxPlayers || integerOr(*running, "players", 0) == players)
            throw StateError("عدد اللاعبين أو الجلسة غير صالح");

        Json& closed = *records.edit(legId);
        closed["total"] = cost(closed, now);
        closed["closed"] = stamp(now);
        closed["endedBy"] = text(*currentUser(), "name");
        closed["playerChange"] = true;

        // The time before the change keeps the old rate; the continuing leg keeps the timer and planned end.
        Json next = closed;
        const std::string nextId = newId(now);
        next["id"] = nextId;
        next["players"] = players;
        next["start"] = stamp(now);
        // The copy was taken after closing, so these three fields must be cleared, or runningLeg
        // would no longer accept the new leg.
        next["closed"] = nullptr;
        next["total"] = nullptr;
        next["endedBy"] = nullptr;
        // The rate comes from the device the leg is on now. After a transfer, a change of players
        // therefore ends the price carried over from the first device. The rounding is still the
        // closed leg's.
        const RecordPtr device = find(text(closed, "device"));
        next["rate"] =
            hourlyRate(device ? *device : noRecord(), players, false, text(*settings(), "billing", "device"));
        next["continuedFrom"] = legId;
        records.put(nextId, std::move(next));
    });
}

// Extending counts from the stored end, editing from the start. For a leg from 18:00 to 19:00, 30
// minutes gives 19:30 when extending and 18:30 when editing.
Completion ShopStore::changeTime(std::string legId, std::int64_t minutes, bool extend) {
    std::string action = std::string(extend ? "تمديد" : "تعديل") + " " + deviceNameOf(find(legId)) + " بمقدار " +
                         std::to_string(minutes) + " دقيقة";
    auto mutator = [this, legId = std::move(legId), minutes, extend](WorkingCopy& records) {
        const TimePoint now = m_clock.now();
        const Json* leg = runningLeg(records, legId);
        if (!leg || !has(*leg, "end"))
            throw StateError("الجلسة منتهية أو وقتها مفتوح");
        // The later comparison with the start would not catch this: extending 18:00 to 19:00 by
        // -30 gives 18:30, which is still after the start.
        if (extend && minutes < 1)
            throw StateError("أدخل مدة تمديد صحيحة");
        const TimePoint start = date(text(*leg, "start"));
        const std::optional<TimePoint> end = plusMinutes(extend ? date(text(*leg, "end")) : start, minutes);
        if (!end)
            throw StateError(extend ? "أدخل مدة تمديد صحيحة" : "وقت النهاية غير صحيح");
        // Refuses an edit with zero or negative minutes, which has no lower limit of its own.
        if (*end <= start)
            throw StateError("وقت النهاية غير صحيح");
        // Checked from now rather than from the start, as the time already played is past. The
        // leg's own id is passed because it occupies the device itself.
        checkAvailability(text(*leg, "device"), now, *end, {}, legId);
        (*records.edit(legId))["end"] = stamp(*end);
    };
    return _mutate(extend ? "extend" : "edit", std::move(action), std::move(mutator));
}

// Moves the same leg to another device without closing it, unlike changePlayers, so its id stays
// the same.
Completion ShopStore::transfer(std::string legId, std::string deviceId) {
    const RecordPtr target = find(deviceId);
    std::string action = "نقل " + deviceNameOf(find(legId)) + " إلى " + (target ? text(*target, "name") : "");
    auto mutator = [this, legId = std::move(legId), deviceId = std::move(deviceId)](WorkingCopy& records) {
        const TimePoint now = m_clock.now();
        const Json* leg = runningLeg(records, legId);
        if (!leg || text(*leg, "device") == deviceId)
            throw StateError("لا يمكن نقل هذه الجلسة");
        // Open time is passed on as an empty end.
        const std::optional<TimePoint> end =
            has(*leg, "end") ? std::optional<TimePoint>(date(text(*leg, "end"))) : std::nullopt;
        checkAvailability(deviceId, now, end);

        // The customer keeps the start, the planned end and the price of the device the leg started on.
        const std::string targetName = text(*find(deviceId), "name");
        Json& moved = *records.edit(legId);
        if (!moved.contains("moves") || !moved["moves"].is_array())
            moved["moves"] = Json::array();
        // The old device name must be recorded before the assignments below overwrite it.
        moved["moves"].push_back(Json{{"from", text(moved, "deviceName")},
                                      {"to", targetName},
                                      {"at", stamp(now)},
                                      {"actor", text(*currentUser(), "name")}});
        moved["device"] = deviceId;
        moved["deviceName"] = targetName;
    };
    return _mutate("transfer", std::move(action), std::move(mutator));
}

} // namespace korvanta
