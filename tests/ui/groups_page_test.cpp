// The open groups through the window: their session rows with the bill running on the clock, the
// button that starts a new group, and splitting a group's bill from its dialog.
#include "session_window.h"

#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "support/local_zone.h"
#include "ui/pages/groups/groups_page.h"
#include "ui/sessions/session_row.h"
#include "ui/sessions/split_dialog.h"
#include "ui/sessions/start_session_dialog.h"
#include "ui/shell/page_registry.h"
#include "ui/theme/theme.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/toggle_switch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace korvanta;
using namespace korvanta::ui;
using test::Lounge;

namespace {

// Navigates and redraws before reading the current page, so the page returned is the one just
// asked for. The cast gives null if the window shows another kind of page.
GroupsPage* groupsPage(Lounge& lounge) {
    lounge.state().navigate(pages::kGroups);
    lounge.app().redraw();
    return qobject_cast<GroupsPage*>(lounge.app().currentPage());
}

// Selects the old text first so that the typed keys replace it; without that they would be added
// to what the field already holds.
void retype(TextField* field, const QString& typed) {
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    test::typeText(field->lineEdit(), typed);
}

} // namespace

class GroupsPageTest : public QObject {
    Q_OBJECT

private slots:
    void anOpenGroupShowsItsDevicesAndABillThatRunsWithTheClock() {
        test::LocalZone cairo("EET-2"); // the start reads in the shop's own time: 18:00
        Lounge lounge;
        GroupsPage* page = groupsPage(lounge);
        QVERIFY(page);
        QVERIFY(page->emptyPanel()->isVisibleTo(page));
        QCOMPARE(page->emptyPanel()->titleLabel()->text(), QStringLiteral("لا توجد مجموعات نشطة"));

        // Nothing has been played yet, so this group starts the list from empty, and the lone
        // session after it must leave the count at one.
        const std::string group =
            lounge.start({.devices = {{"d1", 1}, {"d2", 1}}, .isGroup = true, .minutes = 60, .name = "الأبطال"});
        lounge.start({.devices = {{"d3", 1}}, .minutes = 60, .name = "فرد"}); // not a group: not listed
        QCOMPARE(page->rows().size(), std::size_t{1});
        QVERIFY(!page->emptyPanel()->isVisibleTo(page));
        SessionRow* row = page->rows().front();
        QCOMPARE(row->nameLabel()->text(), QStringLiteral("الأبطال"));
        QCOMPARE(row->devicesLabel()->text(),
                 isolated(QStringLiteral("PS5 1")) + QStringLiteral(" • ") + isolated(QStringLiteral("PS5 2")));
        // 16:00 UTC on 5 March 2026 in Cairo, in the Arabic locale with its own digits and marker.
        QCOMPARE(row->startLabel()->text(),
                 isolated(QStringLiteral("٢٠٢٦/٠٣/٠٥ • ٠٦:٠٠ م")) + QStringLiteral(" • سارة"));
        QCOMPARE(row->totalLabel()->text(), QStringLiteral("0 ج.م"));

        // Focus is set before the clock moves so that the checks below can tell an updated row
        // from a rebuilt one: a replacement row would be another object and would not hold the
        // focus.
        row->setFocus();
        // Two consoles for 10 of 60 minutes at 60 an hour come to 2 × 10 = 20.
        lounge.pass(std::chrono::minutes(10)); // ten minutes on each console at 60 an hour
        QCOMPARE(page->rows().front(), row);
        QCOMPARE(row->totalLabel()->text(), QStringLiteral("20 ج.م"));
        QVERIFY(row->hasFocus());

        row->click();
        SessionDialog* dialog = lounge.dialog<SessionDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->sessionId(), group);

