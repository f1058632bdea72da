/*
 * Shows the state of the shop floor on one page: figures in tiles, a live line, a filterable
 * device board and the next few bookings. build() assembles the sections once from helpers that
 * leave their values blank. refill() then recomputes the figures, filters, board and bookings,
 * while refreshLive() updates only what moves with the clock. The chosen filters live in the
 * shell's dashboard view: the chips write to it and refill() reads it back. The free tile takes
 * its number from the board, so the board has to be brought up to date first.
 */
#include "ui/pages/dashboard/dashboard_page.h"

#include "core/record.h"
#include "domain/billing/device_state.h"
#include "domain/reports/floor_figures.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/pages/bookings/booking_row.h"
#include "ui/pages/dashboard/device_board.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/card_grid.h"
#include "ui/widgets/chip_row.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/stat_tile.h"
#include "ui/widgets/store_time.h"
#include "ui/widgets/surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvanta::ui {
namespace {

using theme::Role;
using theme::Tone;

// Serves both as a chip's text and as the filter value that means no filter, so the dashboard view
// has to use this same text for an unfiltered board.
const QString kAll = QStringLiteral("الكل");

// The state chips, in the order the counter reads them.
std::vector<ChipRow::Chip> stateChips() {
    std::vector<ChipRow::Chip> chips{{kAll, kAll}};
    for (const std::string_view state :
         {kStateFree, kStateBusy, kStateNearEnd, kStateTimeUp, kStateReserved, kStateOutOfService}) {
        // The size is passed because a string_view need not end in a null character. The same text
        // becomes the chip's value, which the filter in refill() compares with a device's state,
        // so it must not be reworded for display.
        const QString label = QString::fromUtf8(state.data(), qsizetype(state.size()));
        chips.push_back({label, label});
    }
    return chips;
}

// A device whose "games" is missing or not an array lists no game and is hidden by a game filter.
// Names must match exactly, letter case included.
bool listsGame(const Json& device, const QString& game) {
    const auto games = device.find("games");
    if (games == device.end() || !games->is_array())
        return false;
    const std::string wanted = game.toStdString();
    return std::any_of(games->begin(), games->end(), [&](const Json& entry) {
        // The type is tested first because get_ref throws when the entry is not a string.
        return entry.is_string() && entry.get_ref<const std::string&>() == wanted;
    });
}

// The layout is returned without an owner; the caller has to set it on a widget or add it to
// another layout.
QHBoxLayout* headingRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    return row;
}

} // namespace

DashboardPage::DashboardPage(ShopAppState& state, QWidget* parent) : Page(state, pages::kDashboard, parent) {
    setObjectName(QStringLiteral("page_dashboard"));
}

void DashboardPage::build(QVBoxLayout* layout) {
    layout->addWidget(state().title(QStringLiteral("صالتك، في نظرة واحدة"),
                                    QStringLiteral("تابع اللعب لحظة بلحظة. كل شيء تحت السيطرة."),
                                    buildHeadingActions()));
    layout->addWidget(buildTiles());
    layout->addSpacing(26);
    layout->addWidget(buildLiveLine());
    layout->addSpacing(26);
    layout->addWidget(buildDevicesHeading());
    layout->addSpacing(12);
    m_stateChips = new ChipRow(ChipRow::Style::Choice);
    m_stateChips->setObjectName(QStringLiteral("stateFilter"));
    m_stateChips->setChips(stateChips());
    // Choosing the selected state again leaves it selected.
    connect(m_stateChips, &ChipRow::chosen, &state(), &ShopAppState::setStateFilter);
    layout->addWidget(m_stateChips);
    // No spacing is added before the game filter, because it carries its own top margin and must
    // leave no gap when hidden.
    layout->addWidget(buildGameFilter());
    layout->addSpacing(18);
    layout->addWidget(buildDevicesArea());
    layout->addSpacing(26);
    layout->addWidget(buildSchedule());
}

