/*
 * Offers the devices a running leg can move to and passes the pick to the store. The constructor
 * makes one radio row per free device; pressing a row goes through choose, which records its id,
 * and the confirm button runs save, which sends that id with the leg's id to the store. The rows
 * are built once, on opening, so they do not follow later changes.
 */
#include "ui/sessions/transfer_dialog.h"

#include "core/record.h"
#include "core/state_error.h"
#include "domain/shop_store.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/tick_row.h"
#include "domain/store_values.h"

#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {

TransferDialog::TransferDialog(ShopAppState& state, const Json& leg)
    : StandardDialog(state.window(), QStringLiteral("نقل الجلسة"),
                     QStringLiteral("سيُحتفظ بوقت البداية وسعر الجلسة الأصلي."), nullptr,
                     {QStringLiteral("تأكيد النقل"), [this] { return save(); }}),
      m_store(state.store()), m_legId(text(leg, "id")) {
    setObjectName(QStringLiteral("transferDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const RecordPtr& device : devices(m_store)) {
        const std::string id = text(*device, "id");
        if (flag(*device, "maintenance") || m_store.legFor(id))
            continue;
        auto* row = new TickRow(QString::fromStdString(text(*device, "name")), {}, body, TickRow::Mark::Radio);
        row->setObjectName(QStringLiteral("transferDevice_") + QString::fromStdString(id));
        // The id is captured by value, since the loop's own copy is gone when the row is pressed.
        connect(row, &TickRow::clicked, this, [this, id] { choose(id); });
        column->addWidget(row);
        m_rows.emplace_back(id, row);
    }
    if (m_rows.empty()) {
        auto* none = makeLabel(QStringLiteral("لا توجد أجهزة متاحة. أضف جهازًا أو أنهِ جلسة أولًا."), 12, QFont::Bold,
                               theme::Tone::Warning, body);
        none->setObjectName(QStringLiteral("noFreeDevices"));
        none->setWordWrap(true);
        column->addWidget(none);
    }
    setBody(body);
    // Focus only brings the keyboard to the first row; m_chosen stays empty until a row is
    // pressed.
    if (!m_rows.empty())
        m_rows.front().second->setFocus();
}

TickRow* TransferDialog::deviceRow(const std::string& deviceId) const {
    for (const auto& [id, row] : m_rows)
        if (id == deviceId)
            return row;
    return nullptr;
}

void TransferDialog::choose(const std::string& deviceId) {
    // One choice: pressing the chosen row again keeps it chosen.
    m_chosen = deviceId;
    // Each row is set, not just the pressed one: with A ticked and B pressed, A gets false and B
    // true.
    for (const auto& [id, row] : m_rows)
        row->setTicked(id == m_chosen);
}

Completion TransferDialog::save() {
    // Throws before the store is called, so an empty id never reaches transfer.
    if (m_chosen.empty())
        throw StateError("اختر الجهاز الجديد");
    return m_store.transfer(m_legId, m_chosen);
}

} // namespace korvanta::ui
