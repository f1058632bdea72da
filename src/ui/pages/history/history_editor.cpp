/*
 * The constructor makes one row for each leg the session has at that moment and records its id and
 * cost label in m_legs. refreshCosts runs once at the end of construction and again at each redraw
 * signal, rewriting those labels from the store. Rows keep ids instead of records, so a click
 * opens the correction dialog on the leg's present state. Archiving runs in a second dialog, and
 * refreshCosts closes this one when it finds the session gone or deleted.
 */
#include "ui/pages/history/history_editor.h"

#include "core/record.h"
#include "domain/billing/billing.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/pages/history/correct_leg_dialog.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/record_text.h"
#include "ui/widgets/text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {

using theme::Role;

// Gives null when there is no window to open over, no such record, or a record of another kind,
// since an id alone does not say what it names.
HistoryEditor* HistoryEditor::openFor(ShopAppState& state, const std::string& sessionId) {
    const RecordPtr session = state.store().find(sessionId);
    if (!state.window() || !session || !isKind(*session, kinds::session))
        return nullptr;
    auto* editor = new HistoryEditor(state, *session);
    editor->open();
    return editor;
}

// The session is read for its name and id and not kept. The save action has no callback because
// each correction is stored by the dialog that makes it.
HistoryEditor::HistoryEditor(ShopAppState& state, const Json& session)
    : StandardDialog(state.window(), QStringLiteral("تصحيح سجل ") + recordText(session, "name"),
                     QStringLiteral("كل تصحيح يُحفظ مع بياناته الأصلية واسم الموظف وسببه."), nullptr,
                     {QStringLiteral("حفظ"), {}}),
      m_app(state), m_sessionId(text(session, "id")) {
    setObjectName(QStringLiteral("historyEditor"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const RecordPtr& leg : state.store().legsOf(m_sessionId)) {
        const std::string legId = text(*leg, "id");
        // The subtitle starts as a single space and receives the amount from refreshCosts below.
        auto* row =
            new ListRow(new MaterialIcon(QString::fromLatin1(icons::kSportsEsports), 24, theme::colour(Role::Info)),
                        isolated(recordText(*leg, "deviceName")), QStringLiteral(" "), body);
        row->setObjectName(QStringLiteral("historyLegRow"));
        row->setFocusPolicy(Qt::StrongFocus);
        QLabel* cost = row->subtitleLabel();
        cost->setObjectName(QStringLiteral("historyLegCost"));
        theme::setTone(cost, theme::Tone::Accent);
        auto* edit = new MaterialIcon(QString::fromLatin1(icons::kEdit), 20, theme::colour(Role::Muted), row);
        // The cast is unchecked: it relies on ListRow using a QHBoxLayout.
        static_cast<QHBoxLayout*>(row->layout())->addWidget(edit, 0, Qt::AlignVCenter);
        // The id is captured by value because the loop's variable is gone by the time of a click.
        // A leg no longer in the store opens nothing.
        connect(row, &ListRow::clicked, this, [this, legId] {
            if (const RecordPtr current = m_app.store().find(legId))
                (new CorrectLegDialog(m_app, *current))->open();
        });
        column->addWidget(row);
        m_legs.push_back({legId, row, cost});
    }
    m_archive = makeButton(QStringLiteral("أرشفة الجلسة بالكامل"), ButtonKind::Danger,
                           QString::fromLatin1(icons::kArchiveOutlined), body);
    m_archive->setObjectName(QStringLiteral("archiveSessionButton"));
    // Push buttons in a QDialog are auto-default, so without this the Enter key could start the
    // archiving.
    m_archive->setAutoDefault(false);
    connect(m_archive, &QPushButton::clicked, this, &HistoryEditor::openArchive);
    column->addWidget(m_archive, 0, Qt::AlignLeading);
    setBody(body);
    // This has to follow the loop, as it fills the labels recorded in m_legs. The dialog is not
    // visible yet, so the closing branch cannot run here.
    refreshCosts();
    connect(&state, &ShopAppState::redrawRequested, this, &HistoryEditor::refreshCosts);
}

// Gives null for a leg that had no row when the editor was built.
ListRow* HistoryEditor::legRow(const std::string& legId) const {
    for (const LegLine& line : m_legs)
        if (line.legId == legId)
            return line.row;
    return nullptr;
}

QLabel* HistoryEditor::legCost(const std::string& legId) const {
    for (const LegLine& line : m_legs)
        if (line.legId == legId)
            return line.cost;
    return nullptr;
}

void HistoryEditor::refreshCosts() {
    const ShopStore& store = m_app.store();
    const RecordPtr session = store.find(m_sessionId);
    // The return comes before the labels are touched, so they keep their last amounts while the
    // dialog closes.
    if (!session || flag(*session, "deleted")) {
        // Archived: its legs are no longer anybody's to correct.
        if (isVisible())
            reject();
        return;
    }
    // The legs are priced at one shared instant, so their amounts can be compared.
    const TimePoint now = store.clock().now();
    for (const LegLine& line : m_legs)
        if (const RecordPtr leg = store.find(line.legId))
            line.cost->setText(QString::fromStdString(money(store, cost(*leg, now))));
}

// The callback reads the reason when it runs, not when the dialog opens, so the field has to live
// as long as that dialog. This method does not close the editor; that is left to refreshCosts once
// the store has changed.
StandardDialog* HistoryEditor::openArchive() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    TextField* reason = m_app.field(QStringLiteral("سبب الأرشفة"));
    reason->setObjectName(QStringLiteral("archiveReasonInput"));
    column->addWidget(reason);
    StandardDialog* dialog = m_app.modal(
        QStringLiteral("أرشفة الجلسة"), QStringLiteral("تُستبعد من التقارير ويظل أصلها محفوظًا في البيانات وسجل النشاط."),
        body, QStringLiteral("حفظ"),
        [this, reason] { return m_app.store().archiveHistory(m_sessionId, reason->text().toStdString()); });
    dialog->setObjectName(QStringLiteral("archiveDialog"));
    reason->setFocus();
    return dialog;
}

} // namespace korvanta::ui
