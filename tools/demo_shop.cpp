// The demo shop's fixed parts: its settings, staff, devices, menu, regular customers and controllers.
#include "demo_shop.h"

#include "core/ids.h"

#include "core/record.h"
#include "domain/front_desk/permissions.h"
#include "domain/record_kinds.h"
#include "domain/reports/settings_input.h"
#include "domain/store_values.h"

namespace korvanta::tool {
namespace {

// Names are drawn by position, so adding, removing or reordering entries changes the customers
// that a given seed produces.
const std::vector<std::string> kFirstNames = {"أحمد", "محمد", "يوسف",  "عمر",  "كريم", "مصطفى", "حسن",
                                              "علي",  "زياد", "مروان", "آدم",  "سيف",  "مالك",  "طارق",
                                              "خالد", "نور",  "ملك",   "ليلى", "سلمى", "هنا"};
const std::vector<std::string> kFamilyNames = {"سمير", "عادل", "فتحي", "إبراهيم", "منصور", "شريف", "رمضان", "جمال"};

// An empty multiplayerRate or groupRate is handed to the store as it is; only a rate of 0 is
// replaced by a default when the device is saved.
struct DeviceSpec {
    const char* name;
    const char* type;
    std::int64_t rate; // 0: the type's default price
    std::optional<std::int64_t> multiplayerRate;
    std::optional<std::int64_t> groupRate;
    bool vip;
    bool maintenance;
    std::vector<std::string> games;
};

struct ProductSpec {
    const char* name;
    const char* category;
    std::int64_t price;
    bool available;
};

// Advances the clock a little so that records made one after the other keep their order.
void pause(DemoShop& shop) {
    // Moves on by 20 to 90 seconds and uses up one random draw. An added or removed call therefore
    // shifts every later random choice, such as the phone numbers.
    shop.at(shop.clock.now() + std::chrono::seconds(shop.random.between(20, 90)));
}

} // namespace

std::chrono::minutes minutes(std::int64_t count) {
    return std::chrono::minutes(count);
}

// Switches only when someone else is acting, so repeated calls for the same person don't enter a
// new session. Somebody must already be signed in, because the current user is read without a null
// test.
void DemoShop::as(const std::string& staffId) {
    const RecordPtr current = store.currentUser();
    if (text(*current, "id") != staffId)
        store.enterSession(store.find(staffId));
}

// A change still pending counts as a failure too, because the following steps read its result at
// once. The step text becomes the start of the message, as in "running order: " followed by the
// store's error.
void DemoShop::ok(const Completion& done, const std::string& step) const {
    if (done.isPending())
        throw DemoFailure(step + ": the store did not finish the change");
    if (done.failed())
        throw DemoFailure(step + ": " + done.errorMessage());
}

// Relies on the store listing records oldest first. Callers use it right after creating a record,
// before another of that kind is added. With no records it returns an empty string.
std::string DemoShop::newest(std::string_view kind) const {
    const std::vector<RecordPtr> records = store.all(kind);
    return records.empty() ? std::string() : text(*records.back(), "id");
}

std::string DemoShop::customerName() {
    return random.pick(kFirstNames) + " " + random.pick(kFamilyNames);
}

std::string DemoShop::phone() {
    // The prefix list is a temporary that lives only until the end of this statement, so the
    // picked text must be copied into number and not kept as a reference. Eight digits follow,
    // giving 11 characters.
    std::string number = random.pick(std::vector<std::string>{"010", "011", "012", "015"});
    for (int digit = 0; digit < 8; ++digit)
        number += static_cast<char>('0' + random.between(0, 9));
    return number;
}

// Fills the employee, device, product and credit customer fields that later steps use. It doesn't
// set ownerId or switch staff, so it acts as whoever is signed in already. Settings come first
// because device rates are looked up from them.
void setUpShop(DemoShop& shop, TimePoint at) {
    ShopStore& store = shop.store;
    shop.at(at);
    shop.ok(store.saveSettings(shopSettingsPatch("صالة النجوم للألعاب", "ج.م", "device", 1, 10, true)),
            "shop settings");
    pause(shop);
    // Prices are written one "name=price" per line. "PS5 VIP" has a price of its own though it
    // isn't in the list of types.
    shop.ok(store.saveSettings(identitySettingsPatch("PS5, PS4, Xbox, PC", "PS5=60\nPS5 VIP=90\nPS4=40\nXbox=45\nPC=30",
                                                     false, nullptr)),
            "device types and prices");

    pause(shop);
    std::vector<std::string> permissions;
    for (const Json& key : defaultStaffPermissions())
        permissions.push_back(key.get<std::string>());
    permissions.insert(permissions.end(), {"orders", "players", "queue", "controllers"});
    shop.employeePassword = "demo-" + newId(at);
    shop.ok(store.saveStaff("منى عادل", "mona", shop.employeePassword, "Employee", permissions), "employee");
    shop.employeeId = shop.newest(kinds::staff);

    // The order carries over to shop.devices, and setUpPresent hands out free devices in that
    // order. With all of them idle, its group gets the first two PS5 devices and its booking the
    // VIP one.
    const std::vector<DeviceSpec> devices = {
        {"PS5 ١", "PS5", 0, 8000, 5000, false, false, {"EA FC 25", "Call of Duty", "Mortal Kombat 1"}},
        {"PS5 ٢", "PS5", 0, 8000, std::nullopt, false, false, {"EA FC 25", "GTA V", "Tekken 8"}},
        {"PS5 VIP", "PS5", 9000, 12000, 7500, true, false, {"EA FC 25", "Spider-Man 2", "Gran Turismo 7"}},
        {"PS4 ١", "PS4", 0, 5000, 3500, false, false, {"PES 2021", "FIFA 23", "Crash Bandicoot"}},
        {"PS4 ٢", "PS4", 0, std::nullopt, std::nullopt, false, false, {"PES 2021", "Minecraft"}},
        {"Xbox ١", "Xbox", 0, 6000, std::nullopt, false, false, {"Forza Horizon 5", "Halo Infinite"}},
        {"PC ١", "PC", 0, std::nullopt, std::nullopt, false, false, {"Valorant", "Counter-Strike 2", "Fortnite"}},
        {"PC ٢", "PC", 0, std::nullopt, std::nullopt, false, true, {"Valorant"}},
    };
    for (const DeviceSpec& spec : devices) {
        pause(shop);
        // A rate of 0 takes the default price: "PS5 ١" gets the one for "PS5", while "PS5 VIP"
        // brings its own 9000 and skips the lookup.
        shop.ok(store.saveDevice({.games = spec.games,
                                  .groupRate = spec.groupRate,
                                  .maintenance = spec.maintenance,
                                  .multiplayerRate = spec.multiplayerRate,
                                  .name = spec.name,
                                  .notes = spec.maintenance ? "مروحة التبريد تحتاج تغيير" : "",
                                  .rate = spec.rate ? spec.rate : defaultRate(store, spec.vip ? "PS5 VIP" : spec.type),
                                  .type = spec.type,
                                  .vip = spec.vip}),
                std::string("device ") + spec.name);
        // The device in maintenance exists in the store but stays out of the list, so no play or
        // booking is put on it. Eight are saved and seven listed.
        if (!spec.maintenance)
            shop.devices.push_back(shop.newest(kinds::device));
    }

    const std::vector<ProductSpec> products = {
        {"شاي", "مشروبات", 1000, true},         {"قهوة تركي", "مشروبات", 1500, true},
        {"نسكافيه", "مشروبات", 1800, true},     {"بيبسي", "مشروبات", 1200, true},
        {"مياه معدنية", "مشروبات", 500, true},  {"عصير مانجو", "مشروبات", 2000, true},
        {"شيبسي", "مأكولات", 700, true},        {"ساندوتش جبنة رومي", "مأكولات", 2500, true},
        {"بيتزا صغيرة", "مأكولات", 6000, true}, {"شاحن موبايل", "أخرى", 1000, false},
        {"كرواسون", "مأكولات", 1500, true},
    };
    for (const ProductSpec& spec : products) {
        pause(shop);
        shop.ok(store.saveProduct({.available = spec.available,
                                   .category = spec.category,
                                   .image = std::nullopt,
                                   .name = spec.name,
                                   .price = spec.price}),
                std::string("product ") + spec.name);
        // Leaves out the unavailable charger and the croissant, which is archived below, so nobody
        // orders them. Of 11 products, 9 are listed.
        if (spec.available && std::string(spec.name) != "كرواسون")
            shop.products.push_back(shop.newest(kinds::product));
    }
    pause(shop);
    // Archives whatever was saved last, so the croissant must stay the final row of the table.
    shop.ok(store.archiveProduct(shop.newest(kinds::product)), "archived product"); // no longer sold

    const std::vector<std::pair<std::string, std::int64_t>> customers = {
        {"أحمد سمير", 600}, {"يوسف منصور", 300}, {"ليلى جمال", 180}, {"كريم فتحي", 0}, {"مروان شريف", 0}};
    for (const auto& [name, credit] : customers) {
        pause(shop);
        shop.ok(store.saveCustomer(name, shop.phone(), credit ? "يفضل PS5" : ""), "customer " + name);
        // Customers without credit are saved but get no credit entry and don't join
        // creditCustomers. The first three rows do, in table order.
        if (credit == 0)
            continue;
        const std::string id = shop.newest(kinds::customer);
        shop.ok(store.addCustomerCredit(id, credit), "credit for " + name);
        shop.creditCustomers.push_back(id);
    }

    const std::vector<std::pair<std::string, std::string>> controllers = {
        {"ذراع PS5 رقم 1", "متاحة"},  {"ذراع PS5 رقم 2", "متاحة"}, {"ذراع PS5 رقم 3", "متاحة"},
        {"ذراع PS5 رقم 4", "متاحة"},  {"ذراع PS4 رقم 1", "متاحة"}, {"ذراع PS4 رقم 2", "متاحة"},
        {"ذراع Xbox رقم 1", "متاحة"}, {"ذراع Xbox رقم 2", "متاحة"}};
    for (const auto& [name, status] : controllers) {
        pause(shop);
        // Passing no id adds a new controller; setUpPresent passes the id of an existing one to
        // change it.
        shop.ok(store.saveController(std::nullopt, name, "", status), "controller " + name);
    }
}

} // namespace korvanta::tool
