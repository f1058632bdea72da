/*
 * Builds the day's report as CSV text, asks where to save it and writes it there. The steps run
 * one after another through callbacks, and the Completion returned to act() settles when the last
 * of them ends.
 */
#include "ui/pages/reports/report_export.h"

#include "domain/reports/csv_export.h"
#include "ui/dialogs/file_choice.h"
#include "ui/dialogs/file_writer.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/store_time.h"

#include <QPointer>

#include <memory>

namespace korvanta::ui {

void exportReport(ShopAppState& state, const QDate& day) {
    state.act([&state, day] {
        const LocalDate reportDay = toLocalDate(day);
        // Built before the file dialog opens, so later changes to the store do not reach the file.
        auto bytes = std::make_shared<std::string>(dayReportCsv(state.store(), reportDay));
        Completion done;
        QPointer<ShopAppState> self(&state);
        file_choice::saveFile(state.window(), QStringLiteral("تصدير CSV"),
                              QString::fromStdString(reportFileName(reportDay)), QStringLiteral("CSV (*.csv)"),
                              [self, bytes, done](std::optional<QString> path) {
                                  // A cancelled choice settles as success, which ends the action
                                  // without an error.
                                  if (!self || !path) {
                                      done.succeed();
                                      return;
                                  }
                                  // The text is moved out of the shared string, so this callback
                                  // can write it just once.
                                  file_writer::write(self, *path, std::move(*bytes), [done](std::exception_ptr error) {
                                      if (error)
                                          done.fail(error);
                                      else
                                          done.succeed();
                                  });
                              });
        return done;
    });
}

} // namespace korvanta::ui
