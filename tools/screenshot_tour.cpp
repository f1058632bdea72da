// korvanta-screenshot-tour DATA_DIR OUT_DIR
//
// Walks the program's window over a lived-in shop (made by `korvanta-tool demo`, which leaves its
// owner logged in) and saves what the counter sees, page by page and dialog by dialog, as the PNG
// files of docs/screenshots. A new, empty shop is made beside it for the first-day pictures. Run
// it through `./dev screenshots`.
#include "app/startup.h"
#include "core/ids.h"
#include "core/local_day.h"
#include "core/record.h"
#include "core/stamp.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "services/backup/offline_backup.h"
#include "services/secret_store.h"
#include "ui/dialogs/file_choice.h"
#include "ui/pages/bookings/booking_dialog.h"
#include "ui/pages/bookings/booking_row.h"
#include "ui/pages/dashboard/device_card.h"
#include "ui/pages/devices/device_dialog.h"
#include "ui/pages/food/order_dialog.h"
#include "ui/pages/food/product_dialog.h"
#include "ui/pages/history/history_editor.h"
#include "ui/pages/history/history_entry.h"
#include "ui/pages/history/history_page.h"
#include "ui/pages/protection/backup_choice_dialog.h"
#include "ui/pages/protection/protection_page.h"
#include "ui/printing/printer_setup_dialog.h"
#include "ui/sessions/session_dialog.h"
#include "ui/sessions/session_mode_card.h"
#include "ui/sessions/split_dialog.h"
#include "ui/sessions/start_session_dialog.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/product_fonts.h"
#include "ui/theme/theme.h"
#include "ui/widgets/counter_selector.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/more_menu_button.h"
#include "ui/widgets/select_field.h"
#include "ui/widgets/store_time.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/tick_row.h"
#include "ui/widgets/toggle_switch.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <typeinfo>

using namespace korvanta;

