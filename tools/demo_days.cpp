// Business days of the demo shop. Each device is a timeline: a visit takes the device that is free
// first and keeps it (and any other device it uses) until it ends, so no step of the plan can ever
// meet a busy device. A visit is replayed step by step on the demo clock through the store's own
// operations, as the counter would have done it.
#include "demo_shop.h"

#include "core/record.h"
#include "domain/record_kinds.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace korvanta::tool {
namespace {

// The empty last entry lets a group start without a name.
const std::vector<std::string> kGroupNames = {"فريق النسور", "شلة الجامعة", "أبطال فيفا", "فريق الليل", "الصقور", ""};
const std::vector<std::string> kCancelReasons = {"طلب بالخطأ", "العميل غيّر رأيه", "الصنف خلص من المطبخ"};

using Steps = std::vector<std::pair<TimePoint, std::function<void()>>>;

// Truncates toward zero, so 29 minutes 59 seconds count as 29. The result is negative when `to` is
// earlier: from 12:40 to 12:30 gives -10. fill() and groupVisit() count on that to notice that
// closing time has passed.
std::int64_t minutesBetween(TimePoint from, TimePoint to) {
    return std::chrono::duration_cast<std::chrono::minutes>(to - from).count();
}

// Plans and replays one day. A visit reads its start from m_free, draws its details, runs its
// steps at once and then moves the device's free time past the visit. Steps are sorted within a
// visit only, so the next visit, on another device, may begin earlier than the last one ended and
// the demo clock is set back. Random draws happen in code order, so adding or moving one changes
// the shop that a seed gives.
class Day {
public:
    // Staggers the first visits by up to 45 minutes after opening. There must be at least one
    // device, because firstFree() would otherwise return index 0 of an empty list.
    Day(DemoShop& shop, TimePoint open, TimePoint close) : m_shop(shop), m_close(close) {
        for (std::size_t i = 0; i < shop.devices.size(); ++i)
            m_free.push_back(open + minutes(shop.random.between(0, 45)));
    }

    // Visits until no device is free early enough for another one.
    void fill() {
        // Ends because each kind of visit moves the free time of the chosen device forward.
        // firstFree() gives the earliest device, so when less than 30 minutes remain for it, the
        // others have no more.
        for (;;) {
            const std::size_t device = firstFree();
            if (minutesBetween(m_free[device], m_close) < 30)
                return;
            // The bounds are cumulative: of 100 values, 45 give a plain visit, 15 a group, 7 a
            // transfer, 10 a credit visit, 15 a booked visit and the last 8 a missed booking. A
            // few of them turn into plain visits when the time or devices do not suit.
            const std::int64_t kind = random().between(1, 100);
            if (kind <= 45)
                plainVisit(device);
            else if (kind <= 60)
                groupVisit(device);
            else if (kind <= 67)
                transferVisit(device);
            else if (kind <= 77)
                creditVisit(device);
            else if (kind <= 92)
                bookedVisit(device);
            else
                missedBooking(device);
        }
    }

    // A short trial of a device, archived a few minutes later so that it leaves the reports.
    void archivedTrial() {
        // The lambdas here and in the visits capture locals by reference. That holds because run()
        // executes them before the method returns, and the session id is filled in by the first
        // step for the later ones.
        const std::size_t device = firstFree();
        const TimePoint start = m_free[device];
        std::string session;
        run({{start,
              [&] {
                  session = begin({.devices = {{id(device), 1}}, .name = "تجربة الجهاز"});
              }},
             {start + minutes(10), [&] { m_shop.ok(store().finish(session), "trial finish"); }},
             {start + minutes(15),
              [&] { m_shop.ok(store().archiveHistory(session, "جلسة تجريبية لاختبار الجهاز"), "archive"); }}},
            m_shop.ownerId);
        m_free[device] = start + minutes(20);
    }