// The buttons are enabled or disabled in refill(), from the "book" and "start" permissions.
QWidget* DashboardPage::buildHeadingActions() {
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_newBooking =
        makeButton(QStringLiteral("حجز جديد"), ButtonKind::Outlined, QString::fromLatin1(icons::kAdd), actions);
    m_newBooking->setObjectName(QStringLiteral("newBookingButton"));
    connect(m_newBooking, &QPushButton::clicked, &state(), &ShopAppState::openNewBooking);
    m_newSession =
        makeButton(QStringLiteral("بدء جلسة"), ButtonKind::Filled, QString::fromLatin1(icons::kPlayArrow), actions);
    m_newSession->setObjectName(QStringLiteral("newSessionButton"));
    connect(m_newSession, &QPushButton::clicked, this, [this] { state().openStartSession(); });
    row->addWidget(m_newBooking);
    row->addWidget(m_newSession);
    return actions;
}

// The tiles start without values. refill() fills them, and refreshLive() repeats this for the free
// tile and today's value.
QWidget* DashboardPage::buildTiles() {
    auto* tiles = new CardGrid(CardGridLayout::statTileColumns, 14);
    tiles->setObjectName(QStringLiteral("dashboardTiles"));
    m_busyTile = state().stat(QStringLiteral("الأجهزة المشغولة"), {}, {},
                              QString::fromLatin1(icons::kSportsEsportsOutlined), theme::colour(Role::Info), 0);
    m_freeTile = state().stat(QStringLiteral("الأجهزة المتاحة"), {}, QStringLiteral("جاهزة لاستقبال اللاعبين"),
                              QString::fromLatin1(icons::kCheckCircleOutline), theme::colour(Role::Accent), 0);
    m_bookingsTile = state().stat(QStringLiteral("الحجوزات القادمة"), {}, QStringLiteral("تابع مواعيد وصول العملاء"),
                                  QString::fromLatin1(icons::kCalendarTodayOutlined), theme::colour(Role::Booked), 0);
    m_valueTile = state().stat(QStringLiteral("قيمة جلسات اليوم"), {}, QStringLiteral("الجلسات المنتهية اليوم"),
                               QString::fromLatin1(icons::kPaymentsOutlined), theme::colour(Role::Warning), 0);
    // Names and tiles are paired by position, so a tile added or moved below needs the same change
    // here.
    const char* names[] = {"busyTile", "freeTile", "bookingsTile", "valueTile"};
    int i = 0;
    for (StatTile* tile : {m_busyTile, m_freeTile, m_bookingsTile, m_valueTile}) {
        tile->setObjectName(QString::fromLatin1(names[i++]));
        tiles->grid()->addWidget(tile);
    }
    return tiles;
}

QWidget* DashboardPage::buildLiveLine() {
    auto* line = new Surface(17);
    line->setObjectName(QStringLiteral("liveLine"));
    auto* row = headingRow();
    row->addWidget(new MaterialIcon(QString::fromLatin1(icons::kBolt), 20, theme::colour(Role::Accent), line), 0,
                   Qt::AlignVCenter);
    m_liveText = makeLabel({}, 12, QFont::Bold, Tone::Normal, line);
    m_liveText->setObjectName(QStringLiteral("liveText"));
    row->addWidget(m_liveText, 0, Qt::AlignVCenter);
    m_occupancy = makeLabel({}, 12, QFont::Normal, Tone::Muted, line);
    // showOccupancy() hides this label in a narrow window; the live text beside it stays.
    m_occupancy->setObjectName(QStringLiteral("occupancyText"));
    row->addSpacing(14);
    row->addWidget(m_occupancy, 0, Qt::AlignVCenter);
    row->addStretch(1);
    line->contentLayout()->addLayout(row);
    return line;
}

