/*
 * Keeps one card widget per listed device in a grid and decides which of them are visible.
 * setDevices reuses or creates cards and tick moves them on with the clock; both end in
 * applyFilter, which reads the state text a card has just worked out, so the cards have to be
 * updated first. m_cards and m_devices run in parallel: the same index stands for the same device
 * in both.
 */
#include "ui/pages/dashboard/device_board.h"

#include "core/record.h"
#include "ui/pages/dashboard/device_card.h"
#include "ui/widgets/card_grid.h"

#include <QVBoxLayout>

#include <algorithm>

namespace korvanta::ui {

DeviceBoard::DeviceBoard(ShopAppState& state, QWidget* parent)
    : QWidget(parent), m_app(state), m_grid(new CardGridLayout(CardGridLayout::deviceCardColumns, 16, this)) {
    setObjectName(QStringLiteral("deviceBoard"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DeviceBoard::setFilter(Filter filter) {
    m_filter = std::move(filter);
    applyFilter();
}

DeviceCard* DeviceBoard::card(std::string_view deviceId) const {
    for (DeviceCard* card : m_cards)
        if (card->deviceId() == deviceId)
            return card;
    return nullptr;
}

void DeviceBoard::setDevices(const std::vector<RecordPtr>& devices, TimePoint now) {
    std::vector<DeviceCard*> cards;
    cards.reserve(devices.size());
    for (const RecordPtr& device : devices) {
        // The lookup still searches the previous m_cards here, so a device listed before gets its
        // old widget back.
        DeviceCard* existing = card(text(*device, "id"));
        cards.push_back(existing ? existing : new DeviceCard(m_app, this));
        cards.back()->setDevice(device, now);
    }
    // Pointers are compared in order, so a mere edit of a record leaves the grid untouched.
    if (cards != m_cards) {
        // The order or the set changed: lay the kept cards out again in the new order.
        while (QLayoutItem* item = m_grid->takeAt(0))
            delete item;
        // deleteLater waits for the event loop, so a card is not destroyed inside one of its own
        // handlers.
        for (DeviceCard* old : m_cards)
            if (std::find(cards.begin(), cards.end(), old) == cards.end())
                old->deleteLater();
        for (DeviceCard* kept : cards)
            m_grid->addWidget(kept);
        m_cards = std::move(cards);
    }
    // Has to follow m_cards at once, since applyFilter indexes both with i.
    m_devices = devices;
    applyFilter();
}

void DeviceBoard::tick(TimePoint now) {
    for (DeviceCard* card : m_cards)
        card->tick(now);
    applyFilter();
}

int DeviceBoard::countInState(std::string_view state) const {
    return int(std::count_if(m_cards.begin(), m_cards.end(),
                             [&](const DeviceCard* card) { return card->stateText() == state; }));
}

void DeviceBoard::applyFilter() {
    int shown = 0;
    bool changed = false;
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        // With no filter set, every card shows.
        const bool show = !m_filter || m_filter(*m_devices[i], m_cards[i]->stateText());
        // A new card is shown or hidden on purpose, or its parent would show it regardless.
        const bool decided = m_cards[i]->testAttribute(Qt::WA_WState_ExplicitShowHide);
        // isHidden reads the card's own flag, so it holds even while the page itself is not on
        // screen.
        if (!decided || show == m_cards[i]->isHidden()) {
            m_cards[i]->setVisible(show);
            changed = true;
        }
        shown += show ? 1 : 0;
    }
    // m_shown starts at -1, so the first pass signals even with no cards at all.
    if (changed || shown != m_shown) {
        m_shown = shown;
        emit shownChanged();
    }
}

} // namespace korvanta::ui