    // A late open session on the first free device, ending after midnight but before `until`.
    void crossMidnight(TimePoint until) {
        // Relies on being the last call of the day, as it does not move m_free. With closing at
        // 23:30 and a free device, play starts between 23:10 and 23:30 and ends between 00:30 and
        // 01:10.
        const std::size_t device = firstFree();
        const TimePoint start = std::max(m_free[device], m_close - minutes(random().between(0, 20)));
        const TimePoint end = std::min(until, m_close + minutes(random().between(60, 100)));
        // Also drops the late session for the present day: there `until` equals closing time, so
        // at most 20 minutes are left.
        if (minutesBetween(start, end) < 60)
            return;
        std::string session;
        run({{start,
              [&] {
                  session = begin({.devices = {{id(device), 2}}, .name = m_shop.customerName()});
              }},
             {end, [&] { m_shop.ok(store().finish(session), "late finish"); }}},
            m_shop.ownerId);
    }

private:
    ShopStore& store() { return m_shop.store; }
    DemoRandom& random() { return m_shop.random; }
    const std::string& id(std::size_t device) const { return m_shop.devices[device]; }

    // On equal times min_element returns the lowest index, which keeps the choice repeatable.
    std::size_t firstFree() const {
        return static_cast<std::size_t>(std::min_element(m_free.begin(), m_free.end()) - m_free.begin());
    }

    // The visit may not run past closing time.
    std::int64_t fit(TimePoint start, std::int64_t wanted) const {
        // With closing at 23:30, a start at 22:50 and 90 minutes wanted, the result is 40. It can
        // be negative when start lies after closing, so callers that move the start check it.
        return std::min(wanted, minutesBetween(start, m_close));
    }

    // Leaves a gap of 5 to 30 minutes before the device's next visit.
    void release(std::size_t device, TimePoint at) { m_free[device] = at + minutes(random().between(5, 30)); }

    std::string counterStaff() { return random().chance(50) ? m_shop.employeeId : m_shop.ownerId; }

    // Runs the steps in time order as the staff member; every step is one store operation.
    void run(Steps steps, const std::string& staffId) {
        // A stable sort keeps steps of the same minute in the order they were added, so an order
        // placed at the moment of a transfer follows it if it was pushed later.
        std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [time, step] : steps) {
            m_shop.at(time);
            // Set again before each step because a step may switch user: cancelling an order acts
            // as the owner, and the next step must return to the visit's own staff member.
            m_shop.as(staffId);
            step();
        }
    }

    std::string begin(SessionStart start) {
        // Copied before start is moved away. The store's call does not hand back the session id,
        // so it is read from the "group" field of the leg now on this device.
        const std::string device = start.devices.front().first;
        m_shop.ok(store().startSession(std::move(start)), "start");
        return text(*store().legFor(device), "group");
    }

    // Looked up when the step runs, not when it is planned, as the leg does not exist until the
    // session has begun. The device must have a leg at that moment.
    std::string runningLeg(std::size_t device) { return text(*store().legFor(id(device)), "id"); }

    // Food and drinks during the visit; now and then one is cancelled by the owner.
    void addOrders(Steps& steps, const std::string& session, TimePoint from, TimePoint to) {
        // Visits shorter than 30 minutes get no orders and draw no count.
        const std::int64_t count = minutesBetween(from, to) < 30 ? 0 : random().between(0, 3);
        for (std::int64_t i = 0; i < count; ++i) {
            // For a 60-minute visit the order falls 5 to 50 minutes after the start, so even a
            // cancellation three minutes later comes before the finish.
            const TimePoint at =
                from + minutes(random().between(5, std::max<std::int64_t>(5, minutesBetween(from, to) - 10)));
            const std::string product = random().pick(m_shop.products);
            const std::int64_t quantity = random().chance(70) ? 1 : random().between(2, 4);
            // The order's id is known only once the order step has run, yet the cancel step needs
            // it after this loop turn is over, so both lambdas share ownership of the string.
            // session is captured by reference instead and must outlive run() in the caller.
            auto orderId = std::make_shared<std::string>();
            steps.push_back({at, [this, &session, product, quantity, orderId] {
                                 m_shop.ok(store().addOrder(session, product, quantity, ""), "order");
                                 *orderId = m_shop.newest(kinds::order);
                             }});
            if (random().chance(12)) {
                const std::string reason = random().pick(kCancelReasons);
                steps.push_back({at + minutes(3), [this, reason, orderId] {
                                     m_shop.as(m_shop.ownerId);
                                     m_shop.ok(store().cancelOrder(*orderId, reason), "cancel order");
                                 }});
            }
        }
    }

