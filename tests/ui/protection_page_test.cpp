// The owner's data-protection page on a real backup service (secrets, timers and clock of the
// test): the recovery key shown and confirmed, backing up at once, the export that a support
// command opens with the key, restoring from this computer's backups without typing (ending at the
// login screen, then the dashboard), the file size limit, a wrong key kept in the dialog, the
// cloud without a configured client, the buttons held during a pass, and the denied panel.
#include "backup_command.h"
#include "core/record.h"
#include "core/stamp.h"
#include "services/backup/cloud_backup.h"
#include "services/backup/offline_backup.h"
#include "support/gui_test_main.h"
#include "support/manual_timers.h"
#include "support/memory_secret_store.h"
#include "support/shell_fixture.h"
#include "ui/dialogs/file_choice.h"
#include "ui/pages/protection/backup_choice_dialog.h"
#include "ui/pages/protection/protection_page.h"
#include "ui/pages/protection/recovery_key_dialog.h"
#include "ui/pages/protection/restore_dialog.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/toast.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <sstream>
#include <stdexcept>

using namespace korvanta;
using namespace korvanta::ui;

namespace {

// The shop name seeded here is the marker for the restore tests: they change it after a backup and
// expect this one back.
void seedShop(storage::Transaction& t) {
    test::StoreFixture::seedStaff(t);
    t.put("entities", "settings", Json{{"id", "settings"}, {"kind", "settings"}, {"shop", "بلاي زون"}});
    t.put("entities", "d1", Json{{"id", "d1"}, {"kind", "device"}, {"name", "PS5 Pro"}, {"rate", 5000}});
}

// The window with a backup service attached to its store, on the page of the given user.
class Shop {
public:
    // Attaching is asynchronous, so the constructor runs the event loop until it settles. The
    // clock is set before the service starts, and the service is handed to the shell before a page
    // can be opened, so the protection page finds it there. Without a cloud argument the service
    // gets a null client.
    explicit Shop(CloudBackup* cloud = nullptr) : shell(seedShop), timers(shell.shop.clock) {
        shell.shop.clock.set(date("2026-03-05T14:05:00Z"));
        backup = std::make_unique<OfflineBackup>(OfflineBackupServices{
            secrets, timers, shell.shop.clock, QString::fromStdString(shell.shop.dir.path().string()), cloud});
        const Completion attached = backup->attach(store(), "counter-1");
        static_cast<void>(QTest::qWaitFor([&] { return !attached.isPending(); })); // attachedWell says how it went
        // Kept instead of asserted, because QVERIFY returns from the function it stands in and
        // would not stop the calling test from inside a constructor.
        attachedWell = attached.succeeded();
        shell.services.backupService = backup.get();
        shell.app.resize(1280, 800);
        shell.app.show();
    }
    // Members are destroyed in reverse order, so the backup goes before the shell. Clearing the
    // shell's raw pointer first keeps the window from reaching a destroyed service while it
    // closes.
    ~Shop() { shell.services.backupService = nullptr; }

    ShopStore& store() { return *shell.shop.store; }
    ShopAppState& state() { return shell.app.state(); }
    // Can be called again to change user: the last test goes from the manager to the owner in the
    // same window.
    void show(const char* user) {
        shell.shop.logIn(user);
        state().navigate(pages::kProtection);
        shell.app.redraw();
    }
    ProtectionPage* page() { return qobject_cast<ProtectionPage*>(shell.app.currentPage()); }
    // Looks the button up by name. On a denied page the restore button does not exist and this
    // gives null, so only a user who sees the page can be taken through its buttons.
    QPushButton* button(const char* name) { return page()->button(name); }
    // Returns a dialog whether or not it is visible, so tests wait for a closed one to be
    // destroyed before looking for the next of its type.
    template <class Dialog> Dialog* dialog() { return shell.app.findChild<Dialog*>(); }
    // Tests compare this right after a click that starts background work, so it is also their wait
    // for that work to end.
    QString toast() { return test::takeToast(shell.app); }
    // Looks only at this moment. Callers let the event loop run for a while first, to give an
    // unwanted toast time to appear.
    bool noToast() { return !shell.app.findChild<Toast*>(); }
    // Writes a local backup of the data as they are now.
    bool backUpNow() {
        // The toast comes at the end of the pass, so on return the backup is on disk. A different
        // message gives false.
        button("backupNowButton")->click();
        return toast() == QStringLiteral("اكتملت محاولة النسخ؛ راجع وقت آخر رفع");
    }

