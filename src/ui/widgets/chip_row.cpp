/*
 * Shows a list of values as checkable buttons in a scrolling strip. The chips and the buttons are
 * parallel lists: the button at an index belongs to the chip at the same index, and setChips()
 * refills both together. A click does not select anything by itself; it reports the value through
 * chosen(), and the owner answers with setSelected().
 */
#include "ui/widgets/chip_row.h"

#include "ui/widgets/controls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>

namespace korvanta::ui {

ChipRow::ChipRow(Style style, const QString& icon, QWidget* parent)
    : QScrollArea(parent), m_style(style), m_icon(icon), m_strip(new QWidget) {
    setObjectName(QStringLiteral("chipRow"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_row = new QHBoxLayout(m_strip);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    // The stretch stays last and holds the chips together at the start side; setChips() inserts in
    // front of it.
    m_row->addStretch(1);
    m_strip->setAutoFillBackground(false);
    setWidget(m_strip);
}

QPushButton* ChipRow::makeChip(const Chip& chip) {
    const bool filter = m_style == Style::Filter;
    QPushButton* button = makeButton(chip.label, filter ? ButtonKind::FilterChip : ButtonKind::Chip,
                                     filter ? m_icon : QString(), m_strip);
    button->setCheckable(true);
    button->setObjectName(QStringLiteral("chip_") + chip.value);
    // A checkable button has already flipped its own check mark when clicked arrives, so the marks
    // are first put back to m_selected.
    connect(button, &QPushButton::clicked, this, [this, value = chip.value] {
        // The owner decides the selection; until it does, the chip shows what it showed.
        setSelected(m_selected);
        // Emitted after the reset, so that a selection the owner makes in reply is not undone.
        emit chosen(value);
    });
    return button;
}

void ChipRow::setChips(const std::vector<Chip>& chips) {
    if (chips == m_chips)
        return;
    // Deleted later, not at once: the owner may refill the row while answering chosen(), which is
    // still inside the click of one of these buttons.
    for (QPushButton* button : m_buttons)
        button->deleteLater();
    m_buttons.clear();
    m_chips = chips;
    for (std::size_t i = 0; i < chips.size(); ++i) {
        QPushButton* button = makeChip(chips[i]);
        m_row->insertWidget(int(i), button);
        m_buttons.push_back(button);
    }
    int height = 0;
    for (QPushButton* button : m_buttons)
        height = qMax(height, button->sizeHint().height());
    // Room for the scroll bar under the chips, so that showing it never covers them.
    setFixedHeight(height + horizontalScrollBar()->sizeHint().height() + 2);
    // New buttons start unchecked, so the kept selection is applied again; a value no longer in
    // the list checks none.
    setSelected(m_selected);
}

void ChipRow::setSelected(const QString& value) {
    m_selected = value;
    for (std::size_t i = 0; i < m_chips.size(); ++i)
        m_buttons[i]->setChecked(m_chips[i].value == value);
}

QPushButton* ChipRow::chip(const QString& value) const {
    for (std::size_t i = 0; i < m_chips.size(); ++i)
        if (m_chips[i].value == value)
            return m_buttons[i];
    return nullptr;
}

} // namespace korvanta::ui
