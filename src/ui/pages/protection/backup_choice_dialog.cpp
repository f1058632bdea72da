/*
 * Lays out one clickable row for each entry, or a muted sentence when there are none, and reports
 * a click as the entry's index. A click does not close the list, so the caller can leave it open
 * after a failed read and let another row be tried.
 */
#include "ui/pages/protection/backup_choice_dialog.h"

#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/material_icon.h"

#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {

BackupChoiceDialog::BackupChoiceDialog(ShopAppState& state, const QString& title, const QString& subtitle,
                                       const std::vector<Entry>& entries, const QString& emptyText,
                                       std::function<void(std::size_t index)> chosen)
    : StandardDialog(state.window(), title, subtitle, nullptr, {}) {
    setObjectName(QStringLiteral("backupChoiceDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (entries.empty()) {
        QLabel* none = makeLabel(emptyText, theme::kBody, QFont::Normal, theme::Tone::Muted);
        none->setObjectName(QStringLiteral("noBackupsText"));
        column->addWidget(none);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto* row =
            new ListRow(new MaterialIcon(QString::fromLatin1(icons::kRestore), 24, theme::colour(theme::Role::Accent)),
                        entries[i].title, entries[i].subtitle);
        row->setObjectName(QStringLiteral("backupEntry"));
        // The index is captured by value, since the loop variable is gone by the time of a click.
        // The first row reports 0, so the caller's own data must keep the order of entries.
        connect(row, &ListRow::clicked, this, [chosen, i] { chosen(i); });
        column->addWidget(row);
        m_rows.push_back(row);
    }
    setBody(body);
}

} // namespace korvanta::ui
