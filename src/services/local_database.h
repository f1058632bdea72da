#pragma once

#include "storage/database.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace korvanta {

inline constexpr char kDatabaseFileName[] = "korvanta.db";
inline constexpr char kDataDirEnvironment[] = "KORVANTA_DATA_DIR";

// Where the shop's data lives: the --data-dir argument, else the KORVANTA_DATA_DIR environment
// variable, else the per-user application data directory. Lets tests, demos and two shops run
// side by side.
QString resolveDataDirectory(const QStringList& arguments, const QString& environmentValue);

// Opens (creating when needed) the database file in the data directory, holding the shop's lock
// while it is open. Throws StorageError (ShopInUseError when another process has the shop).
std::unique_ptr<storage::Database> openLocalDatabase(const QString& dataDirectory);

} // namespace korvanta
