// The activity log through the window: newest first in pages of 100 with the button that shows
// more, the count kept when the page is left, new work on top, and who may read it.
#include "session_window.h"

#include "support/gui_test_main.h"
#include "support/local_zone.h"
#include "ui/pages/activity/activity_page.h"
#include "ui/pages/activity/activity_row.h"
#include "ui/shell/page_registry.h"
#include "ui/widgets/bidi_text.h"

#include <QLabel>
#include <QPushButton>

using namespace korvanta;
using namespace korvanta::ui;
using test::Lounge;

namespace {

// The lounge with `count` activity records, one a minute from 08:00 local on 5 March, by سارة;
// the last one is the newest. A reader holds "reports" alone.
std::function<void(storage::Transaction&)> loungeWithActivity(int count) {
    // count is captured by value because the returned function runs after this call has ended.
    return [count](storage::Transaction& t) {
        test::seedLounge(t);
        t.put("entities", "reader",
              Json{{"id", "reader"},
                   {"kind", "staff"},
                   {"name", "نور"},
                   {"role", "Employee"},
                   {"permissions", {"reports"}}});
        for (int i = 0; i < count; ++i) {
            // Zero padding keeps the ids in the same order as the times: act009 sorts before
            // act010. Six characters and the terminator fit easily in the 16 bytes.
            char id[16];
            std::snprintf(id, sizeof id, "act%03d", i);
            t.put("entities", id,
                  Json{{"id", id},
                       {"kind", "activity"},
                       {"action", "عملية " + std::to_string(i)},
                       {"actor", "سارة"},
                       {"actorId", "owner"},
                       {"at", stamp(date("2026-03-05T06:00:00Z") + std::chrono::minutes(i))}});
        }
    };
}

// The redraw has to come between navigating and asking for the page, so that the page and its rows
// match the new state. The result is null if some other page is showing.
ActivityPage* activityPage(Lounge& lounge) {
    lounge.state().navigate(pages::kActivity);
    lounge.app().redraw();
    return qobject_cast<ActivityPage*>(lounge.app().currentPage());
}

} // namespace

class ActivityPageTest : public QObject {
    Q_OBJECT

private slots:
    void theLogShowsAHundredAtATimeNewestFirst() {
        // In this notation the sign counts hours west of Greenwich, so "EET-2" is two hours ahead
        // of UTC, with no summer time. It is set before the lounge is built and outlives it.
        test::LocalZone zone("EET-2");
        Lounge lounge("owner", loungeWithActivity(250));
        ActivityPage* page = activityPage(lounge);
        QVERIFY(page && !page->isDenied());
        QCOMPARE(page->rows().size(), std::size_t{100});
        QCOMPARE(page->rows().front()->actionLabel()->text(), QStringLiteral("عملية 249"));
        // A hundred rows counted down from 249 end at 150, which leaves records 0 to 149 for the
        // button.
        QCOMPARE(page->rows().back()->actionLabel()->text(), QStringLiteral("عملية 150"));
        // 06:00 UTC and 249 minutes is 10:09 UTC: 12:09 in the afternoon, local.
        QCOMPARE(page->rows().front()->byLabel()->text(),
                 QStringLiteral("سارة • ") + isolated(QStringLiteral("٢٠٢٦/٠٣/٠٥ ١٢:٠٩ م")));
        // isVisibleTo asks whether the button would show if the page did, so the answer doesn't
        // depend on the window being on screen.
        QVERIFY(page->moreButton()->isVisibleTo(page));
        QCOMPARE(page->moreButton()->text(), QStringLiteral("عرض المزيد • 150 عملية"));

        page->moreButton()->click();
        lounge.app().redraw();
        QCOMPARE(page->rows().size(), std::size_t{200});
        QCOMPARE(page->moreButton()->text(), QStringLiteral("عرض المزيد • 50 عملية"));
        // Only 50 records are left, so this click adds half a page and the button has nothing more
        // to offer.
        page->moreButton()->click();
        lounge.app().redraw();
        QCOMPARE(page->rows().size(), std::size_t{250});
        QCOMPARE(page->rows().back()->actionLabel()->text(), QStringLiteral("عملية 0"));
        QVERIFY(!page->moreButton()->isVisibleTo(page));

        // The count survives leaving the page; new work comes in on top.
        lounge.state().navigate(pages::kDashboard);
        lounge.app().redraw();
        lounge.pass(std::chrono::minutes(1));
        // Saving the settings is itself logged, which is how the test gets a record newer than the
        // seeded ones.
        const Completion renamed = lounge.store().saveSettings(Json{{"shop", "صالة الأبطال"}});
        QTRY_VERIFY(renamed.succeeded());
        // The page is looked up again instead of trusting the pointer from before the page was
        // left.
        page = activityPage(lounge);
        // The two clicks had made room for 300 rows, so all 251 appear. Had the count gone back to
        // its start, only 100 would.
        QCOMPARE(page->rows().size(), std::size_t{251});
        // The first four letters are the actor's name; the time after it is left out of the check.
        QCOMPARE(page->rows().front()->byLabel()->text().left(4), QStringLiteral("سارة"));
        QVERIFY(page->rows().front()->actionLabel()->text() != QStringLiteral("عملية 249"));
        QCOMPARE(page->rows()[1]->actionLabel()->text(), QStringLiteral("عملية 249"));
    }

    void exactlyAHundredRecordsNeedNoMoreButton() {
        // The boundary case: one full page with nothing left over, where a button offering zero
        // more would be wrong.
        Lounge lounge("owner", loungeWithActivity(100));
        ActivityPage* page = activityPage(lounge);
        QCOMPARE(page->rows().size(), std::size_t{100});
        QVERIFY(!page->moreButton()->isVisibleTo(page));
    }

    void onlyTheOwnerAndHoldersOfReportsReadTheLog() {
        // The cashier and the manager come from the lounge's own seed, the reader from
        // loungeWithActivity. The owner's access is shown by the first test.
        const struct {
            const char* user;
            bool denied;
        } users[] = {{"cashier", true}, {"manager", true}, {"reader", false}};
        for (const auto& user : users) {
            Lounge lounge(user.user, loungeWithActivity(3));
            lounge.state().navigate(pages::kActivity);
            lounge.app().redraw();
            Page* page = lounge.app().currentPage();
            QVERIFY2(page->isDenied() == user.denied, user.user);
            // findChildren also finds hidden widgets, so zero means a denied page holds no rows at
            // all, not that it conceals them.
            QCOMPARE(page->findChildren<ActivityRow*>().size(), user.denied ? qsizetype(0) : qsizetype(3));
        }
    }
};

// The test class is declared in this .cpp, so its meta-object code has to be included after it;
// without that the Q_OBJECT class doesn't link.
KORVANTA_GUI_TEST_MAIN(ActivityPageTest)
#include "activity_page_test.moc"
