/*
 * Builds the spreadsheet text of a day in memory and names its file. dayReportCsv gathers legs,
 * orders, currency and the current time from the store and hands them to reportCsv, which turns
 * record fields into plain texts and passes them row by row to appendLine. Quoting happens only
 * there, through csvCell, so the text helpers return raw values and must not quote anything
 * themselves.
 */
#include "domain/reports/csv_export.h"

#include "core/record.h"
#include "domain/billing/billing.h"
#include "domain/reports/reports.h"
#include "domain/reports/settings_defaults.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"

#include <cstdio>

namespace korvanta {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineBreak = "\r\n";

// A value as cell text: missing is empty, a string is itself, anything else its plain JSON text.
std::string valueText(const Json& record, std::string_view key) {
    if (!record.is_object())
        return {};
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Hundredths of a unit with exactly two decimals: 3750 -> "37.50", -5 -> "-0.05".
std::string hundredthsText(std::int64_t hundredths) {
    // The sign is kept apart because -5 / 100 is 0 and would lose its minus. Subtracting in
    // unsigned arithmetic also gives the right magnitude for the smallest int64, whose plain
    // negation would overflow.
    const bool negative = hundredths < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100), static_cast<unsigned long long>(magnitude % 100));
    return digits;
}

// Whole seconds as minutes to the nearest hundredth: 5430 -> "90.50".
std::string minutesText(std::int64_t seconds) {
    // Hundredths of a minute are seconds * 100 / 60; doubling both sides and adding 60 rounds to
    // nearest: 1 second gives 260 / 120 = 2, so "0.02".
    return hundredthsText((seconds * 100 * 2 + 60) / 120);
}

void appendLine(std::string& file, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        file += (i ? "," : "") + csvCell(cells[i]);
}

// A session that is not found becomes an empty object, so its cells come out blank and the row
// keeps its nine columns. The result refers into the record without owning it, so the record must
// stay held elsewhere while the reference is in use.
const Json& orEmpty(const RecordPtr& record) {
    static const Json empty = Json::object();
    return record ? *record : empty;
}

} // namespace

std::string csvCell(std::string_view text) {
    // The quotes are unconditional, so a comma in the text cannot split the cell. The text =1+1
    // becomes "'=1+1", and a CR LF pair becomes two blanks.
    std::string cell = "\"";
    // Spreadsheets read a cell led by a TAB or CR like one led by "=", so those are defused too.
    if (!text.empty() && std::string_view("=+@-\t\r").find(text.front()) != std::string_view::npos)
        cell += '\'';
    for (const char c : text) {
        if (c == '"')
            cell += "\"\"";
        else if (c == '\r' || c == '\n')
            cell += ' ';
        else
            cell += c;
    }
    return cell + "\"";
}

std::string reportCsv(const std::vector<RecordPtr>& legs, const std::vector<RecordPtr>& soldOrders,
                      const RecordLookup& find, const std::string& currency, TimePoint now) {
    std::string file(kByteOrderMark);
    appendLine(file, {"الجهاز", "العميل / المجموعة", "بداية", "نهاية", "اللاعبون", "دقائق اللعب",
                      "التكلفة (" + currency + ")", "بدأ بواسطة", "أنهى بواسطة"});
    for (const RecordPtr& leg : legs) {
        const Json& session = orEmpty(find(text(*leg, "group")));
        file += kLineBreak;
        appendLine(file, {valueText(*leg, "deviceName"), valueText(session, "name"), valueText(*leg, "start"),
                          valueText(*leg, "closed"), valueText(*leg, "players"), minutesText(elapsedSeconds(*leg, now)),
                          hundredthsText(cost(*leg, now)), valueText(*leg, "startedBy"), valueText(*leg, "endedBy")});
    }
    // Orders reuse the leg columns: the item name stands under the device, the quantity under the
    // players, and the category under the minutes. The value is in hundredths, so 3 pieces at 1250
    // give 3750 and print as "37.50".
    for (const RecordPtr& order : soldOrders) {
        const Json& session = orEmpty(find(text(*order, "group")));
        const std::int64_t value = integerOr(*order, "unitPrice", 0) * integerOr(*order, "quantity", 0);
        file += kLineBreak;
        appendLine(file, {valueText(*order, "name"), valueText(session, "name"), valueText(*order, "at"),
                          valueText(session, "closed"), valueText(*order, "quantity") + " قطعة",
                          "طلب " + valueText(*order, "category"), hundredthsText(value), valueText(*order, "actor"),
                          valueText(session, "endedBy")});
    }
    return file;
}

std::string dayReportCsv(const ShopStore& store, LocalDate day) {
    const RecordLookup find = [&](std::string_view id) { return store.find(id); };
    const Json currency = setting(store, "currency");
    // A currency setting that is not a string is replaced by the default, since get<std::string>()
    // throws on other types.
    return reportCsv(dayLegs(store, day), store.soldOrders(day), find,
                     (currency.is_string() ? currency : settingDefault("currency")).get<std::string>(),
                     store.clock().now());
}

std::string reportFileName(LocalDate day) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d%02u%02u", day.year, day.month, day.day);
    return "korvanta-report-" + std::string(digits) + ".csv";
}

} // namespace korvanta
