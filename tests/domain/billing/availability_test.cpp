// Whether a device may be used for a span: maintenance, running play and pending bookings.
#include "core/state_error.h"
#include "domain/billing/availability.h"
#include "shop_fixture.h"
#include "support/local_zone.h"

namespace korvanta {
namespace {

using test::at;
using test::booking;
using test::device;
using test::minutes;
using test::Shop;

// A leg without a "closed" member, which makes it running whatever its end says. A null end makes
// it open. The deviceName is left empty on purpose: the refusals expected below name the device,
// so that name has to come from the device record.
Json leg(const std::string& id, const std::string& deviceId, const std::string& start, Json end) {
    return {{"id", id},       {"kind", "leg"}, {"device", deviceId}, {"deviceName", ""}, {"group", "s1"},
            {"start", start}, {"end", end},    {"rate", 5000},       {"rounding", 1}};
}

// One device for each rule, so that a case can fail for one reason only. d1 has a confirmed
// booking, d2 a timed leg, d3 an open leg, d4 just bookings that must not block, d5 a booking
// months ahead and d6 one that ended the day before. d1 and d2 themselves come from Shop.
std::vector<Json> matrixShop() {
    const TimePoint six = at("18:00:00"), eight = at("20:00:00");
    return {
        device("d3", "PS4", 4000),
        device("d4", "Xbox", 4000),
        device("d5", "PC", 3000),
        device("d6", "VR", 3000),
        device("maint", "صيانة", 5000, {{"maintenance", true}}),
        device("gone", "قديم", 5000, {{"deleted", true}}),
        {{"id", "s1"}, {"kind", "session"}, {"name", "أحمد"}},
        leg("timed", "d2", "2026-03-05T17:00:00.000Z", "2026-03-05T17:45:00.000Z"),
        leg("open", "d3", "2026-03-05T17:00:00.000Z", nullptr),
        booking("bk", "منى", {"d1"}, six, eight, "مؤكد"),
        booking("cancelled", "x", {"d4"}, six, eight, "ملغي"),
        booking("noShow", "x", {"d4"}, six, eight, "لم يحضر"),
        booking("started", "x", {"d4"}, six, eight, "بدأ اللعب"),
        booking("done", "x", {"d4"}, six, eight, "مكتمل"),
        [&] {
            // The status is a pending one, so the deleted mark alone has to keep this booking from
            // blocking d4.
            Json deleted = booking("deleted", "x", {"d4"}, six, eight, "قادم");
            deleted["deleted"] = true;
            return deleted;
        }(),
        booking("far", "سامي", {"d5"}, date("2026-12-31T18:00:00Z"), date("2026-12-31T20:00:00Z"), "قادم"),
        booking("stale", "x", {"d6"}, date("2026-03-04T18:00:00Z"), date("2026-03-04T20:00:00Z"), "وصل العميل"),
    };
}

// Spans that merely touch do not conflict. With the booking from 18:00 to 20:00, play from 17:30
// to 18:00 and play from 20:00 are accepted, while 17:30 to 18:30 is refused. A running leg is
// stricter towards play, which it blocks at any time, than towards bookings, which it blocks only
// when the times overlap or the leg has no end.
TEST(CheckAvailability, Matrix) {
    Shop shop(matrixShop());
    const std::string conflictWithMona = "تعارض مع حجز منى على PS5 ١؛ اختر جهازًا أو مدة أخرى";
    const struct {
        const char* rule;
        const char* deviceId;
        TimePoint from;
        // Left empty for open play, which has no agreed end.
        std::optional<TimePoint> to;
        // The id of a booking or leg that must not block itself while it is being converted, moved
        // or changed. An empty string ignores nothing.
        const char* ignoredBooking;
        const char* ignoredLeg;
        // True when the span is for a new or moved booking, false when it is for play starting on
        // the device.
        bool reservation;
        std::string refusal; // empty: available
    } cases[] = {
        {"maintenance refuses even when idle", "maint", at("17:30:00"), at("18:00:00"), "", "", false,
         "الجهاز غير متاح"},
        {"maintenance refuses bookings", "maint", at("17:30:00"), at("18:00:00"), "", "", true, "الجهاز غير متاح"},
        {"a deleted device is unavailable", "gone", at("17:30:00"), at("18:00:00"), "", "", false, "الجهاز غير متاح"},
        {"an unknown id is unavailable", "nope", at("17:30:00"), at("18:00:00"), "", "", false, "الجهاز غير متاح"},
        {"a record that is no device is unavailable", "s1", at("17:30:00"), {}, "", "", false, "الجهاز غير متاح"},
        {"running play blocks play whatever the times", "d2", at("19:00:00"), at("20:00:00"), "", "", false,
         "PS5 ٢ مشغول بجلسة"},
        {"the leg itself is ignored", "d2", at("17:00:00"), at("18:00:00"), "", "timed", false, ""},
        {"a booking after a timed leg is accepted", "d2", at("18:00:00"), at("19:00:00"), "", "", true, ""},
        {"a booking starting as the leg ends is accepted", "d2", at("17:45:00"), at("18:45:00"), "", "", true, ""},
        {"a booking overlapping a timed leg is refused", "d2", at("17:30:00"), at("18:30:00"), "", "", true,
         "PS5 ٢ مشغول بجلسة"},
        {"an open leg refuses any booking", "d3", date("2026-03-06T18:00:00Z"), date("2026-03-06T19:00:00Z"), "", "",
         true, "PS4 مشغول بجلسة"},
        {"60 minutes from 17:30 run into the 18:00 booking", "d1", at("17:30:00"), at("18:30:00"), "", "", false,
         conflictWithMona},
        {"30 minutes from 17:30 end as the booking starts", "d1", at("17:30:00"), at("18:00:00"), "", "", false, ""},
        {"starting as the booking ends", "d1", at("20:00:00"), at("21:00:00"), "", "", false, ""},
        {"inside the booking", "d1", at("18:30:00"), at("19:00:00"), "", "", false, conflictWithMona},
        {"a new booking over the booking", "d1", at("19:00:00"), at("21:00:00"), "", "", true, conflictWithMona},
        {"the booking being converted is ignored", "d1", at("17:30:00"), at("18:30:00"), "bk", "", false, ""},
        {"rescheduling ignores the booking itself", "d1", at("18:30:00"), at("20:30:00"), "bk", "", true, ""},
        {"open play is refused by a booking however far ahead",
         "d5",
         at("17:00:00"),
         {},
         "",
         "",
         false,
         "تعارض مع حجز سامي على PC؛ اختر جهازًا أو مدة أخرى"},
        {"a pending booking that has ended does not block", "d6", at("17:00:00"), {}, "", "", false, ""},
        {"bookings that are not pending never block", "d4", at("18:00:00"), {}, "", "", false, ""},
        {"bookings that are not pending never block a booking", "d4", at("18:00:00"), at("20:00:00"), "", "", true, ""},
    };
    for (const auto& c : cases) {
        // Stays empty when nothing is thrown, which is how the table writes an available device.
        // An exception of another type is not caught here and fails the test.
        std::string refusal;
        try {
            shop.s().checkAvailability(c.deviceId, c.from, c.to, c.ignoredBooking, c.ignoredLeg, c.reservation);
        } catch (const StateError& error) {
            refusal = error.what();
        }
        EXPECT_EQ(refusal, c.refusal) << c.rule;
    }
}

// An open span is given the end 1 January 2200, midnight local time, so the zone decides whether a
// booking at 23:00 UTC the evening before falls inside it. The same booking is checked in two
// zones, each in a block of its own.
TEST(CheckAvailability, OpenSpansRunToTheYear2200InLocalTime) {
    const TimePoint lastEvening = date("2199-12-31T23:00:00Z");
    Shop shop({booking("late", "نور", {"d1"}, lastEvening, lastEvening + minutes(120))});
    {
        // In this notation the sign is reversed: EET-2 is two hours ahead of UTC. The open span
        // therefore ends at 22:00 UTC, an hour before the booking starts, and there is no
        // conflict.
        test::LocalZone cairo("EET-2"); // 1 January 2200 local is 22:00 UTC the evening before
        EXPECT_NO_THROW(shop.s().checkAvailability("d1", at("18:00:00"), std::nullopt));
    }
    {
        // Here local midnight is 24:00 UTC, an hour after the booking starts, so the open span
        // runs into it.
        test::LocalZone utc("UTC0");
        EXPECT_THROW(shop.s().checkAvailability("d1", at("18:00:00"), std::nullopt), StateError);
    }
}

// The clock is moved forward over one set of bookings. Two of them start before "soon" and must be
// passed over: the cancelled one because it is not pending, and "begun" because its start is
// already past at 17:00.
TEST(NextBooking, IsTheEarliestPendingStartStillAhead) {
    Shop shop({
        booking("later", "x", {"d1", "d2"}, at("21:00:00"), at("22:00:00"), "قادم"),
        booking("soon", "x", {"d1"}, at("18:00:00"), at("20:00:00"), "مؤكد"),
        booking("cancelled", "x", {"d1"}, at("17:30:00"), at("18:00:00"), "ملغي"),
        booking("begun", "x", {"d1"}, at("16:30:00"), at("17:30:00"), "وصل العميل"),
        booking("years", "x", {"d2"}, date("2030-01-01T00:00:00Z"), date("2030-01-01T01:00:00Z"), "قادم"),
    });
    shop.clock.set(at("17:00:00"));
    EXPECT_EQ(nextBookingFor(shop.s(), "d1"), at("18:00:00"));
    EXPECT_EQ(availableMinutesFor(shop.s(), "d1"), 60);

    // 30 seconds remain, and minutes are rounded down, so the answer is 0 and not 1.
    shop.clock.set(at("17:59:30"));
    EXPECT_EQ(availableMinutesFor(shop.s(), "d1"), 0) << "less than a minute left";

    shop.clock.set(at("18:00:00"));
    // The start must be later than now, so at 18:00 sharp the search moves on from "soon" to
    // "later", three hours or 180 minutes away.
    EXPECT_EQ(nextBookingFor(shop.s(), "d1"), at("21:00:00")) << "a booking starting now is not ahead";
    EXPECT_EQ(availableMinutesFor(shop.s(), "d1"), 180);

    shop.clock.set(at("21:30:00"));
    // "later" began at 21:00, which leaves d2 with the booking in 2030. That is about two million
    // minutes away, so the cap of 1,000,000 applies.
    EXPECT_EQ(availableMinutesFor(shop.s(), "d2"), 1'000'000) << "years ahead is capped";
    EXPECT_EQ(nextBookingFor(shop.s(), "d1"), std::nullopt);
    // No booking ahead gives no value at all, which callers must keep apart from 0, a booking less
    // than a minute away.
    EXPECT_EQ(availableMinutesFor(shop.s(), "d1"), std::nullopt);
}

} // namespace
} // namespace korvanta
