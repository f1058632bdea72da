// The live state of a device, its colour role and the list of pending bookings.
#include "domain/billing/device_state.h"
#include "shop_fixture.h"

namespace korvanta {
namespace {

using test::at;
using test::booking;
using test::device;
using test::Shop;

// A leg that is running because it has no "closed" member. Pass null as the end for open play or a
// timestamp for timed play. The id is built from the device, so there can be one such leg for each
// device.
Json runningLeg(const std::string& deviceId, Json end) {
    return {{"id", "leg-" + deviceId},
            {"kind", "leg"},
            {"device", deviceId},
            {"group", "s"},
            {"start", "2026-03-05T17:00:00.000Z"},
            {"end", end},
            {"rate", 5000},
            {"rounding", 1}};
}

// The order of precedence is maintenance, then a running leg, then a pending booking close by,
// then free. A leg with an end also moves through busy, near the end and time up as its remaining
// seconds shrink.
TEST(DeviceState, FollowsMaintenancePlayAndBookings) {
    // The end shared by the timed cases. At 18:00:00 exactly 10 minutes are left, which already
    // counts as near the end, while one second earlier is still busy. At 18:09:59.5 less than a
    // whole second is left, which counts as time up.
    const std::string inTen = "2026-03-05T18:10:00.000Z";
    const struct {
        const char* rule;
        // Added to the devices Shop brings along. The maintenance case supplies its own d1, which
        // takes the place of Shop's. Bookings given without a status are pending.
        std::vector<Json> records;
        TimePoint now;
        std::string_view state;
    } cases[] = {
        {"maintenance wins over a running leg",
         {device("d1", "PS5 ١", 5000, {{"maintenance", true}}), runningLeg("d1", nullptr)},
         at("18:00:00"),
         kStateOutOfService},
        {"idle without bookings is free", {}, at("18:00:00"), kStateFree},
        {"a pending booking within 30 minutes reserves",
         {booking("b", "x", {"d1"}, at("18:29:59"), at("19:00:00"))},
         at("18:00:00"),
         kStateReserved},
        {"a booking 30 minutes ahead does not yet",
         {booking("b", "x", {"d1"}, at("18:30:00"), at("19:00:00"))},
         at("18:00:00"),
         kStateFree},
        {"a pending booking that began 5 minutes ago reserves",
         {booking("b", "x", {"d1"}, at("17:55:00"), at("19:00:00"), "وصل العميل")},
         at("18:00:00"),
         kStateReserved},
        {"a booking of another device does not reserve",
         {booking("b", "x", {"d2"}, at("18:10:00"), at("19:00:00"))},
         at("18:00:00"),
         kStateFree},
        {"bookings that are not pending never reserve",
         {booking("b1", "x", {"d1"}, at("18:10:00"), at("19:00:00"), "ملغي"),
          booking("b2", "x", {"d1"}, at("18:10:00"), at("19:00:00"), "لم يحضر"),
          booking("b3", "x", {"d1"}, at("18:10:00"), at("19:00:00"), "بدأ اللعب"),
          booking("b4", "x", {"d1"}, at("18:10:00"), at("19:00:00"), "مكتمل")},
         at("18:00:00"),
         kStateFree},
        {"an open leg is busy", {runningLeg("d1", nullptr)}, at("18:00:00"), kStateBusy},
        {"a running leg hides a booking",
         {runningLeg("d1", nullptr), booking("b", "x", {"d1"}, at("18:10:00"), at("19:00:00"))},
         at("18:00:00"),
         kStateBusy},
        {"10 minutes left is near the end", {runningLeg("d1", inTen)}, at("18:00:00"), kStateNearEnd},
        {"10 minutes and 1 second left is busy", {runningLeg("d1", inTen)}, at("17:59:59"), kStateBusy},
        {"half a second left is time up", {runningLeg("d1", inTen)}, at("18:09:59.5"), kStateTimeUp},
        {"past the end is time up", {runningLeg("d1", inTen)}, at("18:30:00"), kStateTimeUp},
        {"the warning setting moves the threshold",
         {runningLeg("d1", inTen), {{"id", "settings"}, {"kind", "settings"}, {"warning", 5}}},
         at("18:04:59"),
         kStateBusy},
        {"inside a shorter warning is near the end",
         {runningLeg("d1", inTen), {{"id", "settings"}, {"kind", "settings"}, {"warning", 5}}},
         at("18:05:00"),
         kStateNearEnd},
    };
    for (const auto& c : cases) {
        // A new shop for each case, as legs and bookings of one case would change the state in the
        // next.
        Shop shop(c.records);
        // The time is handed over by the case, so Shop's own clock plays no part in the result.
        EXPECT_EQ(stateOf(shop.s(), shop.record("d1"), c.now), c.state) << c.rule;
    }
}

// Text that is none of the known states falls back to the colour of a free device instead of
// failing.
TEST(DeviceState, EachStateHasItsColourRole) {
    const struct {
        std::string_view state;
        StateColour role;
    } cases[] = {
        {kStateFree, StateColour::free},         {kStateBusy, StateColour::busy},
        {kStateNearEnd, StateColour::nearEnd},   {kStateTimeUp, StateColour::timeUp},
        {kStateReserved, StateColour::reserved}, {kStateOutOfService, StateColour::outOfService},
        {"أي نص آخر", StateColour::free},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stateColourOf(c.state), c.role) << c.state;
}

// The records are given out of order, so the expected lists prove the sorting. A booking of
// several devices is listed for each of them, but just once when all devices are asked for.
TEST(Upcoming, ListsPendingBookingsByStartOfOneDeviceOrAll) {
    Json deleted = booking("deleted", "x", {"d1"}, at("18:05:00"), at("19:00:00"));
    // Pending and on d1, so nothing but the deleted mark can keep it out of the lists.
    deleted["deleted"] = true;
    Shop shop({
        booking("late", "x", {"d1"}, at("21:00:00"), at("22:00:00")),
        booking("other", "x", {"d2"}, at("19:00:00"), at("20:00:00"), "قادم"),
        booking("early", "x", {"d1", "d2"}, at("17:00:00"), at("18:00:00"), "وصل العميل"),
        booking("cancelled", "x", {"d1"}, at("18:00:00"), at("19:00:00"), "ملغي"),
        booking("sameStart", "x", {"d1"}, at("21:00:00"), at("21:30:00")),
        deleted,
    });
    // Reduces the bookings to their ids in the order returned, so a comparison checks both choice
    // and order, and a failure prints readable names.
    const auto ids = [](const std::vector<RecordPtr>& bookings) {
        std::vector<std::string> result;
        for (const RecordPtr& b : bookings)
            result.push_back(text(*b, "id"));
        return result;
    };
    // "late" and "sameStart" both begin at 21:00. "late" comes first although it ends half an hour
    // later, so the end does not decide the order.
    EXPECT_EQ(ids(upcoming(shop.s())), (std::vector<std::string>{"early", "other", "late", "sameStart"}));
    EXPECT_EQ(ids(upcoming(shop.s(), "d1")), (std::vector<std::string>{"early", "late", "sameStart"}));
    EXPECT_EQ(ids(upcoming(shop.s(), "d2")), (std::vector<std::string>{"early", "other"}));
}

} // namespace
} // namespace korvanta
