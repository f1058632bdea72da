// The day's CSV export, byte for byte.
#include "domain/reports/csv_export.h"
#include "report_records.h"

namespace korvanta {
namespace {

using namespace test;

// The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of the Arabic
// text.
const std::string kBom = "\xEF\xBB\xBF";
// The raw string needs its own delimiter: the cost column ends in a closing parenthesis followed
// by a quote, which would end a plain raw string there.
const std::string kHeader =
    R"x("الجهاز","العميل / المجموعة","بداية","نهاية","اللاعبون","دقائق اللعب","التكلفة (ج.م)","بدأ بواسطة","أنهى بواسطة")x";

class CsvExport : public ::testing::Test {
protected:
    // Held by the fixture so that it lasts for the whole test, because the exported day is a local
    // calendar day.
    LocalZone zone{kShopZone};
};

// The line break is written before each row and not after it, so the file never ends in one, with
// or without rows.
TEST_F(CsvExport, AnEmptyDayIsTheMarkAndTheHeaderWithoutALineBreak) {
    Shop shop;
    EXPECT_EQ(dayReportCsv(shop.s(), kMarch5), kBom + kHeader);
}

TEST_F(CsvExport, TheHeaderNamesTheShopsCurrency) {
    Shop shop({{{"id", "settings"}, {"kind", "settings"}, {"currency", "USD"}}});
    EXPECT_EQ(
        dayReportCsv(shop.s(), kMarch5),
        kBom +
            R"x("الجهاز","العميل / المجموعة","بداية","نهاية","اللاعبون","دقائق اللعب","التكلفة (USD)","بدأ بواسطة","أنهى بواسطة")x");
}

// The leg lasts 90 minutes and 30 seconds, shown as 90.50, and its stored 2500 becomes 25.00. An
// order reuses the leg's columns: the quantity stands under players, the category under minutes,
// and its end is the session's closing time. Its cost is 1250 times 3, or 37.50.
TEST_F(CsvExport, OneLinePerLegThenOnePerSoldOrder) {
    Shop shop({
        session("s", "منى", "2026-03-05T17:00:00.000Z", {{"endedBy", "كريم"}}),
        leg("l", "s", "d1", "2026-03-05T15:00:00.000Z", "2026-03-05T16:30:30.000Z",
            {{"players", 2}, {"total", 2500}, {"deviceName", "PS5 ١"}, {"endedBy", "كريم"}}),
        order("o", "s", "كابتشينو", 1250, 3, {{"category", "مشروبات"}, {"at", "2026-03-05T15:10:00.000Z"}}),
    });
    EXPECT_EQ(
        dayReportCsv(shop.s(), kMarch5),
        kBom + kHeader + "\r\n" +
            R"x("PS5 ١","منى","2026-03-05T15:00:00.000Z","2026-03-05T16:30:30.000Z","2","90.50","25.00","سارة","كريم")x" +
            "\r\n" +
            R"x("كابتشينو","منى","2026-03-05T15:10:00.000Z","2026-03-05T17:00:00.000Z","3 قطعة","طلب مشروبات","37.50","سارة","كريم")x");
}

// Calls reportCsv directly with a lookup that finds no session. The 61 seconds are shown exactly,
// as 1.02 minutes, but the cost is that of two full minutes: 5000 times 2 / 60 is 166.67, rounded
// to 167. Sixty-one seconds priced exactly would come to 0.85.
TEST_F(CsvExport, ALegWithoutATotalIsPricedByItsRateAndALegWithoutASessionHasAnEmptyName) {
    const RecordPtr orphan = std::make_shared<const Json>(
        leg("l", "gone", "d1", "2026-03-05T15:00:00.000Z", "2026-03-05T15:01:01.000Z", {{"rate", 5000}}));
    const std::string csv = reportCsv(
        {orphan}, {}, [](std::string_view) { return RecordPtr(); }, "ج.م", date("2026-03-05T18:00:00Z"));
    // Skips the mark and the header, up to and including the first line break.
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2),
              R"x("PS5 ١","","2026-03-05T15:00:00.000Z","2026-03-05T15:01:01.000Z","1","1.02","1.67","سارة","سارة")x");
}

