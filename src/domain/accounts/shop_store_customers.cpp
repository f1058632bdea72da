// Registered customers: saving (matched by phone) and deleting.
#include "core/ids.h"
#include "core/record.h"
#include "core/stamp.h"
#include "core/state_error.h"
#include "core/unicode_text.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"

namespace korvanta {
namespace {

// Saves and deletes customers as changes handed to _mutate, whose callbacks do the checking and
// editing on a WorkingCopy. A save looks for an undeleted customer with the same phone and
// overwrites that record, or else adds one. A delete only marks the record, and the phone search
// passes over marked records, so saving the same phone later registers a new customer under a new
// id.
constexpr std::string_view kNameRequired = "أدخل اسم العميل";
constexpr std::string_view kNoSuchCustomer = "العميل غير موجود";

} // namespace

Completion ShopStore::saveCustomer(const std::string& name, const std::string& phone, const std::string& notes) {
    return _mutate("customers", "حفظ العميل " + name, [=, this](WorkingCopy& records) {
        const std::string trimmedName = trimBlanks(name);
        if (trimmedName.empty())
            throw StateError(std::string(kNameRequired));
        // Phones are stored trimmed, so the typed phone is compared trimmed: a stray blank must not
        // register the same customer twice.
        const std::string trimmedPhone = trimBlanks(phone);
        const Json* existing = nullptr;
        // An empty phone matches nobody; otherwise two customers without a phone would be merged
        // into one record.
        if (!trimmedPhone.empty())
            for (const Json* customer : records.ofKind("customer"))
                if (!isDeleted(*customer) && text(*customer, "phone") == trimmedPhone) {
                    existing = customer;
                    break;
                }
        const std::string id = existing ? text(*existing, "id") : newId(m_clock.now());
        Json customer{
            {"id", id}, {"kind", kinds::customer}, {"name", trimmedName}, {"phone", trimmedPhone}, {"notes", notes}};
        // The record is built afresh and replaces the old one, so of the old fields not set above
        // only creditMinutes carries over. Without this copy, correcting a name would lose it.
        if (existing && existing->contains("creditMinutes"))
            customer["creditMinutes"] = existing->at("creditMinutes");
        records.put(id, std::move(customer));
    });
}

Completion ShopStore::deleteCustomer(const std::string& id) {
    const RecordPtr current = find(id);
    return _mutate("customers", "حذف العميل " + (current ? text(*current, "name") : std::string()),
                   [this, id](WorkingCopy& records) {
                       Json* customer = records.edit(id);
                       if (!customer || !isKind(*customer, kinds::customer))
                           throw StateError(std::string(kNoSuchCustomer));
                       (*customer)["deleted"] = true;
                       (*customer)["deletedAt"] = stamp(m_clock.now());
                       (*customer)["deletedBy"] = text(*currentUser(), "name");
                   });
}

} // namespace korvanta
