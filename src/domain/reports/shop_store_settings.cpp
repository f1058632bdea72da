// The shop's settings: one record, changed by merging the fields a settings dialog saves.
#include "core/state_error.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"

namespace korvanta {

Completion ShopStore::saveSettings(Json patch) {
    return _mutate("prices", "تعديل إعدادات المحل والأسعار", [patch = std::move(patch)](WorkingCopy& records) {
        // A patch of the wrong shape is a caller's mistake, not something the user can correct, so
        // it is not a StateError.
        if (!patch.is_object())
            throw std::invalid_argument("a settings patch is a map of fields");
        // A patch without deviceTypes passes and leaves the stored list alone.
        if (const auto types = patch.find("deviceTypes"); types != patch.end() && types->is_array() && types->empty())
            throw StateError("أضف نوع جهاز واحدًا على الأقل");

        Json* settings = records.edit("settings");
        if (!settings)
            settings = &records.put("settings", Json{{"id", "settings"}, {"kind", kinds::settings}});
        // The merge is one level deep: a typePrices object replaces the stored one whole, and
        // prices absent from it are gone.
        for (const auto& [key, value] : patch.items())
            (*settings)[key] = value;
    });
}

} // namespace korvanta
