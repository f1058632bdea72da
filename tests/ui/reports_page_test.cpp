// The reports of a day through the window: the four figures against the day before, the busiest
// hours (split at midnight, ties drawn alike, open play moving with the clock), food sales, device
// usage and the summary; the denied panel for a cashier; and the export, which saves exactly the
// support tool's file for the day, or nothing when the choice is cancelled.
#include "finished_play.h"

#include "report_command.h"
#include "support/gui_test_main.h"
#include "support/local_zone.h"
#include "support/temp_dir.h"
#include "ui/dialogs/file_choice.h"
#include "ui/pages/reports/device_usage_panel.h"
#include "ui/pages/reports/food_sales_panel.h"
#include "ui/pages/reports/peak_hours_panel.h"
#include "ui/pages/reports/reports_page.h"
#include "ui/shell/page_registry.h"
#include "ui/theme/theme.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/share_bar.h"
#include "ui/widgets/stat_tile.h"
#include "ui/widgets/toast.h"

#include <QLabel>
#include <QPushButton>

#include <sstream>

using namespace korvanta;
using namespace korvanta::ui;
using test::Lounge;

namespace {

// Local time is two hours ahead of UTC; the clock stands at 18:00 on 5 March.
// 4 March: one half hour at 19:30 (a stored 250) and the first half of a game played across midnight.
// 5 March: a single player at 10:00, a group of three consoles at 14:00 with the same phone, the
// rest of the midnight game, and tea for 37.50 on the single player's bill.
std::function<void(storage::Transaction&)> twoDays() {
    using namespace test;
    return loungeWith({
        playedSession("y", "أمس", "2026-03-04T17:30:00.000Z", "2026-03-04T18:00:00.000Z"),
        playedLeg("yLeg", "y", "d3", "2026-03-04T17:30:00.000Z", "2026-03-04T18:00:00.000Z", 25000),
        playedSession("night", "سهرة", "2026-03-04T21:30:00.000Z", "2026-03-04T22:30:00.000Z"),
        playedLeg("nightLeg", "night", "d2", "2026-03-04T21:30:00.000Z", "2026-03-04T22:30:00.000Z", 1500),
        playedSession("solo", "=حساب \"خاص\"", "2026-03-05T08:00:00.000Z", "2026-03-05T09:00:00.000Z",
                      {{"phone", "01001234567"}}),
        playedLeg("soloLeg", "solo", "d1", "2026-03-05T08:00:00.000Z", "2026-03-05T09:00:00.000Z", 6000),
        soldOrder("soloTea", "solo", "شاي", 1250, 3),
        playedSession("team", "فريق", "2026-03-05T12:00:00.000Z", "2026-03-05T13:00:00.000Z",
                      {{"isGroup", true}, {"phone", "01001234567"}}),
        playedLeg("team1", "team", "d1", "2026-03-05T12:00:00.000Z", "2026-03-05T13:00:00.000Z", 3000),
        playedLeg("team2", "team", "d2", "2026-03-05T12:00:00.000Z", "2026-03-05T13:00:00.000Z", 3000),
        playedLeg("team3", "team", "d3", "2026-03-05T12:00:00.000Z", "2026-03-05T12:30:00.000Z", 1500),
    });
}

ReportsPage* reportsOf(Lounge& lounge, const QDate& day) {
    lounge.state().setReportDay(day);
    lounge.state().navigate(pages::kReports);
    lounge.app().redraw();
    return qobject_cast<ReportsPage*>(lounge.app().currentPage());
}

QStringList peakLines(const PeakHoursPanel& panel) {
    QStringList lines;
    for (const PeakHoursPanel::Line& line : panel.lines())
        lines << line.hour->text() + QLatin1Char(' ') + line.minutes->text();
    return lines;
}

QString bytesOf(const std::string& text) {
    return QString::fromUtf8(QByteArray::fromStdString(text).toHex(' '));
}

} // namespace