// A leading apostrophe makes a spreadsheet take the cell as text. The choice depends on the first
// character of the original text, before line breaks turn into blanks: "\r=1+1" gets its
// apostrophe and only then does the CR become a blank. CR and LF are replaced one by one, so a
// CRLF leaves two blanks.
TEST(CsvCell, FormulasAreDefusedAndQuotesDoubled) {
    const struct {
        const char* rule;
        const char* text;
        const char* cell;
    } rows[] = {
        {"plain text is only quoted", "أحمد", R"x("أحمد")x"},
        {"an empty value is an empty quoted cell", "", R"x("")x"},
        {"a leading equals sign gets an apostrophe", "=HYPERLINK(\"x\")", R"x("'=HYPERLINK(""x"")")x"},
        {"a leading plus sign gets an apostrophe", "+20100", R"x("'+20100")x"},
        {"a leading at sign gets an apostrophe", "@SUM(A1)", R"x("'@SUM(A1)")x"},
        {"a leading minus sign gets an apostrophe", "-أحمد", R"x("'-أحمد")x"},
        {"a leading TAB gets an apostrophe", "\t=1+1", "\"'\t=1+1\""},
        {"a leading CR gets an apostrophe and becomes a blank", "\r=1+1", R"x("' =1+1")x"},
        {"a sign inside the text is left alone", "أ=ب-ج", R"x("أ=ب-ج")x"},
        {"quotes are doubled", "الملك \"الأول\"", R"x("الملك ""الأول""")x"},
        {"a line break cannot end the row", "سطر\r\nآخر\n", R"x("سطر  آخر ")x"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(csvCell(row.text), row.cell) << row.rule;
}

// The same cell rules seen through whole records: device name, customer and starter are free text
// and each passes through them. The quote and comma in the starter's name stay inside one cell
// because the quote is doubled. The stored total of 0 is used as it stands, so an hour of play
// costs 0.00.
TEST_F(CsvExport, CellsFromRecordsCannotInjectFormulasOrBreakTheLine) {
    Shop shop({session("s", "-1+1", "2026-03-05T17:00:00.000Z"),
               leg("l", "s", "d1", "2026-03-05T16:00:00.000Z", "2026-03-05T17:00:00.000Z",
                   {{"total", 0}, {"deviceName", "=cmd|' /C calc'!A0"}, {"startedBy", "سطر\nجديد\",\"x"}})});
    const std::string csv = dayReportCsv(shop.s(), kMarch5);
    EXPECT_EQ(
        csv.substr(csv.find("\r\n") + 2),
        R"x("'=cmd|' /C calc'!A0","'-1+1","2026-03-05T16:00:00.000Z","2026-03-05T17:00:00.000Z","1","60.00","0.00","سطر جديد"",""x","سارة")x");
}

TEST_F(CsvExport, AnArchivedSessionHasNoLines) {
    Shop shop({session("s", "x", "2026-03-05T17:00:00.000Z", {{"deleted", true}}),
               leg("l", "s", "d1", "2026-03-05T16:00:00.000Z", "2026-03-05T17:00:00.000Z", {{"deleted", true}}),
               order("o", "s", "شاي", 1000, 1, {{"deleted", true}})});
    EXPECT_EQ(dayReportCsv(shop.s(), kMarch5), kBom + kHeader);
}

// Month and day are padded to two digits, so March 5 becomes 0305.
TEST(CsvExportFile, IsNamedAfterTheDayInEightDigits) {
    EXPECT_EQ(reportFileName({2026, 3, 5}), "korvanta-report-20260305.csv");
}

} // namespace
} // namespace korvanta
