/*
 * Gathers what a new session, or a device joining an existing group, needs and sends it to the
 * store. The choices live in m_group, m_people and m_selected; handlers change these and then call
 * redraw(), which brings the widgets into line. The open-time switch, minutes, name and phone are
 * held by their widgets alone. The confirm button runs start(), which checks the choices and
 * builds the request. The mode cards and the name and phone fields are not made when adding to a
 * group, so code using them tests for that.
 */
#include "ui/sessions/start_session_dialog.h"

#include "core/record.h"
#include "core/stamp.h"
#include "core/state_error.h"
#include "domain/billing/availability.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/sessions/session_mode_card.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/chip_row.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/counter_selector.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/tick_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace korvanta::ui {
namespace {

using theme::Role;
using theme::Tone;

constexpr int kMostPeople = 32;
const int kMinuteChoices[] = {30, 60, 90, 120, 180};

// Free for a new start: not archived, in service, nothing running on it. Devices with a booking
// coming are listed too; the store decides whether the play fits before it.
bool isFree(const ShopStore& store, const Json& device) {
    return !flag(device, "maintenance") && !store.legFor(text(device, "id"));
}

QLabel* sectionHeading(const QString& text, QWidget* parent) {
    return makeLabel(text, 14, QFont::ExtraBold, Tone::Normal, parent);
}

// A booking without a device array gives an empty list, and entries that are not strings are
// passed over: ["a", 3, "b"] gives a and b.
std::vector<std::string> bookingDevices(const Json& booking) {
    std::vector<std::string> devices;
    if (const auto listed = booking.find("devices"); listed != booking.end() && listed->is_array())
        for (const Json& id : *listed)
            if (id.is_string())
                devices.push_back(id.get<std::string>());
    return devices;
}

} // namespace

// The remainder goes to the first devices, one player each: 7 people on 3 devices give 3, 2, 2. No
// devices gives an empty list, which also keeps zero out of the division.
std::vector<std::int64_t> StartSessionDialog::share(std::int64_t people, std::size_t devices) {
    std::vector<std::int64_t> players;
    if (devices == 0)
        return players;
    const auto count = std::int64_t(devices);
    for (std::int64_t i = 0; i < count; ++i)
        players.push_back(people / count + (i < people % count ? 1 : 0));
    return players;
}

// The title and button text read the options parameter before it is moved into m_options, since
// the base class is initialised first. The action handed to the base only captures this; start()
// must not run before the constructor is done, as it uses members set below.
StartSessionDialog::StartSessionDialog(ShopAppState& state, Options options)
    : StandardDialog(state.window(),
                     options.existing ? QStringLiteral("إضافة جهاز للمجموعة") : QStringLiteral("ابدأ جولة جديدة"),
                     QStringLiteral("وقت كل جهاز يبدأ عند التشغيل، ويُحفظ تلقائيًا."), nullptr,
                     {options.existing ? QStringLiteral("تشغيل الجهاز وإضافته") : QStringLiteral("بدء اللعب"),
                      [this] { return start(); }}),
      m_app(state), m_options(std::move(options)) {
    setObjectName(QStringLiteral("startSessionDialog"));
    // An empty object stands in when there is no booking, so the reads below need no test and give
    // one player and no devices. It is a named local because booking refers to it until the
    // constructor ends.
    const Json none = Json::object();
    const Json& booking = m_options.booking ? *m_options.booking : none;
    m_group = m_options.existing || m_options.group || flag(booking, "isGroup");
    m_people = int(integerOr(booking, "players", 1));
    // The device the dialog was opened for goes first, then the booking's devices, each id once.
    // The order counts: chooseMode() keeps the first, and share() gives the extra players to the
    // first ones.
    if (m_options.device)
        m_selected.push_back(text(*m_options.device, "id"));
    for (const std::string& id : bookingDevices(booking))
        if (std::find(m_selected.begin(), m_selected.end(), id) == m_selected.end())
            m_selected.push_back(id);

    // Read once as the dialog opens. Rows are not added or removed later; redraw() changes only
    // their tick and subtitle.
    std::vector<RecordPtr> freeDevices;
    for (const RecordPtr& device : korvanta::devices(state.store()))
        if (isFree(state.store(), *device))
            freeDevices.push_back(device);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (!m_options.existing)
        column->addWidget(buildModes());
    column->addWidget(buildDevices(freeDevices));
    column->addWidget(buildPeople());
    m_bookingNotice = makeLabel({}, 12, QFont::Bold, Tone::Warning, body);
    m_bookingNotice->setObjectName(QStringLiteral("bookingNotice"));
    m_bookingNotice->setWordWrap(true);
    column->addWidget(m_bookingNotice);
    column->addWidget(buildLength());

    // The name of the group being added to, or of the booking, and the booking's phone.
    if (m_name) {
        m_name->setText(QString::fromStdString(text(m_options.existing ? *m_options.existing : booking, "name")));
        m_phone->setText(QString::fromStdString(text(booking, "phone")));
    }
    QString minutes = QStringLiteral("60");
    // A booking brings the length it was made for: 18:00 to 19:30 gives 90 in place of 60.
    if (m_options.booking) {
        const auto length =
            std::chrono::duration_cast<std::chrono::minutes>(date(text(booking, "end")) - date(text(booking, "start")));
        minutes = QString::number(length.count());
    }
    m_minutes->setText(minutes);
    setBody(body);
    // Comes after all sections are built, since redraw() writes to the counter, the notice, the
    // length section and the chips without testing that they exist.
    redraw();
    if (m_name)
        m_name->setFocus();
    else if (!m_deviceRows.empty())
        m_deviceRows.front().second->setFocus();
}