    void plainVisit(std::size_t device) {
        const TimePoint start = m_free[device];
        const bool timed = random().chance(60);
        // fit() may cut the drawn length to an uneven one: 45 minutes before closing, a 90-minute
        // visit is planned as 45.
        std::int64_t planned =
            fit(start, timed ? random().pick(std::vector<std::int64_t>{30, 60, 90, 120}) : random().between(30, 180));
        const std::int64_t players = random().chance(70) ? 1 : random().between(2, 4);
        // Braced initialisers are evaluated left to right, so the draws for name and phone keep a
        // fixed order.
        SessionStart request{.devices = {{id(device), players}},
                             .minutes = timed ? std::optional<std::int64_t>(planned) : std::nullopt,
                             .name = random().chance(30) ? "" : m_shop.customerName(),
                             .phone = random().chance(40) ? m_shop.phone() : ""};
        std::string session;
        Steps steps{{start, [&] { session = begin(request); }}};
        // Extends only if all 30 extra minutes fit. With 60 planned from 20:00 and closing at
        // 21:30 they just do, and the extension is made at 20:55.
        if (timed && planned >= 30 && random().chance(25) && fit(start, planned + 30) == planned + 30) {
            steps.push_back({start + minutes(planned - 5),
                             [&] { m_shop.ok(store().changeTime(runningLeg(device), 30, true), "extension"); }});
            // Affects the end time alone; the request already holds the original length, and the
            // store learns of the extra time through changeTime.
            planned += 30;
        } else if (planned >= 40 && random().chance(20)) {
            // Captured by value below because this variable is gone by the time run() executes the
            // step.
            const std::int64_t more = players + random().between(1, 2);
            steps.push_back({start + minutes(planned / 2),
                             [&, more] { m_shop.ok(store().changePlayers(runningLeg(device), more), "players"); }});
        }
        // A timed visit ends between 5 minutes early and 8 minutes late, but not after closing. An
        // open one ends exactly as planned.
        const TimePoint end = std::min(m_close, start + minutes(planned + (timed ? random().between(-5, 8) : 0)));
        addOrders(steps, session, start, end);
        steps.push_back({end, [&] { m_shop.ok(store().finish(session), "finish"); }});
        run(std::move(steps), counterStaff());
        release(device, end);
    }

