#pragma once

#include <QLayout>
#include <QWidget>

#include <functional>
#include <vector>

namespace korvanta::ui {

// Lays its widgets out in rows of equal-width cells whose number depends on the width available:
// with n cells a row, each is (W − spacing × (n − 1)) ÷ n wide; cells are spacing apart both
// ways, and each row is as high as its highest cell.
class CardGridLayout : public QLayout {
public:
    using ColumnRule = std::function<int(int width)>;

    CardGridLayout(ColumnRule columns, int spacing, QWidget* parent = nullptr);
    ~CardGridLayout() override;

    int columnsFor(int width) const;
    // The rule of the dashboard's device cards: 4 from 1150, 3 from 820, 2 from 540, else 1.
    static int deviceCardColumns(int width);
    // The rule of the dashboard's figures: 4 in a row from 620, else 2.
    static int statTileColumns(int width);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    void insertWidget(int index, QWidget* widget);
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
    int arrange(const QRect& rect, bool apply) const;

    ColumnRule m_columns;
    int m_spacing;
    std::vector<QLayoutItem*> m_items;
};

// A widget that holds a CardGridLayout, for pages that keep their cards in one.
class CardGrid : public QWidget {
    Q_OBJECT

public:
    CardGrid(CardGridLayout::ColumnRule columns, int spacing, QWidget* parent = nullptr);

    CardGridLayout* grid() const { return m_grid; }

private:
    CardGridLayout* m_grid;
};

} // namespace korvanta::ui
