#pragma once

#include "core/json.h"

#include <QWidget>

#include <string>

class QPushButton;

namespace korvanta::ui {

class SessionRow;
class ShopAppState;

// One finished session on the history page: its session row (which opens the session's detail),
// and under it, at the end of the line, the receipt button and, for a user who may correct the
// history, the button that opens the history editor.
class HistoryEntry : public QWidget {
    Q_OBJECT

public:
    HistoryEntry(ShopAppState& state, QWidget* parent = nullptr);

    const std::string& sessionId() const;
    void setSession(const RecordPtr& session, bool mayCorrect);

    SessionRow* row() const { return m_row; }
    QPushButton* receiptButton() const { return m_receipt; }
    QPushButton* correctButton() const { return m_correct; }

private:
    ShopAppState& m_app;
    SessionRow* m_row;
    QPushButton* m_receipt;
    QPushButton* m_correct;
};

} // namespace korvanta::ui
