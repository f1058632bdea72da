// The history of finished sessions through the window: the day's sessions latest first with their
// receipt and detail, correcting a leg (and what that does to the day's report), archiving a whole
// session out of history, reports and search, the correction kept from a cashier, and the page's
// search field that is the header's search.
#include "finished_play.h"

#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "support/local_zone.h"
#include "ui/dialogs/date_picker_dialog.h"
#include "ui/dialogs/time_picker_dialog.h"
#include "ui/pages/history/correct_leg_dialog.h"
#include "ui/pages/history/history_editor.h"
#include "ui/pages/history/history_entry.h"
#include "ui/pages/history/history_page.h"
#include "ui/pages/history/leg_time_row.h"
#include "ui/pages/reports/reports_page.h"
#include "ui/pages/search/search_results_page.h"
#include "ui/printing/receipt_preview_dialog.h"
#include "ui/sessions/session_row.h"
#include "ui/shell/app_header.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/quick_search_dialog.h"
#include "ui/widgets/day_picker.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/stat_tile.h"
#include "ui/widgets/store_time.h"
#include "ui/widgets/text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace korvanta;
using namespace korvanta::ui;
using test::Lounge;

namespace {

// The refusal expected when the amount can be read but the correction breaks a rule, here an end
// in the future. The dialog has a different sentence for input it cannot read.
constexpr char kCorrectionRefused[] = "أدخل أوقاتًا ومبلغًا صحيحًا وسبب التصحيح لجلسة منتهية";

// 5 March (local, two hours ahead of UTC; the clock stands at 18:00): أحمد played an hour in the
// morning, the Friday team two consoles at noon; on 4 March one late game; one session still runs.
std::function<void(storage::Transaction&)> playedDays() {
    using namespace test;
    // Amounts are in piastres and an empty end marks play still running. On 5 March the first
    // session comes to 6000 + 2 × 1000 = 80.00 and the team to 12000 + 9000 = 210.00, so the day
    // is worth 290.00. The tests below derive their figures from these, so a change here moves
    // them all.
    return loungeWith({
        playedSession("early", "أحمد", "2026-03-05T08:00:00.000Z", "2026-03-05T09:00:00.000Z"),
        playedLeg("earlyLeg", "early", "d1", "2026-03-05T08:00:00.000Z", "2026-03-05T09:00:00.000Z", 6000),
        soldOrder("earlyTea", "early", "شاي", 1000, 2),
        playedSession("team", "فريق الجمعة", "2026-03-05T12:00:00.000Z", "2026-03-05T14:00:00.000Z",
                      {{"isGroup", true}}),
        playedLeg("teamLeg1", "team", "d1", "2026-03-05T12:00:00.000Z", "2026-03-05T14:00:00.000Z", 12000),
        playedLeg("teamLeg2", "team", "d2", "2026-03-05T12:00:00.000Z", "2026-03-05T13:30:00.000Z", 9000),
        playedSession("lastNight", "سهرة", "2026-03-04T19:00:00.000Z", "2026-03-04T20:00:00.000Z"),
        playedLeg("lastNightLeg", "lastNight", "d3", "2026-03-04T19:00:00.000Z", "2026-03-04T20:00:00.000Z", 5000),
        playedSession("running", "يلعب الآن", "2026-03-05T15:00:00.000Z", ""),
        playedLeg("runningLeg", "running", "d3", "2026-03-05T15:00:00.000Z", ""),
    });
}

HistoryPage* historyPage(Lounge& lounge) {
    lounge.state().navigate(pages::kHistory);
    lounge.app().redraw();
    return qobject_cast<HistoryPage*>(lounge.app().currentPage());
}

// Called again after each change, so that the figures are read from the page as it stands after a
// new navigation and redraw.
ReportsPage* reportsPage(Lounge& lounge) {
    lounge.state().navigate(pages::kReports);
    lounge.app().redraw();
    return qobject_cast<ReportsPage*>(lounge.app().currentPage());
}

// Keeps the order of the page's entries, so comparing the list checks the sorting as well as which
// sessions are shown.
QStringList listedNames(const HistoryPage& page) {
    QStringList names;
    for (const HistoryEntry* entry : page.entries())
        names << entry->row()->nameLabel()->text();
    return names;
}

// Gives null when the session is not on the day shown. The tests use the result at once, so they
// ask only for sessions of the current day.
HistoryEntry* entryOf(HistoryPage& page, const std::string& sessionId) {
    for (HistoryEntry* entry : page.entries())
        if (entry->sessionId() == sessionId)
            return entry;
    return nullptr;
}

void retype(TextField* field, const QString& typed) {
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    test::typeText(field->lineEdit(), typed);
}

// Picks a new end on the correct-leg dialog as the user does: a day, then a time of day (local).
void pickEnd(CorrectLegDialog& dialog, const QDate& day, const QTime& time) {
    // Both answers are set before the click, because the click is what opens the pickers that use
    // them. The final wait makes sure the row holds the new instant before the caller goes on. A
    // failed check there returns from this helper only, not from the test that called it.
    DatePickerDialog::answerNextWith(day);
    TimePickerDialog::answerNextWith(time);
    dialog.endRow()->click();
    QTRY_COMPARE(localDateTime(dialog.endRow()->instant()), QDateTime(day, time));
}

// The editor must already be open on the session that owns the leg. It stays open under the
// dialog, so one editor serves several corrections in turn.
CorrectLegDialog* openCorrection(Lounge& lounge, HistoryEditor& editor, const std::string& legId) {
    editor.legRow(legId)->click();
    return lounge.dialog<CorrectLegDialog>();
}

// The id must be in the store, since the result is dereferenced at once. Tests fetch the leg again
// after each correction to see its new values.
const Json& leg(Lounge& lounge, const char* id) {
    return *lounge.store().find(id);
}

} // namespace

