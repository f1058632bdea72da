/*
 * Collects the details of a new booking and hands them to the store as one request. The two counts
 * and the picked devices are kept in members; the callbacks change them and then call redraw(),
 * which writes them back into the counters and tiles. The switch decides whether the device
 * counter or the device tiles are visible. Text fields are read only in save(), whose Completion
 * goes back to the base dialog through the action given to it at construction.
 */
#include "ui/pages/bookings/booking_dialog.h"

#include "core/record.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/pages/bookings/booking_minutes.h"
#include "ui/pages/bookings/booking_start_button.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/counter_selector.h"
#include "ui/widgets/store_time.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/tick_row.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace korvanta::ui {
namespace {

// Upper ends of the two counters; the lower end of both is 1.
constexpr int kMostPeople = 32;
constexpr int kMostDevices = 16;

} // namespace

// The fields, counters and callbacks use m_app and the counts, which are initialised after the
// base class, so the body is built here and handed over with setBody() at the end.
BookingDialog::BookingDialog(ShopAppState& state)
    : StandardDialog(state.window(), QStringLiteral("حجز جديد"), QStringLiteral("جهّز مكان اللاعبين قبل وصولهم."),
                     nullptr, {QStringLiteral("تأكيد الحجز"), [this] { return save(); }}),
      m_app(state) {
    setObjectName(QStringLiteral("bookingDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_name = state.field(QStringLiteral("اسم العميل / المجموعة"), QString::fromLatin1(icons::kPersonOutline));
    m_name->setObjectName(QStringLiteral("bookingNameInput"));
    column->addWidget(m_name);
    m_phone = state.field(QStringLiteral("الهاتف (اختياري)"), {}, 1, true);
    m_phone->setObjectName(QStringLiteral("bookingPhoneInput"));
    column->addWidget(m_phone);

    // A function and not a fixed value, so the time can be asked for again while the dialog is
    // open. It reads the store's clock and holds the app state by reference, which must outlive
    // its use.
    const auto now = [&state] { return localDateTime(state.store().clock().now()); };
    // The proposed start is 3600 seconds ahead: a dialog opened at 14:20 offers 15:20. Only a JSON
    // true turns on the 24-hour choice; a setting of another type counts as off.
    m_start = new BookingStartButton(now().addSecs(3600), QStringLiteral("yyyy/MM/dd • hh:mm ap"),
                                     setting(state.store(), "time24") == Json(true), now, body);
    column->addWidget(m_start);
    m_minutes = state.field(QStringLiteral("المدة بالدقائق"), QString::fromLatin1(icons::kTimerOutlined), 1, true);
    m_minutes->setObjectName(QStringLiteral("bookingMinutesInput"));
    m_minutes->setText(QStringLiteral("60"));
    column->addWidget(m_minutes);

    // The first callback counts down and the second up. Both clamp, so a press at 1 or at 32
    // leaves the number as it is, and the display is left to redraw().
    m_people = state.counterSelector(
        [this] {
            m_peopleCount = std::max(1, m_peopleCount - 1);
            redraw();
        },
        [this] {
            m_peopleCount = std::min(kMostPeople, m_peopleCount + 1);
            redraw();
        },
        QStringLiteral("عدد الأشخاص"), {}, m_peopleCount);
    m_people->setObjectName(QStringLiteral("bookingPeopleCounter"));
    column->addWidget(m_people);

    column->addWidget(makeLabel(QStringLiteral("اختر الأجهزة"), 14, QFont::Bold, theme::Tone::Normal, body));
    m_auto = new SwitchRow(QStringLiteral("تخصيص الأجهزة تلقائيًا"),
                           QStringLiteral("حدد العدد وسيحجز التطبيق أجهزة متاحة دون تعارض."), body);
    m_auto->setObjectName(QStringLiteral("bookingAutoAssignSwitch"));
    connect(m_auto, &SwitchRow::toggled, this, [this] { redraw(); });
    column->addWidget(m_auto);
    m_deviceCount = state.counterSelector(
        [this] {
            m_devicesWanted = std::max(1, m_devicesWanted - 1);
            redraw();
        },
        [this] {
            m_devicesWanted = std::min(kMostDevices, m_devicesWanted + 1);
            redraw();
        },
        QStringLiteral("عدد الأجهزة المطلوبة"), {}, m_devicesWanted, theme::colour(theme::Role::Info));
    m_deviceCount->setObjectName(QStringLiteral("bookingDeviceCounter"));
    column->addWidget(m_deviceCount);
    column->addWidget(buildDevices());

    m_notes = state.field(QStringLiteral("ملاحظات"), {}, 2);
    m_notes->setObjectName(QStringLiteral("bookingNotesInput"));
    column->addWidget(m_notes);
    setBody(body);
    // This has to come after all the widgets are made, because redraw() uses both counters, the
    // switch and the tiles. It also settles which of the two ways to choose devices is visible at
    // first.
    redraw();
    m_name->setFocus();
}

QWidget* BookingDialog::buildDevices() {
    m_tiles = new QWidget;
    auto* column = new QVBoxLayout(m_tiles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const ShopStore& store = m_app.store();
    // Devices out of service cannot be booked; archived ones are not listed by the store at all.
    for (const RecordPtr& device : devices(store)) {
        if (flag(*device, "maintenance"))
            continue;
        // The click handler captures its own copy of the id and does not depend on the record
        // after the loop.
        const std::string id = text(*device, "id");
        auto* tile = new TickRow(QString::fromStdString(text(*device, "name")),
                                 isolated(QString::fromStdString(text(*device, "type"))) + QStringLiteral(" • ") +
                                     QString::fromStdString(money(store, integerOr(*device, "rate", 0))) +
                                     QStringLiteral(" / ساعة"),
                                 m_tiles);
        tile->setObjectName(QStringLiteral("bookingDeviceTile_") + QString::fromStdString(id));
        connect(tile, &TickRow::toggled, this, [this, id](bool ticked) { choose(id, ticked); });
        column->addWidget(tile);
        m_deviceTiles.emplace_back(id, tile);
    }
    return m_tiles;
}

// Gives null for an unknown id and also for a device under maintenance, since buildDevices() made
// no tile for it.
TickRow* BookingDialog::deviceTile(const std::string& deviceId) const {
    for (const auto& [id, tile] : m_deviceTiles)
        if (id == deviceId)
            return tile;
    return nullptr;
}

void BookingDialog::choose(const std::string& deviceId, bool chosen) {
    // Erasing first keeps an id from entering twice and puts a device ticked again at the end:
    // from A, B, C, unticking and ticking A gives B, C, A.
    std::erase(m_chosen, deviceId);
    if (chosen)
        m_chosen.push_back(deviceId);
    redraw();
}

void BookingDialog::redraw() {
    m_people->setUnit(m_peopleCount == 1 ? QStringLiteral("شخص") : QStringLiteral("أشخاص"));
    m_people->setValue(m_peopleCount);
    m_deviceCount->setUnit(m_devicesWanted == 1 ? QStringLiteral("جهاز") : QStringLiteral("أجهزة"));
    m_deviceCount->setValue(m_devicesWanted);
    const bool automatic = m_auto->isOn();
    m_deviceCount->setVisible(automatic);
    // The tiles are hidden and m_chosen is left alone, so the picks are still there when the
    // switch is turned off again.
    m_tiles->setVisible(!automatic);
    for (const auto& [id, tile] : m_deviceTiles)
        tile->setTicked(std::find(m_chosen.begin(), m_chosen.end(), id) != m_chosen.end());
}

Completion BookingDialog::save() {
    // Built afresh at every confirmation, so after a refusal the next attempt carries the fields
    // as they are then.
    BookingRequest request;
    request.devices = m_chosen;
    // One person is no group; from two on the booking is marked as one.
    request.isGroup = m_peopleCount > 1;
    // "90" gives 90, while an empty field or "1.5" gives 0.
    request.minutes = typedMinutes(m_minutes->text());
    request.name = m_name->text().toStdString();
    request.notes = m_notes->text().toStdString();
    request.phone = m_phone->text().toStdString();
    request.players = m_peopleCount;
    // With the switch off, deviceCount keeps the default it has in BookingRequest.
    if (m_auto->isOn())
        request.deviceCount = m_devicesWanted;
    request.start = instantOf(m_start->start());
    return m_app.store().book(std::move(request));
}

} // namespace korvanta::ui
