/*
 * Arranges cards in rows of equal cells, with arrange() doing both the measuring and the placing.
 * heightForWidth() runs it without moving anything and setGeometry() runs it for real, so the
 * height promised to the parent matches the rows laid out. The number of columns comes from a rule
 * handed in by the owner and is asked for again at each width.
 */
#include "ui/widgets/card_grid.h"

#include <QStyle>
#include <QWidget>
#include <QWidgetItem>

namespace korvanta::ui {

CardGridLayout::CardGridLayout(ColumnRule columns, int spacing, QWidget* parent)
    : QLayout(parent), m_columns(std::move(columns)), m_spacing(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

// Deletes the layout items that are still held; the widgets inside them belong to their parent
// widget and are not deleted here.
CardGridLayout::~CardGridLayout() {
    for (QLayoutItem* item : m_items)
        delete item;
}

int CardGridLayout::deviceCardColumns(int width) {
    if (width >= 1150)
        return 4;
    if (width >= 820)
        return 3;
    if (width >= 540)
        return 2;
    return 1;
}

int CardGridLayout::statTileColumns(int width) {
    return width >= 620 ? 4 : 2;
}

int CardGridLayout::columnsFor(int width) const {
    // At least one column, because arrange() divides by this number.
    return qMax(1, m_columns(width));
}

void CardGridLayout::addItem(QLayoutItem* item) {
    m_items.push_back(item);
}

void CardGridLayout::insertWidget(int index, QWidget* widget) {
    // Gives the widget the layout's parent and takes it out of any layout it was in before. The
    // index is clamped: -1 puts it first, one past the count puts it last.
    addChildWidget(widget);
    m_items.insert(m_items.begin() + qBound(0, index, count()), new QWidgetItem(widget));
    invalidate();
}

QLayoutItem* CardGridLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? m_items[std::size_t(index)] : nullptr;
}

QLayoutItem* CardGridLayout::takeAt(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    // The caller owns the item from here on, as the destructor will no longer find it in the list.
    QLayoutItem* item = m_items[std::size_t(index)];
    m_items.erase(m_items.begin() + index);
    return item;
}

QSize CardGridLayout::sizeHint() const {
    // As wide as one card would like to be; the height follows from the width given.
    int width = 0;
    for (QLayoutItem* item : m_items)
        width = qMax(width, item->sizeHint().width());
    return {width, heightForWidth(width)};
}

QSize CardGridLayout::minimumSize() const {
    int width = 0;
    for (QLayoutItem* item : m_items)
        width = qMax(width, item->minimumSize().width());
    // No minimum height is claimed, since the height depends on the width; heightForWidth()
    // supplies it.
    return {width, 0};
}

int CardGridLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

void CardGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int CardGridLayout::arrange(const QRect& rect, bool apply) const {
    std::vector<QLayoutItem*> shown;
    // Items of hidden widgets count as empty and take no cell, so the cards after them close up.
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty())
            shown.push_back(item);
    if (shown.empty())
        return 0;
    const int columns = columnsFor(rect.width());
    // The gaps come off first: 1150 wide with 4 columns and spacing 12 gives (1150 − 36) ÷ 4 =
    // 278, and the 2 pixels lost in rounding stay free at the end of the row.
    const int cell = qMax(0, (rect.width() - m_spacing * (columns - 1)) / columns);
    int y = rect.y();
    for (std::size_t first = 0; first < shown.size(); first += std::size_t(columns)) {
        const std::size_t end = qMin(shown.size(), first + std::size_t(columns));
        int rowHeight = 0;
        for (std::size_t i = first; i < end; ++i) {
            QLayoutItem* item = shown[i];
            rowHeight =
                qMax(rowHeight, item->hasHeightForWidth() ? item->heightForWidth(cell) : item->sizeHint().height());
        }
        if (apply)
            for (std::size_t i = first; i < end; ++i) {
                const int column = int(i - first);
                // Worked out for left to right, then mirrored with the layout.
                const QRect logical(rect.x() + column * (cell + m_spacing), y, cell, rowHeight);
                shown[i]->setGeometry(QStyle::visualRect(
                    parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight, rect, logical));
            }
        y += rowHeight + m_spacing;
    }
    // The loop adds a gap after the last row too, which is taken off here: rows of 100 and 120
    // with spacing 12 bring y to 244, and the height is 232.
    return y - m_spacing - rect.y();
}

CardGrid::CardGrid(CardGridLayout::ColumnRule columns, int spacing, QWidget* parent)
    : QWidget(parent), m_grid(new CardGridLayout(std::move(columns), spacing, this)) {
    setObjectName(QStringLiteral("cardGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

} // namespace korvanta::ui
