#pragma once

#include "core/clock.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta {

// The folder "backups" beside the shop's database, holding the ten newest encrypted backups as
// "kr-<milliseconds>-<generation>.krbackup". A file appears only whole (written as ".tmp", synced,
// then renamed), and only names of that pattern are ever listed, read, written or deleted, so a
// stray file or a leftover ".tmp" is left alone. The methods block on the disk: call them off the
// window's thread. They hold no state beyond the path, so any thread may call them.
class LocalBackupFolder {
public:
    static constexpr std::size_t kKept = 10;
    static constexpr std::chrono::minutes kFutureMargin{5};

    explicit LocalBackupFolder(QString dataDirectory);

    static bool isBackupName(std::string_view name);
    static std::string backupName(std::int64_t milliseconds, std::int64_t generation);

    // The folder, made with its missing parents. Throws std::runtime_error when it cannot be.
    QString directory() const;

    // Writes the file, then deletes all but the ten newest backups, never the one just written.
    // `now` is the time the name was made from; it tells which names are dated in the future.
    // Throws FormatError for a name outside the pattern, std::runtime_error when the disk refuses
    // (earlier files stay).
    void write(const std::string& name, const std::string& text, TimePoint now) const;
    // Backup names, newest first.
    std::vector<std::string> names() const;
    // The names in the order pruning keeps them: by the time in the name, newest first, except that
    // a name dated more than kFutureMargin after `now` counts as the oldest. Such a file was written
    // while the clock ran ahead; ranked by its date it would outlive every later backup.
    static std::vector<std::string> keepingOrder(std::vector<std::string> names, TimePoint now);
    // Throws FormatError for a name outside the pattern, std::runtime_error when it cannot be read.
    std::string read(const std::string& name) const;

private:
    QString m_dataDirectory;
};

} // namespace korvanta