    // The declaration order is a rule here: the timers are built on the shell's clock, and the
    // backup, which uses the secrets, the timers and the clock, is declared after them so that it
    // is destroyed before them.
    test::ShellFixture shell;
    test::MemorySecretStore secrets;
    test::ManualTimerSource timers;
    std::unique_ptr<OfflineBackup> backup;
    bool attachedWell = false;
};

// A cloud client whose sign-in is not configured in this installation: it says why, and does nothing.
class UnconfiguredCloud final : public CloudBackup {
public:
    // The text is shared with the test, which expects exactly this wording in the toast and on the
    // page.
    static constexpr char kReason[] = "أعد إعداد عميل Google Drive";
    // Counts the call and fails at once through the exception pointer. The count is what lets a
    // test prove that sign-in was not attempted.
    void linkAccount(std::function<void(std::string, std::exception_ptr)> done) override {
        ++signIns;
        done({}, std::make_exception_ptr(std::runtime_error("not configured")));
    }
    Completion unlinkAccount() override { return Completion::success(); }
    Completion upload(const std::string&, const std::string&, const std::string&, std::int64_t) override {
        return Completion::success();
    }
    // A null exception pointer means success, so this reports an empty cloud and not a failure.
    void list(const std::string&, FilesDone done) override { done({}, nullptr); }
    void download(const std::string&, const std::string&, TextDone done) override { done({}, nullptr); }
    // A non-empty reason marks the client as unavailable, and the service reads it before trying a
    // sign-in.
    std::string unavailableReason() const override { return kReason; }

    int signIns = 0;
};

// Runs the support command inside the test with string streams for its input and output. The
// result is its exit code: 0 when the key opens the file, anything else when it does not.
int verify(const QString& path, const std::string& key) {
    std::istringstream in;
    std::ostringstream out, err;
    return tool::backupCommand({"verify", path.toStdString(), "--key", key}, in, out, err);
}

} // namespace

class ProtectionPageTest : public QObject {
    Q_OBJECT

private slots:
    // Starts from a shop that has made no backup and has no confirmed key, and follows both to the
    // end.
    void theKeyIsCopiedAndConfirmedAndABackupNowShowsItsTime() {
        Shop shop;
        QVERIFY(shop.attachedWell);
        shop.show("owner");
        // Before the first pass both labels carry a placeholder in place of a time.
        QCOMPARE(shop.page()->lastLocalLabel()->text(), QStringLiteral("آخر نسخة محلية: لم تُنشأ بعد"));
        QCOMPARE(shop.page()->lastCloudLabel()->text(), QStringLiteral("آخر رفع ناجح: لم تُنشأ بعد"));
        QVERIFY(!shop.page()->progress()->isVisible());
        QVERIFY(!shop.button("unlinkDriveButton")->isVisible());

        // While the pass runs the bar moves and the buttons that would start another wait.
        shop.button("backupNowButton")->click();
        // Checked straight after the click, before the event loop runs again, so the pass cannot
        // have finished yet.
        QVERIFY(shop.page()->progress()->isVisible());
        QVERIFY(!shop.button("backupNowButton")->isEnabled());
        QVERIFY(!shop.button("linkDriveButton")->isEnabled());
        QVERIFY(shop.button("exportBackupButton")->isEnabled());
        QCOMPARE(shop.toast(), QStringLiteral("اكتملت محاولة النسخ؛ راجع وقت آخر رفع"));
        QVERIFY(!shop.page()->progress()->isVisible());
        // The pass's time, on the shop's clock, in Arabic digits.
        QVERIFY2(shop.page()->lastLocalLabel()->text().startsWith(QStringLiteral("آخر نسخة محلية: ٢٠٢٦/٠٣/٠٥ ")),
                 qPrintable(shop.page()->lastLocalLabel()->text()));

        shop.button("recoveryKeyButton")->click();
        QPointer<RecoveryKeyDialog> dialog = shop.dialog<RecoveryKeyDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->keyLabel()->text(), QString::fromStdString(shop.backup->recoveryKey()));
        // Copying is not confirming: the key stays unconfirmed until the dialog's submit button is
        // pressed.
        dialog->copyButton()->click();
        QCOMPARE(shop.toast(), QStringLiteral("تم نسخ رمز الاستعادة"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(shop.backup->recoveryKey()));
        QVERIFY(!shop.backup->keyConfirmed());
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        QVERIFY(shop.backup->keyConfirmed());
    }

