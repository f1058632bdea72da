#pragma once

#include <QDate>

namespace korvanta::ui {

class ShopAppState;

// "تصدير CSV": the day's finished play and food sales as the spreadsheet file the support tool's
// `report csv` writes for the same day, saved where the user chooses under
// "korvanta-report-yyyyMMdd.csv". The text is built from the store at the press; the disk is
// written off the window's thread. Cancelling the choice writes nothing and says nothing; a failed
// write is shown as a message bar. There is no success message.
void exportReport(ShopAppState& state, const QDate& day);

} // namespace korvanta::ui
