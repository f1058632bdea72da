#pragma once

#include "core/json.h"

#include <vector>

namespace korvanta {

class ShopStore;

// The three lists of the floor board.
std::vector<RecordPtr> waitingList(const ShopStore& store);         // on the board, in order of arrival
std::vector<RecordPtr> controllersByName(const ShopStore& store);   // in text order of their names
std::vector<RecordPtr> customersWithCredit(const ShopStore& store); // in store order

} // namespace korvanta