    void groupVisit(std::size_t first) {
        std::vector<std::size_t> order(m_free.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Orders the device indexes by free time, so the front holds those that are ready soonest.
        // The group takes 2 or 3 of them, which needs at least three devices in service.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return m_free[a] < m_free[b]; });
        const auto size = static_cast<std::size_t>(random().between(2, 3));
        std::vector<std::size_t> used(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(size));
        // Called from fill(), first is already at the front, since both orderings prefer the
        // earliest time and then the lowest index. The check keeps the requested device in the
        // group for other callers.
        if (std::find(used.begin(), used.end(), first) == used.end())
            used.front() = first;
        // The group starts when its last device is free: 14:00, 14:20 and 15:05 give 15:05.
        TimePoint start = m_free[first];
        for (const std::size_t device : used)
            start = std::max(start, m_free[device]);
        const std::int64_t planned = fit(start, random().between(60, 180));
        // Waiting for the later devices may have used up the evening. m_free is still untouched
        // here, so a plain visit on the first device can take over.
        if (planned < 30)
            return plainVisit(first);

        SessionStart request{.isGroup = true, .name = random().pick(kGroupNames)};
        for (const std::size_t device : used)
            request.devices.emplace_back(id(device), random().between(1, 4));
        if (random().chance(40))
            request.minutes = planned;
        std::string session;
        Steps steps{{start, [&] { session = begin(request); }}};
        const TimePoint end = start + minutes(planned);
        std::vector<std::pair<std::size_t, TimePoint>> ends;
        // One device stops at half time. It moves from used to ends so that it is released from
        // that moment and not from the end of the group.
        if (random().chance(30)) {
            const TimePoint early = start + minutes(planned / 2);
            const std::size_t leaving = used.back();
            steps.push_back({early, [&, leaving] {
                                 m_shop.ok(store().finish(session, runningLeg(leaving)), "one device of a group");
                             }});
            ends.emplace_back(leaving, early);
            used.pop_back();
        }
        // The earliest free device that is neither playing in the group nor has just left it.
        const auto unused = std::find_if(order.begin(), order.end(), [&](std::size_t device) {
            return std::find(used.begin(), used.end(), device) == used.end() &&
                   std::none_of(ends.begin(), ends.end(), [&](const auto& e) { return e.first == device; });
        });
        // The fallback only keeps the index valid; the next condition rules it out before it is
        // used.
        const std::size_t extra = unused == order.end() ? first : *unused;
        if (unused != order.end() && random().chance(25) && m_free[extra] < start + minutes(planned / 2)) {
            const TimePoint joins = start + minutes(planned / 2);
            // In a timed group the newcomer gets just the remaining minutes: with 91 planned it
            // joins after 45 and plays 46. In an open group it stays open too.
            const std::optional<std::int64_t> left =
                request.minutes ? std::optional<std::int64_t>(minutesBetween(joins, end)) : std::nullopt;
            steps.push_back(
                {joins, [&, extra, left] {
                     m_shop.ok(store().startSession({.devices = {{id(extra), 2}}, .groupId = session, .minutes = left}),
                               "device joins group");
                 }});
            used.push_back(extra);
        }
        addOrders(steps, session, start, end);
        steps.push_back({end, [&] { m_shop.ok(store().finish(session), "group finish"); }});
        run(std::move(steps), counterStaff());
        for (const std::size_t device : used)
            release(device, end);
        for (const auto& [device, at] : ends)
            release(device, at);
    }

    void transferVisit(std::size_t from) {
        const TimePoint start = m_free[from];
        const std::int64_t planned = fit(start, random().between(60, 150));
        const TimePoint moveAt = start + minutes(20);
        // The device count serves as "none found". The loop keeps the last device that is free by
        // the time of the move, 20 minutes into the visit.
        std::size_t to = m_free.size();
        for (std::size_t i = 0; i < m_free.size(); ++i)
            if (i != from && m_free[i] <= moveAt)
                to = i;
        // At least 40 minutes are needed so that 20 or more remain on the second device.
        if (to == m_free.size() || planned < 40)
            return plainVisit(from);
        const TimePoint end = start + minutes(planned);
        std::string session;
        Steps steps{{start,
                     [&] {
                         session = begin({.devices = {{id(from), 1}}, .name = m_shop.customerName()});
                     }},
                    {moveAt, [&] { m_shop.ok(store().transfer(runningLeg(from), id(to)), "transfer"); }}};
        addOrders(steps, session, start, end);
        steps.push_back({end, [&] { m_shop.ok(store().finish(session), "finish after transfer"); }});
        run(std::move(steps), m_shop.ownerId);
        // The first device is free again from the move, while the second stays taken to the end.
        release(from, moveAt);
        release(to, end);
    }

    void creditVisit(std::size_t device) {
        const TimePoint start = m_free[device];
        const std::string customerId = random().pick(m_shop.creditCustomers);
        // Read while planning, but earlier visits have already been replayed, so the balance
        // includes what they used.
        const RecordPtr customer = store().find(customerId);
        const std::int64_t planned = fit(start, random().pick(std::vector<std::int64_t>{60, 90, 120}));
        std::string session;
        Steps steps;
        // The top-up of 300 minutes is placed two minutes before play, so the credit is there when
        // the session begins. The start request carries the customer's stored name and phone, not
        // the id.
        if (integerOr(*customer, "creditMinutes", 0) < 60)
            steps.push_back(
                {start - minutes(2), [&] { m_shop.ok(store().addCustomerCredit(customerId, 300), "credit top-up"); }});
        steps.push_back({start, [&] {
                             session = begin({.devices = {{id(device), 1}},
                                              .minutes = planned,
                                              .name = text(*customer, "name"),
                                              .phone = text(*customer, "phone")});
                         }});
        const TimePoint end = start + minutes(planned);
        addOrders(steps, session, start, end);
        steps.push_back({end, [&] { m_shop.ok(store().finish(session), "finish with credit"); }});
        run(std::move(steps), m_shop.ownerId);
        release(device, end);
    }

    // A booking made at the counter for later that day, confirmed, kept and played.
    void bookedVisit(std::size_t device) {
        // The free time is when the booking is made, not when play begins. The device stays idle
        // for the 30 to 60 minutes between, since nothing else is planned on it until release.
        const TimePoint bookedAt = m_free[device];
        const TimePoint start = bookedAt + minutes(random().between(30, 60));
        const std::int64_t planned = fit(start, random().pick(std::vector<std::int64_t>{60, 90, 120}));
        // Releasing from closing time puts the device beyond it, so fill() does not choose it
        // again that day.
        if (planned < 30)
            return release(device, m_close);
        // Drawn once, since the booking and the session must carry the same name. The phone is
        // drawn only when the booking step runs, after the draws for the orders.
        const std::string name = m_shop.customerName();
        const std::int64_t players = random().between(1, 4);
        std::string booking, session;
        Steps steps{{bookedAt,
                     [&] {
                         m_shop.ok(store().book({.devices = {id(device)},
                                                 .minutes = planned,
                                                 .name = name,
                                                 .phone = m_shop.phone(),
                                                 .players = players,
                                                 .start = start}),
                                   "booking");
                         booking = m_shop.newest(kinds::booking);
                     }},
                    {bookedAt + minutes(5), [&] { m_shop.ok(store().bookingStatus(booking, "مؤكد"), "confirm"); }}};
        // Play begins at least 30 minutes after the booking, so the arrival always comes after the
        // confirmation at 5 minutes.
        if (random().chance(50))
            steps.push_back(
                {start - minutes(5), [&] { m_shop.ok(store().bookingStatus(booking, "وصل العميل"), "arrived"); }});
        // booking is still empty while this is planned; the reference is read after the booking
        // step has stored the id.
        steps.push_back(
            {start, [&] {
                 session = begin(
                     {.bookingId = booking, .devices = {{id(device), players}}, .minutes = planned, .name = name});
             }});
        const TimePoint end = start + minutes(planned + random().between(-3, 5));
        addOrders(steps, session, start, end);
        steps.push_back({end, [&] { m_shop.ok(store().finish(session), "finish booked play"); }});
        run(std::move(steps), m_shop.ownerId);
        release(device, end);
    }

    // A booking that was cancelled beforehand or that nobody came for.
    void missedBooking(std::size_t device) {
        const TimePoint bookedAt = m_free[device];
        const TimePoint start = bookedAt + minutes(random().between(30, 60));
        const bool cancelled = random().chance(50);
        // Booked at 14:00 for 14:30, a cancellation is recorded at 14:15 and a no-show at 14:45.
        const TimePoint settled = cancelled ? start - minutes(15) : start + minutes(15);
        std::string booking;
        run({{bookedAt,
              [&] {
                  m_shop.ok(store().book({.devices = {id(device)},
                                          .minutes = 60,
                                          .name = m_shop.customerName(),
                                          .phone = m_shop.phone(),
                                          .start = start}),
                            "booking");
                  booking = m_shop.newest(kinds::booking);
              }},
             {settled,
              [&] { m_shop.ok(store().bookingStatus(booking, cancelled ? "ملغي" : "لم يحضر"), "missed booking"); }}},
            m_shop.ownerId);
        // No session was started, so the device becomes available from the settling time and not
        // after the 60 booked minutes.
        release(device, settled);
    }

    DemoShop& m_shop;
    TimePoint m_close;
    std::vector<TimePoint> m_free; // per device in service: when it is next free
};

} // namespace

void liveDay(DemoShop& shop, TimePoint open, TimePoint close, TimePoint lastEnd, bool first) {
    // Free times are not carried over to the next day, so lastEnd has to lie before the next
    // opening. The trial comes first to get the earliest free device, and the late session last
    // because fill() would not see that its device is taken.
    Day day(shop, open, close);
    if (first)
        day.archivedTrial();
    day.fill();
    day.crossMidnight(lastEnd);
}

} // namespace korvanta::tool