// Called only for a new session. m_single, m_groupCard, m_name and m_phone are made here together,
// so a test of one answers for the rest.
QWidget* StartSessionDialog::buildModes() {
    auto* modes = new QWidget;
    auto* column = new QVBoxLayout(modes);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    m_single = new SessionModeCard(QString::fromLatin1(icons::kPerson), QStringLiteral("فرد"),
                                   QStringLiteral("لاعب على جهاز واحد"), modes);
    m_single->setObjectName(QStringLiteral("singleModeCard"));
    m_groupCard = new SessionModeCard(QString::fromLatin1(icons::kGroups), QStringLiteral("مجموعة"),
                                      QStringLiteral("عدة لاعبين أو أجهزة"), modes);
    m_groupCard->setObjectName(QStringLiteral("groupModeCard"));
    connect(m_single, &SessionModeCard::clicked, this, [this] { chooseMode(false); });
    connect(m_groupCard, &SessionModeCard::clicked, this, [this] { chooseMode(true); });
    cards->addWidget(m_single);
    cards->addWidget(m_groupCard);
    column->addLayout(cards);
    m_name =
        m_app.field(QStringLiteral("اسم العميل أو المجموعة (اختياري)"), QString::fromLatin1(icons::kPersonOutline));
    m_name->setObjectName(QStringLiteral("sessionNameInput"));
    m_phone = m_app.field(QStringLiteral("رقم الهاتف (اختياري)"), {}, 1, true);
    m_phone->setObjectName(QStringLiteral("sessionPhoneInput"));
    column->addWidget(m_name);
    column->addWidget(m_phone);
    return modes;
}

QWidget* StartSessionDialog::buildDevices(const std::vector<RecordPtr>& freeDevices) {
    auto* devices = new QWidget;
    auto* column = new QVBoxLayout(devices);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(sectionHeading(QStringLiteral("اختيار الأجهزة"), devices));
    if (freeDevices.empty()) {
        auto* none = makeLabel(QStringLiteral("لا توجد أجهزة متاحة. أضف جهازًا أو أنهِ جلسة أولًا."), 12, QFont::Bold,
                               Tone::Warning, devices);
        none->setObjectName(QStringLiteral("noFreeDevices"));
        none->setWordWrap(true);
        column->addWidget(none);
    }
    for (const RecordPtr& device : freeDevices) {
        const std::string id = text(*device, "id");
        auto* row = new TickRow(QString::fromStdString(text(*device, "name")), {}, devices);
        row->setObjectName(QStringLiteral("deviceTick_") + QString::fromStdString(id));
        // The id is captured by value: the loop's own string is gone by the time the row is
        // toggled.
        connect(row, &TickRow::toggled, this, [this, id](bool ticked) { tick(id, ticked); });
        column->addWidget(row);
        m_deviceRows.emplace_back(id, row);
    }
    return devices;
}

