#pragma once

#include "services/backup/offline_backup.h"
#include "support/manual_timers.h"
#include "support/memory_secret_store.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QTest>

#include <memory>

namespace korvanta::test {

inline void seedShop(storage::Transaction& t) {
    StoreFixture::seedStaff(t);
    t.put("entities", "settings", Json{{"id", "settings"}, {"kind", "settings"}, {"shop", "بلاي زون"}});
    t.put("entities", "dev-1", Json{{"id", "dev-1"}, {"kind", "device"}, {"name", "PS5 1"}, {"rate", 5000}});
    t.put("auth", "session", Json{{"user", "owner"}});
    t.put("sync", "state", Json{{"dirty", false}, {"generation", 3}});
}

// A set-up shop with the owner logged in, and a backup service on it whose secrets, timers and
// clock belong to the test.
struct BackupServiceFixture {
    BackupServiceFixture() : shop(seedShop), timers(shop.clock) { makeService(); }

    void makeService() {
        backup.reset();
        backup = std::make_unique<OfflineBackup>(OfflineBackupServices{
            secrets, timers, shop.clock, QString::fromStdString(shop.dir.path().string()), nullptr});
    }

    bool attach() {
        const Completion done = backup->attach(*shop.store, "ABC");
        return QTest::qWaitFor([&] { return !done.isPending(); }, 5000) && done.succeeded();
    }

    // Lets the event loop deliver the worker's results until the pass in progress has ended.
    bool settle() {
        return QTest::qWaitFor([&] { return !backup->busy(); }, 10000);
    }

    Completion changeNotes(const std::string& notes) {
        return shop.store->_mutate("devices", "تعديل ملاحظات الجهاز",
                                   [notes](WorkingCopy& copy) { (*copy.edit("dev-1"))["notes"] = notes; });
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        const QDir folder(QString::fromStdString((shop.dir.path() / "backups").string()));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
            names.push_back(name.toStdString());
        return names;
    }

    StoreFixture shop;
    MemorySecretStore secrets;
    ManualTimerSource timers;
    std::unique_ptr<OfflineBackup> backup;
};

} // namespace korvanta::test
