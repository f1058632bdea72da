// The check that outside data must pass before it replaces the live records.
#include "core/format_error.h"
#include "domain/accounts/record_validation.h"
#include "domain/shop_store.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvanta {
namespace {

// Each test starts from this valid shop, changes a little, and compares the outcome of
// validateRecords with an expected text. The records depend on each other: leg l1 names device d1
// and session s1, order o1 names s1 and product p1, and booking b1 names d2. A single changed
// field can therefore break a reference. validationMessage turns every outcome tested here into
// text, either "accepted" or the message of the error thrown.
Json validShop() {
    Json items = Json::object();
    const auto add = [&](Json record) {
        // The id is copied out first, because the next line moves the record away.
        const std::string id = record.at("id");
        items[id] = std::move(record);
    };
    add({{"id", "settings"}, {"kind", "settings"}, {"logo", "iVBORw0KGgo="}});
    add({{"id", "d1"}, {"kind", "device"}, {"name", "PS5 1"}, {"rate", 5000}});
    add({{"id", "d2"}, {"kind", "device"}, {"name", "PS5 2"}, {"rate", 5000}});
    add({{"id", "s1"}, {"kind", "session"}, {"name", "زائر"}});
    // With a null end and no closed field this leg is running, which the test for two running legs
    // builds on.
    add({{"id", "l1"},
         {"kind", "leg"},
         {"device", "d1"},
         {"group", "s1"},
         {"start", "2026-03-05T18:00:00.000Z"},
         {"end", nullptr},
         {"rate", 5000}});
    add({{"id", "p1"}, {"kind", "product"}, {"name", "شاي"}, {"price", 1500}, {"image", nullptr}});
    // 999 is the largest quantity allowed, so the valid shop already covers the upper limit.
    add({{"id", "o1"}, {"kind", "order"}, {"group", "s1"}, {"product", "p1"}, {"unitPrice", 1500}, {"quantity", 999}});
    add({{"id", "b1"},
         {"kind", "booking"},
         {"devices", {"d2"}},
         {"start", "2026-03-05T20:00:00.000Z"},
         {"end", "2026-03-05T21:00:00.000Z"}});
    return items;
}

// Records are added in the order of the Json object, and that order decides which of several
// errors is reported first.
RecordMap recordsOf(const Json& items) {
    RecordMap records;
    for (const auto& [id, record] : items.items())
        records.set(id, std::make_shared<const Json>(record));
    return records;
}

std::string validationMessage(const Json& items) {
    try {
        // The "format: " prefix keeps the two error types apart, so a case fails if the right
        // message comes with the wrong type.
        validateRecords(recordsOf(items));
    } catch (const FormatError& error) {
        return std::string("format: ") + error.what();
    } catch (const StateError& error) {
        return error.what();
    }
    return "accepted";
}

const std::string kAccepted = "accepted";
const std::string kDateFormat = "format: " + std::string(kBadDateFormat);
const std::string kImageFormat = "format: " + std::string(kBadImageEncoding);

TEST(RecordValidation, AValidShopIsAccepted) {
    // The other tests rely on this: if the untouched shop were refused, their messages would say
    // nothing about the field they change.
    EXPECT_EQ(validationMessage(validShop()), kAccepted);
}

TEST(RecordValidation, EachRuleRefusesWithItsMessage) {
    const auto set = [](std::string id, std::string key, Json value) {
        // The arguments are captured by value, because the returned function runs long after set
        // has returned. Assigning through [] also adds a field that was missing, as with "closed"
        // on l1.
        return [=](Json& items) { items[id][key] = value; };
    };
    const auto erase = [](std::string id, std::string key) { return [=](Json& items) { items[id].erase(key); }; };
    const std::string leg(kBadLeg), order(kBadOrder), booking(kBadBooking), product(kBadProduct), image(kBadImage),
        badId(kBadRecordId);
    // Some limits are easy to miss. A whole number must be stored as an integer, so 5.0 is
    // refused. A bad date in a leg is a format error, while one in a booking gives the booking
    // message. Length is checked before encoding: 500,001 characters cannot be complete Base64,
    // yet the size message is expected.
    const struct {
        const char* rule;
        std::function<void(Json&)> change;
        std::string expected;
    } cases[] = {
        {"id must equal the key", set("d1", "id", "d9"), badId},
        {"id must be text", set("d1", "id", 7), badId},
        {"kind must be text", set("d1", "kind", 3), badId},
        {"a record must have a kind", erase("d1", "kind"), badId},
        {"a record must be a map", [](Json& items) { items["d1"] = "device"; }, badId},
        {"leg start must be a date-time", set("l1", "start", "yesterday"), kDateFormat},
        {"leg start must be present", erase("l1", "start"), kDateFormat},
        {"leg end, when present, must be a date-time", set("l1", "end", "2026-13-01T00:00:00Z"), kDateFormat},
        {"leg closed, when present, must be a date-time", set("l1", "closed", 5), kDateFormat},
        {"leg closed may be null", set("l1", "closed", nullptr), kAccepted},
        {"leg device must name a device", set("l1", "device", "missing"), leg},
        {"leg device must name a record of kind device", set("l1", "device", "s1"), leg},
        {"leg group must name a session", set("l1", "group", "d1"), leg},
        {"leg rate must be whole", set("l1", "rate", 1500.5), leg},
        {"leg rate written as a fraction is not whole", set("l1", "rate", 5.0), leg},
        {"leg rate must be a number", set("l1", "rate", "5000"), leg},
        {"leg rate may be zero", set("l1", "rate", 0), kAccepted},
        {"leg rate must not be negative", set("l1", "rate", -1), leg},
        {"leg total, when present, must not be negative", set("l1", "total", -5), leg},
        {"product price must be at least 1", set("p1", "price", 0), product},
        {"product name must be text", set("p1", "name", 12), product},
        {"order group must name a session", set("o1", "group", "l1"), order},
        {"order product must name a product", set("o1", "product", "d1"), order},
        {"order unit price must be at least 1", set("o1", "unitPrice", 0), order},
        {"order quantity above 999", set("o1", "quantity", 1000), order},
        {"order quantity below 1", set("o1", "quantity", 0), order},
        {"booking end must be after its start", set("b1", "end", "2026-03-05T20:00:00.000Z"), booking},
        {"booking start must be a date-time", set("b1", "start", "soon"), booking},
        {"booking devices must be a list", set("b1", "devices", "d2"), booking},
        {"booking devices must name devices", set("b1", "devices", Json{"d2", "s1"}), booking},
        {"picture of 500,000 characters", set("p1", "image", std::string(500000, 'A')), kAccepted},
        {"picture of 500,001 characters", set("p1", "image", std::string(500001, 'A')), image},
        {"logo must be text", set("settings", "logo", Json::array()), image},
        {"picture must be standard Base64", set("p1", "image", "iVBOR-w0KGgo_"), kImageFormat},
        {"picture of any kind of record is checked", set("d1", "image", "not base64!"), kImageFormat},
    };
    for (const auto& c : cases) {
        // Every case changes its own copy, so one broken field cannot affect the next case.
        Json items = validShop();
        c.change(items);
        EXPECT_EQ(validationMessage(items), c.expected) << c.rule;
    }
}

TEST(RecordValidation, TwoRunningLegsOnOneDevice) {
    Json items = validShop();
    Json second = items["l1"];
    // The copy needs its own id equal to its key, or the id rule would refuse it before the legs
    // are compared. Both legs now run on d1.
    second["id"] = "l2";
    items["l2"] = second;
    EXPECT_EQ(validationMessage(items), std::string(kTwoRunningLegs));

    // Both variants start from the refused data and change one field of l2, so that field alone
    // makes the difference. The end of l2 stays null: setting closed is enough to stop a leg.
    Json closed = items;
    closed["l2"]["closed"] = "2026-03-05T19:00:00.000Z";
    EXPECT_EQ(validationMessage(closed), kAccepted) << "a closed leg does not run";
    Json deleted = items;
    deleted["l2"]["deleted"] = true;
    EXPECT_EQ(validationMessage(deleted), kAccepted) << "a deleted leg does not run";
}

TEST(RecordValidation, TheFirstBadRecordInMapOrderIsReported) {
    Json items = validShop();
    // Both records are bad, but validation stops at the first: d1 was added before p1, so the id
    // message hides the price message.
    items["d1"]["id"] = "wrong"; // comes before p1
    items["p1"]["price"] = 0;
    EXPECT_EQ(validationMessage(items), std::string(kBadRecordId));
}

} // namespace
} // namespace korvanta