    // Takes the export through three cases: the key dialog dismissed, the key confirmed, and the
    // file choice cancelled.
    void anExportAsksForTheKeyFirstAndOpensWithIt() {
        Shop shop;
        shop.show("owner");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shop.krbackup"));

        // Dismissing the key dialog exports nothing.
        shop.button("exportBackupButton")->click();
        QPointer<RecoveryKeyDialog> key = shop.dialog<RecoveryKeyDialog>();
        QVERIFY(key);
        key->reject();
        QTRY_VERIFY(!key);
        // An event that must not happen cannot be polled for, so the loop runs for 50 ms to let a
        // mistaken export show itself.
        QTest::qWait(50);
        QVERIFY(shop.noToast());
        QVERIFY(!QFile::exists(path));

        shop.button("exportBackupButton")->click();
        // The assignment is evaluated again on each poll until a dialog is found, which refills
        // the pointer that went null above. The inner parentheses mark the assignment as intended.
        QTRY_VERIFY((key = shop.dialog<RecoveryKeyDialog>()));
        // Set before submitting, because confirming the key leads straight on to the file choice.
        file_choice::answerNextWith(path);
        key->submitButton()->click();
        QCOMPARE(shop.toast(), QStringLiteral("تم تصدير النسخة المشفرة"));
        QCOMPARE(verify(path, shop.backup->recoveryKey()), 0);
        // A key that is not this shop's must fail, otherwise the zero above would not show that
        // the key matters.
        QVERIFY(verify(path, "q7Y2bF0xWm3Lk9Tz4Rv8Hn1Pc6Ds5Ue0Ag2Ji7Ko3Mw") != 0);

        // With the key confirmed an export goes straight to the file choice; cancelling it is silent.
        file_choice::answerNextWith(std::nullopt);
        shop.button("exportBackupButton")->click();
        QTest::qWait(100);
        QVERIFY(!shop.dialog<RecoveryKeyDialog>());
        QVERIFY(shop.noToast());
    }

