/*
 * Stores encrypted backups as dated files and prunes the old ones. A write goes through a
 * temporary file, a sync and a rename, and only then ranks the other backups and deletes the
 * surplus, so a failed write costs no earlier backup. isBackupName guards both directions: names
 * given by callers are checked before a path is built from them, and names found on disk are
 * checked before they are listed or considered for deletion. The time inside the name, not the
 * file's own date, decides its age.
 */
#include "services/backup/local_backup_folder.h"

#include "core/format_error.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace korvanta {
namespace {

constexpr char kFolderName[] = "backups";
constexpr std::string_view kPrefix = "kr-";
constexpr std::string_view kSuffix = ".krbackup";
constexpr char kBadName[] = "اسم ملف النسخة غير صالح";

void requireBackupName(const std::string& name) {
    if (!LocalBackupFolder::isBackupName(name))
        throw FormatError(kBadName);
}

[[noreturn]] void failed(const QString& what, const QFileDevice& file) {
    throw std::runtime_error((what + ": " + file.errorString()).toStdString());
}

// The rename of a finished file lasts only once the folder itself is on disk.
void syncFolder([[maybe_unused]] const QString& path) {
#ifdef Q_OS_UNIX
    // Best effort: the renamed file is already in place, so a folder that cannot be opened or
    // synced is not reported as a failed write.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

// The milliseconds of "kr-<milliseconds>-<generation>.krbackup"; none when the name has no number there.
std::optional<std::int64_t> writtenAt(std::string_view name) {
    // Needs a name at least as long as the prefix, which holds for names that passed isBackupName.
    name.remove_prefix(kPrefix.size());
    std::int64_t milliseconds = 0;
    // Parsing stops at the first character that is not part of the number:
    // "kr-1700000000000-42.krbackup" gives 1700000000000. A number too large for 64 bits is
    // reported as an error and so counts as undated.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), milliseconds);
    if (error != std::errc() || end == name.data())
        return std::nullopt;
    return milliseconds;
}

} // namespace

LocalBackupFolder::LocalBackupFolder(QString dataDirectory) : m_dataDirectory(std::move(dataDirectory)) {}

bool LocalBackupFolder::isBackupName(std::string_view name) {
    // Prefix and suffix take 12 characters together, so "kr-.krbackup", with nothing between them,
    // is refused.
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return false;
    const std::string_view middle = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    // Only digits and dashes may stand in the middle, so a name cannot contain a path separator or
    // "..".
    return std::all_of(middle.begin(), middle.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

std::string LocalBackupFolder::backupName(std::int64_t milliseconds, std::int64_t generation) {
    return std::string(kPrefix) + std::to_string(milliseconds) + "-" + std::to_string(generation) +
           std::string(kSuffix);
}

QString LocalBackupFolder::directory() const {
    // mkpath also succeeds when the folder already exists, so every method can call this first and
    // a deleted folder is made again.
    const QString path = QDir(m_dataDirectory).filePath(kFolderName);
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot create the backup folder " + path.toStdString());
    return path;
}

void LocalBackupFolder::write(const std::string& name, const std::string& text, TimePoint now) const {
    requireBackupName(name);
    const QDir folder(directory());
    const QString target = folder.filePath(QString::fromStdString(name));
    const QString temporary = target + ".tmp";
    {
        // The inner block closes the file before the rename, which Windows refuses for an open
        // file. flush hands Qt's buffer to the system and fsync puts it on disk; without both
        // before the rename, a power cut could leave the final name on an incomplete file.
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            failed("cannot write " + temporary, file);
        if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
            !file.flush())
            failed("cannot write " + temporary, file);
#ifdef Q_OS_UNIX
        if (::fsync(file.handle()) != 0)
            throw std::runtime_error("cannot sync " + temporary.toStdString());
#endif
    }
    std::error_code error;
    // std::filesystem::rename replaces an existing target, whereas QFile::rename would refuse it.
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(target).toStdString(), error);
    if (error) {
        QFile::remove(temporary);
        throw std::runtime_error("cannot rename " + temporary.toStdString() + ": " + error.message());
    }
    syncFolder(folder.path());

    // The new file is taken out of the ranking so that it cannot be pruned, whatever its date. It
    // fills one of the ten places, so nine others stay: with 12 others, those at index 9, 10 and
    // 11 are deleted.
    std::vector<std::string> others = names();
    std::erase(others, name);
    others = keepingOrder(std::move(others), now);
    for (std::size_t i = kKept - 1; i < others.size(); ++i)
        QFile::remove(folder.filePath(QString::fromStdString(others[i])));
}

std::vector<std::string> LocalBackupFolder::keepingOrder(std::vector<std::string> names, TimePoint now) {
    const std::int64_t latest =
        std::chrono::floor<std::chrono::milliseconds>(now + kFutureMargin).time_since_epoch().count();
    // The pair compares plausibility first, then time. With now at 1700000000000 the limit is
    // 1700000300000: a name dated exactly that is plausible, one a millisecond later ranks below
    // all plausible ones. Undated names get -1.
    auto rank = [latest](const std::string& name) {
        const std::optional<std::int64_t> written = writtenAt(name);
        // Undated and future-dated names rank below every plausible one, among themselves by date.
        const bool plausible = written && *written <= latest;
        return std::pair(plausible, written.value_or(-1));
    };
    // The sort is stable, so names with the same time keep the order they came in.
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return rank(a) > rank(b); });
    return names;
}

std::vector<std::string> LocalBackupFolder::names() const {
    const QDir folder(directory());
    std::vector<std::string> found;
    // The wildcard only narrows the listing; isBackupName then applies the exact pattern.
    for (const QString& entry : folder.entryList({QStringLiteral("*.krbackup")}, QDir::Files | QDir::Hidden)) {
        std::string name = entry.toStdString();
        if (isBackupName(name))
            found.push_back(std::move(name));
    }
    // Text order equals time order as long as the millisecond counts have the same number of
    // digits, as present-day ones do with 13.
    std::sort(found.begin(), found.end(), std::greater<>());
    return found;
}

std::string LocalBackupFolder::read(const std::string& name) const {
    // Checked before the path is built, so a name from outside cannot lead to another folder.
    requireBackupName(name);
    QFile file(QDir(directory()).filePath(QString::fromStdString(name)));
    if (!file.open(QIODevice::ReadOnly))
        failed("cannot read " + file.fileName(), file);
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace korvanta
