#pragma once

#include "ui/pages/page.h"

#include <vector>

class QPushButton;
class QVBoxLayout;

namespace korvanta::ui {

class ActivityRow;

// Who did what and when: the activity records, newest first, as many as the shell's activity limit
// (100 to begin with), and a button that shows 100 more while any are left. The limit lives in the
// shell, so it survives leaving the page.
class ActivityPage : public Page {
    Q_OBJECT

public:
    static constexpr int kStep = 100;

    explicit ActivityPage(ShopAppState& state, QWidget* parent = nullptr);

    const std::vector<ActivityRow*>& rows() const { return m_rows; }
    QPushButton* moreButton() const { return m_more; }

protected:
    void build(QVBoxLayout* layout) override;
    void refill() override;

private:
    QVBoxLayout* m_list = nullptr;
    std::vector<ActivityRow*> m_rows;
    QPushButton* m_more = nullptr;
};

} // namespace korvanta::ui
