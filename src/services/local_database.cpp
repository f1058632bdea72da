/*
 * Chooses the data directory and opens the database inside it. The path from the first function is
 * meant for the second, which creates missing folders, throws when there is no usable directory,
 * and logs a warning if opening had to repair the file.
 */
#include "services/local_database.h"

#include "storage/storage_error.h"

#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

namespace korvanta {

QString resolveDataDirectory(const QStringList& arguments, const QString& environmentValue) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A trailing --data-dir without a value is passed over, and the search falls through to
        // the environment. Otherwise the first matching argument wins.
        if (argument == QLatin1String("--data-dir") && i + 1 < arguments.size())
            return QDir::cleanPath(arguments[i + 1]);
        // sizeof counts the closing zero, so 12 - 1 = 11 characters are cut and "--data-dir=shop"
        // gives "shop".
        if (argument.startsWith(QLatin1String("--data-dir=")))
            return QDir::cleanPath(argument.mid(int(sizeof("--data-dir=")) - 1));
    }
    if (!environmentValue.isEmpty())
        return QDir::cleanPath(environmentValue);
    // Can be empty when the platform offers no location; openLocalDatabase() refuses that.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::unique_ptr<storage::Database> openLocalDatabase(const QString& dataDirectory) {
    if (dataDirectory.isEmpty())
        throw storage::StorageError("no per-user data directory is available");
    if (!QDir().mkpath(dataDirectory))
        throw storage::StorageError("cannot create the data directory " + dataDirectory.toStdString());
    const QString path = QDir(dataDirectory).filePath(QString::fromLatin1(kDatabaseFileName));
    auto database = storage::Database::open(path.toStdString());
    // Support finds what a repair left out in the kept copy; the log says where it is.
    if (const std::filesystem::path& copy = database->openingReport().damagedCopy; !copy.empty())
        qWarning("korvanta: the database file was damaged and has been repaired; its bytes as found were kept in %s",
                 copy.c_str());
    return database;
}

} // namespace korvanta
