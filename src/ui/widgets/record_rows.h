#pragma once

#include "core/json.h"
#include "core/record.h"

#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace korvanta::ui {

// Brings a list of rows, one per record, in line with `records` and their order. A record that is
// still there keeps its row widget, so an edit updates it in place and the row's focus, open menu
// and typed text survive; a new record gets a row from `makeRow`; the row of a record that is gone
// is deleted. `fillRow(row, record)` shows the record on its row; `rowId` names the record a row shows.
template <typename Row, typename RowId, typename MakeRow, typename FillRow>
void refillRows(QVBoxLayout& list, std::vector<Row*>& rows, const std::vector<RecordPtr>& records, RowId rowId,
                MakeRow makeRow, FillRow fillRow) {
    std::vector<Row*> kept;
    kept.reserve(records.size());
    for (const RecordPtr& record : records) {
        const std::string id = text(*record, "id");
        const auto same =
            std::find_if(rows.begin(), rows.end(), [&](Row* existing) { return std::invoke(rowId, *existing) == id; });
        Row* row = same != rows.end() ? *same : makeRow();
        fillRow(*row, record);
        kept.push_back(row);
    }
    for (Row* old : rows)
        if (std::find(kept.begin(), kept.end(), old) == kept.end())
            delete old;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (list.indexOf(kept[i]) != int(i)) {
            list.removeWidget(kept[i]);
            list.insertWidget(int(i), kept[i]);
            kept[i]->show();
        }
    rows = std::move(kept);
}

} // namespace korvanta::ui
