#pragma once

#include "domain/billing/shop_fixture.h"

#include <string>
#include <vector>

namespace korvanta::test {

// A staff member named after its id who holds exactly the given permissions.
inline Json staff(const std::string& id, std::vector<std::string> permissions) {
    return {{"id", id}, {"kind", "staff"}, {"name", id}, {"role", "Employee"}, {"permissions", permissions}};
}

// The ids of the records, in order.
inline std::vector<std::string> idsOf(const std::vector<RecordPtr>& records) {
    std::vector<std::string> ids;
    for (const RecordPtr& record : records)
        ids.push_back(text(*record, "id"));
    return ids;
}

} // namespace korvanta::test
