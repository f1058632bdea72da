// Setting up, taking over or re-keying the owner account of a shop account on this machine.
#include "core/ids.h"
#include "core/record.h"
#include "core/state_error.h"
#include "core/unicode_text.h"
#include "domain/accounts/account_spaces.h"
#include "domain/accounts/password.h"
#include "domain/accounts/record_validation.h"
#include "domain/front_desk/permissions.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "storage/database.h"

namespace korvanta {
namespace {

constexpr std::string_view kWrongCredentials = "اسم المستخدم أو كلمة المرور غير صحيحة";
constexpr std::string_view kTooManyAttempts = "محاولات كثيرة. انتظر دقيقة ثم حاول مجددًا";
constexpr std::string_view kNoAccountKey = "تعذر تحديد الحساب";
constexpr std::string_view kShortOwnerPassword = "كلمة مرور المالك يجب ألا تقل عن 10 أحرف";
constexpr std::size_t kMinimumOwnerPassword = 10;

bool isStaff(const Json& record) {
    return isKind(record, kinds::staff);
}

bool hasStaff(const RecordMap& records) {
    bool found = false;
    records.forEach([&](const std::string&, const RecordPtr& record) { found = found || isStaff(*record); });
    return found;
}

bool namesUser(const Json& record, const std::string& normalizedName) {
    return isStaff(record) && _normalizeUsername(text(record, "username")) == normalizedName;
}

bool holdsStaffNamed(const RecordMap& records, const std::string& normalizedName) {
    bool found = false;
    records.forEach(
        [&](const std::string&, const RecordPtr& record) { found = found || namesUser(*record, normalizedName); });
    return found;
}

// Whose credentials may take an existing shop over: an enabled owner of it, never an employee,
// who would otherwise make himself the owner.
std::vector<RecordPtr> enabledOwnersNamed(const RecordMap& records, const std::string& normalizedName) {
    std::vector<RecordPtr> found;
    records.forEach([&](const std::string&, const RecordPtr& record) {
        if (namesUser(*record, normalizedName) && !isDeleted(*record) && !flag(*record, "disabled") && isOwner(*record))
            found.push_back(record);
    });
    return found;
}

bool stillMayLogIn(const RecordPtr& now, const Json& checked) {
    if (!now || isDeleted(*now) || flag(*now, "disabled"))
        return false;
    for (const char* key : {"kind", "username", "salt", "hash"})
        if (text(*now, key) != text(checked, key))
            return false;
    return true;
}

} // namespace

Completion ShopStore::provisionAccount(const std::string& accountKey, const std::string& shopName,
                                       const std::string& ownerName, const std::string& username,
                                       const std::string& password) {
    const std::string key = trimBlanks(accountKey);
    if (key.empty())
        return Completion::refused(kNoAccountKey);
    const std::string user = _normalizeUsername(username);
    const std::string pin = _normalizePin(password);

    // The account's data: the live records when they are this account's, else its parked space,
    // else the first parked account holding this user name, else nothing (a new shop).
    std::shared_ptr<const RecordMap> data;
    std::optional<std::string> takenFrom;
    bool fromLive = false;
    const bool liveHasStaff = !m_indexes.positionsOf(kinds::staff).empty();
    const std::string liveKey = liveHasStaff ? text(*settings(), "accountKey") : "";
    if (liveHasStaff && liveKey == key) {
        data = m_items;
        fromLive = true;
    } else if (auto own = account_spaces::read(m_database, key); own && own->items) {
        data = own->items;
    } else {
        for (account_spaces::Space& space : account_spaces::readAll(m_database)) {
            // The live account's own space is an old copy of what is live; it is parked over anyway.
            if (!space.items || (!liveKey.empty() && space.key == liveKey))
                continue;
            if (holdsStaffNamed(*space.items, user)) {
                data = space.items;
                takenFrom = space.key;
                break;
            }
        }
    }
    if (!data)
        data = std::make_shared<const RecordMap>();

    try {
        if (data->size() > 0)
            validateRecords(*data);
    } catch (...) {
        return Completion::failure(std::current_exception());
    }

    // Data with staff belongs to an existing shop: only that shop's credentials take it over, and
    // guessing them is throttled like any login. A new shop gets a password worth the name.
    const bool existingShop = hasStaff(*data);
    std::vector<RecordPtr> credentials;
    if (existingShop) {
        if (loginLocked())
            return Completion::refused(kTooManyAttempts);
        credentials = enabledOwnersNamed(*data, user);
        if (credentials.empty()) {
            countFailedLogin();
            return Completion::refused(kWrongCredentials);
        }
    } else if (characterCount(pin) < kMinimumOwnerPassword) {
        return Completion::refused(kShortOwnerPassword);
    }

    const std::string salt = newId(m_clock.now());
    Completion done;
    checkPasswords(credentials, password, {{pin, salt}}, [=, this](PasswordCheck check) {
        if (check.error)
            return done.fail(check.error);
        if (existingShop && !check.matched) {
            countFailedLogin();
            return done.fail(refusal(kWrongCredentials));
        }
        const RecordPtr verified = existingShop ? credentials[*check.matched] : nullptr;
        finishProvisioning(done, data, fromLive, takenFrom, key, shopName, ownerName, user, salt,
                           check.extraHashes.at(0), verified);
    });
    return done;
}

void ShopStore::finishProvisioning(const Completion& done, std::shared_ptr<const RecordMap> data, bool fromLive,
                                   std::optional<std::string> takenFrom, const std::string& accountKey,
                                   const std::string& shopName, const std::string& ownerName,
                                   const std::string& username, const std::string& salt, const std::string& hash,
                                   RecordPtr verified) {
    try {
        // Changes committed while the password was hashed are part of the live data to keep; the
        // credentials checked must still hold in it.
        if (fromLive && data != m_items) {
            data = m_items;
            if (verified && !stillMayLogIn(data->find(text(*verified, "id")), *verified))
                return done.fail(refusal(kWrongCredentials));
        }
        auto next = std::make_shared<RecordMap>(*data);

        const RecordPtr existing = verified ? next->find(text(*verified, "id")) : nullptr;
        Json owner = existing ? *existing : Json::object();
        const std::string id = existing ? text(*existing, "id") : newId(m_clock.now());
        const std::string name = trimBlanks(ownerName);
        owner["id"] = id;
        owner["kind"] = kinds::staff;
        owner["name"] = name.empty() ? username : name;
        owner["username"] = username;
        owner["salt"] = salt;
        owner["hash"] = hash;
        owner["role"] = kOwnerRole;
        owner["disabled"] = false;
        owner["permissions"] = allPermissionKeys();
        next->set(id, std::make_shared<const Json>(std::move(owner)));

        const RecordPtr storedSettings = next->find("settings");
        Json settings = storedSettings && storedSettings->is_object() ? *storedSettings : Json::object();
        settings["id"] = "settings";
        settings["kind"] = kinds::settings;
        settings["shop"] = trimBlanks(shopName);
        settings["accountKey"] = accountKey;
        const std::pair<const char*, Json> defaults[] = {
            {"currency", "ج.م"}, {"rounding", 1}, {"billing", "device"}, {"warning", 10}, {"sound", true}};
        for (const auto& [settingKey, value] : defaults)
            if (!has(settings, settingKey))
                settings[settingKey] = value;
        next->set("settings", std::make_shared<const Json>(std::move(settings)));

        if (takenFrom == accountKey)
            takenFrom.reset();
        switchLiveData({std::move(next), accountKey, id, Json{{"dirty", true}, {"generation", 1}, {"revision", 0}},
                        std::move(takenFrom)});
    } catch (...) {
        return done.fail(std::current_exception());
    }
    // Only a check of existing credentials clears the throttle; creating a shop proves nothing.
    if (verified)
        clearFailedLogins();
    done.succeed();
}

} // namespace korvanta
