/*
 * Shows one queue entry and passes the choices of its menu on to the store. The constructor lays
 * out empty labels and badges; setEntry fills them and can be called again for the same or another
 * entry. A menu choice goes through setStatus, which changes the store and none of the labels, so
 * the card shows the new status when setEntry is next called. The called state is kept in
 * m_called, which paintEvent reads to choose the frame.
 */
#include "ui/pages/operations/queue_card.h"

#include "core/record.h"
#include "domain/shop_store.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/theme.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/more_menu_button.h"
#include "ui/widgets/record_text.h"
#include "ui/widgets/tinted_box.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace korvanta::ui {

using theme::Role;

namespace {
// Both written by the menu and compared in setEntry, so the two uses cannot drift apart. The
// operations page compares with the same text to keep called entries on the list.
const QString kCalled = QStringLiteral("تم النداء");
}

QueueCard::QueueCard(ShopAppState& state, QWidget* parent) : QFrame(parent), m_app(state) {
    setObjectName(QStringLiteral("queueCard"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* square = new TintedBox(theme::colour(Role::Accent, 0.10), 12, 0, this);
    square->setFixedSize(48, 48);
    m_place = makeLabel({}, 22, QFont::ExtraBold, theme::Tone::Accent, square);
    m_place->setObjectName(QStringLiteral("queuePlace"));
    m_place->setAlignment(Qt::AlignCenter);
    square->contentLayout()->addWidget(m_place, 1);
    row->addWidget(square, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    m_name = makeLabel({}, 15, QFont::Bold, theme::Tone::Normal, this);
    m_name->setObjectName(QStringLiteral("queueName"));
    texts->addWidget(m_name);
    auto* badges = new QHBoxLayout;
    badges->setSpacing(6);
    m_players = new Badge({}, theme::colour(Role::Info), this);
    m_players->setObjectName(QStringLiteral("queuePlayers"));
    m_type = new Badge({}, theme::colour(Role::Booked), this);
    m_type->setObjectName(QStringLiteral("queueDeviceType"));
    m_status = new Badge({}, theme::colour(Role::Muted), this);
    m_status->setObjectName(QStringLiteral("queueStatus"));
    badges->addWidget(m_players);
    badges->addWidget(m_type);
    badges->addWidget(m_status);
    badges->addStretch(1);
    texts->addLayout(badges);
    row->addLayout(texts, 1);

    m_arrival = makeLabel({}, 12, QFont::Bold, theme::Tone::Muted, this);
    m_arrival->setObjectName(QStringLiteral("queueArrival"));
    row->addWidget(m_arrival, 0, Qt::AlignVCenter);
    m_menu = new MoreMenuButton(QStringLiteral("تحديث الدور"), this);
    m_menu->setObjectName(QStringLiteral("queueMenuButton"));
    // The entry's label and the status it stores are separate texts: the label carries a symbol,
    // the stored status does not.
    m_menu->addEntry(QStringLiteral("📣 تم النداء"), [this] { setStatus(kCalled); });
    m_menu->addEntry(QStringLiteral("▶ بدأ اللعب"), [this] { setStatus(QStringLiteral("بدأ اللعب")); });
    m_menu->addEntry(QStringLiteral("غادر الانتظار"), [this] { setStatus(QStringLiteral("غادر")); });
    row->addWidget(m_menu, 0, Qt::AlignVCenter);
}

void QueueCard::setEntry(const RecordPtr& entry, int place) {
    // The page finds the card for a record by this id, and setStatus sends it to the store, so it
    // has to be set along with the texts.
    m_entryId = text(*entry, "id");
    m_place->setText(QString::number(place));
    m_name->setText(recordText(*entry, "name"));
    // An entry without a number of players counts as one.
    m_players->setText(QString::number(integerOr(*entry, "players", 1)) + QStringLiteral(" لاعبين"));
    m_type->setText(recordText(*entry, "deviceType"));
    const QString status = recordText(*entry, "status");
    m_status->setText(status);
    const bool called = status == kCalled;
    m_status->setColour(theme::colour(called ? Role::Warning : Role::Muted));
    m_arrival->setText(isolated(m_app.time(textView(*entry, "created"))));
    // The labels and badges repaint themselves, but the frame is drawn by this widget from
    // m_called, so a change of that flag has to ask for a repaint.
    if (called != m_called) {
        m_called = called;
        update();
    }
}

QAction* QueueCard::menuEntry(const QString& text) const {
    // Compares the whole text, symbol included, so a part of an entry's label finds nothing and
    // gives null.
    for (QAction* entry : m_menu->entries()->actions())
        if (entry->text() == text)
            return entry;
    return nullptr;
}

void QueueCard::setStatus(const QString& status) {
    // The action holds its own copies of the id and the status and does not go through this card.
    // Marking an entry as started or left takes it off the list, and the card may go with it.
    ShopAppState& app = m_app;
    const std::string id = m_entryId;
    app.act([&app, id, status] { return app.store().queueStatus(id, status.toStdString()); });
}

void QueueCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(shape, theme::colour(Role::Panel));
    // A called entry differs in both colour and width: a line of 1.5 in the warning colour against
    // 1.0 in the ordinary line colour.
    p.setPen(QPen(m_called ? theme::colour(Role::Warning, 0.55) : theme::colour(Role::Line), m_called ? 1.5 : 1.0));
    p.drawPath(shape);
}

} // namespace korvanta::ui
