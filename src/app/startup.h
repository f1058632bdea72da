#pragma once

#include "domain/shop_store.h"
#include "services/alerts/session_alerts_startup.h"
#include "services/backup/cloud_backup.h"
#include "services/backup/offline_backup.h"
#include "services/secret_store.h"
#include "services/timer_source.h"
#include "storage/database.h"
#include "ui/pages/login/account_actions.h"
#include "ui/shell/shop_services.h"

#include <QString>
#include <QWidget>

#include <future>
#include <memory>
#include <string>

namespace korvanta {

inline constexpr char kFatalText[] = "تعذر فتح البيانات المحلية. أعد تشغيل التطبيق دون حذف بياناته.\n";
inline constexpr char kBackupAttachFailed[] =
    "تعذر تهيئة النسخ الاحتياطي. أعد التشغيل وراجع مساحة الجهاز؛ لا تمسح بيانات التطبيق.";

// What start-up builds and keeps for the life of the process.
struct Application {
    std::unique_ptr<storage::Database> database;
    std::unique_ptr<ShopStore> store;
    std::unique_ptr<ui::AccountActions> accounts;
    QString deviceId; // this installation's identifier, for the backup service
    // The backup service and what it works with. Tests put doubles into secrets and timers
    // before start-up; start-up fills in the real ones when they are empty.
    std::unique_ptr<SecretStore> secrets;
    std::unique_ptr<TimerSource> timers;
    std::unique_ptr<CloudBackup> cloud; // Google Drive; lives longer than the backup service using it
    std::unique_ptr<OfflineBackup> backup;
    // The alert service (notifications and the alarm). Tests may leave it out by setting
    // withoutSystemAlerts; the in-app alerts work either way.
    std::unique_ptr<DesktopSessionAlerts> alerts;
    bool withoutSystemAlerts = false;
    // What the window's pages reach of the above, and the receipt printer.
    std::unique_ptr<ui::ShopServices> services;
};

// The shop's data opened and its store loaded, or why that could not be done.
struct LoadedShop {
    std::unique_ptr<storage::Database> database;
    std::unique_ptr<ShopStore> store;
    std::string error; // the printable form of the failure; empty when the shop is loaded
};

// Opens the data in dataDirectory and loads the store, on the calling thread.
LoadedShop loadShop(const QString& dataDirectory, const Clock& clock);
// The same on a thread of its own, so that the toolkit, the fonts and the theme get ready
// meanwhile: a year of trade takes most of a second to read.
std::future<LoadedShop> loadShopInBackground(const QString& dataDirectory, const Clock& clock);

// Returns the first window for the loaded shop: the main window (the shell, themed), or, when the
// data could not be opened or read, the bare fatal screen in the toolkit's default look (the file
// untouched). The product fonts must be loaded first. The backup service attaches in the
// background: the window does not wait for the platform's secret store, and a failure only leaves
// the service's lastError for the screens.
std::unique_ptr<QWidget> startUp(LoadedShop loaded, const Clock& clock, Application& application,
                                 const QString& dataDirectory);
// Loads the shop in dataDirectory here, then as above.
std::unique_ptr<QWidget> startUp(const QString& dataDirectory, const Clock& clock, Application& application);

// The bare window shown instead of the program when the data cannot be opened.
std::unique_ptr<QWidget> makeFatalScreen(const QString& error);

} // namespace korvanta
