// Devices: saving one whole, the prices permission on its rates, and archiving.
#include "domain/store_values.h"
#include "front_desk_fixture.h"

namespace korvanta {
namespace {

using test::at;
using test::booking;
using test::device;
using test::lastActivity;
using test::Shop;
using test::staff;
using test::succeeded;
using Fields = DeviceFields;

// d1's fields as stored by the fixture, for edits that change one thing.
Fields d1() {
    // Fields left out here keep their defaults, which a save writes as null multiplayer and group
    // rates, false flags, empty notes and no games. The id is what turns a save into an edit of
    // d1.
    return {.id = "d1", .name = "PS5 ١", .rate = 5000, .type = "PS5"};
}

// No id is passed, so saveDevice adds a device. Of the six games given, the blank and the newline
// are dropped, " GTA V " is trimmed and the second "FIFA 25" is skipped, which leaves three in the
// order they were first given.
TEST(SaveDevice, WritesANewDeviceWholeInItsKeyOrderWithItsGamesCleaned) {
    Shop shop;
    shop.ok(shop.s().saveDevice({.games = {"FIFA 25", " GTA V ", "", "FIFA 25", "\n", "Tekken"},
                                 .groupRate = 4000,
                                 .multiplayerRate = std::nullopt,
                                 .name = "  PS5 ٣ ",
                                 .notes = " بجوار الشباك ",
                                 .rate = 5500,
                                 .type = "PS5",
                                 .vip = true}));
    // The new device is the last in the list. Its id is made by the store, so the expected record
    // below borrows it from the saved one. Names are trimmed but notes keep their outer spaces.
    const Json saved = *devices(shop.s()).back();
    EXPECT_EQ(saved, (Json{{"id", saved.at("id")},
                           {"kind", "device"},
                           {"name", "PS5 ٣"},
                           {"type", "PS5"},
                           {"rate", 5500},
                           {"multiplayerRate", nullptr},
                           {"groupRate", 4000},
                           {"vip", true},
                           {"maintenance", false},
                           {"notes", " بجوار الشباك "},
                           {"games", {"FIFA 25", "GTA V", "Tekken"}}}));
    // The log does not use the trimmed name. Of the three spaces before it, one belongs to the
    // message and two came with the input, as did the trailing one.
    EXPECT_EQ(lastActivity(shop.s()), "حفظ الجهاز   PS5 ٣ ") << "the name as passed";
}

TEST(SaveDevice, KeepsTheFirstHundredGames) {
    Shop shop;
    Fields fields = d1();
    // The 120 names all differ, so cleaning removes none of them and the cap alone brings the list
    // down to 100. Finding number 100 at the end shows that the surplus is cut from the tail.
    for (int i = 1; i <= 120; ++i)
        fields.games.push_back("لعبة " + std::to_string(i));
    shop.ok(shop.s().saveDevice(fields));
    const Json& games = shop.record("d1").at("games");
    ASSERT_EQ(games.size(), 100u);
    EXPECT_EQ(games.back(), "لعبة 100");
}

TEST(SaveDevice, AnEditRewritesTheRecordAndDropsWhatItDoesNotWrite) {
    // This d1 takes the place of the fixture's own, so the shop still has two devices. The key
    // "legacy" is not one that saveDevice writes, so its absence afterwards shows that the record
    // is built anew and not merged into the old one.
    Shop shop({device("d1", "PS5 ١", 5000, {{"legacy", "x"}})});
    Fields fields = d1();
    fields.name = "PS5 الكبير";
    shop.ok(shop.s().saveDevice(fields));
    EXPECT_EQ(shop.record("d1"), (Json{{"id", "d1"},
                                       {"kind", "device"},
                                       {"name", "PS5 الكبير"},
                                       {"type", "PS5"},
                                       {"rate", 5000},
                                       {"multiplayerRate", nullptr},
                                       {"groupRate", nullptr},
                                       {"vip", false},
                                       {"maintenance", false},
                                       {"notes", ""},
                                       {"games", Json::array()}}));
    EXPECT_EQ(devices(shop.s()).size(), 2u) << "edited in place, not added";
}

TEST(SaveDevice, NamesAreUniqueOnlyAmongDevicesThatAreNotArchived) {
    // The archived device holds the very name that the new one asks for, so the save passes
    // because archived names are free again.
    Shop shop({device("old", "PC ١", 3000, {{"deleted", true}})});
    shop.ok(shop.s().saveDevice({.name = "PC ١", .rate = 3000, .type = "PC"}));
    // A device is left out of its own name check, otherwise no edit that keeps the name could be
    // saved.
    EXPECT_TRUE(succeeded(shop.s().saveDevice(d1()))) << "its own unchanged name";
}

// The clerk holds "devices" and nothing else, so the clerk may edit a device but not alter what it
// costs. The check compares the fields with the stored record, so passing the old rates again is
// no change.
TEST(SaveDevice, RateChangesNeedThePricesPermissionOnlyForExistingDevices) {
    Shop shop({device("d1", "PS5 ١", 5000, {{"multiplayerRate", 7000}}), staff("clerk", {"devices"})});
    shop.logIn("clerk");
    Fields same = d1();
    // The stored multiplayer rate has to be repeated. Left empty, it would count as clearing the
    // rate, and the accepted cases below would be refused for that instead of testing their own
    // field.
    same.multiplayerRate = 7000;

    // Each entry is a copy of the unchanged fields with at most one edit. The cases run from top
    // to bottom on one shop and accepted saves stay in place, so "back in service" undoes the
    // maintenance flag set by the case before it.
    const struct {
        const char* rule;
        Fields fields;
        bool accepted;
    } cases[] = {
        {"renaming",
         [&] {
             Fields f = same;
             f.name = "PS5 VIP";
             return f;
         }(),
         true},
        {"out of service",
         [&] {
             Fields f = same;
             f.maintenance = true;
             return f;
         }(),
         true},
        {"back in service", same, true},
        {"games",
         [&] {
             Fields f = same;
             f.games = {"FIFA"};
             return f;
         }(),
         true},
        {"a missing group rate is the same as none", same, true},
        {"the hourly rate",
         [&] {
             Fields f = same;
             f.rate = 5500;
             return f;
         }(),
         false},
        {"clearing the multiplayer rate",
         [&] {
             Fields f = same;
             // Going from 7000 to no rate is a price change as much as going from one number to
             // another.
             f.multiplayerRate.reset();
             return f;
         }(),
         false},
        {"adding a group rate",
         [&] {
             Fields f = same;
             // The opposite direction counts too: the device has no group rate, so setting 4000 is
             // a change.
             f.groupRate = 4000;
             return f;
         }(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        if (c.accepted)
            shop.ok(shop.s().saveDevice(c.fields));
        else
            shop.refused([&] { return shop.s().saveDevice(c.fields); }, "تعديل السعر يحتاج صلاحية الأسعار");
    }
    EXPECT_TRUE(succeeded(
        shop.s().saveDevice({.groupRate = 1, .multiplayerRate = 99999, .name = "جديد", .rate = 7, .type = "PC"})))
        << "a new device needs no prices permission, whatever its rates";

    // The owner makes the same edit that was refused to the clerk, from 5000 to 5500, so the
    // difference in outcome comes from who is logged in.
    shop.logIn("owner");
    Fields raised = same;
    raised.rate = 5500;
    shop.ok(shop.s().saveDevice(raised));
    EXPECT_EQ(shop.record("d1").at("rate"), 5500);
}

TEST(SaveDevice, SwitchingOutOfServiceWaitsForTheRunningSessionButBackInServiceNeverDoes) {
    // The device starts out of service and has to be saved back into service before a session is
    // started on it.
    Shop shop({device("d1", "PS5 ١", 5000, {{"maintenance", true}})});
    shop.ok(shop.s().saveDevice(d1()));
    shop.startTimed("d1", 60);
    Fields off = d1();
    off.maintenance = true;
    // The refusal is tied to the switch itself. The next save, with the flag still false, passes
    // while the same session is running.
    shop.refused([&] { return shop.s().saveDevice(off); }, "أنه الجلسة قبل وضع الجهاز خارج الخدمة");
    EXPECT_TRUE(succeeded(shop.s().saveDevice(d1()))) << "staying in service while it runs";
}

TEST(SaveDevice, RefusesWithTheReasonAndWritesNothing) {
    // "gone" is an archived device and "s1" a record of another kind. Both ids exist in the store,
    // yet both are refused as unavailable devices.
    Shop shop({device("gone", "قديم", 3000, {{"deleted", true}}), {{"id", "s1"}, {"kind", "session"}}});
    // Applies one change to a fresh copy of d1's valid fields, so a refusal can be traced to that
    // change.
    const auto with = [](auto change) {
        Fields f = d1();
        change(f);
        return f;
    };
    // A multiplayer rate of 0 does not mean "no rate"; an empty optional does. The name " PS5 ٢ "
    // clashes with d2 because names are compared after trimming.
    const struct {
        const char* rule;
        Fields fields;
        std::string refusal;
    } cases[] = {
        {"a blank name", with([](Fields& f) { f.name = " \t"; }), "أدخل اسم الجهاز وسعرًا صحيحًا"},
        {"a rate of 0", with([](Fields& f) { f.rate = 0; }), "أدخل اسم الجهاز وسعرًا صحيحًا"},
        {"a multiplayer rate of 0", with([](Fields& f) { f.multiplayerRate = 0; }), "سعر اللعب الجماعي غير صالح"},
        {"a negative group rate", with([](Fields& f) { f.groupRate = -100; }), "سعر اللعب الجماعي غير صالح"},
        {"the name of another device", with([](Fields& f) { f.name = " PS5 ٢ "; }), "اسم الجهاز مستخدم"},
        {"a new device named like one", {.name = "PS5 ١", .rate = 100}, "اسم الجهاز مستخدم"},
        {"an archived device cannot be edited", {.id = "gone", .name = "قديم", .rate = 3000}, "الجهاز غير متاح"},
        {"an id of another kind of record", {.id = "s1", .name = "جلسة", .rate = 3000}, "الجهاز غير متاح"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        shop.refused([&] { return shop.s().saveDevice(c.fields); }, c.refusal);
    }
    // The fields are valid and unchanged, so the refusal can come from nothing but the missing
    // permission.
    shop.logIn("manager");
    shop.refused([&] { return shop.s().saveDevice(d1()); }, std::string(kNoPermission));
}

TEST(DeleteDevice, ArchivesOnlyAFreeDeviceThatNoPendingBookingHolds) {
    // The booking holds d2 and the session started next holds d1, so the two reasons for refusing
    // an archive are tested on separate devices with the same message.
    Shop shop({device("d3", "PS4", 4000), booking("bk", "منى", {"d2"}, at("20:00:00"), at("21:00:00"))});
    const std::string session = shop.startTimed("d1", 30);
    shop.refused([&] { return shop.s().deleteDevice("d1"); }, "الجهاز مرتبط بجلسة أو حجز");
    shop.refused([&] { return shop.s().deleteDevice("d2"); }, "الجهاز مرتبط بجلسة أو حجز");
    shop.refused([&] { return shop.s().deleteDevice("s-none"); }, "الجهاز غير متاح");
    // A session's id finds a record, but one that is not a device, so the answer is the same as
    // for an unknown id.
    shop.refused([&] { return shop.s().deleteDevice(session); }, "الجهاز غير متاح");

    // Cancelling the booking frees d2 and finishing the session frees d1. Without these steps both
    // archives would be refused as above.
    shop.ok(shop.s().bookingStatus("bk", "ملغي"));
    shop.ok(shop.s().deleteDevice("d2"));
    shop.ok(shop.s().finish(session));
    EXPECT_TRUE(succeeded(shop.s().deleteDevice("d1"))) << "a finished session does not hold its device";

    // Rebuilds the fixture's d2 and adds the deleted mark, the one difference that archiving may
    // make.
    Json archived = device("d2", "PS5 ٢", 6000);
    archived["deleted"] = true;
    EXPECT_EQ(shop.record("d2"), archived) << "archiving changes nothing else";
    EXPECT_EQ(lastActivity(shop.s()), "أرشفة الجهاز PS5 ١");
    // Archived devices drop out of the list, while d2's record could still be read by id just
    // above.
    EXPECT_EQ(test::idsOf(devices(shop.s())), std::vector<std::string>{"d3"});
}

} // namespace
} // namespace korvanta