class HistoryPageTest : public QObject {
    Q_OBJECT

private slots:
    void theDaysFinishedSessionsComeLatestFirstAndOpenTheirReceiptAndDetail() {
        // The zone is set before the lounge is built and outlives it, so seeding, the page and the
        // checks all agree on which local day a session belongs to.
        test::LocalZone zone(test::kLoungeZone);
        Lounge lounge("owner", playedDays());
        HistoryPage* page = historyPage(lounge);
        QVERIFY(page);
        // The team finished at 14:00 UTC and the morning session at 09:00, so the team leads. The
        // session with no end is left out although it began on the same day.
        QCOMPARE(listedNames(*page), (QStringList{QStringLiteral("فريق الجمعة"), QStringLiteral("أحمد")}));
        QVERIFY(!page->emptyPanel()->isVisibleTo(page));
        HistoryEntry* latest = page->entries().front();
        QCOMPARE(latest->row()->totalLabel()->text(), QStringLiteral("210 ج.م"));
        QVERIFY(latest->correctButton()->isVisibleTo(page));

        latest->receiptButton()->click();
        auto* receipt = lounge.dialog<ReceiptPreviewDialog>();
        QVERIFY(receipt);
        QCOMPARE(receipt->sessionId(), std::string("team"));
        // Closed before the next dialog is opened, so each lookup deals with one dialog at a time.
        receipt->reject();

        page->entries().back()->row()->click();
        auto* detail = lounge.dialog<SessionDialog>();
        QVERIFY(detail);
        QCOMPARE(detail->sessionId(), std::string("early"));
        detail->reject();

        // The day picker moves the list to the day before, and to a day without play.
        DatePickerDialog::answerNextWith(QDate(2026, 3, 4));
        // The picker's answer is already waiting when the button is pressed, so the click both
        // opens the picker and settles the day.
        page->dayPicker()->dayButton()->click();
        QTRY_COMPARE(listedNames(*page), QStringList{QStringLiteral("سهرة")});
        DatePickerDialog::answerNextWith(QDate(2026, 3, 3));
        page->dayPicker()->dayButton()->click();
        QTRY_VERIFY(page->entries().empty());
        QVERIFY(page->emptyPanel()->isVisibleTo(page));
        QCOMPARE(page->emptyPanel()->titleLabel()->text(), QStringLiteral("لا توجد جلسات منتهية"));
    }

