#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "core/local_day.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta {

class ShopStore;

// The day's export for a spreadsheet: UTF-8 with a byte-order mark, CR LF between lines and none
// after the last, nine quoted cells a line: the header, one line per finished leg, one line per
// sold order. Cells come from records typed at the counter, so a cell can neither start a formula
// (an apostrophe goes before a leading "=", "+", "@", "-", TAB or CR) nor break the line structure (quotes
// are doubled and line breaks inside a cell become blanks).

// One cell as written, quotes included.
std::string csvCell(std::string_view text);

using RecordLookup = std::function<RecordPtr(std::string_view id)>;

// The file's bytes. Sessions are found by the "group" of each leg and order; costs and open play
// are taken at now.
std::string reportCsv(const std::vector<RecordPtr>& legs, const std::vector<RecordPtr>& soldOrders,
                      const RecordLookup& find, const std::string& currency, TimePoint now);

// The day's export exactly as the reports page makes it: the day's legs and sold orders, now.
std::string dayReportCsv(const ShopStore& store, LocalDate day);

// "korvanta-report-20260305.csv"
std::string reportFileName(LocalDate day);

} // namespace korvanta
