#pragma once

#include <QScrollArea>
#include <QString>

#include <vector>

class QHBoxLayout;
class QPushButton;

namespace korvanta::ui {

// A row of chips that scrolls sideways when it is wider than its place. Each chip stands for a
// value; pressing one reports its value and the owner decides what is selected (a single-choice
// row keeps a pressed selected chip selected; a filter row may clear it). Replacing the chips with
// the same list keeps the buttons, so focus survives a refill.
class ChipRow : public QScrollArea {
    Q_OBJECT

public:
    enum class Style {
        Choice, // text chips; the selected one in the accent at 15 %
        Filter, // chips with a small icon; the selected one filled with the accent
    };

    struct Chip {
        QString value;
        QString label;
        bool operator==(const Chip&) const = default;
    };

    explicit ChipRow(Style style, const QString& icon = {}, QWidget* parent = nullptr);

    void setChips(const std::vector<Chip>& chips);
    // The chip of that value is shown selected, every other one not; no value selects none.
    void setSelected(const QString& value);
    QString selected() const { return m_selected; }
    QPushButton* chip(const QString& value) const;
    const std::vector<Chip>& chips() const { return m_chips; }

signals:
    void chosen(const QString& value);

private:
    QPushButton* makeChip(const Chip& chip);

    Style m_style;
    QString m_icon;
    std::vector<Chip> m_chips;
    std::vector<QPushButton*> m_buttons;
    QString m_selected;
    QWidget* m_strip;
    QHBoxLayout* m_row;
};

} // namespace korvanta::ui
