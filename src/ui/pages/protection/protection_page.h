#pragma once

#include "ui/pages/page.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace korvanta::ui {

// The owner's view of the backups: when the last local backup and the last upload happened, the
// linked account, a moving bar while a pass or a restore runs, changes waiting for upload, the
// last problem, and the buttons that save the key, link or unlink the cloud, back up now, export
// and restore. It follows the backup service's signal; everybody but the owner sees the denied
// panel.
class ProtectionPage : public Page {
    Q_OBJECT

public:
    explicit ProtectionPage(ShopAppState& state, QWidget* parent = nullptr);

    QLabel* lastLocalLabel() const { return m_lastLocal; }
    QLabel* lastCloudLabel() const { return m_lastCloud; }
    QLabel* accountLabel() const { return m_account; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* pendingLabel() const { return m_pending; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* button(const char* name) const;

protected:
    void build(QVBoxLayout* layout) override;
    void refill() override;

private:
    QWidget* buildButtons();

    QLabel* m_lastLocal = nullptr;
    QLabel* m_lastCloud = nullptr;
    QLabel* m_account = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_pending = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_link = nullptr;
    QPushButton* m_now = nullptr;
    QPushButton* m_unlink = nullptr;
};

} // namespace korvanta::ui
