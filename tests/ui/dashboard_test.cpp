// The floor as the counter works it: adding the first device, starting play from a card and from the
// heading, the cards following the clock, the filters, the refusals, and a page that stays put while
// the records change and backups run.
#include "core/record.h"
#include "core/stamp.h"
#include "domain/store_values.h"
#include "services/backup/offline_backup.h"
#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "support/manual_timers.h"
#include "support/memory_secret_store.h"
#include "support/shell_fixture.h"
#include "ui/pages/dashboard/dashboard_page.h"
#include "ui/pages/dashboard/device_board.h"
#include "ui/pages/dashboard/device_card.h"
#include "ui/pages/devices/device_dialog.h"
#include "ui/sessions/session_mode_card.h"
#include "ui/sessions/start_session_dialog.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/chip_row.h"
#include "ui/widgets/clock_face.h"
#include "ui/widgets/counter_selector.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/stat_tile.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/tick_row.h"
#include "ui/widgets/toggle_switch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

using namespace korvanta;
using namespace korvanta::ui;
using test::typeText;

namespace {

// Opens a shop window on seeded records, works it with clicks and keys, and checks what the
// dashboard then shows or what the store holds. A seed function writes staff, settings and
// devices, and Floor builds the window over them, fixes the clock at 16:00 UTC, logs a user in and
// draws. From there data runs from a dialog or a moved clock into the store or the app state, and
// back out to the cards, tiles and panels. Clicks that change a filter or start play need a redraw
// before the cards are read, while a moved clock is followed by a tick that updates them. Money is
// held in hundredths, so 6000 is 60 an hour.
Json device(const std::string& id, const std::string& name, const std::string& type, std::int64_t rate,
            Json extra = Json::object()) {
    Json record = {{"id", id}, {"kind", "device"}, {"name", name}, {"type", type}, {"rate", rate}};
    record.update(extra);
    // Keys in extra win over the ones set above, so a caller can add games or a maintenance flag,
    // or replace a base field.
    return record;
}

// The owner, a cashier who may start, extend and finish, and the fixture's staff.
void seedStaff(storage::Transaction& t) {
    test::StoreFixture::seedStaff(t);
    t.put("entities", "cashier",
          Json{{"id", "cashier"},
               {"kind", "staff"},
               {"name", "منى"},
               {"role", "Employee"},
               {"permissions", {"start", "extend", "finish", "book"}}});
    // PS4 is the one type with a configured price. The first test relies on it: 4000 here becomes
    // 40.0 in the dialog's rate field.
    t.put("entities", "settings",
          Json{{"id", "settings"},
               {"kind", "settings"},
               {"shop", "صالة النجوم"},
               {"time24", true},
               {"typePrices", {{"PS4", 4000}}}});
}

void emptyShop(storage::Transaction& t) {
    seedStaff(t);
}

// Four consoles, one of them out of service, with games on two.
void floorShop(storage::Transaction& t) {
    seedStaff(t);
    t.put("entities", "d1", device("d1", "PS5 1", "PS5", 6000, {{"games", {"FIFA 25", "Tekken 8"}}}));
    t.put("entities", "d2", device("d2", "PS5 2", "PS5", 6000, {{"games", {"FIFA 25"}}}));
    t.put("entities", "d3", device("d3", "PC 1", "PC", 3000));
    t.put("entities", "d4", device("d4", "Xbox 1", "Xbox", 4000, {{"maintenance", true}}));
}

// One window on one seeded shop, built anew by each test so that nothing carries over. The cards
// and the page are looked up on request, and the fixture is public because the backup test has to
// reach its services.
class Floor {
public:
    explicit Floor(const std::function<void(storage::Transaction&)>& seed, const char* user = "owner") : shell(seed) {
        // The clock is set before anyone logs in and before the first draw, so the first
        // countdown, booking lead or day's value is already worked out from this moment. The dates
        // in the seeds are chosen against it.
        shell.shop.clock.set(date("2026-03-05T16:00:00Z"));
        shell.app.resize(1280, 800);
        shell.app.show();
        shell.app.activateWindow();
        // Offscreen windows need not become active; nothing below depends on it.
        static_cast<void>(QTest::qWaitForWindowActive(&shell.app));
        shell.shop.logIn(user);
        shell.app.redraw();
    }