    // The name is changed after the backup, so the old name returning proves that the data came
    // from the file.
    void aLocalRestoreNeedsNoTypingAndEndsAtTheLoginThenTheDashboard() {
        Shop shop;
        shop.show("owner");
        QVERIFY(shop.backUpNow());
        QVERIFY(shop.store().saveSettings(Json{{"shop", "اسم بعد النسخة"}}).succeeded());

        shop.button("restoreLocalButton")->click();
        QPointer<BackupChoiceDialog> list;
        QTRY_VERIFY((list = shop.dialog<BackupChoiceDialog>()));
        // One row, because the pass above is the only one this shop has run.
        QCOMPARE(list->rows().size(), std::size_t(1));
        QVERIFY(list->rows().front()->titleLabel()->text().endsWith(QStringLiteral(".krbackup")));
        list->rows().front()->click();
        QPointer<RestoreDialog> restore;
        QTRY_VERIFY((restore = shop.dialog<RestoreDialog>()));
        // The choice dialog closes once the restore dialog has taken over.
        QTRY_VERIFY(!list);
        // The backup was made on this computer, so the service already holds its key and the field
        // comes filled in.
        QCOMPARE(restore->keyInput()->text(), QString::fromStdString(shop.backup->recoveryKey()));

        restore->submitButton()->click();
        // The restore runs off the window's thread; meanwhile the dialog and the page show it.
        QVERIFY(shop.backup->restoring());
        QVERIFY(restore->progress()->isVisible());
        QVERIFY(shop.page()->progress()->isVisible());
        QTRY_VERIFY(!restore);
        QVERIFY(!shop.backup->restoring());
        // The restored data replace the changed name, and the session ends with them: the owner
        // has to log in again on the restored staff records.
        QCOMPARE(text(*shop.store().settings(), "shop"), std::string("بلاي زون"));
        QVERIFY(!shop.store().isLoggedIn());
        // The window changes pages when it redraws, so without this the login screen would not be
        // showing yet.
        shop.shell.app.redraw();
        QVERIFY(shop.shell.app.isShowingLogin());

        shop.shell.shop.logIn("owner");
        shop.shell.app.redraw();
        // Before the restore the window stood on the protection page; the new login must not
        // return there. Both the state's page number and the page really shown are compared, since
        // they change at different moments.
        QCOMPARE(shop.state().page(), int(pages::kDashboard));
        QVERIFY(!shop.shell.app.isShowingLogin());
        QCOMPARE(shop.shell.app.currentPage()->number(), int(pages::kDashboard));
    }

    // Covers the two refusals of a restore from a file: one before the dialog opens, one inside
    // it.
    void aFileOverTheLimitIsRefusedAndAWrongKeyStaysInTheDialog() {
        Shop shop;
        shop.show("owner");
        QTemporaryDir dir;
        const QString big = dir.filePath(QStringLiteral("big.krbackup"));
        {
            // The block closes the file before the page tries to read it.
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The limit is 100 × 1024 × 1024 = 104,857,600 bytes, and this file is one byte over
            // it.
            QVERIFY(file.resize(100 * 1024 * 1024 + 1)); // sparse: nothing is really written
        }
        file_choice::answerNextWith(big);
        shop.button("restoreFileButton")->click();
        QCOMPARE(shop.toast(), QStringLiteral("تعذر قراءة الملف أو حجمه أكبر من 100 ميجابايت"));
        QVERIFY(!shop.dialog<RestoreDialog>());

        // An export of this shop, opened with a key that is not its own.
        const QString exported = dir.filePath(QStringLiteral("shop.krbackup"));
        // Confirmed directly on the service, so the export below goes to the file choice without
        // the key dialog.
        const Completion confirmed = shop.backup->confirmKeySaved();
        QTRY_VERIFY(confirmed.succeeded());
        file_choice::answerNextWith(exported);
        shop.button("exportBackupButton")->click();
        QCOMPARE(shop.toast(), QStringLiteral("تم تصدير النسخة المشفرة"));
        QVERIFY(shop.store().saveSettings(Json{{"shop", "اسم بعد النسخة"}}).succeeded());

        // Each queued answer serves one file choice, so the path is given again for the restore.
        file_choice::answerNextWith(exported);
        shop.button("restoreFileButton")->click();
        QPointer<RestoreDialog> restore;
        QTRY_VERIFY((restore = shop.dialog<RestoreDialog>()));
        // A chosen file could come from another shop, so the key is not filled in, unlike a
        // restore from this computer's backups.
        QVERIFY(restore->keyInput()->text().isEmpty());
        restore->keyInput()->setText(QStringLiteral("q7Y2bF0xWm3Lk9Tz4Rv8Hn1Pc6Ds5Ue0Ag2Ji7Ko3Mw"));
        restore->submitButton()->click();
        QTRY_COMPARE(restore->errorText(), QStringLiteral("تعذر فتح النسخة: راجع رمز الاستعادة وسلامة الملف"));
        // The failed attempt stops the progress bar and leaves both the login and the changed name
        // as they were: nothing is replaced until the file has been opened.
        QVERIFY(!restore->progress()->isVisible());
        QVERIFY(shop.store().isLoggedIn());
        QCOMPARE(text(*shop.store().settings(), "shop"), std::string("اسم بعد النسخة"));

        // The right key, with blanks around it as pasted, restores the file.
        restore->keyInput()->setText(QStringLiteral("  ") + QString::fromStdString(shop.backup->recoveryKey()) +
                                     QStringLiteral(" "));
        // The same dialog is used for the second attempt, so a wrong key does not cost the user
        // the chosen file. The blanks, two before and one after, are dropped before the key is
        // tried.
        restore->submitButton()->click();
        QTRY_VERIFY(!restore);
        QCOMPARE(text(*shop.store().settings(), "shop"), std::string("بلاي زون"));
        QVERIFY(!shop.store().isLoggedIn());
    }