    void correctingALegMovesTheDaysFiguresAndKeepsEveryFormerVersion() {
        test::LocalZone zone(test::kLoungeZone);
        Lounge lounge("owner", playedDays());
        ReportsPage* reports = reportsPage(lounge);
        QCOMPARE(reports->valueTile()->value(), QStringLiteral("290 ج.م")); // 60 + 120 + 90 + 20 of tea
        // Hours played: 1 in the morning, 2 on the team's first console and 1.5 on its second. The
        // running session adds nothing to either figure.
        QCOMPARE(reports->playTile()->value(), QStringLiteral("4.5"));

        HistoryPage* page = historyPage(lounge);
        // This editor stays open while the window moves between history and reports, and is used
        // again for the later corrections.
        entryOf(*page, "team")->correctButton()->click();
        auto* editor = lounge.dialog<HistoryEditor>();
        QVERIFY(editor);
        QCOMPARE(editor->legCost("teamLeg1")->text(), QStringLiteral("120 ج.م"));

        CorrectLegDialog* dialog = openCorrection(lounge, *editor, "teamLeg1");
        QVERIFY(dialog);
        // The input shows the amount in a plain decimal form, 120.0 for 12000 piastres, unlike the
        // label above with its currency and no decimals.
        QCOMPARE(dialog->amountInput()->text(), QStringLiteral("120.0"));
        QCOMPARE(localDateTime(dialog->startRow()->instant()), QDateTime(QDate(2026, 3, 5), QTime(14, 0)));

        // An end one minute after now (18:00) is refused inside the dialog, and nothing changes.
        const auto before = lounge.store().items();
        // The whole store was copied just before, so the comparison below would catch a change to
        // any record, not just to this leg.
        pickEnd(*dialog, QDate(2026, 3, 5), QTime(18, 1));
        retype(dialog->reasonInput(), QStringLiteral("إيقاف متأخر"));
        QTest::keyClick(dialog->reasonInput()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(dialog->errorText(), QString::fromUtf8(kCorrectionRefused));
        QVERIFY(dialog->isVisible());
        QCOMPARE(lounge.store().items(), before);

        // An amount that is no number is the dialog's own refusal.
        retype(dialog->amountInput(), QStringLiteral("تسعون"));
        QTest::keyClick(dialog->reasonInput()->lineEdit(), Qt::Key_Return);
        // The end still stands at 18:01 here, yet the message is the other one: the amount is read
        // before the rules for a correction are applied.
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("راجع الأوقات والمبلغ"));

        // 15:00 local is 13:00 UTC, which cuts the leg from two hours to one. The reason typed for
        // the refused attempt is still in its field and is sent with this one, because a refusal
        // keeps the inputs.
        pickEnd(*dialog, QDate(2026, 3, 5), QTime(15, 0));
        retype(dialog->amountInput(), QStringLiteral("90.5"));
        QTest::keyClick(dialog->reasonInput()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(text(leg(lounge, "teamLeg1"), "closed"), stamp(date("2026-03-05T13:00:00Z")));
        QCOMPARE(integerOr(leg(lounge, "teamLeg1"), "total", -1), 9050);
        QTRY_COMPARE(editor->legCost("teamLeg1")->text(), QStringLiteral("90.50 ج.م"));

        reports = reportsPage(lounge);
        // 290 - 120 + 90.50 = 260.50, and the hour taken off the leg brings 4.5 down to 3.5.
        QCOMPARE(reports->valueTile()->value(), QStringLiteral("260.50 ج.م"));
        QCOMPARE(reports->playTile()->value(), QStringLiteral("3.5"));

        // A second correction of the same leg starts from the first one's values.
        dialog = openCorrection(lounge, *editor, "teamLeg1");
        QCOMPARE(dialog->amountInput()->text(), QStringLiteral("90.5"));
        // Zero is a valid amount, for play given free, and must not be mistaken for a missing one.
        // That is also why the checks use -1 as the fallback for an absent total.
        retype(dialog->amountInput(), QStringLiteral("0"));
        // The spaces around the reason are there to be trimmed: the stored text below has none.
        retype(dialog->reasonInput(), QStringLiteral("  ضيافة المحل "));
        QTest::keyClick(dialog->reasonInput()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!dialog->isVisible());

        const Json& corrected = leg(lounge, "teamLeg1");
        QCOMPARE(integerOr(corrected, "total", -1), 0);
        // The chain runs from oldest to newest, and each entry keeps the leg as it was before that
        // correction: 12000, then 9050, while the leg itself now holds 0. The end follows the same
        // pattern, 14:00 UTC and then 13:00.
        const Json& chain = corrected.at("corrections");
        QCOMPARE(chain.size(), std::size_t{2});
        QCOMPARE(integerOr(chain[0].at("before"), "total", -1), 12000);
        QCOMPARE(text(chain[0].at("before"), "closed"), std::string("2026-03-05T14:00:00.000Z"));
        QCOMPARE(integerOr(chain[1].at("before"), "total", -1), 9050);
        QCOMPARE(text(chain[1].at("before"), "closed"), stamp(date("2026-03-05T13:00:00Z")));
        // A kept version leaves out the chain it had at the time; otherwise each correction would
        // nest all the earlier ones inside itself.
        QVERIFY(!chain[1].at("before").contains("corrections"));
        QCOMPARE(text(chain[1], "reason"), std::string("ضيافة المحل"));
        QCOMPARE(text(chain[1], "actor"), std::string("سارة"));
        // The leg's 90.50 is gone from 260.50, leaving 170: 90 for the second console, 60 for the
        // morning and 20 of tea.
        QCOMPARE(reportsPage(lounge)->valueTile()->value(), QStringLiteral("170 ج.م"));

        // Esc leaves the correction without saving.
        dialog = openCorrection(lounge, *editor, "teamLeg2");
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
        // A cancelled correction leaves no trace, not even an empty chain on the leg.
        QVERIFY(!leg(lounge, "teamLeg2").contains("corrections"));
    }

    void archivingTakesTheSessionOutOfHistoryReportsAndSearch() {
        test::LocalZone zone(test::kLoungeZone);
        Lounge lounge("owner", playedDays());
        HistoryPage* page = historyPage(lounge);
        entryOf(*page, "early")->correctButton()->click();
        // Archiving closes the editor and may delete it, so a guarded pointer is held; the wait
        // further down accepts either outcome.
        QPointer<HistoryEditor> editor = lounge.dialog<HistoryEditor>();
        QVERIFY(editor);
        editor->archiveButton()->click();
        auto* archive = lounge.app().findChild<StandardDialog*>(QStringLiteral("archiveDialog"));
        QVERIFY(archive);
        auto* reason = archive->findChild<TextField*>(QStringLiteral("archiveReasonInput"));

        // The session is finished, so this three-letter reason is what gets refused. The dialog
        // stays open for another try and the session stays unmarked.
        retype(reason, QStringLiteral("خطأ"));
        QTest::keyClick(reason->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(archive->errorText(), QStringLiteral("الجلسة يجب أن تكون منتهية مع سبب واضح"));
        QVERIFY(!flag(*lounge.store().find("early"), "deleted"));

        retype(reason, QStringLiteral("جلسة تجريبية"));
        QTest::keyClick(reason->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!archive->isVisible());
        QTRY_VERIFY(!editor || !editor->isVisible());
        // Archiving marks the session together with its leg and its order, each with the same
        // reason. The records remain in the store, which is why they can still be found here.
        for (const char* id : {"early", "earlyLeg", "earlyTea"}) {
            QVERIFY2(flag(*lounge.store().find(id), "deleted"), id);
            QCOMPARE(text(*lounge.store().find(id), "archiveReason"), std::string("جلسة تجريبية"));
        }

        QTRY_COMPARE(listedNames(*page), QStringList{QStringLiteral("فريق الجمعة")});
        ReportsPage* reports = reportsPage(lounge);
        // 290 less the archived 60 of play and 20 of tea.
        QCOMPARE(reports->valueTile()->value(), QStringLiteral("210 ج.م"));
        QCOMPARE(reports->sessionsTile()->value(), QStringLiteral("1"));

        // This name belongs to the archived session alone, so the search must come back with no
        // row at all.
        lounge.state().setQuery(QStringLiteral("أحمد"));
        lounge.app().redraw();
        QVERIFY(qobject_cast<SearchResultsPage*>(lounge.app().currentPage()));
        QVERIFY(lounge.app().currentPage()->findChildren<SessionRow*>().isEmpty());
    }

    void aCashierSeesTheHistoryAndReceiptsButNoCorrection() {
        test::LocalZone zone(test::kLoungeZone);
        Lounge lounge("cashier", playedDays());
        HistoryPage* page = historyPage(lounge);
        // The null check comes first so that a wrong page fails the test instead of crashing it.
        QVERIFY(page && !page->isDenied());
        QCOMPARE(page->entries().size(), std::size_t{2});
        for (HistoryEntry* entry : page->entries()) {
            QVERIFY(entry->receiptButton()->isVisibleTo(page));
            QVERIFY(!entry->correctButton()->isVisibleTo(page));
        }
    }

    void typingInTheHistorySearchShowsTheResultsWithTheSameTextInTheHeader() {
        test::LocalZone zone(test::kLoungeZone);
        Lounge lounge("owner", playedDays());
        HistoryPage* page = historyPage(lounge);
        QLineEdit* header = lounge.app().findChild<AppHeader*>()->searchField();
        page->searchField()->setFocus();
        test::typeText(page->searchField(), QStringLiteral("فر"));
        // From here the window shows another page, so the earlier history page pointer is not used
        // again.
        QTRY_VERIFY(qobject_cast<SearchResultsPage*>(lounge.app().currentPage()));
        QCOMPARE(header->text(), QStringLiteral("فر"));

        // The typing goes on where the text now is.
        QTRY_COMPARE(QApplication::focusWidget(), header);
        // The new letters must land after the first two. If the move of focus had selected the
        // text, they would replace it and the query would lose its beginning.
        test::typeText(QApplication::focusWidget(), QStringLiteral("يق"));
        QCOMPARE(lounge.state().query(), QStringLiteral("فريق"));
        lounge.app().redraw();
        const auto rows = lounge.app().currentPage()->findChildren<SessionRow*>();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front()->nameLabel()->text(), QStringLiteral("فريق الجمعة"));

        // Clearing the header's text brings the history back, its own field empty.
        header->selectAll();
        QTest::keyClick(header, Qt::Key_Backspace);
        QTRY_VERIFY(qobject_cast<HistoryPage*>(lounge.app().currentPage()));
        QCOMPARE(qobject_cast<HistoryPage*>(lounge.app().currentPage())->searchField()->text(), QString());
    }

    void inTheNarrowWindowTheTypingGoesOnInTheQuickSearch() {
        test::LocalZone zone(test::kLoungeZone);
        Lounge lounge("owner", playedDays());
        // Resized before the page is opened, so that the header is already in its narrow form when
        // the typing starts.
        lounge.app().resize(900, 800);
        HistoryPage* page = historyPage(lounge);
        QVERIFY(!lounge.app().findChild<AppHeader*>()->isWide());
        page->searchField()->setFocus();
        test::typeText(page->searchField(), QStringLiteral("ف"));
        QTRY_VERIFY(qobject_cast<SearchResultsPage*>(lounge.app().currentPage()));

        QuickSearchDialog* quick = nullptr;
        // The assignment sits inside the waited condition because the dialog may not exist yet:
        // each try looks it up again, and the pointer is set once it is found and visible.
        QTRY_VERIFY((quick = lounge.app().findChild<QuickSearchDialog*>()) && quick->isVisible());
        // The focus lies on a widget inside the input, not on the input itself, so the check asks
        // for an ancestor.
        QTRY_VERIFY(quick->input()->isAncestorOf(QApplication::focusWidget()));
        test::typeText(QApplication::focusWidget(), QStringLiteral("ريق"));
        // The query is checked after an explicit submit. It holds the letter typed on the page
        // followed by the three typed here, so the first one was carried over.
        quick->submit();
        QCOMPARE(lounge.state().query(), QStringLiteral("فريق"));
    }
};

KORVANTA_GUI_TEST_MAIN(HistoryPageTest)
#include "history_page_test.moc"