namespace {

// Lets the window lay itself out, paint, and finish its icon animations.
void settle(int milliseconds = 450) {
    // Runs for the full time even when no event is waiting, because animations hang on timers that
    // come due later. The 20 ms limit keeps a single call from running far past the deadline.
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs events until done() holds or the time is up. The condition is asked many times, so it must
// not change anything. It is asked once more at the end, so one that comes true in the last round
// still counts, and one that holds from the start returns without running events.
bool waitFor(const std::function<bool()>& done, int milliseconds = 10000) {
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Turns the present state of a window into a named PNG in one directory. A picture that cannot be
// saved throws, which ends the whole run in main.
class Tour {
public:
    // mkpath also makes missing parent directories and accepts a directory that is already there.
    explicit Tour(QString outDir) : m_out(std::move(outDir)) { QDir().mkpath(m_out); }

    // The window as the counter sees it, with the open dialog (if any) over it where it stands.
    void shot(QWidget& window, const QString& name, int settleMs = 450) {
        // A dialog opened just before needs this time to be laid out and painted. With 0 no events
        // are run here at all, which the picture of a backup in progress depends on.
        settle(settleMs);
        // grab draws the window and its child widgets but not child windows, so dialogs have to be
        // painted on top afterwards.
        QImage image = window.grab().toImage();
        QPainter painter(&image);
        // The window's own dialogs in the order they were opened, so that the newest lies on top as
        // it does on screen, then anything else standing over the window.
        QList<QWidget*> tops;
        for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isWindow() && child->isVisible())
                tops << child;
        // Adds visible windows whose parent lies deeper inside this window, for example one opened
        // by a button on a page. Those already found as direct children are skipped so that they
        // are not drawn twice, and windows without a parent here are left out.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &window && !tops.contains(top) && top->isVisible() && top->isWindow() && top->parentWidget() &&
                top->parentWidget()->window() == &window)
                tops << top;
        // Positions go through screen coordinates: a dialog at (400, 300) over a window at (100,
        // 50) is drawn at (300, 250). Parts outside the window are cut off.
        for (QWidget* top : tops)
            painter.drawPixmap(window.mapFromGlobal(top->mapToGlobal(QPoint(0, 0))), top->grab());
        painter.end();
        const QString path = QDir(m_out).filePath(name);
        if (!image.save(path))
            throw std::runtime_error("cannot write " + path.toStdString());
        std::printf("%s\n", qPrintable(path));
    }

private:
    QString m_out;
};

// startUp returns a plain widget, and one that is not the shop's shell is taken to mean that the
// data did not open. The reference is good only while the caller keeps its window pointer.
ui::ShopApp& shellOf(const std::unique_ptr<QWidget>& window) {
    auto* shell = qobject_cast<ui::ShopApp*>(window.get());
    if (!shell)
        throw std::runtime_error("the shop's data could not be opened");
    return *shell;
}

// Searches all descendants and takes the first match, shown or hidden. Without a name, the type
// alone decides. It throws instead of returning null, so callers can click or read the result at
// once, and a missing widget ends the tour instead of giving a wrong picture.
template <class T> T* find(QWidget& in, const char* name = nullptr) {
    T* found = name ? in.findChild<T*>(QString::fromLatin1(name)) : in.findChild<T*>();
    if (!found)
        throw std::runtime_error(std::string("not on screen: ") + (name ? name : typeid(T).name()));
    return found;
}

// The first of the widgets of that name the counter can see (rows hide the buttons they do not offer).
QAbstractButton* shownButton(QWidget& in, const char* name) {
    // isVisible also needs every ancestor to be shown, so buttons on a page that is not open are
    // passed over too. The window must therefore be on screen before this is called.
    for (QAbstractButton* button : in.findChildren<QAbstractButton*>(QString::fromLatin1(name)))
        if (button->isVisible())
            return button;
    throw std::runtime_error(std::string("not on screen: ") + name);
}

// Rejects nested dialogs as well as the outer one. Rejecting instead of accepting leaves what was
// typed into them unsaved, so the shop stays fit for the pictures that follow.
void closeDialogs(ui::ShopApp& shell) {
    for (QDialog* dialog : shell.findChildren<QDialog*>())
        dialog->reject();
    settle(250);
}

// Closes the newest dialog only, uncovering the one it was opened from.
void closeTopDialog(ui::ShopApp& shell) {
    // The loop keeps the last visible match. Dialogs added later to the same parent come later in
    // the list, so that one is the newest. With no dialog open, only the wait remains.
    QDialog* top = nullptr;
    for (QDialog* dialog : shell.findChildren<QDialog*>())
        if (dialog->isVisible())
            top = dialog;
    if (top)
        top->reject();
    settle(250);
}

// Opens the session dialog of the session playing under that name, from its device card.
ui::SessionDialog* openSessionNamed(ui::ShopApp& shell, const QString& name) {
    // The first visible card with exactly this name is used. No events run between the click and
    // find, so the dialog must exist as soon as click returns.
    for (ui::DeviceCard* card : shell.findChildren<ui::DeviceCard*>())
        if (card->isVisible() && find<QLabel>(*card, "cardSessionName")->text() == name) {
            find<QAbstractButton>(*card, "cardDetailsButton")->click();
            return find<ui::SessionDialog>(shell);
        }
    throw std::runtime_error("no device card plays for " + name.toStdString());
}

// The leg actions, the finish, the split and the receipt of the shop's running sessions.
void tourTheSessionScreens(Tour& tour, ui::ShopApp& shell) {
    // The session names here and below must match sessions playing in the shop at DATA_DIR, or the
    // tour stops.
    openSessionNamed(shell, QStringLiteral("شلة الجامعة"));
    tour.shot(shell, QStringLiteral("dialog-session-group.png"));
    find<QAbstractButton>(shell, "finishSessionButton")->click();
    tour.shot(shell, QStringLiteral("dialog-finish.png"));
    // Only the finish dialog goes, because the session dialog under it is still needed for the
    // split button. The finish is never confirmed, so the group keeps playing.
    closeTopDialog(shell);
    find<QAbstractButton>(shell, "splitBillButton")->click();
    tour.shot(shell, QStringLiteral("dialog-split.png"));
    closeDialogs(shell);

    ui::SessionDialog* single = openSessionNamed(shell, QStringLiteral("سيف إبراهيم"));
    tour.shot(shell, QStringLiteral("dialog-session-single.png"));
    const struct {
        const char* button;
        const char* picture;
    } legActions[] = {{"legExtendButton", "dialog-extend.png"},
                      {"legEditButton", "dialog-edit-time.png"},
                      {"legTransferButton", "dialog-transfer.png"},
                      {"legPlayersButton", "dialog-change-players.png"}};
    // All four buttons are pressed on the same session dialog, so each round closes just the
    // dialog it opened. closeDialogs in here would close the session dialog as well.
    for (const auto& action : legActions) {
        find<QAbstractButton>(*single, action.button)->click();
        tour.shot(shell, QString::fromLatin1(action.picture));
        closeTopDialog(shell);
    }
    closeDialogs(shell);

    // The receipt of the session finished last.
    ShopStore& store = shell.state().store();
    RecordPtr latest;
    // Closing times are compared as text, so this relies on stamps whose text order is also their
    // time order. Sessions without a closing time are still running and are passed over. Of two
    // equal stamps, the one met first stays.
    for (const RecordPtr& session : store.all(kinds::session))
        if (has(*session, "closed") && (!latest || text(*session, "closed") > text(*latest, "closed")))
            latest = session;
    if (!latest)
        throw std::runtime_error("the demo shop has no finished session");
    shell.state().openReceiptPreview(QString::fromStdString(text(*latest, "id")));
    tour.shot(shell, QStringLiteral("dialog-receipt-preview.png"));
    closeDialogs(shell);

    shell.state().openPrinterSetup();
    tour.shot(shell, QStringLiteral("dialog-printer-setup.png"));
    auto* method = find<ui::SelectField>(shell, "printerMethodInput");
    // The text has to equal the entry in the list exactly, since findText matches whole entries
    // and returns -1 when there is none.
    const int network = method->comboBox()->findText(QStringLiteral("واي فاي / IP"));
    method->comboBox()->setCurrentIndex(network);
    // Changing the index from code does not send activated, which Qt keeps for a choice made by
    // the user. It is sent by hand so that the dialog reacts as it would to a click.
    emit method->comboBox()->activated(network);
    tour.shot(shell, QStringLiteral("dialog-printer-setup-network.png"));
    closeDialogs(shell);
}

// The bookings of the day of the next pending booking, a new booking for two chosen consoles, and
// moving the first booking listed.
void tourBookings(Tour& tour, ui::ShopApp& shell) {
    ui::ShopAppState& state = shell.state();
    // The first booking whose start can be read sets the day, in the order the store lists them.
    // When none can be read, the report day stays as it was.
    for (const RecordPtr& booking : state.store().pendingBookings())
        if (const auto start = ui::localDateTimeOf(textView(*booking, "start"))) {
            state.setReportDay(start->date());
            break;
        }
    state.navigate(ui::pages::kBookings);
    settle();
    // The day's list from its first booking still to come.
    ui::BookingRow* pendingRow = nullptr;
    // A visible menu button marks a booking that can still be changed. Only the first such row is
    // kept.
    for (ui::BookingRow* row : shell.findChildren<ui::BookingRow*>())
        if (!pendingRow && row->menuButton()->isVisible())
            pendingRow = row;
    // The margin of 300 pixels keeps some of the list around the row in view.
    if (pendingRow)
        find<QScrollArea>(shell, "contentArea")->ensureWidgetVisible(pendingRow, 0, 300);
    tour.shot(shell, QStringLiteral("bookings.png"));

    state.openNewBooking();
    auto* booking = find<ui::BookingDialog>(shell);
    booking->nameInput()->setText(QStringLiteral("فريق الجمعة"));
    booking->phoneInput()->setText(QStringLiteral("01001234567"));
    int chosen = 0;
    // Ticks the first two consoles offered and leaves the rest alone.
    for (ui::TickRow* tile : booking->findChildren<ui::TickRow*>())
        if (chosen < 2) {
            tile->click();
            ++chosen;
        }
    find<QToolButton>(*booking->peopleCounter(), "counterIncrease")->click();
    find<QToolButton>(*booking->peopleCounter(), "counterIncrease")->click();
    tour.shot(shell, QStringLiteral("dialog-booking.png"));
    closeDialogs(shell);

    // The bookings page and the new booking are pictured even without such a row; only moving a
    // booking needs one. The row pointer from above is used again here, so nothing in between may
    // rebuild the list.
    if (!pendingRow)
        throw std::runtime_error("the demo shop has no booking to come");
    // The entry is triggered directly, without opening the menu, so no menu covers the dialog in
    // the picture.
    pendingRow->menuEntry(QStringLiteral("تعديل الموعد والمدة"))->trigger();
    tour.shot(shell, QStringLiteral("dialog-reschedule.png"));
    closeDialogs(shell);
}

// The menu and its dialogs, an order taken for the running group, the open groups with a bill
// checked against amounts typed by hand, and the floor board.
void tourFoodGroupsAndFloor(Tour& tour, ui::ShopApp& shell) {
    ui::ShopAppState& state = shell.state();
    state.navigate(ui::pages::kFood);
    tour.shot(shell, QStringLiteral("food.png"));
    shownButton(shell, "editProductButton")->click();
    // A picture chosen through the file choice, as the owner would from a photo of the product.
    QTemporaryDir pictures;
    // The photo is drawn here, so the tour needs no picture file of its own. The light reaches its
    // dark colour 420 pixels from (320, 200). The lower corners are 320 across and 280 down, about
    // 425 away, so the shading runs almost exactly to the edge.
    QImage photo(640, 480, QImage::Format_RGB32);
    QPainter painter(&photo);
    QRadialGradient light(QPointF(320, 200), 420);
    light.setColorAt(0, QColor(0xC9, 0x8B, 0x4E));
    light.setColorAt(1, QColor(0x3B, 0x22, 0x12));
    painter.fillRect(photo.rect(), light);
    painter.setPen(QColor(0xFF, 0xF4, 0xE0));
    painter.setFont(ui::theme::iconFont(300));
    painter.drawText(photo.rect(), Qt::AlignCenter, ui::icons::glyphFor(QString::fromLatin1(ui::icons::kLocalCafe)));
    // Painting has to be over before the image is saved.
    painter.end();
    const QString photoPath = pictures.filePath(QStringLiteral("tea.png"));
    photo.save(photoPath);
    // The answer must be laid ready before the button is clicked, because the click is what asks
    // for a file.
    ui::file_choice::answerNextWith(photoPath);
    auto* product = find<ui::ProductDialog>(shell);
    find<QAbstractButton>(*product, "productPictureButton")->click();
    // The picture may arrive after the click has returned, so the tour waits for it. The file lies
    // in a temporary directory that is removed when this function ends.
    if (!waitFor([product] { return product->image().has_value(); }))
        throw std::runtime_error("the product picture was not loaded");
    tour.shot(shell, QStringLiteral("dialog-product.png"));
    closeDialogs(shell);

    state.navigate(ui::pages::kGroups);
    tour.shot(shell, QStringLiteral("groups.png"));
    // Opens the first session listed. The order and split dialogs are then opened on top of it.
    find<QAbstractButton>(shell, "sessionRow")->click();
    find<QAbstractButton>(shell, "addOrderButton")->click();
    auto* order = find<ui::OrderDialog>(shell);
    find<QAbstractButton>(*order, "orderProductRow")->click();
    find<QToolButton>(*find<QWidget>(*order, "orderQuantity"), "counterIncrease")->click();
    // The dialog's scroll areas are all asked to show the notes field. Qt ignores the request in
    // an area that does not contain the field, so the right one need not be known.
    for (QScrollArea* area : order->findChildren<QScrollArea*>())
        area->ensureWidgetVisible(find<QWidget>(*order, "orderNotesInput"));
    tour.shot(shell, QStringLiteral("dialog-order.png"));
    // Closing only the order leaves the session dialog open for its split button.
    closeTopDialog(shell);
    find<QAbstractButton>(shell, "splitBillButton")->click();
    auto* split = find<ui::SplitDialog>(shell);
    split->manualSwitch()->toggle()->click();
    // Two amounts, 40 and 35.5, parted by an Arabic comma.
    split->amountsInput()->setText(QStringLiteral("40، 35.5"));
    // Text set from code does not count as typing in Qt, so textEdited is sent by hand to make the
    // dialog check the amounts.
    emit split->amountsInput()->textEdited(split->amountsInput()->text());
    tour.shot(shell, QStringLiteral("dialog-split-manual.png"));
    closeDialogs(shell);

    state.navigate(ui::pages::kOperations);
    tour.shot(shell, QStringLiteral("operations.png"));
    auto* content = find<QScrollArea>(shell, "contentArea");
    content->ensureWidgetVisible(find<QWidget>(shell, "controllerGrid"), 0, 0);
    tour.shot(shell, QStringLiteral("operations-controllers.png"));
    find<QAbstractButton>(shell, "newQueueButton")->click();
    tour.shot(shell, QStringLiteral("dialog-queue.png"));
    closeDialogs(shell);
}

// The day of the session finished last: the history page, the editor of the session whose leg the
// owner corrected, and its correction dialog; the reports of the busiest day of play, from the top and
// at its device usage; and the activity log.
void tourHistoryAndReports(Tour& tour, ui::ShopApp& shell) {
    ui::ShopAppState& state = shell.state();
    ShopStore& store = state.store();
    RecordPtr latest;
    RecordPtr corrected;
    for (const RecordPtr& session : store.all(kinds::session))
        if (has(*session, "closed") && (!latest || text(*session, "closed") > text(*latest, "closed")))
            latest = session;
    // There is no break, so the last corrected leg in the store's order is the one used.
    for (const RecordPtr& leg : store.all(kinds::leg))
        if (has(*leg, "corrections"))
            corrected = leg;
    if (!latest || !corrected)
        throw std::runtime_error("the demo shop has no finished or corrected session");

    // The closing stamp is turned into a local date first, because the pages show one day of the
    // shop at a time.
    state.setReportDay(ui::localDate(date(text(*latest, "closed"))));
    state.navigate(ui::pages::kHistory);
    tour.shot(shell, QStringLiteral("history.png"));

    // A leg names its session in "group", and this id is what the history entries are compared
    // with.
    const std::string session = text(*corrected, "group");
    state.setReportDay(ui::localDate(date(text(*corrected, "closed"))));
    // The entries of the new day have to be on screen before they are searched.
    settle();
    // Scrolls to the corrected session so that it stands behind the editor. If no entry matches,
    // the list stays where it is.
    for (ui::HistoryEntry* entry : shell.findChildren<ui::HistoryEntry*>())
        if (entry->sessionId() == session)
            find<QScrollArea>(shell, "contentArea")->ensureWidgetVisible(entry, 0, 200);
    auto* editor = ui::HistoryEditor::openFor(state, session);
    if (!editor)
        throw std::runtime_error("the history editor did not open");
    tour.shot(shell, QStringLiteral("dialog-history-editor.png"));
    editor->legRow(text(*corrected, "id"))->click();
    tour.shot(shell, QStringLiteral("dialog-correct-leg.png"));
    closeDialogs(shell);

    // The busiest day: the one with the most finished legs.
    std::map<LocalDate, int> legsByDay;
    // Counts finished legs by local day. The map is ordered by date, so its first entry is the
    // earliest day of play.
    for (const RecordPtr& leg : store.all(kinds::leg))
        if (has(*leg, "closed"))
            ++legsByDay[localDateOf(date(text(*leg, "closed")))];
    // Not the first day of play, which has no day before it to compare with.
    const auto busiest =
        std::max_element(legsByDay.size() > 1 ? std::next(legsByDay.begin()) : legsByDay.begin(), legsByDay.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    state.setReportDay(ui::toQDate(busiest->first));
    state.navigate(ui::pages::kReports);
    tour.shot(shell, QStringLiteral("reports.png"));
    auto* content = find<QScrollArea>(shell, "contentArea");
    content->ensureWidgetVisible(find<QWidget>(shell, "peakHoursPanel"), 0, 0);
    tour.shot(shell, QStringLiteral("reports-peak-hours.png"));
    content->ensureWidgetVisible(find<QWidget>(shell, "reportSummary"), 0, 0);
    tour.shot(shell, QStringLiteral("reports-devices.png"));

    state.navigate(ui::pages::kActivity);
    tour.shot(shell, QStringLiteral("activity.png"));
    // Puts the report day back to today, so the pages visited next do not stay on a past day.
    state.setReportDay(state.today());
}

// Takes the customer and staff pages with their dialogs, rejecting each dialog after its picture
// so that no customer or staff member is added or changed. The staff buttons are looked up with
// shownButton because a row may hide what it does not offer.
void tourCustomersAndStaff(Tour& tour, ui::ShopApp& shell) {
    ui::ShopAppState& state = shell.state();
    state.navigate(ui::pages::kCustomers);
    tour.shot(shell, QStringLiteral("customers.png"));
    find<QAbstractButton>(shell, "customerRow")->click();
    tour.shot(shell, QStringLiteral("dialog-customer-detail.png"));
    closeDialogs(shell);
    find<QAbstractButton>(shell, "addCustomerButton")->click();
    tour.shot(shell, QStringLiteral("dialog-customer.png"));
    closeDialogs(shell);

    state.navigate(ui::pages::kStaff);
    tour.shot(shell, QStringLiteral("staff.png"));
    find<QAbstractButton>(shell, "addStaffButton")->click();
    tour.shot(shell, QStringLiteral("dialog-staff-new.png"));
    closeDialogs(shell);
    shownButton(shell, "staffPermissionsButton")->click();
    tour.shot(shell, QStringLiteral("dialog-staff-permissions.png"));
    closeDialogs(shell);
    shownButton(shell, "editStaffButton")->click();
    tour.shot(shell, QStringLiteral("dialog-staff-edit.png"));
    closeDialogs(shell);
}

// The tour's recovery key stays in memory: the machine's own secret store is neither needed nor
// touched, and the data-protection pages show a working backup service.
class TourSecrets final : public SecretStore {
public:
    // Calls done before returning, so the callback runs inside the caller's own call. An unknown
    // name is reported as Missing, which is an ordinary answer and not a failure.
    void read(const std::string& name, std::function<void(Read)> done) override {
        const auto entry = m_entries.find(name);
        done(entry == m_entries.end() ? Read{Read::Status::Missing, {}, {}}
                                      : Read{Read::Status::Found, entry->second, {}});
    }
    // Replaces an earlier value of the same name. The returned completion is already finished, so
    // nobody has to run events for it.
    Completion write(const std::string& name, const std::string& value) override {
        m_entries[name] = value;
        return Completion::success();
    }
    // Removing a name that was never written succeeds too.
    Completion remove(const std::string& name) override {
        m_entries.erase(name);
        return Completion::success();
    }

private:
    std::map<std::string, std::string> m_entries;
};

// The owner's pages: settings with both dialogs, data protection idle and during a pass, the
// recovery key, the local backups and the restore dialog (closed unused), and the about page.
void tourTheOwnerPages(Tour& tour, ui::ShopApp& shell, OfflineBackup& backup) {
    ui::ShopAppState& state = shell.state();
    state.navigate(ui::pages::kSettings);
    tour.shot(shell, QStringLiteral("settings.png"));
    find<QAbstractButton>(shell, "shopSettingsRow")->click();
    tour.shot(shell, QStringLiteral("dialog-shop-settings.png"));
    closeDialogs(shell);
    find<QAbstractButton>(shell, "identitySettingsRow")->click();
    tour.shot(shell, QStringLiteral("dialog-identity.png"));
    closeDialogs(shell);

    state.navigate(ui::pages::kProtection);
    // Both conditions are needed: the service is also idle before its first pass begins, when
    // there is no local backup to show yet.
    if (!waitFor([&] { return !backup.busy() && !backup.lastLocal().empty(); }))
        throw std::runtime_error("the tour's backup service wrote no backup");
    tour.shot(shell, QStringLiteral("protection.png"));
    // A pass with something to write, caught before its worker is done: only the layout is let
    // run, never the event that ends the pass.
    const Completion renamed = state.store().saveSettings(Json{{"shop", setting(state.store(), "shop")}});
    if (!waitFor([&] { return !renamed.isPending(); }))
        throw std::runtime_error("the settings could not be saved");
    find<QAbstractButton>(shell, "backupNowButton")->click();
    // Sends layout requests only and leaves other events in the queue. It takes several rounds
    // because laying out one widget can post a new request for its parent.
    for (int round = 0; round < 4; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!backup.busy())
        throw std::runtime_error("the backup pass ended before it could be shown");
    // A settle time of 0 matters here: running events would let the pass end before the window is
    // grabbed.
    tour.shot(shell, QStringLiteral("protection-backing-up.png"), 0);
    // Lets the pass end before the recovery key and the local backups are opened.
    waitFor([&] { return !backup.busy(); });
    closeDialogs(shell);
    find<QAbstractButton>(shell, "recoveryKeyButton")->click();
    tour.shot(shell, QStringLiteral("dialog-recovery-key.png"));
    closeDialogs(shell);
    find<QAbstractButton>(shell, "restoreLocalButton")->click();
    // The list opens some time after the click. findChild is used because it returns null while
    // the dialog is absent, where find would throw on the first try.
    if (!waitFor([&] { return shell.findChild<ui::BackupChoiceDialog*>() != nullptr; }))
        throw std::runtime_error("the local backups did not open");
    tour.shot(shell, QStringLiteral("dialog-local-backups.png"));
    // Choosing an entry leads to the restore dialog, which is waited for in the same way and then
    // rejected.
    shownButton(shell, "backupEntry")->click();
    if (!waitFor([&] { return shell.findChild<QWidget*>(QStringLiteral("restoreDialog")) != nullptr; }))
        throw std::runtime_error("the restore dialog did not open");
    tour.shot(shell, QStringLiteral("dialog-restore.png"));
    closeDialogs(shell);

    state.navigate(ui::pages::kAbout);
    tour.shot(shell, QStringLiteral("about.png"));
}

void tourTheLivedInShop(Tour& tour, const QString& dataDir) {
    // Declared before the window so that it is destroyed after it. Its alert setting and secret
    // store must be in place before startUp, which fills in the backup service used at the end.
    Application application;
    application.withoutSystemAlerts = true;
    application.secrets = std::make_unique<TourSecrets>();
    const auto window = startUp(dataDir, SystemClock::instance(), application);
    ui::ShopApp& shell = shellOf(window);
    ui::ShopAppState& state = shell.state();
    shell.resize(1280, 800);
    shell.show();
    settle();
    // The tour has no password to type, so it depends on the login stored with the shop.
    if (shell.isShowingLogin())
        throw std::runtime_error("nobody is logged in: make the shop with `korvanta-tool demo`");

    tour.shot(shell, QStringLiteral("dashboard.png"));
    auto* content = find<QScrollArea>(shell, "contentArea");
    content->ensureWidgetVisible(find<QWidget>(shell, "deviceBoard"), 0, 0);
    tour.shot(shell, QStringLiteral("dashboard-cards.png"));
    // Scrolls to the section around the panel instead of the panel itself.
    content->ensureWidgetVisible(find<QWidget>(shell, "noBookingsPanel")->parentWidget(), 0, 0);
    tour.shot(shell, QStringLiteral("dashboard-schedule.png"));

    // Starting a group from the heading: two free consoles, five players.
    find<QAbstractButton>(shell, "newSessionButton")->click();
    auto* start = find<ui::StartSessionDialog>(shell);
    start->groupCard()->click();
    int ticked = 0;
    // Consoles that cannot be chosen are disabled and do not count towards the two.
    for (ui::TickRow* row : start->findChildren<ui::TickRow*>())
        if (ticked < 2 && row->isEnabled()) {
            row->click();
            ++ticked;
        }
    // Three clicks make five players only while the counter stands at two beforehand.
    for (int i = 0; i < 3; ++i)
        find<QToolButton>(*start->peopleCounter(), "counterIncrease")->click();
    tour.shot(shell, QStringLiteral("dialog-start-session.png"));
    closeDialogs(shell);

    tourTheSessionScreens(tour, shell);

    state.setQuery(QStringLiteral("ps"));
    tour.shot(shell, QStringLiteral("search-devices.png"));
    // The search is cleared before the next page is opened, so that it does not filter the pages
    // that follow.
    state.clearSearch();

    state.navigate(ui::pages::kDevices);
    tour.shot(shell, QStringLiteral("devices.png"));
    find<QAbstractButton>(shell, "editDeviceButton")->click();
    tour.shot(shell, QStringLiteral("dialog-device.png"));
    closeDialogs(shell);

    tourBookings(tour, shell);
    tourCustomersAndStaff(tour, shell);
    tourFoodGroupsAndFloor(tour, shell);
    tourHistoryAndReports(tour, shell);
    // Checked only here, where the service is first needed, so the pictures before this point are
    // taken without it.
    if (!application.backup)
        throw std::runtime_error("the backup service did not start");
    tourTheOwnerPages(tour, shell, *application.backup);

    state.navigate(ui::pages::kDashboard);
    // The narrow window comes last, so all the other pictures of this shop keep the 1280 by 800
    // size.
    shell.resize(820, 1000);
    tour.shot(shell, QStringLiteral("dashboard-narrow.png"));
}

void tourAnEmptyShop(Tour& tour) {
    // Declared first, so the directory is removed only after the window and the application object
    // that use it are gone.
    QTemporaryDir dataDir;
    Application application;
    application.withoutSystemAlerts = true;
    const auto window = startUp(dataDir.path(), SystemClock::instance(), application);
    ui::ShopApp& shell = shellOf(window);
    shell.resize(1280, 800);
    shell.show();
    // The account is made through the store that startUp opened, while the window is already
    // showing. The window is then expected to move on to the first dashboard by itself.
    const Completion created = application.store->provisionAccount(newId(SystemClock::instance().now()), "صالة النجوم",
                                                                   "سارة", "sara", "first-day-pass");
    // Waits first and asks for success second, so that a timeout and a refusal both end the tour.
    if (!waitFor([&] { return !created.isPending(); }) || !created.succeeded())
        throw std::runtime_error("the empty shop could not be made: " + created.errorMessage());
    settle();
    tour.shot(shell, QStringLiteral("dashboard-empty.png"));
}

} // namespace

int main(int argc, char* argv[]) {
    // Built before the arguments are counted, because Qt takes its own options, such as -platform,
    // out of argc and argv.
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvanta-screenshot-tour DATA_DIR OUT_DIR\n");
        return 64;
    }
    // Direction and locale are set before any window is built, so every widget starts out right to
    // left with Egyptian Arabic formats.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    // The tour's installation keeps its configuration to itself.
    QTemporaryDir configuration;
    // Has to come before any QSettings object is created, since the path applies only to later
    // ones. The directory is declared outside the try block and so outlives both tours.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuration.path());
    // Any step that throws ends the run with one line on stderr and exit code 1, while wrong
    // arguments give 64. Pictures saved before the failure stay in the output directory.
    try {
        ui::loadProductFonts();
        Tour tour(QString::fromLocal8Bit(argv[2]));
        tourTheLivedInShop(tour, QString::fromLocal8Bit(argv[1]));
        tourAnEmptyShop(tour);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korvanta-screenshot-tour: %s\n", error.what());
        return 1;
    }
}
