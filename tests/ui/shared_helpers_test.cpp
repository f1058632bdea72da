// The shared screen helpers of the shell state: time texts, the error text rule, the message bar,
// page headings, tiles, panels, the counter, the day chooser and the navigation icon.
#include "core/stamp.h"
#include "core/state_error.h"
#include "support/gui_test_main.h"
#include "support/services_double.h"
#include "support/store_fixture.h"
#include "ui/dialogs/date_picker_dialog.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/clock_text.h"
#include "ui/widgets/counter_selector.h"
#include "ui/widgets/day_picker.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/error_text.h"
#include "ui/widgets/korvanta_nav_icon.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/stat_tile.h"
#include "ui/widgets/toast.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace korvanta;
using namespace korvanta::ui;

namespace {

// The tests call one screen helper at a time and compare the Arabic text, size or state it yields.
// withSettings and fivePastTwo supply the inputs of the clock tests: a callback that seeds one
// settings record, and a stored time. Where the shell state is needed, the shop store and the
// window are declared before it, so the state is destroyed before the things it was given. Plain
// widgets such as tiles and badges are built directly, without a store.
std::function<void(storage::Transaction&)> withSettings(Json settings) {
    // The record is captured by value, because the returned function runs after this call has
    // ended.
    return [settings](storage::Transaction& t) { t.put("entities", "settings", settings); };
}

// Five past two in the afternoon, local time, as the store writes it (UTC).
std::string fivePastTwo() {
    // Built from local wall time and then turned into epoch milliseconds, so the clock tests can
    // expect 14:05 in whatever time zone the machine runs. A fixed UTC text would show another
    // hour in most zones.
    const QDateTime local(QDate(2026, 3, 5), QTime(14, 5), Qt::LocalTime);
    return stamp(TimePoint(std::chrono::milliseconds(local.toMSecsSinceEpoch())));
}

} // namespace

// Qt Test runs the private slots as separate tests on one instance of the class, so the services
// member lives through all of them, while stores and windows are made anew inside each test.
class SharedHelpersTest : public QObject {
    Q_OBJECT

private slots:
    void timeIsTwentyFourHourWhenTheSettingSaysSo() {
        test::StoreFixture shop(withSettings({{"id", "settings"}, {"kind", "settings"}, {"time24", true}}));
        QWidget window;
        ShopAppState state(*shop.store, services, &window);
        QCOMPARE(state.time(fivePastTwo()), QStringLiteral("١٤:٠٥"));
    }

    void timeIsTwelveHourWithTheArabicAfternoonMarkerOtherwise() {
        test::StoreFixture shop(withSettings({{"id", "settings"}, {"kind", "settings"}, {"time24", false}}));
        QWidget window;
        ShopAppState state(*shop.store, services, &window);
        // The hour 14 becomes 2, is padded to two digits and gets the afternoon marker after the
        // minutes.
        QCOMPARE(state.time(fivePastTwo()), QStringLiteral("٠٢:٠٥ م"));

        test::StoreFixture unset; // no settings record: the default is the 12-hour clock
        // The second state shares the window and the services with the first. Its store is what
        // differs, so the result comes from the absent record.
        ShopAppState defaults(*unset.store, services, &window);
        QCOMPARE(defaults.time(fivePastTwo()), QStringLiteral("٠٢:٠٥ م"));
    }

    void daysAreWrittenOutInArabic() {
        QCOMPARE(dayText(QDate(2026, 3, 5)), QStringLiteral("الخميس، ٥ مارس ٢٠٢٦"));
        // The short form drops the year and keeps the weekday, which is worked out from the date:
        // 5 March 2026 is a Thursday.
        QCOMPARE(shortDayText(QDate(2026, 3, 5)), QStringLiteral("الخميس، ٥ مارس"));
    }