class ReportsPageTest : public QObject {
    Q_OBJECT

private slots:
    void theDaysFiguresCompareWithTheDayBefore() {
        test::LocalZone zone(test::kLoungeZone);
        Lounge lounge("owner", twoDays());
        const struct {
            const char* rule;
            QDate day;
            QString value, sessions, hours, comparison, yesterday, average, groups, phones;
        } days[] = {
            {"the midnight game counts whole on the day it closed, the phone once", QDate(2026, 3, 5),
             QStringLiteral("187.50 ج.م"), QStringLiteral("3"), QStringLiteral("4.5"), QStringLiteral("-25٪"),
             QStringLiteral("الأمس 250 ج.م"), QStringLiteral("متوسط مدة الجهاز: 54 دقيقة"),
             QStringLiteral("المجموعات: 1"), QStringLiteral("عملاء بأرقام هاتف: 1")},
            {"a day before without play compares as a dash", QDate(2026, 3, 4), QStringLiteral("250 ج.م"),
             QStringLiteral("1"), QStringLiteral("0.5"), QStringLiteral("—"), QStringLiteral("الأمس 0 ج.م"),
             QStringLiteral("متوسط مدة الجهاز: 30 دقيقة"), QStringLiteral("المجموعات: 0"),
             QStringLiteral("عملاء بأرقام هاتف: 0")},
            {"a day without play", QDate(2026, 3, 6), QStringLiteral("0 ج.م"), QStringLiteral("0"),
             QStringLiteral("0.0"), QStringLiteral("-100٪"), QStringLiteral("الأمس 187.50 ج.م"),
             QStringLiteral("متوسط مدة الجهاز: 0 دقيقة"), QStringLiteral("المجموعات: 0"),
             QStringLiteral("عملاء بأرقام هاتف: 0")},
        };
        for (const auto& day : days) {
            ReportsPage* page = reportsOf(lounge, day.day);
            QVERIFY2(page, day.rule);
            QCOMPARE(page->valueTile()->value(), day.value);
            QCOMPARE(page->sessionsTile()->value(), day.sessions);
            QCOMPARE(page->playTile()->value(), day.hours);
            QCOMPARE(page->comparisonTile()->value(), day.comparison);
            QCOMPARE(page->comparisonTile()->findChild<QLabel*>(QStringLiteral("statHint"))->text(), day.yesterday);
            QCOMPARE(page->averageLabel()->text(), day.average);
            QCOMPARE(page->groupsLabel()->text(), day.groups);
            QCOMPARE(page->phonesLabel()->text(), day.phones);
        }
    }

    void devicesFoodAndPeakHoursOfABusyDay() {
        test::LocalZone zone(test::kLoungeZone);
        Lounge lounge("owner", twoDays());
        ReportsPage* page = reportsOf(lounge, QDate(2026, 3, 5));

        // Most used first; the two consoles of two hours each keep their store order; the Xbox shows
        // an empty bar. Each bar is the device's share of the day's 4.5 hours.
        const auto& devices = page->devicePanel()->lines();
        QCOMPARE(devices.size(), std::size_t{4});
        const QString expected[][2] = {{QStringLiteral("PS5 1"), QStringLiteral("2.0 ساعة")},
                                       {QStringLiteral("PS5 2"), QStringLiteral("2.0 ساعة")},
                                       {QStringLiteral("PS5 3"), QStringLiteral("0.5 ساعة")},
                                       {QStringLiteral("Xbox 1"), QStringLiteral("0.0 ساعة")}};
        for (std::size_t i = 0; i < devices.size(); ++i) {
            QCOMPARE(devices[i].name->text(), isolated(expected[i][0]));
            QCOMPARE(devices[i].hours->text(), expected[i][1]);
        }
        QCOMPARE(devices[0].bar->share(), 7200.0 / 16200.0);
        QVERIFY(devices[3].bar->fillRect().isEmpty());
        // The fill grows from the right, where an Arabic line starts.
        QCOMPARE(devices[0].bar->fillRect().right(), devices[0].bar->width() - 1);

        QCOMPARE(page->foodPanel()->revenueLabel()->text(),
                 QStringLiteral("تُحتسب عند إغلاق فاتورة المجموعة • 37.50 ج.م"));
        QCOMPARE(page->foodPanel()->lines().size(), std::size_t{1});
        QCOMPARE(page->foodPanel()->lines()[0].first->text(), QStringLiteral("شاي"));
        QCOMPARE(page->foodPanel()->lines()[0].second->text(), QStringLiteral("37.50 ج.م"));

        // The midnight game's second half falls in 00:00 of this day; its first half in 23:00 of the
        // day before, where it ties with 19:00 and both are drawn as peaks.
        const PeakHoursPanel& peak = *page->peakPanel();
        QCOMPARE(peakLines(peak), (QStringList{QStringLiteral("00:00 30 د"), QStringLiteral("10:00 60 د"),
                                               QStringLiteral("14:00 150 د")}));
        QCOMPARE(peak.lines()[2].bar->colour(), theme::colour(theme::Role::Accent));
        QCOMPARE(peak.lines()[0].bar->colour(), theme::colour(theme::Role::Info));
        QCOMPARE(peak.lines()[0].bar->share(), 0.2);
        QCOMPARE(peak.occupancyLabel()->text(), QStringLiteral("إشغال اليوم الكامل: 4.2٪ • يشمل الجلسات المفتوحة"));

        page = reportsOf(lounge, QDate(2026, 3, 4));
        QCOMPARE(peakLines(*page->peakPanel()),
                 (QStringList{QStringLiteral("19:00 30 د"), QStringLiteral("23:00 30 د")}));
        for (const PeakHoursPanel::Line& line : page->peakPanel()->lines())
            QCOMPARE(line.bar->colour(), theme::colour(theme::Role::Accent));

        page = reportsOf(lounge, QDate(2026, 3, 6));
        QVERIFY(page->peakPanel()->noneLabel()->isVisibleTo(page));
        QVERIFY(page->peakPanel()->lines().empty());
        QVERIFY(page->foodPanel()->noneLabel()->isVisibleTo(page));
        for (const DeviceUsagePanel::Line& line : page->devicePanel()->lines()) {
            QCOMPARE(line.hours->text(), QStringLiteral("0.0 ساعة"));
            QVERIFY(line.bar->fillRect().isEmpty());
        }
    }

