// Bookings: making one with chosen or automatically picked devices, rescheduling, and its statuses.
#include "front_desk_fixture.h"

namespace korvanta {
namespace {

using test::at;
using test::booking;
using test::device;
using test::lastActivity;
using test::seconds;
using test::Shop;
using test::staff;
using test::succeeded;
using Request = BookingRequest;

// The shared refusal of book() for a blank name, missing devices, too few players, or a start or
// length out of range.
constexpr const char* kIncomplete = "أكمل بيانات الحجز واختر موعدًا قادمًا وعدد لاعبين مناسبًا";
// The number of devices is possible for this shop, but too few are free in the slot.
constexpr const char* kNotEnough = "لا توجد أجهزة كافية لهذا الموعد؛ اختر مدة أو موعدًا آخر";
// The number itself is impossible: zero, or more than the devices that are not archived.
constexpr const char* kBadCount = "عدد الأجهزة المطلوبة غير متاح";
constexpr const char* kBadReschedule = "الحجز أو الموعد الجديد غير صالح";
constexpr const char* kFixedStatus = "لا يمكن تغيير حالة هذا الحجز";

// One player on d1 for an hour from 19:00; the clock stands at 18:00.
Request oneHour(std::vector<std::string> devices = {"d1"}) {
    return {.devices = std::move(devices), .minutes = 60, .name = "منى", .players = 4, .start = at("19:00:00")};
}

// The booking the last successful book() wrote.
const Json& newest(Shop& shop) {
    // Relies on all() listing the latest booking last, even beside bookings a test has put in
    // under its own ids.
    return *shop.s().all("booking").back();
}

// Name and phone are trimmed but the notes keep their spaces, and the devices stay in the order
// given, d2 before d1. isGroup was not asked for and follows from the two devices. The end is
// 19:00 plus 90 minutes, 20:30.
TEST(Book, WritesTheBookingWholeInItsKeyOrder) {
    Shop shop;
    shop.ok(shop.s().book({.devices = {"d2", "d1"},
                           .minutes = 90,
                           .name = "  منى ",
                           .notes = " بدون تدخين ",
                           .phone = " 0100 ",
                           .players = 2,
                           .start = at("19:00:00")}));
    const Json& made = newest(shop);
    EXPECT_EQ(made, (Json{{"id", made.at("id")},
                          {"kind", "booking"},
                          {"name", "منى"},
                          {"phone", "0100"},
                          {"devices", {"d2", "d1"}},
                          {"autoAssigned", false},
                          {"start", "2026-03-05T19:00:00.000Z"},
                          {"end", "2026-03-05T20:30:00.000Z"},
                          {"players", 2},
                          {"isGroup", true},
                          {"status", "قادم"},
                          {"notes", " بدون تدخين "},
                          {"createdBy", "سارة"}}));
    // The activity line takes the name as typed, so its spaces show up here although the record
    // has lost them.
    EXPECT_EQ(lastActivity(shop.s()), "حجز جديد باسم   منى ");
}

// Either condition is enough by itself: the first row has two devices and no flag, the second has
// the flag and one device.
TEST(Book, IsAGroupWhenAskedOrWhenItHoldsTwoDevices) {
    const struct {
        const char* rule;
        std::vector<std::string> devices;
        std::int64_t players;
        bool isGroup;
        bool expected;
    } cases[] = {
        {"one player on two devices", {"d1", "d2"}, 2, false, true},
        {"four players on one device with the group flag", {"d1"}, 4, true, true},
        {"one player on one device", {"d1"}, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        Shop shop;
        Request request = oneHour(c.devices);
        request.players = c.players;
        request.isGroup = c.isGroup;
        shop.ok(shop.s().book(request));
        EXPECT_EQ(newest(shop).at("isGroup"), c.expected);
    }
}

// For 19:00 to 20:00, d1 is in play until 19:30, d2 is booked from 19:30 and d4 is out of service.
// That leaves d3 and d5, taken in the order the store lists them.
TEST(Book, AutomaticAssignmentTakesTheFirstFreeDevicesInStoreOrder) {
    Shop shop({device("d3", "PS4", 4000), device("d4", "Xbox", 4000, {{"maintenance", true}}), device("d5", "PC", 3000),
               booking("other", "هدى", {"d2"}, at("19:30:00"), at("21:00:00"))});
    shop.startTimed("d1", 90); // busy until 19:30, into the slot

    // The request names d1, but once a deviceCount is set the shop picks the devices and the named
    // one plays no part in the choice.
    Request request = oneHour({"d1"});
    request.deviceCount = 2;
    shop.ok(shop.s().book(request));
    EXPECT_EQ(newest(shop).at("devices"), (Json{"d3", "d5"})) << "busy, booked and out of service skipped";
    EXPECT_EQ(newest(shop).at("autoAssigned"), true);

    // The booking just made now holds d3 and d5 as well, so not even one device is left for the
    // same slot.
    request.deviceCount = 1;
    shop.refused([&] { return shop.s().book(request); }, kNotEnough);

    // The other booking on d2 ends at 21:00 and the session on d1 at 19:30, so everything in
    // service is free, and d1 comes first.
    request.start = at("21:00:00");
    shop.ok(shop.s().book(request));
    EXPECT_EQ(newest(shop).at("devices"), (Json{"d1"})) << "free again once the session and the booking are over";
}

// The same request is sent twice for the same slot. The second pick has to see the booking written
// by the first, or both would get d1.
TEST(Book, TwoBookingsOneAfterTheOtherNeverShareAFreeDevice) {
    Shop shop;
    Request request = oneHour();
    request.deviceCount = 1;
    shop.ok(shop.s().book(request));
    shop.ok(shop.s().book(request));
    const std::vector<RecordPtr> bookings = shop.s().all("booking");
    ASSERT_EQ(bookings.size(), 2u);
    EXPECT_EQ(bookings[0]->at("devices"), (Json{"d1"}));
    EXPECT_EQ(bookings[1]->at("devices"), (Json{"d2"}));
}

// The allowance of one minute includes its edge: 60 seconds back is accepted here, and 61 seconds
// back is refused in the table of refusals below.
TEST(Book, StartsAMinuteInThePastAtMostAndSharesNoTimeWithAnotherBooking) {
    Shop shop;
    Request request = oneHour();
    request.start = at("18:00:00") - seconds(30);
    EXPECT_TRUE(succeeded(shop.s().book(request))) << "30 seconds in the past";
    // The late start is kept as given and not moved up to the present: 17:59:30 plus 60 minutes is
    // 18:59:30.
    EXPECT_EQ(newest(shop).at("end"), "2026-03-05T18:59:30.000Z");
    request.devices = {"d2"};
    request.start = at("18:00:00") - seconds(60);
    EXPECT_TRUE(succeeded(shop.s().book(request))) << "exactly one minute in the past";
    // The booking before it on d2 runs from 17:59 to 18:59. Slots that only touch do not conflict.
    request.start = at("18:59:00");
    EXPECT_TRUE(succeeded(shop.s().book(request))) << "starting as the other booking on d2 ends";
}

// The shop is set up so that each device fails for its own reason: d1 is in open play, d2 is
// booked from 19:30, d3 is out of service and "gone" is archived.
TEST(Book, RefusesWithTheReasonAndWritesNothing) {
    Shop shop({device("d3", "PS4", 4000, {{"maintenance", true}}), device("gone", "قديم", 4000, {{"deleted", true}}),
               booking("other", "هدى", {"d2"}, at("19:30:00"), at("21:00:00"))});
    shop.start({.devices = {{"d1", 1}}}); // open play: d1 is busy for any slot
    // Starts from a request that would be accepted and applies the row's change to it, so the
    // refusal can be traced to that change.
    const auto with = [](auto change) {
        Request request = oneHour({"d2"}); // 18:30 to 19:30, ending as the other booking starts
        request.start = at("18:30:00");
        change(request);
        return request;
    };
    const struct {
        const char* rule;
        Request request;
        std::string refusal;
    } cases[] = {
        {"a blank name", with([](Request& r) { r.name = "  "; }), kIncomplete},
        {"no device", with([](Request& r) { r.devices.clear(); }), kIncomplete},
        {"no minutes", with([](Request& r) { r.minutes = 0; }), kIncomplete},
        {"two players on three devices", with([](Request& r) {
             // Each device needs at least one player, and two players cannot fill three devices.
             // This is refused as an incomplete request, before the state of d1 or d3 matters.
             r.devices = {"d1", "d2", "d3"};
             r.players = 2;
         }),
         kIncomplete},
        {"a start two minutes in the past", with([](Request& r) { r.start = at("17:58:00"); }), kIncomplete},
        {"a start 61 seconds in the past", with([](Request& r) { r.start = at("17:58:59"); }), kIncomplete},
        {"an end no stamp can write", with([](Request& r) { r.minutes = 9'000'000'000; }), kIncomplete},
        {"a device out of service", with([](Request& r) { r.devices = {"d3"}; }), "الجهاز غير متاح"},
        {"an archived device", with([](Request& r) { r.devices = {"gone"}; }), "الجهاز غير متاح"},
        {"a device in open play", with([](Request& r) { r.devices = {"d1"}; }), "PS5 ١ مشغول بجلسة"},
        {"a slot overlapping another booking", with([](Request& r) { r.start = at("20:00:00"); }),
         "تعارض مع حجز هدى على PS5 ٢؛ اختر جهازًا أو مدة أخرى"},
        {"no devices wanted", with([](Request& r) { r.deviceCount = 0; }), kBadCount},
        {"more devices wanted than the shop has (archived ones do not count)",
         with([](Request& r) { r.deviceCount = 4; }), kBadCount},
        {"all devices wanted but one is out of service", with([](Request& r) { r.deviceCount = 3; }), kNotEnough},
        {"the device count comes before the rest", with([](Request& r) {
             // Both the count and the name are wrong here, and the expected message is the one
             // about the count, which fixes the order of the two checks.
             r.deviceCount = 0;
             r.name = "";
         }),
         kBadCount},
    };
    // A count of 4 exceeds the three devices left without the archived one, so the number is
    // refused. A count of 3 is possible in itself but finds d1 busy and d3 out of service, which
    // gives the other message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        shop.refused([&] { return shop.s().book(c.request); }, c.refusal);
    }
    shop.logIn("manager");
    // The unchanged base request goes through, which also proves that the rows above failed
    // because of their changes. It ends at 19:30, just as the other booking on d2 begins.
    EXPECT_TRUE(succeeded(shop.s().book(with([](Request&) {})))) << "the manager holds \"book\"";
    // Permission to book does not extend to cancelling: the booking was made a moment ago and is
    // still pending, so only the permission is missing.
    shop.refused([&] { return shop.s().bookingStatus(text(newest(shop), "id"), "ملغي"); }, std::string(kNoPermission));
}

// Devices, name, status and everything else must survive the move, so the expected record is a
// copy of the old one with the two times replaced.
TEST(RescheduleBooking, MovesOnlyTheSlotAndIgnoresTheBookingItself) {
    Shop shop({booking("bk", "منى", {"d1", "d2"}, at("19:00:00"), at("20:00:00"))});
    const Json before = shop.record("bk");
    // The new slot is the one the booking already holds on both devices. If it were compared with
    // itself, this and any move to an overlapping time would be refused.
    EXPECT_TRUE(succeeded(shop.s().rescheduleBooking("bk", at("19:00:00"), 60))) << "onto its own slot";
    // 19:30 plus 120 minutes gives 21:30. The length is set anew and not carried over from the old
    // hour.
    shop.ok(shop.s().rescheduleBooking("bk", at("19:30:00"), 120));
    Json moved = before;
    moved["start"] = "2026-03-05T19:30:00.000Z";
    moved["end"] = "2026-03-05T21:30:00.000Z";
    EXPECT_EQ(shop.record("bk"), moved);
    EXPECT_EQ(lastActivity(shop.s()), "تعديل موعد حجز منى");
    // A start at exactly the present moment is the earliest one these tests accept for a move.
    EXPECT_TRUE(succeeded(shop.s().rescheduleBooking("bk", at("18:00:00"), 30))) << "starting now";
}

// Rescheduling is stricter about the past than booking: book() accepts a start 60 seconds back,
// while here 17:59 at 18:00 is refused.
TEST(RescheduleBooking, RefusesWithTheReasonAndWritesNothing) {
    Shop shop({booking("bk", "منى", {"d1"}, at("19:00:00"), at("20:00:00")),
               booking("late", "هدى", {"d1"}, at("21:00:00"), at("22:00:00")),
               booking("gone", "علا", {"d2"}, at("19:00:00"), at("20:00:00"), "ملغي"), device("d3", "PS4", 4000)});
    // The last row would run from 20:30 to 21:30 on d1 and so cut into the booking there that
    // begins at 21:00. The message names that booking and the device. The other rows share one
    // general refusal.
    const struct {
        const char* rule;
        std::string id;
        TimePoint start;
        std::int64_t minutes;
        std::string refusal;
    } cases[] = {
        {"a start one minute in the past", "bk", at("17:59:00"), 60, kBadReschedule},
        {"no minutes", "bk", at("19:00:00"), 0, kBadReschedule},
        {"a booking no longer pending", "gone", at("19:00:00"), 60, kBadReschedule},
        {"no such booking", "nope", at("19:00:00"), 60, kBadReschedule},
        {"a record that is no booking", "d3", at("19:00:00"), 60, kBadReschedule},
        {"an end no stamp can write", "bk", at("19:00:00"), 9'000'000'000, kBadReschedule},
        {"into another booking", "bk", at("20:30:00"), 60, "تعارض مع حجز هدى على PS5 ١؛ اختر جهازًا أو مدة أخرى"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        shop.refused([&] { return shop.s().rescheduleBooking(c.id, c.start, c.minutes); }, c.refusal);
    }
}

// The cashier is given the permission "cancel" and nothing else, to show that the permission
// needed depends on the new status.
TEST(BookingStatus, MovesAPendingBookingWithTheRightPermission) {
    Shop shop({booking("bk", "منى", {"d1"}, at("19:00:00"), at("20:00:00"), "قادم"), staff("cashier", {"cancel"})});
    shop.ok(shop.s().bookingStatus("bk", "مؤكد"));
    // Setting the current status again succeeds and is not treated as a forbidden change.
    EXPECT_TRUE(succeeded(shop.s().bookingStatus("bk", "مؤكد"))) << "the status it already has";
    shop.ok(shop.s().bookingStatus("bk", "وصل العميل"));
    EXPECT_EQ(lastActivity(shop.s()), "تحديث حجز منى إلى وصل العميل");

    shop.logIn("cashier");
    // Marking the customer as not having come is not covered by "cancel", although the booking
    // ends either way. The next line cancels the same booking as the same person.
    shop.refused([&] { return shop.s().bookingStatus("bk", "لم يحضر"); }, std::string(kNoPermission));
    shop.ok(shop.s().bookingStatus("bk", "ملغي"));
    EXPECT_EQ(shop.record("bk").at("status"), "ملغي");
    // A cancelled booking is out of the pending list, so it no longer stands for time held on a
    // device.
    EXPECT_TRUE(shop.s().pendingBookings().empty());
}

// Cancelled and started bookings are fixed and cannot be changed by hand. The last three rows use
// a booking that is still pending, so there the requested status is what gets refused.
TEST(BookingStatus, RefusesWithTheReasonAndWritesNothing) {
    Shop shop({booking("bk", "منى", {"d1"}, at("19:00:00"), at("20:00:00")),
               booking("cancelled", "هدى", {"d1"}, at("21:00:00"), at("22:00:00"), "ملغي"),
               booking("started", "علا", {"d2"}, at("18:00:00"), at("19:00:00"), "بدأ اللعب")});
    // "d1" is the id of a device, so a record is found under it; the row makes sure its kind is
    // checked as well. Started and completed are written when a session starts from the booking
    // and when that session finishes, which keeps the booking in step with the play.
    const struct {
        const char* rule;
        std::string id;
        std::string status;
    } cases[] = {
        {"a cancelled booking", "cancelled", "مؤكد"},
        {"a started booking", "started", "ملغي"},
        {"no such booking", "nope", "مؤكد"},
        {"a record that is no booking", "d1", "مؤكد"},
        {"back to new", "bk", "قادم"},
        {"started is set by the session only", "bk", "بدأ اللعب"},
        {"completed is set by the finish only", "bk", "مكتمل"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        shop.refused([&] { return shop.s().bookingStatus(c.id, c.status); }, kFixedStatus);
    }
}

} // namespace
} // namespace korvanta
