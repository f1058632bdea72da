/*
 * Lists the shop's devices as rows and keeps them current. build() makes the button, the empty
 * notice and a bare list layout, and must run before refill(), which dereferences them. refill()
 * follows changes of the records, while refreshLive() only passes the time on to the rows already
 * there.
 */
#include "ui/pages/devices/devices_page.h"

#include "core/record.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/pages/devices/device_row.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/record_rows.h"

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
    // Read once, so that all rows judge their state at the same moment.
    const TimePoint now = store.clock().now();
    m_add->setEnabled(store.can("devices"));
    // The qualified name is needed: the local variable of the same name already hides the function
    // in its own initialiser.
    const std::vector<RecordPtr> devices = korvanta::devices(store);
    m_empty->setVisible(devices.empty());

    // The id getter lets rows be matched to devices; the first lambda makes a row and the second
    // fills it.
    refillRows(
        *m_list, m_rows, devices, &DeviceRow::deviceId, [this] { return new DeviceRow(state(), this); },
        [now](DeviceRow& row, const RecordPtr& device) { row.setDevice(device, now); });
}

void DevicesPage::refreshLive() {
    const TimePoint now = state().store().clock().now();
    // Before the first refill there are no rows, and this does nothing.
    for (DeviceRow* row : m_rows)
        row->tick(now);
}

} // namespace korvanta::ui