QWidget* DashboardPage::buildDevicesHeading() {
    auto* heading = new QWidget;
    auto* row = headingRow();
    heading->setLayout(row);
    row->addWidget(makeLabel(QStringLiteral("أجهزة الصالة"), 19, QFont::ExtraBold, Tone::Normal, heading), 0,
                   Qt::AlignVCenter);
    m_deviceCount = new Badge({}, theme::colour(Role::Muted), heading);
    m_deviceCount->setObjectName(QStringLiteral("deviceCountBadge"));
    row->addWidget(m_deviceCount, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_addDevice = makeButton(QStringLiteral("إضافة جهاز"), ButtonKind::Text, QString::fromLatin1(icons::kAdd), heading);
    m_addDevice->setObjectName(QStringLiteral("addDeviceButton"));
    connect(m_addDevice, &QPushButton::clicked, this, [this] { state().openDeviceDialog(); });
    row->addWidget(m_addDevice, 0, Qt::AlignVCenter);
    return heading;
}

QWidget* DashboardPage::buildGameFilter() {
    // Title, button and chips share one widget, so refill() can hide the whole filter with a
    // single call when no device has games.
    m_gameFilter = new QWidget;
    m_gameFilter->setObjectName(QStringLiteral("gameFilter"));
    auto* column = new QVBoxLayout(m_gameFilter);
    // The upper gap of 18 belongs to the widget, so it disappears together with it.
    column->setContentsMargins(0, 18, 0, 0);
    column->setSpacing(9);
    auto* row = headingRow();
    row->addWidget(new MaterialIcon(QString::fromLatin1(icons::kGamepad), 20, theme::colour(Role::Info), m_gameFilter),
                   0, Qt::AlignVCenter);
    row->addWidget(
        makeLabel(QStringLiteral("اختار اللعبة"), theme::kBody, QFont::ExtraBold, Tone::Normal, m_gameFilter), 0,
        Qt::AlignVCenter);
    row->addStretch(1);
    m_showAllGames = makeButton(QStringLiteral("عرض الكل"), ButtonKind::Text, {}, m_gameFilter);
    m_showAllGames->setObjectName(QStringLiteral("showAllGamesButton"));
    connect(m_showAllGames, &QPushButton::clicked, this, [this] { state().setGameFilter(kAll); });
    row->addWidget(m_showAllGames, 0, Qt::AlignVCenter);
    column->addLayout(row);
    m_gameChips = new ChipRow(ChipRow::Style::Filter, QString::fromLatin1(icons::kSportsEsports), m_gameFilter);
    m_gameChips->setObjectName(QStringLiteral("gameChips"));
    // Choosing the selected game again goes back to all games.
    connect(m_gameChips, &ChipRow::chosen, this, [this](const QString& game) {
        // The comparison uses the filter in the shell's view, not the chip's look. With game A
        // selected, pressing A stores the all value and pressing B stores B.
        state().setGameFilter(game == state().dashboardView().gameFilter ? kAll : game);
    });
    column->addWidget(m_gameChips);
    return m_gameFilter;
}

// Stacks two panels and the board in one column with no spacing. showDevicesArea() decides which
// of them is visible.
QWidget* DashboardPage::buildDevicesArea() {
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_firstDevice =
        makeButton(QStringLiteral("إضافة أول جهاز"), ButtonKind::Filled, QString::fromLatin1(icons::kAdd), area);
    m_firstDevice->setObjectName(QStringLiteral("firstDeviceButton"));
    connect(m_firstDevice, &QPushButton::clicked, this, [this] { state().openDeviceDialog(); });
    m_noDevices = state().empty(QStringLiteral("الصالة جاهزة لبداية قوية"),
                                QStringLiteral("أضف أول جهاز وحدد سعر الساعة، ثم ابدأ استقبال اللاعبين."),
                                QString::fromLatin1(icons::kSportsEsportsOutlined), m_firstDevice);
    m_noDevices->setObjectName(QStringLiteral("noDevicesPanel"));
    m_noMatch = state().empty(QStringLiteral("لا توجد أجهزة بهذه الحالة"),
                              QStringLiteral("اختر حالة أخرى لعرض الأجهزة."), QString::fromLatin1(icons::kFilterAlt));
    m_noMatch->setObjectName(QStringLiteral("noMatchPanel"));
    m_board = new DeviceBoard(state(), area);
    // The board can change how many devices it shows without a refill, for instance when a device
    // enters or leaves the filtered state on a tick, so the panels follow its signal.
    connect(m_board, &DeviceBoard::shownChanged, this, &DashboardPage::showDevicesArea);
    // The casts give the list one element type; the three pointers have different classes.
    for (QWidget* part :
         {static_cast<QWidget*>(m_noDevices), static_cast<QWidget*>(m_noMatch), static_cast<QWidget*>(m_board)})
        column->addWidget(part);
    return area;
}

QWidget* DashboardPage::buildSchedule() {
    auto* schedule = new QWidget;
    auto* column = new QVBoxLayout(schedule);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* row = headingRow();
    row->addWidget(
        new MaterialIcon(QString::fromLatin1(icons::kCalendarMonthOutlined), 20, theme::colour(Role::Muted), schedule),
        0, Qt::AlignVCenter);
    row->addWidget(makeLabel(QStringLiteral("على جدولك"), 18, QFont::ExtraBold, Tone::Normal, schedule), 0,
                   Qt::AlignVCenter);
    row->addStretch(1);
    auto* allBookings = makeButton(QStringLiteral("كل الحجوزات ←"), ButtonKind::Text, {}, schedule);
    allBookings->setObjectName(QStringLiteral("allBookingsButton"));
    connect(allBookings, &QPushButton::clicked, this, [this] { state().navigate(pages::kBookings); });
    row->addWidget(allBookings, 0, Qt::AlignVCenter);
    column->addLayout(row);

    // Rows go into this inner layout, so they stay between the heading and the panel for no
    // bookings, whenever they are created.
    m_bookings = new QVBoxLayout;
    m_bookings->setSpacing(10);
    column->addLayout(m_bookings);
    // The parent given here is also used by refillBookings(), which takes it from this panel as
    // the parent of new rows.
    m_noBookings = new Surface(20, schedule);
    m_noBookings->setObjectName(QStringLiteral("noBookingsPanel"));
    auto* none = headingRow();
    none->addWidget(new MaterialIcon(QString::fromLatin1(icons::kEvent), 22, theme::colour(Role::Muted), m_noBookings),
                    0, Qt::AlignVCenter);
    auto* noneText = makeLabel(QStringLiteral("لا توجد حجوزات قادمة. أضف حجزًا لتجهيز الأجهزة مسبقًا."), theme::kBody,
                               QFont::Normal, Tone::Muted, m_noBookings);
    noneText->setWordWrap(true);
    none->addWidget(noneText, 1, Qt::AlignVCenter);
    m_noBookings->contentLayout()->addLayout(none);
    column->addWidget(m_noBookings);
    return schedule;
}

// Brings the whole page in line with the store and the chosen filters. The order matters from the
// filter onwards: the board gets its filter, then its devices, and only then can its counts be
// read.
void DashboardPage::refill() {
    ShopStore& store = state().store();
    const TimePoint now = store.clock().now();
    const FloorFigures figures = floorFigures(store);
    const DashboardView& view = state().dashboardView();

    m_newBooking->setEnabled(store.can("book"));
    m_newSession->setEnabled(store.can("start"));
    m_addDevice->setEnabled(store.can("devices"));
    m_firstDevice->setEnabled(store.can("devices"));

    // The busy tile counts running legs, while its hint gives the number of devices; the two come
    // from separate figures.
    m_busyTile->setValue(QString::number(figures.runningLegs));
    m_busyTile->setHint(QStringLiteral("من ") + QString::number(figures.devices) + QStringLiteral(" جهاز في الصالة"));
    m_bookingsTile->setValue(QString::number(figures.upcomingBookings));
    // A refill can follow a change in the records, so the value is computed again even when the
    // day is the same.
    showTodaysValue(true);
    m_liveText->setText(QStringLiteral("تشغيل مباشر  •  ") + QString::number(figures.runningSessions) +
                        QStringLiteral(" جلسات نشطة  •  ") + QString::number(figures.runningGroups) +
                        QStringLiteral(" مجموعات"));
    m_occupancy->setText(QStringLiteral("نسبة الإشغال  ") + QString::number(figures.occupancy) + QStringLiteral("٪"));
    showOccupancy();
    m_deviceCount->setText(QString::number(figures.devices) + QStringLiteral(" جهاز"));

    m_stateChips->setSelected(view.stateFilter);
    std::vector<ChipRow::Chip> games;
    for (const std::string& game : figures.games)
        games.push_back({QString::fromStdString(game), QString::fromStdString(game)});
    // The chips are replaced before the selection is set, so that it applies to the new ones.
    m_gameChips->setChips(games);
    m_gameChips->setSelected(view.gameFilter);
    m_gameFilter->setVisible(!games.empty());
    // The button is offered only while a game is chosen, as there is nothing to reset otherwise.
    m_showAllGames->setVisible(view.gameFilter != kAll);

    // Set before the board is filled, because the board may emit shownChanged while taking its
    // devices, and showDevicesArea() reads this flag.
    m_hasDevices = figures.devices > 0;
    // Both filters must accept a device. With the state on all and game A chosen, a busy device
    // listing A passes and a free one without A does not. The filters are captured by value, so
    // the board keeps the ones from this refill and holds no reference to the view.
    m_board->setFilter([stateFilter = view.stateFilter, gameFilter = view.gameFilter](const Json& device,
                                                                                      const std::string& deviceState) {
        return (stateFilter == kAll || stateFilter.toStdString() == deviceState) &&
               (gameFilter == kAll || listsGame(device, gameFilter));
    });
    m_board->setDevices(devices(store), now);
    // The count is read after setDevices(), otherwise it would describe the previous devices.
    m_freeTile->setValue(QString::number(m_board->countInState(kStateFree)));
    // Called directly as well, because the signal may not cover a change from no devices to one
    // that the filter hides: the shown count is 0 both times, yet a different panel is needed.
    showDevicesArea();
    refillBookings();
}

// The light update between refills. It leaves the permissions of the buttons, the chips, the
// bookings and the floor figures alone.
void DashboardPage::refreshLive() {
    const TimePoint now = state().store().clock().now();
    // The tick comes before the count, since the passing of time can move a device to another
    // state.
    m_board->tick(now);
    m_freeTile->setValue(QString::number(m_board->countInState(kStateFree)));
    // Passing false avoids adding up the day's sessions on each tick; the sum is made again only
    // when the date has changed or no day is stored.
    showTodaysValue(false);
}

// Shows at most the first three upcoming bookings, in the order upcoming() returns them. Rows are
// reused by position, not by booking: with five upcoming and one row present, two rows are added
// and all three are filled again. With none, the rows are deleted and the panel appears.
void DashboardPage::refillBookings() {
    const std::vector<RecordPtr> upcomingBookings = upcoming(state().store());
    const std::size_t count = std::min<std::size_t>(3, upcomingBookings.size());
    while (m_bookingRows.size() > count) {
        // Deleting the widget also takes it out of its layout, so only the pointer in the vector
        // is left to remove.
        delete m_bookingRows.back();
        m_bookingRows.pop_back();
    }
    while (m_bookingRows.size() < count) {
        m_bookingRows.push_back(new BookingRow(state(), m_noBookings->parentWidget()));
        m_bookings->addWidget(m_bookingRows.back());
        // A child created after its parent is on screen starts hidden, so the new row is shown
        // explicitly.
        m_bookingRows.back()->show();
    }
    for (std::size_t i = 0; i < count; ++i)
        m_bookingRows[i]->setBooking(upcomingBookings[i]);
    m_noBookings->setVisible(count == 0);
}

// Makes exactly one of the three parts visible, provided the board shows nothing when there are no
// devices. No devices gives the first-device panel, five devices with none shown gives the
// no-match panel, and five with two shown gives the board.
void DashboardPage::showDevicesArea() {
    m_noDevices->setVisible(!m_hasDevices);
    m_noMatch->setVisible(m_hasDevices && m_board->shownCount() == 0);
    m_board->setVisible(m_board->shownCount() > 0);
}

// Writes today's value into its tile, computing it only when asked to or when the day differs from
// m_valueDay. The permission is checked before that shortcut, so losing it replaces the amount
// with a dash at the next tick.
void DashboardPage::showTodaysValue(bool recompute) {
    ShopStore& store = state().store();
    if (!store.can("reports")) {
        m_valueTile->setValue(QStringLiteral("—"));
        // An invalid date equals no real day, so the amount is computed at the next call once the
        // permission is back, even without a refill.
        m_valueDay = QDate();
        return;
    }
    // The value moves only with the records, and with the date at midnight.
    const QDate today = localDate(store.clock().now());
    // At 23:59 a tick finds the stored day equal and stops here. The first tick after midnight
    // finds a new date and computes the value for it.
    if (!recompute && m_valueDay == today)
        return;
    m_valueDay = today;
    // The same local date is used for the sum and for m_valueDay, so the stored day is the one the
    // amount belongs to.
    m_valueTile->setValue(QString::fromStdString(money(store, todaysValue(store, toLocalDate(today)))));
}

// Measures the window, not the page: at 650 the label is hidden, at 651 it is shown. Without a
// window it is hidden. The label is tested for null because a resize can arrive before build() has
// created it.
void DashboardPage::showOccupancy() {
    // The occupancy fits beside the live text only in a window wider than 650.
    if (m_occupancy)
        m_occupancy->setVisible(state().window() && state().window()->width() > 650);
}

// A resize is what changes the answer between refills, so the check is repeated here after the
// base class has handled the event.
void DashboardPage::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    showOccupancy();
}

} // namespace korvanta::ui
