// The owner's management of staff accounts: adding, editing, enabling and their permissions.
#include "core/ids.h"
#include "core/record.h"
#include "core/state_error.h"
#include "core/unicode_text.h"
#include "domain/accounts/password.h"
#include "domain/front_desk/permissions.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"

namespace korvanta {
namespace {

// Adds, edits, enables and disables staff accounts and sets their permissions, for a logged-in
// owner. Each change ends in a _mutate callback that tests for the owner again and refuses what is
// not allowed. A new account or a new password is hashed first and the mutation starts only when
// the hash is ready, so what held before hashing may no longer hold; those paths test the owner
// both before hashing and inside the mutation. User names are stored trimmed but compared
// normalized.
constexpr std::string_view kOwnersOnly = "إدارة الموظفين للمالك فقط";
constexpr std::string_view kIncompleteNewStaff = "أكمل البيانات ورمز دخول لا يقل عن 6 خانات";
constexpr std::string_view kIncompleteEdit = "أكمل البيانات؛ رمز الدخول الجديد 6 خانات على الأقل";
constexpr std::string_view kUsernameExists = "اسم المستخدم موجود بالفعل";
constexpr std::string_view kUsernameTaken = "اسم المستخدم موجود";
constexpr std::string_view kNoSuchAccount = "الحساب غير موجود";
constexpr std::string_view kCannotChangeAccount = "لا يمكن تعديل هذا الحساب";
constexpr std::size_t kMinimumStaffPassword = 6;

// Another staff record (not deleted, not excluded) already answers to this user name at login.
bool usernameInUse(const WorkingCopy& records, const std::string& username, std::string_view excludedId = {}) {
    // Both sides are normalized because the stored name is only trimmed. A deleted account frees
    // its user name, while a disabled one still holds it.
    const std::string wanted = _normalizeUsername(username);
    for (const Json* staff : records.ofKind("staff"))
        if (!isDeleted(*staff) && text(*staff, "id") != excludedId &&
            _normalizeUsername(text(*staff, "username")) == wanted)
            return true;
    return false;
}

// Refuses an unknown id and a record of another kind, so callers dereference the result without a
// null test. That holds only as long as refuse() does not return.
Json* editableStaff(WorkingCopy& records, const std::string& id) {
    Json* staff = records.edit(id);
    if (!staff || !isKind(*staff, kinds::staff))
        refuse(kNoSuchAccount);
    return staff;
}

} // namespace

// The order matters: currentUser() is dereferenced only after isLoggedIn() has held.
bool ShopStore::ownerIsLoggedIn() const {
    return isLoggedIn() && isOwner(*currentUser());
}

// A password is kept in the form the login's last candidate gives (blanks trimmed, Arabic-Indic and
// Persian digits made ASCII), so it logs in whichever digits are typed. Hashes stored before
// this keep matching through the login's first candidate, the text as typed.
Completion ShopStore::hashThenMutate(const std::string& password,
                                     std::function<Completion(std::string salt, std::string hash)> next) {
    // Each call draws a new salt and hands it on with the hash made from it; the two must be
    // stored together.
    std::string salt = newId(m_clock.now());
    Completion done;
    // The caller already holds done while these callbacks settle it. A hashing error fails it and
    // next is not run; otherwise done takes the outcome of the Completion that next returns.
    m_hasher->hash({{_normalizePin(password), salt}}, [salt, done, next = std::move(next)](HashResult result) {
        if (result.error)
            return done.fail(result.error);
        next(salt, std::move(result.hashes.at(0))).then([done](const Completion& change) { done.settleLike(change); });
    });
    return done;
}

Completion ShopStore::saveStaff(const std::string& name, const std::string& username, const std::string& password,
                                const std::string& role, const std::vector<std::string>& permissions) {
    if (!ownerIsLoggedIn())
        return Completion::refused(kOwnersOnly);
    // The length counts the form that is kept, so blanks around a password do not make it long enough.
    if (trimBlanks(name).empty() || trimBlanks(username).empty() ||
        characterCount(_normalizePin(password)) < kMinimumStaffPassword)
        return Completion::refused(kIncompleteNewStaff);
    const Json permissionList = permissions;
    // This can run after saveStaff has returned. [=] copies the strings behind the reference
    // parameters; capturing by reference would leave them dangling.
    return hashThenMutate(password, [=, this](std::string salt, std::string hash) {
        return _mutate("devices", "إضافة الموظف " + name, [=, this](WorkingCopy& records) {
            // Checked again here: whoever is logged in now is who the change is made by.
            if (!ownerIsLoggedIn())
                refuse(kOwnersOnly);
            // Tested on the records being changed, not before hashing, because another account may
            // take the name while the password is being hashed.
            if (usernameInUse(records, username))
                refuse(kUsernameExists);
            const std::string id = newId(m_clock.now());
            records.put(id, Json{{"id", id},
                                 {"kind", kinds::staff},
                                 {"name", trimBlanks(name)},
                                 {"username", trimBlanks(username)},
                                 {"role", role},
                                 {"permissions", permissionList},
                                 {"salt", salt},
                                 {"hash", hash}});
        });
    });
}

Completion ShopStore::editStaff(const std::string& id, const std::string& name, const std::string& username,
                                const std::string& newPassword) {
    if (!ownerIsLoggedIn())
        return Completion::refused(kOwnersOnly);
    // An empty newPassword keeps the present one, so the length is measured only when something
    // was typed. Three blanks are not empty: they normalize to 0 characters, fewer than 6, and are
    // refused.
    if (trimBlanks(name).empty() || trimBlanks(username).empty() ||
        (!newPassword.empty() && characterCount(_normalizePin(newPassword)) < kMinimumStaffPassword))
        return Completion::refused(kIncompleteEdit);
    const RecordPtr current = find(id);
    // The name is read before the change, so the action text shows the old one. An unknown id
    // leaves it blank here and is refused later by editableStaff.
    const std::string action = "تعديل حساب " + (current ? text(*current, "name") : std::string());
    // Shared by both paths below: without credentials it runs at once and leaves the password
    // alone, with them it runs after hashing.
    auto change = [=, this](std::optional<std::pair<std::string, std::string>> credentials) {
        return _mutate("devices", action, [=, this](WorkingCopy& records) {
            if (!ownerIsLoggedIn())
                refuse(kOwnersOnly);
            Json& staff = *editableStaff(records, id);
            // The account's own id is excluded; otherwise saving it with its user name unchanged
            // would clash with itself.
            if (usernameInUse(records, username, id))
                refuse(kUsernameTaken);
            staff["name"] = trimBlanks(name);
            staff["username"] = trimBlanks(username);
            // Salt and hash change together, since a hash can only be checked with the salt it was
            // made from.
            if (credentials) {
                staff["salt"] = credentials->first;
                staff["hash"] = credentials->second;
            }
        });
    };
    if (newPassword.empty())
        return change(std::nullopt);
    return hashThenMutate(newPassword, [change](std::string salt, std::string hash) {
        return change(std::make_pair(std::move(salt), std::move(hash)));
    });
}

Completion ShopStore::toggleStaff(const std::string& id) {
    const RecordPtr current = find(id);
    return _mutate("devices", "تغيير إتاحة الموظف " + (current ? text(*current, "name") : std::string()),
                   [this, id](WorkingCopy& records) {
                       if (!ownerIsLoggedIn())
                           refuse(kCannotChangeAccount);
                       Json& staff = *editableStaff(records, id);
                       // Owner accounts cannot be toggled, so an owner cannot disable himself
                       // here.
                       if (isOwner(staff))
                           refuse(kCannotChangeAccount);
                       // saveStaff writes no "disabled" field, so the first toggle of a new
                       // account adds it.
                       staff["disabled"] = !flag(staff, "disabled");
                   });
}

Completion ShopStore::updateStaffPermissions(const std::string& id, const std::vector<std::string>& permissions) {
    const RecordPtr current = find(id);
    const Json permissionList = permissions;
    return _mutate("devices", "تعديل صلاحيات " + (current ? text(*current, "name") : std::string()),
                   [this, id, permissionList](WorkingCopy& records) {
                       if (!ownerIsLoggedIn())
                           refuse(kCannotChangeAccount);
                       Json& staff = *editableStaff(records, id);
                       if (isOwner(staff))
                           refuse(kCannotChangeAccount);
                       // The list replaces the old one whole, so a caller must pass every
                       // permission to keep; an empty list takes all away.
                       staff["permissions"] = permissionList;
                   });
}

} // namespace korvanta
