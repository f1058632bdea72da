/*
 * Shows one device as a card with its session, timer, bill, next booking and buttons. The widgets
 * are built once, empty, and then filled at two rates: setDevice writes what the records decide
 * and ends by calling tick, which renews the state, the timer, the running bill and the booking
 * box. Whether m_leg is set chooses between the running and the free face of the card; it is
 * looked up in setDevice alone, so ticks work on that leg until the next call. The state text
 * drives the colours: showState derives m_colour from it, and the clock and paintEvent use the
 * result.
 */
#include "ui/pages/dashboard/device_card.h"

#include "core/record.h"
#include "core/stamp.h"
#include "domain/billing/availability.h"
#include "domain/billing/billing.h"
#include "domain/billing/device_state.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/clock_face.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/record_text.h"
#include "ui/widgets/state_colour.h"
#include "ui/widgets/tinted_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;
using theme::Tone;

const QString kClockPlaceholder = QStringLiteral("–– : –– : ––");

// Ticks write the same labels over and over, so a text that is already there is left alone.
void setTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

// Whole seconds from now until the instant: negative once it has passed.
std::int64_t secondsUntil(TimePoint instant, TimePoint now) {
    // duration_cast cuts towards zero: 59.9 s gives 59, and both 0.9 s before and 0.9 s after the
    // instant give 0.
    return std::chrono::duration_cast<std::chrono::seconds>(instant - now).count();
}

} // namespace

// A fresh card has no device: its labels are blank, and tick returns at once until setDevice has
// been called.
DeviceCard::DeviceCard(ShopAppState& state, QWidget* parent) : QFrame(parent), m_app(state) {
    setObjectName(QStringLiteral("deviceCard"));
    buildUi();
}

