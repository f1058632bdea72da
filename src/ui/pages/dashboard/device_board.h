#pragma once

#include "core/clock.h"
#include "core/json.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace korvanta::ui {

class CardGridLayout;
class DeviceCard;
class ShopAppState;

// The device cards of a page in a grid that reflows with the width, in the order given. A card
// stays the same widget for as long as its device is listed, so a change of the records updates
// it in place; a filter on the device and its live state decides which cards show, and is asked
// again on every tick, since states move with the clock.
class DeviceBoard : public QWidget {
    Q_OBJECT

public:
    using Filter = std::function<bool(const Json& device, const std::string& state)>;

    explicit DeviceBoard(ShopAppState& state, QWidget* parent = nullptr);

    void setFilter(Filter filter);
    void setDevices(const std::vector<RecordPtr>& devices, TimePoint now);
    void tick(TimePoint now);

    const std::vector<DeviceCard*>& cards() const { return m_cards; }
    DeviceCard* card(std::string_view deviceId) const;
    int shownCount() const { return m_shown; }
    int countInState(std::string_view state) const;

signals:
    // Which cards pass the filter changed (and with it, possibly, whether any does).
    void shownChanged();

private:
    void applyFilter();

    ShopAppState& m_app;
    CardGridLayout* m_grid;
    std::vector<DeviceCard*> m_cards;
    std::vector<RecordPtr> m_devices;
    Filter m_filter;
    int m_shown = -1;
};

} // namespace korvanta::ui
