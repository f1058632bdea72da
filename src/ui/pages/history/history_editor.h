#pragma once

#include "core/json.h"
#include "ui/dialogs/standard_dialog.h"

#include <string>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace korvanta::ui {

class ListRow;
class ShopAppState;

// The corrections of one finished session: a row per leg with its device and what it is billed
// (each opens the correct-leg dialog), and the archiving of the whole session. Nothing is saved
// from here, so there is no bottom button. The amounts follow the store while the editor is open;
// once the session is archived the editor has nothing left to show and closes.
class HistoryEditor : public StandardDialog {
    Q_OBJECT

public:
    // Opens the editor of the session; an id that names no session opens nothing.
    static HistoryEditor* openFor(ShopAppState& state, const std::string& sessionId);

    ListRow* legRow(const std::string& legId) const;
    QLabel* legCost(const std::string& legId) const;
    QPushButton* archiveButton() const { return m_archive; }
    // The archive dialog, for a reason; confirming archives the session.
    StandardDialog* openArchive();

private:
    HistoryEditor(ShopAppState& state, const Json& session);
    void refreshCosts();

    struct LegLine {
        std::string legId;
        ListRow* row;
        QLabel* cost;
    };

    ShopAppState& m_app;
    std::string m_sessionId;
    std::vector<LegLine> m_legs;
    QPushButton* m_archive;
};

} // namespace korvanta::ui
