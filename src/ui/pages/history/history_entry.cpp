/*
 * The entry keeps no session of its own: setSession hands the record to the inner row, and
 * sessionId asks that row. Both buttons ask for the id when clicked, so an entry refilled with
 * another session acts on the one it shows.
 */
#include "ui/pages/history/history_entry.h"

#include "ui/pages/history/history_editor.h"
#include "ui/sessions/session_row.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/controls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {

HistoryEntry::HistoryEntry(ShopAppState& state, QWidget* parent) : QWidget(parent), m_app(state) {
    setObjectName(QStringLiteral("historyEntry"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_row = new SessionRow(state, this);
    column->addWidget(m_row);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(4);
    // The stretch comes first, pushing both buttons to the end of the line.
    actions->addStretch(1);
    m_receipt = makeButton(QStringLiteral("عرض وطباعة الوصل"), ButtonKind::Text,
                           QString::fromLatin1(icons::kReceiptLongOutlined), this);
    m_receipt->setObjectName(QStringLiteral("historyReceiptButton"));
    m_correct =
        makeButton(QStringLiteral("تصحيح السجل"), ButtonKind::Text, QString::fromLatin1(icons::kEditNote), this);
    m_correct->setObjectName(QStringLiteral("historyCorrectButton"));
    actions->addWidget(m_receipt);
    actions->addWidget(m_correct);
    column->addLayout(actions);
    connect(m_receipt, &QPushButton::clicked, this,
            [this] { m_app.openReceiptPreview(QString::fromStdString(sessionId())); });
    // The returned editor can be ignored: openFor gives null and opens nothing when the id no
    // longer names a session.
    connect(m_correct, &QPushButton::clicked, this, [this] { HistoryEditor::openFor(m_app, sessionId()); });
}

const std::string& HistoryEntry::sessionId() const {
    return m_row->sessionId();
}

void HistoryEntry::setSession(const RecordPtr& session, bool mayCorrect) {
    m_row->setSession(session);
    // The caller decides the permission, so it can be asked once for a whole list.
    m_correct->setVisible(mayCorrect);
}

} // namespace korvanta::ui
