#pragma once

#include "core/json.h"
#include "domain/completion.h"
#include "domain/shop_store.h"
#include "ui/dialogs/standard_dialog.h"
#include "ui/widgets/select_field.h"
#include "ui/widgets/text_field.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class QTimer;

namespace korvanta::ui {

class CounterSelector;
class DayPicker;
class EmptyPanel;
class Page;
class PageTitle;
class ShopServices;
class StatTile;

// What the search finds, each list in the store's order (deleted records never appear).
struct SearchHits {
    std::vector<RecordPtr> devices;
    std::vector<RecordPtr> sessions;
    std::vector<RecordPtr> bookings;
    std::vector<RecordPtr> customers;
    bool isEmpty() const { return devices.empty() && sessions.empty() && bookings.empty() && customers.empty(); }
};

// A device whose time is nearly or fully used, as the bell and the alerts dialog show it.
struct DeviceAlert {
    RecordPtr device;
    QString state;
};

// The dashboard's filters: a device state and a game, each "الكل" for all.
struct DashboardView {
    QString stateFilter = QStringLiteral("الكل");
    QString gameFilter = QStringLiteral("الكل");
};

// The activity page's view: how many rows it shows.
struct ActivityView {
    int limit = 100;
};

// The state every screen of the window shares, and the operations screens are built from: the
// page shown, the search, each page's view state (kept across page rebuilds and log-outs), the
// selected day, the login screen's state, the one-second ticker, the services, and the shared
// helpers (the standard dialog, inputs, message bar, time texts, page headings, tiles and
// panels). Screens keep no copy of data: they read the store through store() whenever they are drawn.
// Everything here runs on the user-interface thread.
class ShopAppState : public QObject {
    Q_OBJECT

public:
    ShopAppState(ShopStore& store, ShopServices& services, QWidget* window);
    ~ShopAppState() override;

    ShopStore& store() const { return m_store; }
    ShopServices& services() const { return m_services; }
    QWidget* window() const { return m_window; }

    // Navigation and search.
    int page() const { return m_page; }
    void navigate(int page);
    const QString& query() const { return m_query; }
    void setQuery(const QString& query); // exactly as typed
    void clearSearch();                  // empties the query and the header's search field
    bool matches(const Json& record) const;
    SearchHits searchHits() const;
    // The page for the present state: the search results while a search text is set, else the
    // page of the page registry (page 10 and unknown numbers: the settings page). The caller owns it.
    Page* content();
    // Which page content() would build: a page number, or -1 for the search results.
    int contentKey() const;

    // The pages' view states, and the day shared by the bookings, history and reports pages.
    const DashboardView& dashboardView() const { return m_dashboard; }
    void setStateFilter(const QString& filter);
    void setGameFilter(const QString& filter);
    int activityLimit() const { return m_activity.limit; }
    void setActivityLimit(int limit);
    QDate reportDay() const { return m_reportDay; }
    void setReportDay(const QDate& day);
    QDate today() const;

    // The login screen's state.
    bool authBusy() const { return m_authBusy; }
    void setAuthBusy(bool busy);
    bool creatingShop() const { return m_creatingShop; }
    void setCreatingShop(bool creating);
    const std::optional<QString>& authError() const { return m_authError; }
    void setAuthError(std::optional<QString> error);

    // Alerts: devices near or past their end, in the store's order.
    std::vector<DeviceAlert> deviceAlerts() const;

    // Hooks for services that attach later: the backup flush (forceCloud) and the alert tick.
    void setBackupFlush(std::function<void(bool forceCloud)> flush) { m_backupFlush = std::move(flush); }
    void setAlertTick(std::function<void()> tick) { m_alertTick = std::move(tick); }
    // What a change of the application's lifecycle does: every change except to hidden flushes
    // the backup to the cloud without waiting.
    void lifecycleChanged(Qt::ApplicationState state);
    // Log-out from the navigation column: flush, reset the login screen, forget the user.
    void logout();

    // The one-second timer. Each tick runs the alert tick, then refreshes the live texts.
    void startTicker();
    void tick(); // what each second does

    void stopTicker();
    QTimer* ticker() const { return m_ticker; }

    // Marks the window for redrawing; several calls before the next frame give one redraw.
    void changed();

    // The shared helpers.
    StandardDialog* modal(const QString& title, const QString& subtitle, QWidget* body,
                          const QString& button = QStringLiteral("حفظ"), StandardDialog::Submit submit = {},
                          int width = 580);
    TextField* field(const QString& label, const QString& icon = {}, int lines = 1, bool number = false,
                     bool obscure = false);
    SelectField* select(const QString& label, const QVariant& value, const SelectField::Options& options,
                        std::function<void(const QVariant&)> onChanged);
    CounterSelector* counterSelector(std::function<void()> onDecrease, std::function<void()> onIncrease,
                                     const QString& label, const QString& unit, int value, const QColor& colour = {});
    DayPicker* dayPicker();
    void act(std::function<Completion()> action, std::optional<QString> success = std::nullopt);
    void toast(const QString& text);
    QString time(std::string_view stamp) const;
    QString time(TimePoint instant) const;
    PageTitle* title(const QString& title, const QString& subtitle, QWidget* action = nullptr);
    StatTile* stat(const QString& label, const QString& value, const QString& hint, const QString& icon,
                   const QColor& colour, int width);
    EmptyPanel* empty(const QString& title, const QString& text, const QString& icon, QWidget* action = nullptr);
    QWidget* semanticIcon(const QString& icon, int size, const QColor& colour = {});
    static std::optional<QString> neonNameFor(const QString& icon);

    // The dialogs more than one page opens: starting play (on a chosen device, or with none
    // chosen), and adding or editing a device.
    void openStartSession(const RecordPtr& device = nullptr);
    void openDeviceDialog(const RecordPtr& device = nullptr);
    // What the pages ask for that another screen answers: the session dialog of a running
    // session, the extend dialog of a leg, and a new booking. Until the bookings screens exist, a
    // new booking shows the bookings page.
    void openSession(const QString& sessionId);
    void openExtend(const QString& legId);
    void openNewBooking();

    // The session screens: the live session (brought to the front when it is open already), and
    // the dialogs that change a leg, finish play and print its receipt. An id that names nothing
    // opens nothing.
    void showSessionDialog(const QString& sessionId);
    void openExtendDialog(const QString& legId, bool edit);
    void openTransfer(const QString& legId);
    void openChangePlayers(const QString& legId);
    // Without a leg, the whole session.
    void openFinish(const QString& sessionId, const QString& legId = {});
    void openReceiptPreview(const QString& sessionId);
    void openPrinterSetup();

    // How far from the window's bottom the message bar keeps (the bottom bar's height).
    void setToastInset(int inset) { m_toastInset = inset; }

signals:
    void redrawRequested();
    void ticked();
    void searchInputCleared();
    void loginReset();
    // A running session, or the extension of a leg, should open (the session screens answer).
    void sessionRequested(const QString& sessionId);
    void extendRequested(const QString& legId);

private:
    ShopStore& m_store;
    ShopServices& m_services;
    QPointer<QWidget> m_window;
    ShopStore::ListenerId m_listener;
    QTimer* m_ticker;
    bool m_redrawPending = false;

    int m_page = 0;
    DashboardView m_dashboard;
    ActivityView m_activity;
    QString m_query;
    bool m_authBusy = false;
    bool m_creatingShop = false;
    std::optional<QString> m_authError;
    QDate m_reportDay;
    int m_toastInset = 0;

    std::function<void(bool)> m_backupFlush;
    std::function<void()> m_alertTick;
};

} // namespace korvanta::ui