QWidget* StartSessionDialog::buildPeople() {
    m_peopleSection = new QWidget;
    auto* column = new QVBoxLayout(m_peopleSection);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(sectionHeading(QStringLiteral("عدد الأشخاص"), m_peopleSection));
    // m_people is the counter's first value, so the constructor sets it before this runs.
    m_counter = m_app.counterSelector([this] { changePeople(-1); }, [this] { changePeople(+1); }, {}, {}, m_people,
                                      theme::colour(Role::Info));
    m_counter->setObjectName(QStringLiteral("peopleCounter"));
    column->addWidget(m_counter);
    return m_peopleSection;
}

QWidget* StartSessionDialog::buildLength() {
    auto* length = new QWidget;
    auto* column = new QVBoxLayout(length);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_openTime = new SwitchRow(QStringLiteral("وقت مفتوح"), QStringLiteral("يُحسب حتى إنهاء الجلسة"), length);
    m_openTime->setObjectName(QStringLiteral("openTimeSwitch"));
    connect(m_openTime, &SwitchRow::toggled, this, [this] { redraw(); });
    column->addWidget(m_openTime);

    m_lengthSection = new QWidget(length);
    auto* minutes = new QVBoxLayout(m_lengthSection);
    minutes->setContentsMargins(0, 0, 0, 0);
    minutes->setSpacing(12);
    m_minuteChips = new ChipRow(ChipRow::Style::Choice, {}, m_lengthSection);
    m_minuteChips->setObjectName(QStringLiteral("minuteChips"));
    std::vector<ChipRow::Chip> chips;
    for (const int choice : kMinuteChoices)
        chips.push_back({QString::number(choice), QString::number(choice) + QStringLiteral(" دقيقة")});
    m_minuteChips->setChips(chips);
    connect(m_minuteChips, &ChipRow::chosen, this, [this](const QString& value) {
        // A chip only fills the field; start() reads the length from the field alone.
        m_minutes->setText(value);
        redraw();
    });
    minutes->addWidget(m_minuteChips);
    m_minutes = m_app.field(QStringLiteral("المدة بالدقائق"), QString::fromLatin1(icons::kTimerOutlined), 1, true);
    m_minutes->setObjectName(QStringLiteral("minutesInput"));
    connect(m_minutes, &TextField::textEdited, this, [this] { redraw(); });
    minutes->addWidget(m_minutes);
    column->addWidget(m_lengthSection);
    return length;
}

TickRow* StartSessionDialog::deviceRow(const std::string& deviceId) const {
    for (const auto& [id, row] : m_deviceRows)
        if (id == deviceId)
            return row;
    return nullptr;
}

bool StartSessionDialog::isOpenTime() const {
    return m_openTime->isOn();
}

// Only the change to single mode cuts anything down; going to a group keeps the ticks and the
// number of people as they are.
void StartSessionDialog::chooseMode(bool group) {
    m_group = group;
    if (!group) {
        // One player on one device: the first ticked device stays.
        m_people = 1;
        if (m_selected.size() > 1)
            m_selected.resize(1);
    }
    redraw();
}

void StartSessionDialog::tick(const std::string& deviceId, bool ticked) {
    if (ticked) {
        // In single mode a new tick replaces the earlier one, and redraw() then clears the other
        // row.
        if (!m_group)
            m_selected.clear();
        if (std::find(m_selected.begin(), m_selected.end(), deviceId) == m_selected.end())
            m_selected.push_back(deviceId);
        // Each device needs a player, so a third tick lifts 2 people to 3. Unticking does not
        // lower the number again; that is left to the counter.
        m_people = std::max(m_people, int(m_selected.size()));
    } else {
        std::erase(m_selected, deviceId);
    }
    redraw();
}

// Only the sign of by counts; a call moves the number by one at most. The upper end is
// kMostPeople, the lower end one person per ticked device in a group and one person otherwise.
void StartSessionDialog::changePeople(int by) {
    if (by > 0) {
        m_people = std::min(kMostPeople, m_people + 1);
    } else {
        const int least = m_group ? int(m_selected.size()) : 1;
        if (m_people > least)
            --m_people;
    }
    redraw();
}