    void openPlayRaisesThePeakHoursWithTheClockButNoFigure() {
        test::LocalZone zone(test::kLoungeZone);
        Lounge lounge("owner", twoDays());
        ReportsPage* page = reportsOf(lounge, QDate(2026, 3, 5));
        lounge.start({.devices = {{"d1", 1}}, .minutes = 120, .name = "زائر"});
        QCOMPARE(peakLines(*page->peakPanel()).size(), qsizetype(3)); // nothing played yet at 18:00
        lounge.pass(std::chrono::minutes(40));
        QCOMPARE(lounge.app().currentPage(), page);
        QCOMPARE(peakLines(*page->peakPanel()).last(), QStringLiteral("18:00 40 د"));
        QCOMPARE(page->sessionsTile()->value(), QStringLiteral("3"));
        QCOMPARE(page->playTile()->value(), QStringLiteral("4.5"));
    }

    void aCashierWithoutReportsSeesTheDeniedPanel() {
        test::LocalZone zone(test::kLoungeZone);
        Lounge lounge("cashier", twoDays());
        lounge.state().navigate(pages::kReports);
        lounge.app().redraw();
        Page* page = lounge.app().currentPage();
        QVERIFY(page->isDenied());
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("deniedPanel"))->isVisibleTo(page));
        QVERIFY(!page->findChild<QPushButton*>(QStringLiteral("exportCsvButton")));
    }

    void theSavedFileIsTheSupportToolsFileForTheDay() {
        test::LocalZone zone(test::kLoungeZone);
        Lounge lounge("owner", twoDays());
        ReportsPage* page = reportsOf(lounge, QDate(2026, 3, 5));
        test::TempDir folder;
        const std::filesystem::path saved = folder.file("saved.csv");
        file_choice::answerNextWith(QString::fromStdString(saved.string()));
        page->exportButton()->click();
        QTRY_VERIFY(std::filesystem::exists(saved));
        const std::string bytes = test::readFile(saved);

        const std::filesystem::path byTool = folder.file("tool.csv");
        std::ostringstream out, err;
        QCOMPARE(tool::writeReportCsv(lounge.shell.shop.databasePath().parent_path(), LocalDate{2026, 3, 5}, byTool,
                                      out, err),
                 0);
        QCOMPARE(bytesOf(bytes), bytesOf(test::readFile(byTool)));
        // What a spreadsheet needs: the byte-order mark, CR LF lines, a defused formula.
        QVERIFY(bytes.starts_with("\xEF\xBB\xBF\"الجهاز\","));
        QVERIFY(bytes.find("\r\n\"PS5 1\",\"'=حساب \"\"خاص\"\"\",") != std::string::npos);
        QVERIFY(!bytes.ends_with("\r\n"));
        QVERIFY(lounge.app().findChild<Toast*>() == nullptr);

        // Cancelling the choice writes nothing and says nothing.
        const std::filesystem::path cancelled = folder.file("cancelled.csv");
        file_choice::answerNextWith(std::nullopt);
        page->exportButton()->click();
        QTest::qWait(100);
        QVERIFY(!std::filesystem::exists(cancelled));
        QCOMPARE(std::distance(std::filesystem::directory_iterator(folder.path()), {}), std::ptrdiff_t{2});
        QVERIFY(lounge.app().findChild<Toast*>() == nullptr);
    }
};

KORVANTA_GUI_TEST_MAIN(ReportsPageTest)
#include "reports_page_test.moc"
