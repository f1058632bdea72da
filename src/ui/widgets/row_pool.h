#pragma once

#include <QBoxLayout>

#include <cstddef>
#include <vector>

namespace korvanta::ui {

// Keeps exactly `count` rows in a list whose rows are not tied to records (the lines of a report):
// the rows already there are kept and refilled by position, missing ones are made by `makeRow` and
// added at the end, and those beyond the count are deleted from the end. A redraw thus changes texts
// in place rather than rebuilding the list.
template <typename Row, typename MakeRow>
void keepRows(QBoxLayout& list, std::vector<Row*>& rows, std::size_t count, MakeRow makeRow) {
    while (rows.size() > count) {
        delete rows.back();
        rows.pop_back();
    }
    while (rows.size() < count) {
        Row* row = makeRow();
        list.addWidget(row);
        row->show();
        rows.push_back(row);
    }
}

} // namespace korvanta::ui
