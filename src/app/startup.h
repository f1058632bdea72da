#pragma once

#include "domain/shop_store.h"
#include "storage/database.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace korvanta {

inline constexpr char kFatalText[] = "تعذر فتح البيانات المحلية. أعد تشغيل التطبيق دون حذف بياناته.\n";

// What start-up builds and keeps for the life of the process.
struct Application {
    std::unique_ptr<storage::Database> database;
    std::unique_ptr<ShopStore> store;
};

// Opens the data in dataDirectory and loads the store. Returns the first window: the main
// window, or, when the data cannot be opened or read, the bare fatal screen (the file untouched).
std::unique_ptr<QWidget> startUp(const QString& dataDirectory, const Clock& clock, Application& application);

// The bare window shown instead of the program when the data cannot be opened.
std::unique_ptr<QWidget> makeFatalScreen(const QString& error);

} // namespace korvanta