    // Two checks guard the cloud buttons. Linking asks for a confirmed key first and looks for a
    // client second, so its message changes once the key is confirmed; restoring goes straight to
    // the second check.
    void withoutACloudClientTheServiceSaysSo() {
        Shop shop;
        shop.show("owner");
        // Built from data and size together, so the text does not need a terminating zero.
        const QString unavailable = QString::fromUtf8(kCloudUnavailable.data(), qsizetype(kCloudUnavailable.size()));
        shop.button("restoreDriveButton")->click();
        QCOMPARE(shop.toast(), unavailable);
        shop.button("linkDriveButton")->click();
        QCOMPARE(shop.toast(), QStringLiteral("احفظ رمز الاستعادة أولًا"));
        const Completion confirmed = shop.backup->confirmKeySaved();
        QTRY_VERIFY(confirmed.succeeded());
        shop.button("linkDriveButton")->click();
        QCOMPARE(shop.toast(), unavailable);
        QVERIFY(shop.backup->email().empty());
    }

    void aCloudClientWithoutItsConfigurationGivesItsOwnReason() {
        // Declared before the shop, which keeps a pointer to it, so that it is destroyed after the
        // shop.
        UnconfiguredCloud cloud;
        Shop shop(&cloud);
        shop.show("owner");
        shop.button("restoreDriveButton")->click();
        QCOMPARE(shop.toast(), QString::fromUtf8(UnconfiguredCloud::kReason));
        const Completion confirmed = shop.backup->confirmKeySaved();
        QTRY_VERIFY(confirmed.succeeded());
        shop.button("linkDriveButton")->click();
        QCOMPARE(shop.toast(), QString::fromUtf8(UnconfiguredCloud::kReason));
        // The reason stays on the page, where the owner who can fix it looks.
        QTRY_COMPARE(shop.page()->errorLabel()->text(), QString::fromUtf8(UnconfiguredCloud::kReason));
        // The refusal came from the reason alone: linkAccount was not called even with the key
        // confirmed.
        QCOMPARE(cloud.signIns, 0);
    }

    // The manager is logged in but still refused, so the page depends on being the owner and not
    // just on a login.
    void everybodyButTheOwnerSeesTheDeniedPanel() {
        Shop shop;
        shop.show("manager");
        QVERIFY(shop.page()->isDenied());
        // The denied page has no such button at all, rather than a disabled one.
        QVERIFY(!shop.page()->button("restoreLocalButton"));
        // The service's signals reach a denied page harmlessly.
        emit shop.backup->changed();
        // Changing the user in the same window has to bring the real page back, buttons included.
        shop.show("owner");
        QVERIFY(!shop.page()->isDenied());
        QVERIFY(shop.page()->button("restoreLocalButton"));
    }
};

KORVANTA_GUI_TEST_MAIN(ProtectionPageTest)
#include "protection_page_test.moc"
