#pragma once

#include "ui/pages/page.h"

#include <string_view>

namespace korvanta::ui {

class ListRow;

// The owner's entry to everything configurable: the backups (leading to the data-protection page),
// the receipt printer, the shop dialog, the identity and prices dialog, and the background alerts.
// The backup line follows the backup service's signal; the alert line, which that service does not
// signal, is read again on the tick. Anybody but the owner sees the denied panel.
class SettingsPage : public Page {
    Q_OBJECT

public:
    explicit SettingsPage(ShopAppState& state, QWidget* parent = nullptr);

    ListRow* backupRow() const { return m_backup; }
    ListRow* printerRow() const { return m_printer; }
    ListRow* shopRow() const { return m_shop; }
    ListRow* identityRow() const { return m_identity; }
    ListRow* alertsRow() const { return m_alerts; }

protected:
    void build(QVBoxLayout* layout) override;
    void refill() override;
    void refreshLive() override;

private:
    QString settingText(std::string_view key) const;
    void refreshBackupLine();
    void enableBackgroundAlerts();

    ListRow* m_backup = nullptr;
    ListRow* m_printer = nullptr;
    ListRow* m_shop = nullptr;
    ListRow* m_identity = nullptr;
    ListRow* m_alerts = nullptr;
};

} // namespace korvanta::ui