void StartSessionDialog::redraw() {
    ShopStore& store = m_app.store();
    if (m_single) {
        m_single->setSelected(!m_group);
        m_groupCard->setSelected(m_group);
    }
    std::optional<std::int64_t> leastMinutes;
    for (const auto& [id, row] : m_deviceRows) {
        const bool ticked = std::find(m_selected.begin(), m_selected.end(), id) != m_selected.end();
        row->setTicked(ticked);
        const RecordPtr device = store.find(id);
        QString line = QString::fromStdString(money(store, integerOr(*device, "rate", 0))) + QStringLiteral(" / ساعة");
        if (nextBookingFor(store, id)) {
            const std::int64_t minutes = availableMinutesFor(store, id).value_or(0);
            line += QStringLiteral(" • متاح ") + QString::number(minutes) + QStringLiteral(" دقيقة");
        }
        row->setSubtitle(line);
    }
    // Goes by m_selected and not by the rows, because a booking can bring in a device that is not
    // free and so has no row. The shortest time decides: 90 and 45 minutes give 45.
    for (const std::string& id : m_selected)
        if (nextBookingFor(store, id)) {
            const std::int64_t minutes = availableMinutesFor(store, id).value_or(0);
            leastMinutes = leastMinutes ? std::min(*leastMinutes, minutes) : minutes;
        }

    m_peopleSection->setVisible(!m_selected.empty());
    m_counter->setLabel(m_group ? QStringLiteral("إجمالي أفراد المجموعة") : QStringLiteral("عدد اللاعبين"));
    m_counter->setUnit(m_people == 1 ? QStringLiteral("شخص") : QStringLiteral("أشخاص"));
    m_counter->setValue(m_people);

    m_bookingNotice->setVisible(leastMinutes.has_value());
    if (leastMinutes)
        m_bookingNotice->setText(QStringLiteral("أقصى مدة متاحة للأجهزة المختارة: ") + QString::number(*leastMinutes) +
                                 QStringLiteral(" دقيقة بسبب الحجز القادم."));

    // Under open time the field keeps its text out of sight, so switching back brings the earlier
    // length again.
    m_lengthSection->setVisible(!m_openTime->isOn());
    m_minuteChips->setSelected(m_minutes->text());
}

// The three checks throw before the request is built, so a choice refused here does not reach the
// store.
Completion StartSessionDialog::start() {
    if (m_selected.empty())
        throw StateError("اختر جهازًا واحدًا على الأقل");
    if (!m_group && m_people != 1)
        throw StateError("الجلسة الفردية مخصصة لشخص واحد");
    // With fewer people than devices share() would leave a device without a player: 2 people on 3
    // devices give 1, 1, 0.
    if (m_people < int(m_selected.size()))
        throw StateError("عدد الأشخاص يجب ألا يقل عن عدد الأجهزة");

    SessionStart request;
    const std::vector<std::int64_t> players = share(m_people, m_selected.size());
    // share() returns one entry per device in the order of m_selected, so the same index fits
    // both.
    for (std::size_t i = 0; i < m_selected.size(); ++i)
        request.devices.emplace_back(m_selected[i], players[i]);
    if (m_options.booking)
        request.bookingId = text(*m_options.booking, "id");
    if (m_options.existing)
        request.groupId = text(*m_options.existing, "id");
    request.isGroup = m_group;
    // Open time leaves request.minutes as SessionStart sets it, whatever the hidden field says.
    if (!m_openTime->isOn()) {
        bool whole = false;
        const qlonglong minutes = m_minutes->text().trimmed().toLongLong(&whole);
        // What is not a whole number goes to the store as 0, which it refuses with its own sentence.
        request.minutes = whole ? std::int64_t(minutes) : 0;
    }
    if (m_name) {
        request.name = m_name->text().toStdString();
        request.phone = m_phone->text().toStdString();
    } else {
        // The fields are missing only when a group is being added to, so existing is set here and
        // lends its name; no phone is filled in.
        request.name = text(*m_options.existing, "name");
    }
    return m_app.store().startSession(std::move(request));
}

} // namespace korvanta::ui