    ShopApp& app() { return shell.app; }
    ShopStore& store() { return *shell.shop.store; }
    // Gives null when the current page is not the dashboard, which the first test checks before
    // going on. card() below goes straight through it, so the dashboard must be showing.
    DashboardPage* page() { return qobject_cast<DashboardPage*>(shell.app.currentPage()); }
    DeviceCard* card(const char* id) { return page()->board()->card(id); }
    // Moves the shop's clock and lets the window's one-second tick run.
    void pass(Microseconds by) {
        shell.shop.clock.advance(by);
        // The clock is a manual one, so an hour of play takes no real time, but moving it alone
        // tells the window nothing. The tick is run by hand and takes effect at once: the tests
        // read the new texts, and a filter's new result, without a redraw.
        shell.app.state().tick();
    }
    // Draws what the last change did now, rather than on the next turn of the event loop.
    void redraw() { shell.app.redraw(); }

    // Searches the window's children at any depth and gives null if no such dialog is open.
    // Callers keep the result in a QPointer, which turns null when the dialog is deleted, so
    // waiting for !dialog means waiting until it has closed and gone.
    template <class Dialog> Dialog* dialog() { return shell.app.findChild<Dialog*>(); }

    test::ShellFixture shell;
};

// The name is the widget's object name, and it must exist somewhere under the card, because the
// result is used without a null check. The same holds for clock() below.
QString label(QWidget* card, const char* name) {
    return card->findChild<QLabel*>(name)->text();
}

QString clock(DeviceCard* card) {
    return card->findChild<ClockFace*>("cardClock")->text();
}

QPushButton* button(QWidget* in, const char* name) {
    return in->findChild<QPushButton*>(name);
}

} // namespace

class DashboardTest : public QObject {
    Q_OBJECT

private slots:
    void theFirstDeviceIsAddedFromTheEmptyFloorWithItsTypesPrice() {
        Floor floor(emptyShop);
        DashboardPage* page = floor.page();
        QVERIFY(page);
        auto* empty = page->findChild<EmptyPanel*>("noDevicesPanel");
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->titleLabel()->text(), QStringLiteral("الصالة جاهزة لبداية قوية"));
        QCOMPARE(page->findChild<StatTile*>("busyTile")->value(), QStringLiteral("0"));
        // With no devices there is nothing to take a share of, and the text must still read 0
        // percent.
        QCOMPARE(page->findChild<QLabel*>("occupancyText")->text(), QStringLiteral("نسبة الإشغال  0٪"));
        // The state chips are there even without devices.
        QVERIFY(page->findChild<ChipRow*>("stateFilter")->isVisible());

        button(page, "firstDeviceButton")->click();
        QPointer<DeviceDialog> dialog = floor.dialog<DeviceDialog>();
        QVERIFY(dialog);
        // Focus can arrive after the dialog opens, so this waits for it before any key is sent.
        QTRY_VERIFY(dialog->nameInput()->lineEdit()->hasFocus());
        typeText(dialog->nameInput()->lineEdit(), QStringLiteral("PS4 1"));
        QCOMPARE(dialog->rateInput()->text(), QString()); // a new device starts without a rate
        QVERIFY(test::choose(dialog->typeInput(), QStringLiteral("PS4")));
        // The configured 4000 for PS4, written as a decimal amount. It is filled in because the
        // type was chosen, as the field was empty one step earlier.
        QCOMPARE(dialog->rateInput()->text(), QStringLiteral("40.0"));
        QTest::keyClick(dialog->nameInput()->lineEdit(), Qt::Key_Return); // Enter saves
        QTRY_VERIFY(!dialog);

