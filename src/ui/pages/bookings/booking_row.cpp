#include "ui/pages/bookings/booking_row.h"

#include "core/record.h"
#include "domain/shop_store.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/tinted_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;

// The booked devices' names joined with " • ", in the booking's order; a device archived since
// still has its name.
QString deviceNames(const ShopStore& store, const Json& booking) {
    QStringList names;
    const auto devices = booking.find("devices");
    if (devices != booking.end() && devices->is_array())
        for (const Json& id : *devices)
            if (id.is_string())
                if (const RecordPtr device = store.find(id.get<std::string>()))
                    names << isolated(QString::fromStdString(text(*device, "name")));
    return names.join(QStringLiteral(" • "));
}

} // namespace

BookingRow::BookingRow(ShopAppState& state, QWidget* parent) : QFrame(parent), m_app(state) {
    setObjectName(QStringLiteral("bookingRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* tile = new TintedBox(theme::colour(Role::Booked, 0.10), 11, 8, this);
    tile->contentLayout()->addWidget(
        new MaterialIcon(QString::fromLatin1(icons::kEventAvailableRounded), 22, theme::colour(Role::Booked), tile));
    row->addWidget(tile, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = makeLabel({}, theme::kBody, QFont::Bold, theme::Tone::Normal, this);
    m_name->setObjectName(QStringLiteral("bookingName"));
    m_details = makeLabel({}, 11, QFont::Normal, theme::Tone::Muted, this);
    m_details->setObjectName(QStringLiteral("bookingDetails"));
    texts->addWidget(m_name);
    texts->addWidget(m_details);
    row->addLayout(texts, 1);
    m_status = new Badge({}, theme::colour(Role::Booked), this);
    m_status->setObjectName(QStringLiteral("bookingStatus"));
    row->addWidget(m_status, 0, Qt::AlignVCenter);
}

void BookingRow::setBooking(const RecordPtr& booking) {
    m_bookingId = text(*booking, "id");
    m_name->setText(QString::fromStdString(text(*booking, "name")));
    QString details = m_app.time(text(*booking, "start"));
    if (const QString devices = deviceNames(m_app.store(), *booking); !devices.isEmpty())
        details += QStringLiteral(" • ") + devices;
    details += QStringLiteral(" • ") + QString::number(integerOr(*booking, "players", 1)) + QStringLiteral(" لاعبين");
    m_details->setText(details);
    m_status->setText(QString::fromStdString(text(*booking, "status")));
}

void BookingRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(shape, theme::colour(Role::Panel));
    p.setPen(theme::colour(Role::Line));
    p.drawPath(shape);
}

} // namespace korvanta::ui
