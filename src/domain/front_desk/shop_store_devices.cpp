// The shop's devices: saving one whole, with its rates guarded by the prices permission, and archiving.
#include "core/ids.h"
#include "core/record.h"
#include "core/state_error.h"
#include "core/unicode_text.h"
#include "domain/billing/availability.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"

#include <algorithm>

namespace korvanta {
namespace {

// Counts the games kept, not the pieces typed, so blanks and repeats do not use up the limit.
constexpr std::size_t kMaxGames = 100;

// Trimmed, without empty pieces and repeats, the first occurrence keeping its place.
Json cleanGames(const std::vector<std::string>& typed) {
    std::vector<std::string> games;
    for (const std::string& piece : typed) {
        std::string game = trimBlanks(piece);
        // Names are compared after trimming and letter for letter: typed " Chess ", "", "Chess",
        // "chess" leaves "Chess" and "chess".
        if (game.empty() || std::find(games.begin(), games.end(), game) != games.end())
            continue;
        games.push_back(std::move(game));
        // Checked right after an addition, so the list stops at exactly 100 and the rest is
        // dropped without an error.
        if (games.size() == kMaxGames)
            break;
    }
    return games;
}

// An absent rate is stored as an explicit null, so the key is present in each saved device.
Json rateValue(const std::optional<std::int64_t>& rate) {
    return rate ? Json(*rate) : Json(nullptr);
}

// A missing rate and a null one are the same rate.
bool rateChanged(const Json& stored, std::string_view key, const Json& saved) {
    const auto it = stored.find(key);
    // The conditional yields a temporary, which the const reference keeps alive until the function
    // returns.
    const Json& before = it == stored.end() ? Json(nullptr) : *it;
    return before != saved;
}

} // namespace

// Creates a device when no id is given, otherwise replaces the stored one. The checks come before
// the single put, so a refused device never reaches it.
Completion ShopStore::saveDevice(DeviceFields device) {
    // Has to be built before device is moved into the lambda below. It shows the name as typed,
    // while the record gets the trimmed one.
    std::string action = "حفظ الجهاز " + device.name;
    return _mutate("devices", std::move(action), [this, device = std::move(device)](WorkingCopy& records) {
        const std::string name = trimBlanks(device.name);
        if (name.empty() || device.rate <= 0)
            throw StateError("أدخل اسم الجهاز وسعرًا صحيحًا");
        // The two optional rates may be left out, but one that is given must be positive: zero
        // does not stand for "no rate".
        if ((device.multiplayerRate && *device.multiplayerRate <= 0) || (device.groupRate && *device.groupRate <= 0))
            throw StateError("سعر اللعب الجماعي غير صالح");
        // The device's own record is skipped by id, so it can be saved again under its own name.
        // Archived devices are skipped too, which frees their names for reuse.
        for (const Json* other : records.ofKind("device"))
            if (!isDeleted(*other) && text(*other, "name") == name && (!device.id || text(*other, "id") != *device.id))
                throw StateError("اسم الجهاز مستخدم");

        const Json* stored = device.id ? records.find(*device.id) : nullptr;
        // Saving writes the record whole: under the id of another kind of record it would destroy that
        // record, and under an archived device's id it would bring the device back.
        if (stored && (!isKind(*stored, kinds::device) || isDeleted(*stored)))
            throw StateError(std::string(kDeviceUnavailable));

        const Json multiplayerRate = rateValue(device.multiplayerRate);
        const Json groupRate = rateValue(device.groupRate);
        // These two checks compare with what is already stored, so they do not apply to a device
        // that is being created.
        if (stored) {
            if (device.maintenance && legFor(*device.id))
                throw StateError("أنه الجلسة قبل وضع الجهاز خارج الخدمة");
            // Compares values, not which fields were sent, so a save that repeats the old rates
            // needs no permission. Stored rate 50 with no "groupRate" key, saved as 50 with an
            // empty group rate, counts as unchanged.
            const bool ratesChanged = rateChanged(*stored, "rate", Json(device.rate)) ||
                                      rateChanged(*stored, "multiplayerRate", multiplayerRate) ||
                                      rateChanged(*stored, "groupRate", groupRate);
            if (ratesChanged && !can("prices"))
                throw StateError("تعديل السعر يحتاج صلاحية الأسعار");
        }

        const std::string id = device.id ? *device.id : newId(m_clock.now());
        // Nothing is carried over from the stored record: a field added to devices elsewhere must
        // be listed here too, or the next save loses it.
        records.put(id, Json{{"id", id},
                             {"kind", kinds::device},
                             {"name", name},
                             {"type", device.type},
                             {"rate", device.rate},
                             {"multiplayerRate", multiplayerRate},
                             {"groupRate", groupRate},
                             {"vip", device.vip},
                             {"maintenance", device.maintenance},
                             {"notes", device.notes},
                             {"games", cleanGames(device.games)}});
    });
}

// Archiving only sets a flag and the record stays. From then on saveDevice refuses its id.
Completion ShopStore::deleteDevice(std::string deviceId) {
    // Read only for the action text. An unknown id gives an empty name here and is refused inside
    // the mutator.
    const RecordPtr current = find(deviceId);
    std::string action = "أرشفة الجهاز " + (current ? text(*current, "name") : std::string());
    return _mutate("devices", std::move(action), [this, deviceId = std::move(deviceId)](WorkingCopy& records) {
        Json* device = records.edit(deviceId);
        if (!device || !isKind(*device, kinds::device))
            throw StateError(std::string(kDeviceUnavailable));
        // A device that a pending booking holds cannot go, even when nobody is playing on it now.
        const std::vector<RecordPtr> bookings = pendingBookings();
        const bool promised = std::any_of(bookings.begin(), bookings.end(), [&](const RecordPtr& booking) {
            return bookingHoldsDevice(*booking, deviceId);
        });
        if (legFor(deviceId) || promised)
            throw StateError("الجهاز مرتبط بجلسة أو حجز");
        (*device)["deleted"] = true;
    });
}

} // namespace korvanta
