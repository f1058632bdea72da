#include "ui/pages/devices/devices_page.h"

#include "core/record.h"
#include "domain/shop_store.h"
#include "ui/pages/devices/device_row.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/page_title.h"
#include "domain/store_values.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {

DevicesPage::DevicesPage(ShopAppState& state, QWidget* parent) : Page(state, pages::kDevices, parent) {
    setObjectName(QStringLiteral("page_devices"));
}

void DevicesPage::build(QVBoxLayout* layout) {
    m_add = makeButton(QStringLiteral("إضافة جهاز"), ButtonKind::Filled, QString::fromLatin1(icons::kAdd));
    m_add->setObjectName(QStringLiteral("addDeviceButton"));
    connect(m_add, &QPushButton::clicked, this, [this] { state().openDeviceDialog(); });
    layout->addWidget(
        state().title(QStringLiteral("أجهزة صالتك"), QStringLiteral("إدارة الأجهزة والأسعار وحالة الصيانة."), m_add));
    m_empty =
        state().empty(QStringLiteral("ابدأ بأول جهاز"), QStringLiteral("أضف الأجهزة الفعلية في محلك وحدد أسعارها."),
                      QString::fromLatin1(icons::kGamepadOutlined));
    m_empty->setObjectName(QStringLiteral("noDevicesPanel"));
    layout->addWidget(m_empty);
    m_list = new QVBoxLayout;
    m_list->setSpacing(10);
    layout->addLayout(m_list);
}

void DevicesPage::refill() {
    ShopStore& store = state().store();
    const TimePoint now = store.clock().now();
    m_add->setEnabled(store.can("devices"));
    const std::vector<RecordPtr> devices = korvanta::devices(store);
    m_empty->setVisible(devices.empty());

    // Rows are kept by device, so an edit updates its row in place; the list follows the store's order.
    std::vector<DeviceRow*> rows;
    for (const RecordPtr& device : devices) {
        const std::string id = text(*device, "id");
        DeviceRow* row = nullptr;
        for (DeviceRow* existing : m_rows)
            if (existing->deviceId() == id)
                row = existing;
        if (!row)
            row = new DeviceRow(state(), this);
        row->setDevice(device, now);
        rows.push_back(row);
    }
    for (DeviceRow* old : m_rows)
        if (std::find(rows.begin(), rows.end(), old) == rows.end())
            delete old;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (m_list->indexOf(rows[i]) != int(i)) {
            m_list->removeWidget(rows[i]);
            m_list->insertWidget(int(i), rows[i]);
            rows[i]->show();
        }
    m_rows = std::move(rows);
}

void DevicesPage::refreshLive() {
    const TimePoint now = state().store().clock().now();
    for (DeviceRow* row : m_rows)
        row->tick(now);
}

} // namespace korvanta::ui