    void aRefusalShowsItsSentenceAloneAndOtherErrorsTheirText() {
        const QString sentence = QStringLiteral("اسم المحل والعملة مطلوبان");
        // The whole text is compared, so a prefix such as a type name or the word "error" would
        // fail here. A null pointer, checked last, means no error and gives an empty text.
        QCOMPARE(errorText(std::make_exception_ptr(StateError(sentence.toStdString()))), sentence);
        QCOMPARE(errorText(std::make_exception_ptr(std::runtime_error("disk full"))), QStringLiteral("disk full"));
        QCOMPARE(errorText(nullptr), QString());
    }

    void actToastsTheSuccessTextOrTheBareRefusal() {
        test::StoreFixture shop;
        QWidget window;
        // The window is not shown, so its size is set by hand. The position check at the end
        // relies on it: with a height of 600 the toast's bottom edge must lie below 540.
        window.resize(800, 600);
        ShopAppState state(*shop.store, services, &window);
        state.act([] { return Completion::success(); }, QStringLiteral("تم الحفظ"));
        // Looked up without waiting: act reports a Completion that has already finished before it
        // returns.
        auto* toast = window.findChild<Toast*>("toast");
        QVERIFY(toast);
        QCOMPARE(toast->text(), QStringLiteral("تم الحفظ"));

        state.act([] { return Completion::failure(std::make_exception_ptr(StateError("الجهاز مشغول"))); });
        // Retrying lets the event loop run, since the old toast may stay a child of the window for
        // a moment. Once one is left, findChild cannot return the old one by mistake.
        QTRY_COMPARE(window.findChildren<Toast*>().size(), 1); // the new message replaces the old
        QCOMPARE(window.findChild<Toast*>()->text(), QStringLiteral("الجهاز مشغول"));

        // An action that throws before returning is reported the same way and never escapes.
        state.act([]() -> Completion { throw StateError("غير مسموح"); });
        QTRY_COMPARE(window.findChildren<Toast*>().size(), 1);
        QCOMPARE(window.findChild<Toast*>()->text(), QStringLiteral("غير مسموح"));
        // The bar floats at the bottom of the window.
        QVERIFY(window.findChild<Toast*>()->geometry().bottom() > window.height() - 60);
    }

    void anEmptyPanelWithoutActionHasNoButton() {
        EmptyPanel bare(QStringLiteral("لا توجد نتائج"), QStringLiteral("جرّب الاسم."), QStringLiteral("search_off"));
        QVERIFY(!bare.action());
        QVERIFY(bare.findChildren<QPushButton*>().isEmpty());
        // The button starts without a parent. Finding it among the panel's children below shows
        // that the panel has adopted it and, as its Qt parent, will delete it.
        auto* button = new QPushButton(QStringLiteral("إضافة"));
        EmptyPanel withAction(QStringLiteral("فارغ"), QStringLiteral("نص"), QStringLiteral("search"), button);
        QCOMPARE(withAction.findChildren<QPushButton*>().size(), 1);
        bare.resize(400, 300);
        withAction.resize(400, 300);
        // The button has to add real height to the preferred size, more than 22 pixels here. A
        // panel that laid it over the text would fail.
        QVERIFY(withAction.sizeHint().height() > bare.sizeHint().height() + 22);
    }

    void theCounterCannotGoBelowOne() {
        test::StoreFixture shop;
        QWidget window;
        ShopAppState state(*shop.store, services, &window);
        int players = 1;
        CounterSelector* counter = nullptr;
        // The count lives in the test: the callbacks change players and push the result back with
        // setValue. They capture counter by reference because it gets its value only when
        // counterSelector returns, so neither may run before that.
        counter = state.counterSelector([&] { counter->setValue(--players); }, [&] { counter->setValue(++players); },
                                        QStringLiteral("اللاعبون"), QStringLiteral("لاعبين"), players);
        // The test owns the widget. Being declared after the state, it is destroyed first.
        std::unique_ptr<CounterSelector> owner(counter);
        auto* decrease = counter->findChild<QToolButton*>("counterDecrease");
        auto* increase = counter->findChild<QToolButton*>("counterIncrease");
        // The limit is kept by disabling the button, not by the callback, which would go on to 0
        // if it were called.
        QVERIFY(!decrease->isEnabled());
        QCOMPARE(counter->findChild<QLabel*>("counterValue")->text(), QStringLiteral("1 لاعبين"));
        increase->click();
        QCOMPARE(players, 2);
        // setValue applies the limit anew each time: 2 enables the button, and the step back to 1
        // disables it again.
        QVERIFY(decrease->isEnabled());
        decrease->click();
        QCOMPARE(players, 1);
        QVERIFY(!decrease->isEnabled());
    }

