#pragma once

#include "ui/pages/page.h"

class QVBoxLayout;

namespace korvanta::ui {

class DeviceBoard;
class EmptyPanel;
class PageTitle;

// What replaces the page while a search text is set: every matching device as its live card,
// then the matching sessions, bookings and customers, under a heading whose "مسح البحث" brings the
// page back.
class SearchResultsPage : public Page {
    Q_OBJECT

public:
    SearchResultsPage(ShopAppState& state, QWidget* parent = nullptr);

    DeviceBoard* devices() const { return m_devices; }

protected:
    bool maySee() const override { return true; }
    void build(QVBoxLayout* layout) override;
    void refill() override;
    void refreshLive() override;

private:
    PageTitle* m_title = nullptr;
    EmptyPanel* m_none = nullptr;
    DeviceBoard* m_devices = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
};

} // namespace korvanta::ui
