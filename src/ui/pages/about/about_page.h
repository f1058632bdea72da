#pragma once

#include "ui/pages/page.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace korvanta::ui {

// Which program and which version runs, and how to reach its developer; open to every logged-in
// user and reading nothing from the store. The version is asked of the services when the page is
// built; until the answer arrives the version chip says it is being read.
class AboutPage : public Page {
    Q_OBJECT

public:
    explicit AboutPage(ShopAppState& state, QWidget* parent = nullptr);

    QPushButton* versionChip() const { return m_version; }
    QLabel* phoneLabel() const { return m_phone; }
    QToolButton* copyPhoneButton() const { return m_copy; }

protected:
    void build(QVBoxLayout* layout) override;

private:
    QWidget* buildIdentityCard();
    QWidget* buildContactCard();
    void copyPhone();

    QPushButton* m_version = nullptr;
    QLabel* m_phone = nullptr;
    QToolButton* m_copy = nullptr;
};

} // namespace korvanta::ui