        // A finished group leaves the page.
        dialog->reject();
        // The group is finished through the store and not the window, so the page has to notice
        // the change itself. The row pointer is not used after this.
        QVERIFY(lounge.store().finish(group).succeeded());
        QTRY_VERIFY(page->rows().empty());
        QVERIFY(page->emptyPanel()->isVisibleTo(page));
    }

    void onlyAUserWhoMayStartPlayCreatesAGroup() {
        {
            // The inner scope ends the manager's lounge before the next one is built.
            Lounge lounge("manager");
            QVERIFY(!groupsPage(lounge)->newGroupButton()->isEnabled());
        }
        Lounge lounge;
        groupsPage(lounge)->newGroupButton()->click();
        StartSessionDialog* start = lounge.dialog<StartSessionDialog>();
        QVERIFY(start);
        QVERIFY(start->isGroup());
    }

    void aGroupBillOfOneHundredIsSplitThreeWaysOrAgainstTypedAmounts() {
        Lounge lounge("owner", test::seedLoungeWithTea);
        GroupsPage* page = groupsPage(lounge);
        const std::string group =
            lounge.start({.devices = {{"d1", 1}, {"d3", 1}}, .isGroup = true, .minutes = 60, .name = "الأبطال"});
        // Ten teas at 10.00 make the 100. The clock is not moved in this test, so play adds
        // nothing and the split starts from a round bill.
        QVERIFY(lounge.store().addOrder(group, "tea", 10, "").succeeded()); // 100.00 on the bill
        QTRY_COMPARE(page->rows().front()->totalLabel()->text(), QStringLiteral("100 ج.م"));
        page->rows().front()->click();
        lounge.dialog<SessionDialog>()->splitButton()->click();
        QPointer<SplitDialog> split = lounge.dialog<SplitDialog>();
        QVERIFY(split);

        // 10000 piastres over three is 3333 each with 1 left over, so one person pays 33.34: 33.33
        // + 33.33 + 33.34 = 100.
        retype(split->peopleInput(), QStringLiteral("3"));
        QCOMPARE(split->result()->text(),
                 isolated(QStringLiteral("33.33 ج.م")) + QStringLiteral(" لكل شخص\nوأضف قرشًا إلى حصة 1 أشخاص"));

        split->manualSwitch()->toggle()->click();
        // The remainder is 100 less the typed sum: 100 - 40 = 60, and 100 - 110 = -10. Both a
        // shortfall and an excess warn; an exact zero gets the accent tone. The second row mixes
        // the Arabic and the Latin comma, and both separate amounts. In the third, 1.005 counts as
        // 1.01, which completes 98.99.
        const struct {
            QString typed;
            QString left;
            theme::Tone tone;
        } amounts[] = {
            {QStringLiteral("40"), QStringLiteral("60 ج.م"), theme::Tone::Warning},
            {QStringLiteral("40، 35.5, 24.5"), QStringLiteral("0 ج.م"), theme::Tone::Accent},
            // Half a piastre typed rounds up as written, not as binary arithmetic would.
            {QStringLiteral("98.99, 1.005"), QStringLiteral("0 ج.م"), theme::Tone::Accent},
            {QStringLiteral("50, 60"), QStringLiteral("-10 ج.م"), theme::Tone::Warning},
        };
        for (const auto& typed : amounts) {
            retype(split->amountsInput(), typed.typed);
            QCOMPARE(split->result()->text(), QStringLiteral("المتبقي: ") + isolated(typed.left));
            QVERIFY2(theme::toneOf(split->result()) == typed.tone, qPrintable(typed.typed));
        }
        // The remainder follows each key as it is typed.
        retype(split->amountsInput(), QStringLiteral("40، 35.5, 24"));
        // 40 + 35.5 + 24 is 99.5, leaving 0.50. A remainder with piastres shows two decimals,
        // while whole amounts show none.
        QCOMPARE(split->result()->text(), QStringLiteral("المتبقي: ") + isolated(QStringLiteral("0.50 ج.م")));
        // Typed without selecting first, so it extends the last amount from 24 to 24.5 and closes
        // the gap.
        test::typeText(split->amountsInput()->lineEdit(), QStringLiteral(".5"));
        QCOMPARE(split->result()->text(), QStringLiteral("المتبقي: ") + isolated(QStringLiteral("0 ج.م")));
    }
};

KORVANTA_GUI_TEST_MAIN(GroupsPageTest)
#include "groups_page_test.moc"
