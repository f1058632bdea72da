#pragma once

#include "ui/dialogs/standard_dialog.h"

#include <functional>
#include <vector>

namespace korvanta::ui {

class ListRow;
class ShopAppState;

// A list of backups to restore from (the local folder's, or a cloud account's), without a save
// button: choosing an entry hands its position to the caller, which reads the backup and closes
// the list. An empty list shows the given sentence instead.
class BackupChoiceDialog : public StandardDialog {
    Q_OBJECT

public:
    struct Entry {
        QString title;
        QString subtitle;
    };

    BackupChoiceDialog(ShopAppState& state, const QString& title, const QString& subtitle,
                       const std::vector<Entry>& entries, const QString& emptyText,
                       std::function<void(std::size_t index)> chosen);

    const std::vector<ListRow*>& rows() const { return m_rows; }

private:
    std::vector<ListRow*> m_rows;
};

} // namespace korvanta::ui