void DeviceCard::buildUi() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    // The gaps between the parts differ (19, 18, 7, 14), so the layout adds none of its own and
    // each is put in by hand.
    column->setSpacing(0);
    column->addWidget(buildHead());
    column->addSpacing(19);

    auto* sessionRow = new QHBoxLayout;
    sessionRow->setSpacing(8);
    m_sessionIcon = new MaterialIcon(QString::fromLatin1(icons::kPerson), 17, theme::colour(Role::Muted), this);
    sessionRow->addWidget(m_sessionIcon, 0, Qt::AlignVCenter);
    m_sessionName = new ElidedLabel({}, this);
    m_sessionName->setObjectName(QStringLiteral("cardSessionName"));
    m_sessionName->setFont(theme::font(12));
    theme::setTone(m_sessionName, Tone::Muted);
    // The name takes all the spare width of the row, which leaves the player count at the far end
    // with just the room it needs.
    sessionRow->addWidget(m_sessionName, 1, Qt::AlignVCenter);
    m_players = makeLabel({}, 10, QFont::Normal, Tone::Muted, this);
    m_players->setObjectName(QStringLiteral("cardPlayers"));
    sessionRow->addWidget(m_players, 0, Qt::AlignVCenter);
    column->addLayout(sessionRow);
    column->addSpacing(18);

    m_caption = makeLabel({}, 10, QFont::Bold, Tone::Accent, this);
    m_caption->setObjectName(QStringLiteral("cardCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    column->addWidget(m_caption);
    column->addSpacing(7);
    m_clock = new ClockFace(30, this);
    m_clock->setObjectName(QStringLiteral("cardClock"));
    column->addWidget(m_clock);
    column->addSpacing(7);

    // The times line: one centred text while free, the start and the end at the two ends while running.
    auto* times = new QWidget(this);
    // The fixed height keeps this row the same size whichever of its three labels are visible, so
    // starting or ending a session does not shift the parts below it.
    times->setFixedHeight(26);
    auto* timesRow = new QHBoxLayout(times);
    timesRow->setContentsMargins(0, 0, 0, 0);
    m_startLine = makeLabel({}, 10, QFont::Normal, Tone::Muted, times);
    m_startLine->setObjectName(QStringLiteral("cardStartLine"));
    m_centreLine = makeLabel({}, 10, QFont::Normal, Tone::Muted, times);
    m_centreLine->setObjectName(QStringLiteral("cardCentreLine"));
    m_centreLine->setAlignment(Qt::AlignCenter);
    m_endLine = makeLabel({}, 10, QFont::Normal, Tone::Muted, times);
    m_endLine->setObjectName(QStringLiteral("cardEndLine"));
    timesRow->addWidget(m_startLine);
    timesRow->addWidget(m_centreLine, 1);
    timesRow->addWidget(m_endLine);
    column->addWidget(times);

    column->addWidget(buildBookingBox());
    // A card taller than it needs (a neighbour in its row shows a booking) keeps its bill and
    // buttons at the bottom, in line with the neighbour's.
    column->addStretch(1);

    auto* divider = new QWidget(this);
    // 12 above and 12 below leave exactly 1 of the 25 for the line itself.
    divider->setFixedHeight(25);
    auto* dividerColumn = new QVBoxLayout(divider);
    dividerColumn->setContentsMargins(0, 12, 0, 12);
    dividerColumn->addWidget(makeDivider(divider));
    column->addWidget(divider);

    auto* amountRow = new QHBoxLayout;
    m_amountLabel = makeLabel({}, 11, QFont::Normal, Tone::Muted, this);
    m_amountLabel->setObjectName(QStringLiteral("cardAmountLabel"));
    m_amount = makeLabel({}, 16, QFont::ExtraBold, Tone::Normal, this);
    m_amount->setObjectName(QStringLiteral("cardAmount"));
    amountRow->addWidget(m_amountLabel, 0, Qt::AlignVCenter);
    amountRow->addStretch(1);
    amountRow->addWidget(m_amount, 0, Qt::AlignVCenter);
    column->addLayout(amountRow);
    column->addSpacing(14);
    column->addWidget(buildButtons());
}

QWidget* DeviceCard::buildHead() {
    auto* head = new QWidget(this);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The accent colours here are only a start: the first showState gives the tile, the icon and
    // the badge the colour of the device's state.
    m_tile = new TintedBox(theme::colour(Role::Accent, 0.09), 11, 10, head);
    m_typeIcon = new MaterialIcon(QString::fromLatin1(icons::kSportsEsports), 24, theme::colour(Role::Accent), m_tile);
    m_tile->contentLayout()->addWidget(m_typeIcon);
    row->addWidget(m_tile, 0, Qt::AlignVCenter);

    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    m_name = makeLabel({}, 17, QFont::ExtraBold, Tone::Normal, head);
    m_name->setObjectName(QStringLiteral("cardName"));
    // Device names are mostly Latin ("PS5 1"): written left to right, standing at the start side.
    m_name->setTextFormat(Qt::PlainText);
    m_kind = makeLabel({}, 10, QFont::Normal, Tone::Muted, head);
    m_kind->setObjectName(QStringLiteral("cardKind"));
    names->addWidget(m_name);
    names->addWidget(m_kind);
    row->addLayout(names, 1);
    m_badge = new Badge({}, theme::colour(Role::Accent), head);
    m_badge->setObjectName(QStringLiteral("cardBadge"));
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    return head;
}

// Built once with empty texts; showBookingBox fills them and shows or hides the holder as a whole
// on each tick.
QWidget* DeviceCard::buildBookingBox() {
    // The box keeps the 8 of space above it in its holder, so that both come and go together.
    m_bookingBox = new QWidget(this);
    m_bookingBox->setObjectName(QStringLiteral("cardBookingBox"));
    auto* holder = new QVBoxLayout(m_bookingBox);
    holder->setContentsMargins(0, 8, 0, 0);
    auto* box = new TintedBox(theme::colour(Role::Warning, 0.08), 9, 9, m_bookingBox);
    holder->addWidget(box);
    box->contentLayout()->addWidget(
        new MaterialIcon(QString::fromLatin1(icons::kEventBusy), 20, theme::colour(Role::Warning), box), 0,
        Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(1);
    m_bookingLead = makeLabel({}, 11, QFont::Black, Tone::Warning, box);
    m_bookingLead->setObjectName(QStringLiteral("cardBookingLead"));
    m_bookingDetail = makeLabel({}, 9, QFont::Normal, Tone::Muted, box);
    m_bookingDetail->setObjectName(QStringLiteral("cardBookingDetail"));
    lines->addWidget(m_bookingLead);
    lines->addWidget(m_bookingDetail);
    box->contentLayout()->addLayout(lines, 1);
    return m_bookingBox;
}

// Four buttons share one row with equal stretch, and setDevice picks the visible ones: start or
// out of service alone across the full width while free, extend and details at half the width each
// while running.
QWidget* DeviceCard::buildButtons() {
    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_start =
        makeButton(QStringLiteral("بدء جلسة"), ButtonKind::Outlined, QString::fromLatin1(icons::kPlayArrow), buttons);
    m_start->setObjectName(QStringLiteral("cardStartButton"));
    // The device is looked up by id at the click, so the session is started from the record the
    // store holds now; if it is gone, the click does nothing.
    connect(m_start, &QPushButton::clicked, this, [this] {
        if (const RecordPtr device = m_app.store().find(m_deviceId))
            m_app.openStartSession(device);
    });
    row->addWidget(m_start, 1);
    m_outOfService =
        makeButton(QStringLiteral("خارج الخدمة"), ButtonKind::Outlined, QString::fromLatin1(icons::kBuild), buttons);
    m_outOfService->setObjectName(QStringLiteral("cardOutOfServiceButton"));
    // Never enabled again: the button only states the condition, which is why it has no click
    // handler.
    m_outOfService->setEnabled(false);
    row->addWidget(m_outOfService, 1);
    m_extend =
        makeButton(QStringLiteral("تمديد"), ButtonKind::Outlined, QString::fromLatin1(icons::kMoreTime), buttons);
    m_extend->setObjectName(QStringLiteral("cardExtendButton"));
    m_extend->setFont(theme::font(11, QFont::Bold));
    // m_leg is read at the click and not captured, so the button acts on the leg found by the
    // latest setDevice.
    connect(m_extend, &QPushButton::clicked, this, [this] {
        if (m_leg)
            m_app.openExtend(recordText(*m_leg, "id"));
    });
    row->addWidget(m_extend, 1);
    m_details = makeButton(QStringLiteral("التفاصيل"), ButtonKind::Tonal, {}, buttons);
    m_details->setObjectName(QStringLiteral("cardDetailsButton"));
    m_details->setFont(theme::font(11, QFont::ExtraBold));
    // Details are opened by the id in the leg's "group" field, the session's own, while extending
    // names the leg, which concerns this device alone.
    connect(m_details, &QPushButton::clicked, this, [this] {
        if (m_leg)
            m_app.openSession(recordText(*m_leg, "group"));
    });
    row->addWidget(m_details, 1);
    return buttons;
}

// Takes over a device record, new or changed, and rewrites everything that depends on it. The id
// is set before the lookups because the leg, the bookings and later the ticks all go by
// m_deviceId.
void DeviceCard::setDevice(const RecordPtr& device, TimePoint now) {
    ShopStore& store = m_app.store();
    m_device = device;
    m_deviceId = text(*device, "id");
    m_leg = store.legFor(m_deviceId);
    // The leg points to its session through "group". The session may be null even with a leg, so
    // the code below tests the two separately.
    m_session = m_leg ? store.find(text(*m_leg, "group")) : nullptr;

    const bool pc = text(*device, "type") == "PC";
    m_typeIcon->setIcon(QString::fromLatin1(pc ? icons::kDesktopWindows : icons::kSportsEsports));
    setTextIfChanged(m_name, recordText(*device, "name"));
    // Reads for example "PC  •  VIP"; a device without the flag is called Standard.
    setTextIfChanged(m_kind, recordText(*device, "type") + QStringLiteral("  •  ") +
                                 (flag(*device, "vip") ? QStringLiteral("VIP") : QStringLiteral("Standard")));

    const bool group = m_session && flag(*m_session, "isGroup");
    m_sessionIcon->setIcon(QString::fromLatin1(group ? icons::kGroups : icons::kPerson));
    QString who = m_session ? recordText(*m_session, "name") : QString();
    // Covers both a free device and a session without a name; either way the line says that the
    // device is out of service or waiting.
    if (who.isEmpty())
        who = flag(*device, "maintenance") ? QStringLiteral("الجهاز خارج الخدمة")
                                           : QStringLiteral("بانتظار الجلسة القادمة");
    setTextIfChanged(m_sessionName, who);
    m_players->setVisible(m_leg != nullptr);

    if (m_leg) {
        // A leg that does not record its players counts as one.
        setTextIfChanged(m_players, QString::number(integerOr(*m_leg, "players", 1)) + QStringLiteral(" لاعبين"));
        setTextIfChanged(m_startLine, QStringLiteral("بدأت ") + m_app.time(text(*m_leg, "start")));
        setTextIfChanged(m_endLine, has(*m_leg, "end") ? QStringLiteral("تنتهي ") + m_app.time(text(*m_leg, "end"))
                                                       : QStringLiteral("بدون وقت نهاية"));
        // Only the label is set here: the running amount grows with time, so tick writes it.
        setTextIfChanged(m_amountLabel, QStringLiteral("الحساب الحالي"));
    } else {
        setTextIfChanged(m_amountLabel, QStringLiteral("سعر الساعة"));
        // The hourly rate changes with the records alone, so it is written once here and tick
        // leaves it be.
        setTextIfChanged(m_amount, QString::fromStdString(money(store, integerOr(*device, "rate", 0))));
        const std::vector<RecordPtr> bookings = upcoming(store, m_deviceId);
        setTextIfChanged(m_centreLine, bookings.empty()
                                           ? QStringLiteral("ابدأ جلسة بضغطة واحدة")
                                           : QStringLiteral("حجز ") + m_app.time(text(*bookings.front(), "start")));
    }
    m_startLine->setVisible(m_leg != nullptr);
    m_endLine->setVisible(m_leg != nullptr);
    m_centreLine->setVisible(m_leg == nullptr);

    // Out of service reads as such and stays disabled, whatever the user may do.
    const bool maintenance = flag(*device, "maintenance");
    m_start->setVisible(!m_leg && !maintenance);
    // A missing permission disables the button but does not hide it, so the row looks the same for
    // every user.
    m_start->setEnabled(store.can("start"));
    m_outOfService->setVisible(!m_leg && maintenance);
    m_extend->setVisible(m_leg != nullptr);
    // Extending moves an end time, so an open leg shows the button disabled.
    m_extend->setEnabled(m_leg && store.can("extend") && has(*m_leg, "end"));
    m_details->setVisible(m_leg != nullptr);

    // Without this, showState would return early whenever the state is the same as before.
    m_stateText.clear(); // draw the state anew
    tick(now);
}

void DeviceCard::tick(TimePoint now) {
    if (!m_device)
        return;
    ShopStore& store = m_app.store();
    // Comes first because it sets m_colour, which the clock reading below is drawn in.
    showState(stateOf(store, *m_device, now));

    if (m_leg) {
        // An end that is missing or cannot be read as a date makes the leg open.
        const std::optional<TimePoint> end = tryDate(textView(*m_leg, "end"));
        const bool open = !end;
        // An open leg counts up from its start, a fixed one down to its end and on below zero: 90
        // s before the end gives 90, 30 s after it gives -30. The caption turns to overtime as
        // soon as t reaches 0.
        const std::int64_t t = open ? elapsedSeconds(*m_leg, now) : secondsUntil(*end, now);
        setTextIfChanged(m_caption, open    ? QStringLiteral("وقت اللعب • مفتوح")
                                    : t > 0 ? QStringLiteral("الوقت المتبقي")
                                            : QStringLiteral("تجاوز الوقت المحدد"));
        m_clock->setReading(QString::fromStdString(timerText(t)), m_colour);
        setTextIfChanged(m_amount, QString::fromStdString(money(store, cost(*m_leg, now))));
    } else {
        setTextIfChanged(m_caption, QStringLiteral("جاهز للعب"));
        m_clock->setReading(kClockPlaceholder, theme::colour(Role::Muted, 0.3));
    }
    showBookingBox();
}

// Recolours the card for a state. Ticks call this constantly, so an unchanged state returns before
// any widget is touched.
void DeviceCard::showState(const std::string& state) {
    if (state == m_stateText)
        return;
    m_stateText = state;
    const Tone tone = stateTone(state);
    m_colour = theme::colour(theme::roleOf(tone));
    const QString stateText = QString::fromStdString(state);
    m_badge->setText(stateText);
    m_badge->setColour(m_colour);
    m_tile->setFill(theme::colour(theme::roleOf(tone), 0.09));
    m_typeIcon->setColour(m_colour);
    theme::setTone(m_caption, tone);
    // Only the two buttons of the free face take on the state's tone; extend and details keep the
    // look they were built with.
    for (QPushButton* button : {m_start, m_outOfService}) {
        theme::setTone(button, tone);
        button->update();
    }
    update(); // the frame and the strip
}

// Asks the store again on each tick, so the box can come, go or change its minutes between two
// changes of the records.
void DeviceCard::showBookingBox() {
    ShopStore& store = m_app.store();
    const std::optional<TimePoint> next = nextBookingFor(store, m_deviceId);
    m_bookingBox->setVisible(next.has_value());
    if (!next)
        return;
    // The same figure serves both lines, as the wait until the booking and as the longest session
    // that fits before it: with 25, both say 25 minutes. It falls back to 0 if the store gives
    // none.
    const QString minutes = QString::number(availableMinutesFor(store, m_deviceId).value_or(0));
    setTextIfChanged(m_bookingLead,
                     QStringLiteral("حجز قادم ") + QStringLiteral("بعد ") + minutes + QStringLiteral(" دقيقة"));
    setTextIfChanged(m_bookingDetail, QStringLiteral("الموعد ") + m_app.time(*next) +
                                          QStringLiteral(" • الحد الأقصى ") + minutes + QStringLiteral(" دقيقة"));
}

QSize DeviceCard::sizeHint() const {
    // The width is a constant, so long names or amounts do not make one card ask for more room
    // than its neighbours; the height comes from the contents.
    return {300, layout()->sizeHint().height()};
}

void DeviceCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A pen 1 wide is centred on its path, so the half-pixel inset puts the line on whole pixels
    // inside the widget: at a width of 300 the path runs from 0.5 to 299.5.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    shape.addRoundedRect(frame, 18, 18);
    p.fillPath(shape, theme::colour(Role::Panel));
    // In these two states the border takes the state's colour, a little see-through; otherwise it
    // is the plain line colour.
    const bool alarming = m_stateText == kStateTimeUp || m_stateText == kStateNearEnd;
    QColor border = alarming ? m_colour : theme::colour(Role::Line);
    if (alarming)
        border.setAlphaF(0.65);
    p.setPen(QPen(border, 1));
    p.drawPath(shape);
    // m_colour is invalid until the first showState, so a card painted before that gets the accent
    // colour.
    QColor strip = m_colour.isValid() ? m_colour : theme::colour(Role::Accent);
    strip.setAlphaF(0.70);
    // The strip stops 20 short of each side, clear of the corners with their radius of 18: on a
    // card 300 wide it runs from 20 to 280.
    p.fillRect(QRectF(20, 0, width() - 40, 3), strip);
}

} // namespace korvanta::ui