    void theDayPickerChangesTheSelectedDayThroughOurDatePicker() {
        test::StoreFixture shop;
        QWidget window;
        ShopAppState state(*shop.store, services, &window);
        // The starting day comes from the fixture's clock, so it does not depend on the date of
        // the machine.
        QCOMPARE(state.reportDay(), localDate(shop.clock.now()));
        std::unique_ptr<DayPicker> picker(state.dayPicker());
        QCOMPARE(picker->dayButton()->text(), dayText(state.reportDay()));

        // The answer has to be set before the click that asks for it.
        DatePickerDialog::answerNextWith(QDate(2025, 12, 31));
        picker->dayButton()->click();
        QTRY_COMPARE(state.reportDay(), QDate(2025, 12, 31));

        DatePickerDialog::answerNextWith(std::nullopt); // cancelled: nothing changes
        picker->dayButton()->click();
        // There is no change to wait for, so events get 20 ms to run first. A comparison made at
        // once would miss a late answer that still altered the day.
        QTest::qWait(20);
        QCOMPARE(state.reportDay(), QDate(2025, 12, 31));

        picker->todayButton()->click();
        // Compared without waiting, because this button sets the day during the click.
        QCOMPARE(state.reportDay(), localDate(shop.clock.now()));
    }

    void theDatePickerOpensOnTheSelectedDayWithinItsRange() {
        QWidget window;
        window.resize(900, 700);
        window.show();
        std::optional<QDate> picked;
        // A cancelled choice also arrives as an empty optional, so a separate flag tells whether
        // the callback ran at all.
        bool answered = false;
        // pick returns while the dialog is still open; the chosen day comes later through the
        // callback.
        DatePickerDialog::pick(&window, QDate(2026, 3, 5), DayPicker::firstDay(), DayPicker::lastDay(),
                               [&](std::optional<QDate> date) {
                                   picked = date;
                                   answered = true;
                               });
        auto* dialog = window.findChild<DatePickerDialog*>("datePickerDialog");
        QVERIFY(dialog);
        QCOMPARE(dialog->calendar()->selectedDate(), QDate(2026, 3, 5));
        QCOMPARE(dialog->calendar()->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(dialog->calendar()->maximumDate(), QDate(2100, 1, 1));
        auto* selected = dialog->findChild<QLabel*>("datePickerSelected");
        QCOMPARE(selected->text(), QStringLiteral("الخميس، ٥ مارس ٢٠٢٦"));
        QVERIFY(dialog->calendar()->isRightToLeft());
        // The day written out above the calendar follows the day chosen in it.
        dialog->calendar()->setSelectedDate(QDate(2026, 3, 9));
        QCOMPARE(selected->text(), QStringLiteral("الاثنين، ٩ مارس ٢٠٢٦"));
        dialog->findChild<QPushButton*>("datePickerConfirm")->click();
        // No waiting here: confirming calls the callback before click returns.
        QVERIFY(answered);
        QCOMPARE(picked, std::optional<QDate>(QDate(2026, 3, 9)));
    }

    void aPageTitleMovesItsActionUnderTheBlockWhenNarrow() {
        auto* action = new QPushButton(QStringLiteral("مسح البحث"));
        PageTitle title(QStringLiteral("dashboard"), QStringLiteral("نتائج البحث"), QStringLiteral("نتائج"), action);
        title.resize(1000, 120);
        // Shown before it is narrowed, because Qt holds back the resize events of a hidden widget
        // until it is shown, and the wrapping would not yet have been decided.
        title.show();
        QVERIFY(!title.isActionWrapped());
        title.resize(200, 200);
        QVERIFY(title.isActionWrapped());
        // The label's origin is mapped into the title's coordinates first, since a widget's own
        // position is relative to its direct parent.
        QVERIFY(action->geometry().top() > title.titleLabel()->mapTo(&title, QPoint(0, 0)).y());
        QCOMPARE(title.findChild<KorvantaNavIcon*>()->name(), QStringLiteral("dashboard"));
    }

    void aSubtitleThatFitsStaysOnOneLineUnderAShortTitle() {
        PageTitle title(QStringLiteral("settings"), QStringLiteral("حول KORVANTA"),
                        QStringLiteral("معلومات التطبيق والإصدار وبيانات المطور."));
        title.resize(1000, 160);
        title.show();
        QVERIFY(QTest::qWaitForWindowExposed(&title));
        QLabel* subtitle = title.subtitleLabel();
        // A wrapped text needs at least two line spacings, so less than that proves one line. With
        // a spacing of 20 pixels the height must stay under 40.
        QVERIFY(subtitle->height() < 2 * subtitle->fontMetrics().lineSpacing());
    }

    void aStatTileUpdatesItsFigureInPlace() {
        StatTile tile(QStringLiteral("الأجهزة المشغولة"), QStringLiteral("3"), QStringLiteral("من 8 جهاز في الصالة"),
                      QStringLiteral("sports_esports_outlined"), theme::colour(theme::Role::Info), 240);
        QCOMPARE(tile.width(), 240);
        // The pointer is kept so that the check after setValue can tell a rewritten label from a
        // new one put in its place.
        QLabel* before = tile.findChild<QLabel*>("statValue");
        tile.setValue(QStringLiteral("4"));
        QCOMPARE(tile.findChild<QLabel*>("statValue"), before);
        QCOMPARE(tile.value(), QStringLiteral("4"));
    }

    void theNavigationIconChangesFormGraduallyRatherThanAtOnce() {
        KorvantaNavIcon icon(QStringLiteral("dashboard"), false, 42);
        QVERIFY(icon.hasImage());
        QCOMPARE(icon.activeness(), 0.0);
        icon.setActive(true);
        // Activeness runs from 0.0 to 1.0. Read straight after setActive, it must not have arrived
        // yet.
        QVERIFY(icon.activeness() < 1.0); // not at once
        // The 1000 ms are an upper limit for the change, not its expected length.
        QTRY_COMPARE_WITH_TIMEOUT(icon.activeness(), 1.0, 1000);
        icon.setActive(false);
        QTRY_COMPARE_WITH_TIMEOUT(icon.activeness(), 0.0, 1000);
    }

    void aBadgeShowsItsWholeTextAndGrowsWithIt() {
        Badge badge(QStringLiteral("متاح"), theme::colour(theme::Role::Accent));
        const QFontMetrics metrics(badge.font());
        const QSize shortSize = badge.sizeHint();
        // Strictly larger than the bare text in both directions, so there is room around it and
        // nothing is cut off.
        QVERIFY(shortSize.width() > metrics.horizontalAdvance(badge.text()));
        QVERIFY(shortSize.height() > metrics.height());
        badge.setText(QStringLiteral("خارج الخدمة"));
        QVERIFY(badge.sizeHint().width() > metrics.horizontalAdvance(badge.text()));
        QVERIFY(badge.sizeHint().width() > shortSize.width());
    }

private:
    // The states refer to it by being given it at construction. As a member it outlives them,
    // since they are local to the tests.
    test::ServicesDouble services;
};

// The .moc include after this line is needed because a class with Q_OBJECT is declared in a source
// file; without it the meta-object code would be missing at link time.
KORVANTA_GUI_TEST_MAIN(SharedHelpersTest)
#include "shared_helpers_test.moc"
