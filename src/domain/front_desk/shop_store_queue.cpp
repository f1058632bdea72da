// The floor board: walk-in customers waiting for a device, the controllers and their state, and
// prepaid hour credit on customers; with the three lists the board shows.
#include "core/ids.h"
#include "core/record.h"
#include "core/stamp.h"
#include "core/state_error.h"
#include "core/unicode_text.h"
#include "domain/front_desk/floor_board.h"
#include "domain/front_desk/front_desk_texts.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"

#include <algorithm>

namespace korvanta {
namespace {

// The largest party one entry may hold; 32 itself is accepted.
constexpr std::int64_t kMaxQueuePlayers = 32;
// Limits a single addition, not the balance it is added to: 100,000 minutes are 1,666 hours and 40
// minutes.
constexpr std::int64_t kMaxCreditMinutes = 100'000;

} // namespace

// Makes a new entry on each call. Names are not compared with those already waiting, so two
// customers of the same name can both queue.
Completion ShopStore::addQueue(QueueRequest entry) {
    std::string action = "إضافة " + entry.name + " إلى قائمة الانتظار";
    return _mutate("queue", std::move(action), [this, entry = std::move(entry)](WorkingCopy& records) {
        const std::string name = trimBlanks(entry.name);
        if (name.empty() || entry.players < 1 || entry.players > kMaxQueuePlayers)
            throw StateError("أدخل الاسم وعدد اللاعبين");
        // Read once, so the id and "created" come from the same moment.
        const TimePoint now = m_clock.now();
        const std::string id = newId(now);
        // The first status is one that waitingList shows, so the entry appears on the board at
        // once, placed by "created".
        records.put(id, Json{{"id", id},
                             {"kind", kinds::queue},
                             {"name", name},
                             {"phone", trimBlanks(entry.phone)},
                             {"players", entry.players},
                             {"deviceType", entry.deviceType},
                             {"status", kQueueStatuses.front()},
                             {"created", stamp(now)},
                             {"createdBy", text(*currentUser(), "name")}});
    });
}

// Changes the status and leaves the entry in the records. "created" is not touched, so an entry
// put back to a waiting status returns to its old place in the line.
Completion ShopStore::queueStatus(std::string entryId, std::string status) {
    const RecordPtr current = find(entryId);
    std::string action = "تحديث انتظار " + (current ? text(*current, "name") : std::string()) + " إلى " + status;
    auto mutator = [this, entryId = std::move(entryId), status](WorkingCopy& records) {
        Json* entry = records.edit(entryId);
        // Only membership in kQueueStatuses is checked: any listed status may follow any other.
        if (!entry || !isKind(*entry, kinds::queue) || !isOneOf(kQueueStatuses, status))
            throw StateError("طلب الانتظار غير صالح");
        (*entry)["status"] = status;
        (*entry)["updated"] = stamp(m_clock.now());
    };
    return _mutate("queue", std::move(action), std::move(mutator));
}

// Creates a controller without an id, or replaces the record under the given one. Names need not
// be unique.
Completion ShopStore::saveController(std::optional<std::string> id, std::string name, std::string notes,
                                     std::string status) {
    std::string action = "حفظ الكنترولر " + name;
    auto mutator = [this, id = std::move(id), name, notes = std::move(notes),
                    status = std::move(status)](WorkingCopy& records) {
        const std::string trimmedName = trimBlanks(name);
        // Saving writes the record whole, so an id of any other kind of record would destroy that record.
        const Json* stored = id ? records.find(*id) : nullptr;
        // An id with no record behind it passes, and the controller is then written under that id.
        if (trimmedName.empty() || !isOneOf(kControllerStatuses, status) ||
            (stored && !isKind(*stored, kinds::controller)))
            throw StateError("أدخل اسم الكنترولر وحالته");
        const std::string controllerId = id ? *id : newId(m_clock.now());
        // Replaces the record whole, so the caller must send the notes and the status each time,
        // even when only the name changes.
        records.put(controllerId, Json{{"id", controllerId},
                                       {"kind", kinds::controller},
                                       {"name", trimmedName},
                                       {"status", status},
                                       {"notes", trimBlanks(notes)}});
    };
    return _mutate("controllers", std::move(action), std::move(mutator));
}

// Only adds: zero and negative minutes are refused, so credit cannot be taken away through here.
Completion ShopStore::addCustomerCredit(std::string customerId, std::int64_t minutes) {
    const RecordPtr current = find(customerId);
    std::string action =
        "إضافة " + std::to_string(minutes) + " دقيقة رصيد للعميل " + (current ? text(*current, "name") : std::string());
    auto mutator = [customerId = std::move(customerId), minutes](WorkingCopy& records) {
        // The balance is read from the working copy, not from current, which was fetched earlier
        // and only names the customer in the action text. A customer without "creditMinutes"
        // starts from 0; one with 30 who buys 120 ends with 150.
        Json* customer = records.edit(customerId);
        if (!customer || !isKind(*customer, kinds::customer) || minutes <= 0 || minutes > kMaxCreditMinutes)
            throw StateError("العميل أو عدد الساعات غير صالح");
        (*customer)["creditMinutes"] = integerOr(*customer, "creditMinutes", 0) + minutes;
    };
    return _mutate("credits", std::move(action), std::move(mutator));
}

// Entries with equal stamps keep the order in which the store returned them, because the sort is
// stable.
std::vector<RecordPtr> waitingList(const ShopStore& store) {
    std::vector<RecordPtr> waiting;
    for (RecordPtr& entry : store.all(kinds::queue)) {
        const std::string status = text(*entry, "status");
        // Relies on the first two places of kQueueStatuses being the waiting ones: reordering that
        // list would change who is shown here.
        if (status == kQueueStatuses[0] || status == kQueueStatuses[1])
            waiting.push_back(std::move(entry));
    }
    // Stamps are uniform UTC texts, so their text order is the order of arrival.
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const RecordPtr& a, const RecordPtr& b) { return text(*a, "created") < text(*b, "created"); });
    return waiting;
}

// Names are compared byte by byte, not by the rules of a language, so "B" comes before "a".
std::vector<RecordPtr> controllersByName(const ShopStore& store) {
    std::vector<RecordPtr> controllers = store.all(kinds::controller);
    std::stable_sort(controllers.begin(), controllers.end(),
                     [](const RecordPtr& a, const RecordPtr& b) { return text(*a, "name") < text(*b, "name"); });
    return controllers;
}

std::vector<RecordPtr> customersWithCredit(const ShopStore& store) {
    std::vector<RecordPtr> customers = store.all(kinds::customer);
    // A missing balance counts as 0 and drops out like a spent one. The customers left keep their
    // order.
    std::erase_if(customers, [](const RecordPtr& customer) { return integerOr(*customer, "creditMinutes", 0) <= 0; });
    return customers;
}

} // namespace korvanta
