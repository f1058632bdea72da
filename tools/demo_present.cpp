// The demo shop as it stands now: a corrected leg, play running on several devices, bookings still to
// come, customers waiting for a device and the controllers in every state.
#include "demo_shop.h"

#include "core/record.h"
#include "core/stamp.h"
#include "domain/billing/billing.h"
#include "domain/record_kinds.h"

#include <algorithm>

namespace korvanta::tool {
namespace {

// Devices in service with nothing running on them, in the order they were added.
std::vector<std::string> freeDevices(const DemoShop& shop) {
    // A device counts as free when legFor finds no leg for it. The result is a snapshot that
    // doesn't follow later starts, so setUpPresent asks again once its sessions are running.
    std::vector<std::string> free;
    for (const std::string& id : shop.devices)
        if (!shop.store.legFor(id))
            free.push_back(id);
    return free;
}

// Scans every leg for the longest one that qualifies and does nothing if there is none. It leaves
// the clock at 90 minutes before now and the owner acting.
void correctOneLeg(DemoShop& shop, TimePoint now) {
    // The longest finished leg got stopped late: the owner takes ten minutes and a little money off.
    RecordPtr longest;
    for (const RecordPtr& leg : shop.store.all(kinds::leg)) {
        // A leg still running has no "closed" field, so its session stays null and the next test
        // drops it, as it does a leg whose session isn't found.
        const RecordPtr session = has(*leg, "closed") ? shop.store.find(text(*leg, "group")) : nullptr;
        // The session must be closed as well as the leg, and a leg already corrected is passed
        // over. The strict comparison keeps the first of several equally long legs.
        if (session && has(*session, "closed") && !has(*leg, "corrections") &&
            (!longest || elapsedSeconds(*leg, now) > elapsedSeconds(*longest, now)))
            longest = leg;
    }
    if (!longest)
        return;
    const TimePoint start = date(text(*longest, "start"));
    const TimePoint closed = date(text(*longest, "closed"));
    const std::int64_t total = integerOr(*longest, "total", 0);
    shop.at(now - minutes(90));
    shop.as(shop.ownerId);
    // The start stays and the end moves ten minutes earlier. The division drops the remainder: a
    // total of 4575 loses 457 and becomes 4118, and a total below 10 stays as it is.
    shop.ok(shop.store.correctHistory(text(*longest, "id"), start, closed - minutes(10), total - total / 10,
                                      "نسي الموظف إيقاف الجهاز بعد خروج العميل"),
            "correction");
}

} // namespace

// Needs at least five free devices and a product in shop.products, as both are indexed directly.
// With the seven in-service devices of setUpShop idle, five start playing here and two remain for
// the bookings. The steps follow each customer's story, so the clock also moves backwards between
// them.
void setUpPresent(DemoShop& shop, TimePoint now) {
    correctOneLeg(shop, now);
    ShopStore& store = shop.store;
    shop.as(shop.ownerId);

    // Play running now: a group without a time limit, a booking turned into play, a session about to end
    // and one just started.
    std::vector<std::string> free = freeDevices(shop);
    shop.at(now - minutes(75));
    shop.ok(store.startSession({.devices = {{free[0], 2}, {free[1], 3}}, .isGroup = true, .name = "شلة الجامعة"}),
            "running group");
    // Orders go to the session, not the device, so its id is read from the leg now running on the
    // first device.
    const std::string group = text(*store.legFor(free[0]), "group");
    shop.at(now - minutes(50));
    // The note asks for light sugar, which fits because the first product in setUpShop's list is
    // tea. Reordering that list would put the note on something else.
    shop.ok(store.addOrder(group, shop.products.front(), 3, "سكر خفيف"), "running order");
    shop.ok(store.addOrder(group, shop.products.back(), 1, ""), "running order");

    shop.at(now - minutes(55));
    shop.ok(store.book({.devices = {free[2]},
                        .minutes = 90,
                        .name = "سيف إبراهيم",
                        .phone = shop.phone(),
                        .players = 2,
                        .start = now - minutes(30)}),
            "booking for now");
    // Has to be read before another booking is made, since newest returns the last one.
    const std::string booking = shop.newest(kinds::booking);
    // Play starts at the very minute the booking was made for. Of its 90 minutes, 60 are left at
    // now.
    shop.at(now - minutes(30));
    shop.ok(store.startSession({.bookingId = booking, .devices = {{free[2], 2}}, .minutes = 90, .name = "سيف إبراهيم"}),
            "booking played");

    // Started 52 minutes ago with a limit of 60, so 8 minutes remain.
    shop.at(now - minutes(52));
    shop.ok(store.startSession({.devices = {{free[3], 1}}, .minutes = 60, .name = shop.customerName()}), "ending soon");
    shop.at(now - minutes(6));
    shop.ok(store.startSession({.devices = {{free[4], 1}}, .minutes = 120, .phone = shop.phone()}), "just started");

    // Bookings still to come, on the devices nothing runs on.
    free = freeDevices(shop);
    shop.at(now);
    const TimePoint tomorrow = localTimeOn(localDateOf(now + std::chrono::hours(24)), 18);
    shop.ok(store.book({.devices = {free[0]},
                        .minutes = 120,
                        .name = "عمر منصور",
                        .phone = shop.phone(),
                        .players = 2,
                        .start = tomorrow}),
            "booking tomorrow");
    shop.ok(store.book({.devices = {free[1]},
                        .minutes = 60,
                        .name = "هنا رمضان",
                        .phone = shop.phone(),
                        .start = tomorrow - minutes(120)}),
            "booking to confirm");
    // Confirms the booking just made; after the next book call, newest would return a different
    // one.
    shop.ok(store.bookingStatus(shop.newest(kinds::booking), "مؤكد"), "confirm");
    // Names no devices, only how many are wanted. It starts half an hour after the 120-minute
    // booking above ends.
    shop.ok(store.book({.isGroup = true,
                        .minutes = 180,
                        .name = "بطولة فيفا",
                        .phone = shop.phone(),
                        .players = 8,
                        .deviceCount = 2,
                        .start = tomorrow + minutes(150)}),
            "tournament booking");
    shop.ok(store.book({.devices = {free[0]},
                        .minutes = 60,
                        .name = "ملك شريف",
                        .phone = shop.phone(),
                        .start = now + minutes(20)}),
            "booking arriving");
    shop.ok(store.bookingStatus(shop.newest(kinds::booking), "وصل العميل"), "arrived");

    // The walk-in queue.
    const struct {
        const char* name;
        std::int64_t players;
        const char* type;
        std::int64_t minutesAgo;
        const char* status;
    } queue[] = {{"مالك طارق", 2, "PS5", 40, "غادر"},
                 {"زياد حسن", 1, "PS5", 25, "تم النداء"},
                 {"نور خالد", 4, "PS4", 15, "منتظر"},
                 {"آدم علي", 2, "Xbox", 8, "منتظر"}};
    for (const auto& entry : queue) {
        shop.at(now - minutes(entry.minutesAgo));
        shop.ok(store.addQueue(
                    {.deviceType = entry.type, .name = entry.name, .phone = shop.phone(), .players = entry.players}),
                "queue");
        if (std::string(entry.status) != "منتظر") {
            const std::string id = shop.newest(kinds::queue);
            // The status changes halfway through the wait, in whole minutes: the customer who
            // joined 25 minutes ago is called 12 minutes ago.
            shop.at(now - minutes(entry.minutesAgo / 2));
            shop.ok(store.queueStatus(id, entry.status), "queue status");
        }
    }

    // Controllers as the floor has them now.
    shop.at(now);
    // Each pair holds the status first and the note second, while saveController takes the note
    // before the status.
    const std::vector<std::pair<std::string, std::string>> states = {
        {"مستخدمة", ""}, {"مستخدمة", ""}, {"شحن", "البطارية ضعيفة"}, {"عطل", "زر X لا يستجيب"}, {"مستخدمة", ""}};
    const std::vector<RecordPtr> controllers = store.all(kinds::controller);
    // Stops at the shorter list. With the eight controllers of setUpShop, the first five change
    // and the last three keep their status.
    for (std::size_t i = 0; i < states.size() && i < controllers.size(); ++i)
        shop.ok(store.saveController(text(*controllers[i], "id"), text(*controllers[i], "name"), states[i].second,
                                     states[i].first),
                "controller state");
}

} // namespace korvanta::tool
