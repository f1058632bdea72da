#pragma once

#include "ui/pages/page.h"

#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace korvanta::ui {

class DayPicker;
class EmptyPanel;
class HistoryEntry;

// The sessions whose bill closed on the shell's selected day, the latest closed first, each with
// its receipt and, for a user who may, the correction of its record. The page's search field is
// the header's search: typing in it shows the search results in place of the page, and the header
// shows the same text.
class HistoryPage : public Page {
    Q_OBJECT

public:
    explicit HistoryPage(ShopAppState& state, QWidget* parent = nullptr);

    const std::vector<HistoryEntry*>& entries() const { return m_entries; }
    QLineEdit* searchField() const { return m_search; }
    EmptyPanel* emptyPanel() const { return m_empty; }
    DayPicker* dayPicker() const { return m_dayPicker; }

protected:
    void build(QVBoxLayout* layout) override;
    void refill() override;

private:
    DayPicker* m_dayPicker = nullptr;
    QLineEdit* m_search = nullptr;
    EmptyPanel* m_empty = nullptr;
    QVBoxLayout* m_list = nullptr;
    std::vector<HistoryEntry*> m_entries;
};

} // namespace korvanta::ui