        floor.redraw();
        // The shop began empty, so the first device in the store is the one just added. Its id was
        // made on saving, and is read back here to find the card.
        const RecordPtr saved = devices(floor.store()).front();
        QCOMPARE(text(*saved, "type"), std::string("PS4"));
        // The text 40.0 is turned back into hundredths on saving, giving the same 4000 the
        // settings hold.
        QCOMPARE(integerOr(*saved, "rate", 0), std::int64_t{4000});
        DeviceCard* card = floor.page()->board()->card(text(*saved, "id"));
        QVERIFY(card && card->isVisible());
        // The panel found before the device was added is still the page's own: it is hidden, not
        // rebuilt.
        QVERIFY(!empty->isVisible());
        QCOMPARE(card->findChild<Badge*>("cardBadge")->text(), QStringLiteral("متاح"));
        QCOMPARE(label(card, "cardCaption"), QStringLiteral("جاهز للعب"));
        QCOMPARE(label(card, "cardAmountLabel"), QStringLiteral("سعر الساعة"));
        QCOMPARE(label(card, "cardAmount"), QStringLiteral("40 ج.م"));
        QCOMPARE(label(card, "cardCentreLine"), QStringLiteral("ابدأ جلسة بضغطة واحدة"));
        QCOMPARE(floor.page()->findChild<Badge*>("deviceCountBadge")->text(), QStringLiteral("1 جهاز"));
    }

    // Follows one hour of play through its states: 60 minutes left, then 55, then 9.5 and ending
    // soon, then 75 seconds over. The card pointer is taken once and used to the end, so the board
    // has to update its cards in place.
    void aCardCountsDownAndChangesStateAsTheClockMoves() {
        Floor floor(floorShop, "cashier");
        DeviceCard* card = floor.card("d1");
        button(card, "cardStartButton")->click();
        QPointer<StartSessionDialog> dialog = floor.dialog<StartSessionDialog>();
        QVERIFY(dialog);
        // The card's device is ticked, for one player, for an hour.
        QCOMPARE(dialog->selected(), std::vector<std::string>{"d1"});
        QVERIFY(dialog->deviceRow("d1")->isChecked());
        QCOMPARE(dialog->people(), 1);
        QCOMPARE(dialog->minutesInput()->text(), QStringLiteral("60"));
        QVERIFY(dialog->minuteChips()->chip(QStringLiteral("60"))->isChecked());
        // Nothing was changed in the dialog, so this also shows that its defaults are enough to
        // start play.
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        floor.redraw();

        QCOMPARE(card->findChild<Badge*>("cardBadge")->text(), QStringLiteral("مشغول"));
        QCOMPARE(label(card, "cardCaption"), QStringLiteral("الوقت المتبقي"));
        QCOMPARE(clock(card), QStringLiteral("01:00:00"));
        QCOMPARE(label(card, "cardAmountLabel"), QStringLiteral("الحساب الحالي"));
        QCOMPARE(label(card, "cardAmount"), QStringLiteral("0 ج.م"));
        // The clock has not moved since the start, so its present time is the start time. It goes
        // through the app's own formatter, so the test holds for whatever time format and zone are
        // in use.
        QCOMPARE(label(card, "cardStartLine"),
                 QStringLiteral("بدأت ") + floor.app().state().time(stamp(floor.store().clock().now())));
        QCOMPARE(label(card, "cardPlayers"), QStringLiteral("1 لاعبين"));
        QVERIFY(button(card, "cardExtendButton")->isEnabled());
        QCOMPARE(floor.page()->findChild<StatTile*>("busyTile")->value(), QStringLiteral("1"));

        floor.pass(std::chrono::minutes(5));
        QCOMPARE(clock(card), QStringLiteral("00:55:00"));
        QCOMPARE(label(card, "cardAmount"), QStringLiteral("5 ج.م")); // 5 minutes at 60 an hour
        floor.pass(std::chrono::minutes(45) + std::chrono::seconds(30));
        // 50.5 minutes have gone by, so 9.5 remain and the card has passed into its ending-soon
        // state.
        QCOMPARE(card->findChild<Badge*>("cardBadge")->text(), QStringLiteral("قرب الانتهاء"));
        // 50.5 minutes at 60 an hour come to 50.50, and the card shows it as the whole amount 51.
        QCOMPARE(label(card, "cardAmount"), QStringLiteral("51 ج.م"));

        // The ending-soon chip shows that card alone.
        auto* states = floor.page()->findChild<ChipRow*>("stateFilter");
        states->chip(QStringLiteral("قرب الانتهاء"))->click();
        floor.redraw();
        QVERIFY(states->chip(QStringLiteral("قرب الانتهاء"))->isChecked());
        QVERIFY(card->isVisible());
        QVERIFY(!floor.card("d2")->isVisible());
        QVERIFY(!floor.card("d3")->isVisible());
        // Choosing it again leaves it chosen.
        states->chip(QStringLiteral("قرب الانتهاء"))->click();
        floor.redraw();
        // Unlike a game chip, which clears its filter when chosen twice, a state chip stays as it
        // is. The filter is read from the app state, not just from the look of the chip.
        QCOMPARE(floor.app().state().dashboardView().stateFilter, QStringLiteral("قرب الانتهاء"));

        // 75 seconds past the end: overtime, with the clock running on behind a minus sign.
        floor.pass(std::chrono::minutes(9) + std::chrono::seconds(30) + std::chrono::seconds(75));
        QCOMPARE(card->findChild<Badge*>("cardBadge")->text(), QStringLiteral("انتهى الوقت"));
        QCOMPARE(label(card, "cardCaption"), QStringLiteral("تجاوز الوقت المحدد"));
        QCOMPARE(clock(card), QStringLiteral("−00:01:15"));
        QCOMPARE(card->findChild<ClockFace*>("cardClock")->colour(), theme::colour(theme::Role::Danger));
        // The card left the ending-soon filter as its state moved on.
        QVERIFY(!card->isVisible());
        QVERIFY(floor.page()->findChild<EmptyPanel*>("noMatchPanel")->isVisible());
    }

    // Seven people over three devices give two each with one left over, and the device ticked
    // first takes the extra one. The ticking order is therefore part of the result and runs
    // against the order of the ids on purpose.
    void theHeadingStartsAGroupSharedOverItsDevicesAndOpenPlay() {
        Floor floor(floorShop);
        button(floor.page(), "newSessionButton")->click();
        QPointer<StartSessionDialog> dialog = floor.dialog<StartSessionDialog>();
        QVERIFY(dialog->selected().empty());
        QVERIFY(dialog->singleCard()->isSelected());
        // Asked relative to the dialog, so the answer is about the counter's own hiding and not
        // about whether the dialog is on the screen.
        QVERIFY(!dialog->findChild<QWidget*>("peopleCounter")->isVisibleTo(dialog));
        dialog->groupCard()->click();
        QVERIFY(dialog->isGroup());
        typeText(dialog->nameInput()->lineEdit(), QStringLiteral("فريق أحمد"));
        // Ticked in this order: PC 1, PS5 2, PS5 1.
        for (const char* id : {"d3", "d2", "d1"})
            dialog->deviceRow(id)->click();
        // Nobody touched the counter: ticking a third device raised it from one person to three,
        // so that there is at least one for each device.
        QCOMPARE(dialog->people(), 3);
        auto* counter = dialog->peopleCounter();
        QCOMPARE(counter->findChild<QLabel*>("counterLabel")->text(), QStringLiteral("إجمالي أفراد المجموعة"));
        auto* more = counter->findChild<QToolButton*>("counterIncrease");
        for (int i = 0; i < 4; ++i)
            more->click();
        QCOMPARE(counter->valueText(), QStringLiteral("7 أشخاص"));
        // Fewer people than devices is not offered.
        auto* fewer = counter->findChild<QToolButton*>("counterDecrease");
        // Ten clicks would take 7 below zero, but the count stops at 3, one person for each ticked
        // device.
        for (int i = 0; i < 10; ++i)
            fewer->click();
        QCOMPARE(dialog->people(), 3);
        for (int i = 0; i < 4; ++i)
            more->click();
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);

        // Each device in play has its own record, and the group field ties those records to one
        // session. d1 is checked against the same id below, and the session itself carries the
        // isGroup flag.
        const std::string session = text(*floor.store().legFor("d3"), "group");
        QCOMPARE(integerOr(*floor.store().legFor("d3"), "players", 0), std::int64_t{3});
        QCOMPARE(integerOr(*floor.store().legFor("d2"), "players", 0), std::int64_t{2});
        QCOMPARE(integerOr(*floor.store().legFor("d1"), "players", 0), std::int64_t{2});
        QCOMPARE(text(*floor.store().legFor("d1"), "group"), session);
        QVERIFY(flag(*floor.store().find(session), "isGroup"));
        floor.redraw();
        QCOMPARE(label(floor.card("d1"), "cardSessionName"), QStringLiteral("فريق أحمد"));
        // Three busy devices still count as one session here, because they belong to one group.
        QCOMPARE(floor.page()->findChild<QLabel*>("liveText")->text(),
                 QStringLiteral("تشغيل مباشر  •  1 جلسات نشطة  •  1 مجموعات"));
        // Three of four devices are in play. The one out of service stays in the total, otherwise
        // this would read 100.
        QCOMPARE(floor.page()->findChild<QLabel*>("occupancyText")->text(), QStringLiteral("نسبة الإشغال  75٪"));
    }

    void openPlayCountsUpAndCannotBeExtended() {
        Floor floor(floorShop);
        button(floor.card("d2"), "cardStartButton")->click();
        QPointer<StartSessionDialog> dialog = floor.dialog<StartSessionDialog>();
        // Open play has no length, so the minutes field goes away and the dialog can be submitted
        // without one.
        dialog->openTimeSwitch()->toggle()->click();
        QVERIFY(!dialog->minutesInput()->isVisibleTo(dialog));
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        floor.redraw();
        // With no end to count down to, the clock shows the time played: 2 minutes and 3 seconds
        // read 00:02:03.
        floor.pass(std::chrono::minutes(2) + std::chrono::seconds(3));
        DeviceCard* card = floor.card("d2");
        QCOMPARE(label(card, "cardCaption"), QStringLiteral("وقت اللعب • مفتوح"));
        QCOMPARE(clock(card), QStringLiteral("00:02:03"));
        QCOMPARE(label(card, "cardEndLine"), QStringLiteral("بدون وقت نهاية"));
        QVERIFY(button(card, "cardExtendButton")->isVisible());
        // The button keeps its place but is disabled, as there is no end time to move.
        QVERIFY(!button(card, "cardExtendButton")->isEnabled());
        QVERIFY(button(card, "cardDetailsButton")->isEnabled());
    }

    // A refusal must leave the dialog open with its fields as they were, and must start nothing.
    // The two refusals are tried in turn on the same dialog, so the second also shows that the
    // first did not block it.
    void theStartDialogRefusesWithItsSentencesAndKeepsWhatWasTyped() {
        Floor floor(floorShop);
        button(floor.page(), "newSessionButton")->click();
        QPointer<StartSessionDialog> dialog = floor.dialog<StartSessionDialog>();
        typeText(dialog->nameInput()->lineEdit(), QStringLiteral("سيف"));
        dialog->submitButton()->click();
        // Read straight after the click, so this refusal has to be given at once. The one for the
        // cleared minutes is waited for instead.
        QCOMPARE(dialog->errorText(), QStringLiteral("اختر جهازًا واحدًا على الأقل"));

        dialog->deviceRow("d1")->click();
        dialog->minutesInput()->lineEdit()->clear();
        dialog->submitButton()->click();
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("عدد اللاعبين أو المدة غير صحيح"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->nameInput()->text(), QStringLiteral("سيف"));
        // Neither attempt may have left a session behind in the store.
        QVERIFY(floor.store().active().empty());
        QTest::keyClick(dialog, Qt::Key_Escape); // Esc closes
        QTRY_VERIFY(!dialog);
    }

    void aDeviceOutOfServiceCannotBeStartedEvenByTheOwner() {
        Floor floor(floorShop);
        DeviceCard* card = floor.card("d4");
        QCOMPARE(card->findChild<Badge*>("cardBadge")->text(), QStringLiteral("خارج الخدمة"));
        QCOMPARE(label(card, "cardSessionName"), QStringLiteral("الجهاز خارج الخدمة"));
        QPushButton* outOfService = button(card, "cardOutOfServiceButton");
        QVERIFY(outOfService->isVisible());
        QCOMPARE(outOfService->text(), QStringLiteral("خارج الخدمة"));
        QVERIFY(!outOfService->isEnabled());
        // The start button is hidden, not just disabled, and the disabled out-of-service button
        // stands in for it. The user here is the owner, so it is the device's state that decides
        // and not a missing right.
        QVERIFY(!button(card, "cardStartButton")->isVisible());
    }

    void aStaffUserFindsTheButtonsOfTheirRightsOnly() {
        Floor floor(floorShop, "manager"); // may book, nothing else
        DashboardPage* page = floor.page();
        QVERIFY(button(page, "newBookingButton")->isEnabled());
        QVERIFY(!button(page, "newSessionButton")->isEnabled());
        QVERIFY(!button(page, "addDeviceButton")->isEnabled());
        QVERIFY(!button(floor.card("d1"), "cardStartButton")->isEnabled());
        // Without the reports right the day's value is not shown.
        QCOMPARE(page->findChild<StatTile*>("valueTile")->value(), QStringLiteral("—"));
    }

    // The session was closed an hour before the clock's time and has no device play recorded, so
    // the order is the sole source of the value: 1500 times 2 is 3000, shown as 30.
    void theDaysValueCountsTodaysFoodEvenBeforeAnySessionEnded() {
        Floor floor([](storage::Transaction& t) {
            floorShop(t);
            t.put("entities", "s1",
                  Json{{"id", "s1"}, {"kind", "session"}, {"name", "طلبات"}, {"closed", "2026-03-05T15:00:00.000Z"}});
            t.put("entities", "o1",
                  Json{{"id", "o1"}, {"kind", "order"}, {"group", "s1"}, {"unitPrice", 1500}, {"quantity", 2}});
        });
        QCOMPARE(floor.page()->findChild<StatTile*>("valueTile")->value(), QStringLiteral("30 ج.م"));
    }

    void theGameChipsFilterAndChoosingTheChosenOneShowsAllAgain() {
        Floor floor(floorShop);
        DashboardPage* page = floor.page();
        auto* games = page->findChild<ChipRow*>("gameChips");
        QVERIFY(games->isVisible());
        // Three entries over two devices make two chips, because FIFA 25 is on both and is listed
        // once.
        QCOMPARE(games->chips().size(), std::size_t{2});
        QPushButton* showAll = button(page, "showAllGamesButton");
        QVERIFY(!showAll->isVisible());

        games->chip(QStringLiteral("Tekken 8"))->click();
        floor.redraw();
        QVERIFY(floor.card("d1")->isVisible());
        QVERIFY(!floor.card("d2")->isVisible());
        QVERIFY(showAll->isVisible());
        games->chip(QStringLiteral("Tekken 8"))->click();
        floor.redraw();
        // The filter goes back to the word for all, which is the value the state holds when no
        // game is chosen.
        QCOMPARE(floor.app().state().dashboardView().gameFilter, QStringLiteral("الكل"));
        QVERIFY(floor.card("d2")->isVisible());

        games->chip(QStringLiteral("FIFA 25"))->click();
        floor.redraw();
        // d3 has no games, so any chosen game hides it. That makes it the device to watch when the
        // filter is cleared.
        QVERIFY(!floor.card("d3")->isVisible());
        showAll->click();
        floor.redraw();
        QVERIFY(floor.card("d3")->isVisible());
        QVERIFY(!showAll->isVisible());
    }

    void aComingBookingShowsOnTheCardAndInTheSchedule() {
        Floor floor([](storage::Transaction& t) {
            floorShop(t);
            // Both bookings are for d1 and differ in id, name and time, so the card has to choose
            // between them.
            const auto booking = [&](const char* id, const char* name, const char* start, const char* end) {
                t.put("entities", id,
                      Json{{"id", id},
                           {"kind", "booking"},
                           {"name", name},
                           {"phone", ""},
                           {"devices", {"d1"}},
                           {"start", start},
                           {"end", end},
                           {"players", 2},
                           {"isGroup", false},
                           {"status", "مؤكد"}});
            };
            // The later booking is written first, so a card that took the first one written would
            // show the wrong one.
            booking("b2", "ليلى", "2026-03-05T19:00:00.000Z", "2026-03-05T20:00:00.000Z");
            booking("b1", "سلمى", "2026-03-05T17:30:00.000Z", "2026-03-05T18:30:00.000Z");
        });
        DeviceCard* card = floor.card("d1");
        // The earlier of the two, 90 minutes away, with the same minutes in both lines.
        QVERIFY(card->findChild<QWidget*>("cardBookingBox")->isVisible());
        // From 16:00 to 17:30 is 90 minutes. The same number limits how long play could last
        // before the booking, which is why both lines must agree.
        QCOMPARE(label(card, "cardBookingLead"), QStringLiteral("حجز قادم بعد 90 دقيقة"));
        QCOMPARE(label(card, "cardBookingDetail"), QStringLiteral("الموعد ") +
                                                       floor.app().state().time(date("2026-03-05T17:30:00Z")) +
                                                       QStringLiteral(" • الحد الأقصى 90 دقيقة"));
        QVERIFY(!floor.card("d2")->findChild<QWidget*>("cardBookingBox")->isVisible());
        QCOMPARE(floor.page()->findChild<StatTile*>("bookingsTile")->value(), QStringLiteral("2"));
        QVERIFY(!floor.page()->findChild<QWidget*>("noBookingsPanel")->isVisible());
        // The card shows the nearest booking alone, while the schedule lists both.
        QCOMPARE(floor.page()->findChildren<QWidget*>("bookingRow").size(), 2);

        // Within half an hour of it the free device reads as booked.
        floor.pass(std::chrono::minutes(61));
        QCOMPARE(card->findChild<Badge*>("cardBadge")->text(), QStringLiteral("محجوز"));
        QCOMPARE(label(card, "cardBookingLead"), QStringLiteral("حجز قادم بعد 29 دقيقة"));
    }

    void theOccupancyShowsOnlyInAWindowWiderThan650() {
        Floor floor(floorShop);
        auto* occupancy = floor.page()->findChild<QLabel*>("occupancyText");
        floor.app().resize(600, 800);
        // The layout can follow the resize a little later, so the result is waited for. 651 below
        // is the first width past the limit.
        QTRY_VERIFY(!occupancy->isVisibleTo(floor.page()));
        floor.app().resize(651, 800);
        QTRY_VERIFY(occupancy->isVisibleTo(floor.page()));
    }

    // Records changing and a backup reporting progress both ask the window to update. This checks
    // that doing so keeps the same page object, the scroll position, the keyboard focus and an
    // open dialog with its typed text.
    void thePageStaysPutWhileTheRecordsChangeAndBackupsRun() {
        Floor floor(floorShop);
        test::MemorySecretStore secrets;
        test::ManualTimerSource timers(floor.shell.shop.clock);
        // The backup is given the secrets, the timers and the clock. The first two are declared
        // before it so that they outlive it, since locals are destroyed in reverse order.
        OfflineBackup backup(OfflineBackupServices{secrets, timers, floor.shell.shop.clock,
                                                   QString::fromStdString(floor.shell.shop.dir.path().string())});
        floor.shell.services.backupService = &backup;
        const Completion attached = backup.attach(floor.store(), "TEST");
        QTRY_VERIFY(!attached.isPending());

        floor.app().resize(1280, 600);
        floor.redraw();
        DashboardPage* page = floor.page();
        auto* scroll = floor.app().findChild<QScrollArea*>("contentArea");
        // The window was made shorter so that the page overflows. Without more than 200 pixels to
        // scroll, the position checked at the end could not be set.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 200);
        scroll->verticalScrollBar()->setValue(200);
        QPushButton* chip = page->findChild<ChipRow*>("stateFilter")->chip(QStringLiteral("متاح"));
        chip->setFocus();
        QVERIFY(chip->hasFocus());

        // A dialog with typed text over the page.
        button(page, "addDeviceButton")->click();
        QPointer<DeviceDialog> dialog = floor.dialog<DeviceDialog>();
        QTRY_VERIFY(dialog->nameInput()->lineEdit()->hasFocus());
        typeText(dialog->nameInput()->lineEdit(), QStringLiteral("PS5 جديد"));

        // A change of the records, then a backup pass that reports its progress as it goes.
        QSignalSpy reports(&backup, &OfflineBackup::changed);
        QVERIFY(floor.store().saveSettings(Json{{"warning", 12}}).succeeded());
        const Completion flushed = backup.flush();
        QTRY_VERIFY(!flushed.isPending());
        QVERIFY(!backup.lastLocal().empty());
        QVERIFY(reports.count() > 0);
        QTest::qWait(50); // any redraw the pass asked for has happened

        // The same pointer as before means that the page was updated in place. A rebuilt page
        // would have lost its focus and whatever was held in its widgets.
        QCOMPARE(floor.page(), page);
        QVERIFY(dialog);
        QCOMPARE(dialog->nameInput()->text(), QStringLiteral("PS5 جديد"));
        QVERIFY(dialog->nameInput()->lineEdit()->hasFocus());
        dialog->reject();
        QTRY_VERIFY(!dialog);
        // The window's focus is where it was (the offscreen platform does not activate it again).
        QCOMPARE(floor.app().focusWidget(), chip);
        QCOMPARE(scroll->verticalScrollBar()->value(), 200);
        // The window holds a plain pointer to a local object. The backup is destroyed before the
        // floor, which was declared first, so the pointer is cleared while both still exist.
        floor.shell.services.backupService = nullptr;
    }
};

// The generated moc file is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
KORVANTA_GUI_TEST_MAIN(DashboardTest)
#include "dashboard_test.moc"
