/*
 * Holds what the window's screens share and turns changes to it into redraw requests. The setters
 * store a value and call changed(), as does the store's listener; changed() gathers such calls
 * into one redrawRequested() sent from the event loop. What to draw then follows from the query
 * and the page number, through content() and contentKey(). The one-second path is separate: the
 * timer runs tick(), which calls the alert hook and emits ticked() without asking for a redraw.
 */
#include "ui/shell/shop_app_state.h"

#include "core/record.h"
#include "domain/billing/device_state.h"
#include "domain/record_kinds.h"
#include "domain/store_values.h"
#include "ui/pages/bookings/booking_dialog.h"
#include "ui/pages/page.h"
#include "ui/pages/search/search_results_page.h"
#include "ui/shell/page_registry.h"
#include "ui/widgets/clock_text.h"

#include <QTimer>

namespace korvanta::ui {

ShopAppState::ShopAppState(ShopStore& store, ShopServices& services, QWidget* window)
    : QObject(nullptr), m_store(store), m_services(services), m_window(window), m_ticker(new QTimer(this)),
      m_reportDay(localDate(store.clock().now())) {
    // The listener captures this, so its id is kept for the destructor to hand back. The store is
    // held by reference and must outlive this object.
    m_listener = m_store.addListener([this] { changed(); });
    // The timer is only set up here; nothing ticks until startTicker().
    m_ticker->setInterval(1000);
    m_ticker->setTimerType(Qt::CoarseTimer);
    connect(m_ticker, &QTimer::timeout, this, &ShopAppState::tick);
    // The session screens answer what the floor, the search and the alerts ask for.
    connect(this, &ShopAppState::sessionRequested, this, &ShopAppState::showSessionDialog);
    // The signal carries just the leg, so the lambda adds the missing argument: edit is false on
    // this path.
    connect(this, &ShopAppState::extendRequested, this,
            [this](const QString& legId) { openExtendDialog(legId, false); });
}

ShopAppState::~ShopAppState() {
    m_ticker->stop();
    m_store.removeListener(m_listener);
}

void ShopAppState::navigate(int page) {
    m_page = page;
    // content() prefers the search results while a query is set, so without this the chosen page
    // would stay hidden behind them.
    m_query.clear();
    emit searchInputCleared();
    changed();
}

void ShopAppState::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    changed();
}

void ShopAppState::clearSearch() {
    m_query.clear();
    emit searchInputCleared();
    changed();
}

bool ShopAppState::matches(const Json& record) const {
    if (m_query.isEmpty())
        return true;
    // The search runs over the record's whole JSON text with both sides in lower case, so no list
    // of searchable fields has to be kept.
    const QString written = QString::fromStdString(record.dump());
    return written.toLower().contains(m_query.toLower());
}

SearchHits ShopAppState::searchHits() const {
    SearchHits hits;
    for (const RecordPtr& device : m_store.all(kinds::device))
        if (matches(*device))
            hits.devices.push_back(device);
    // A session also matches through any of its legs (a leg names its device).
    QSet<QString> sessionsWithMatchingLeg;
    // A leg's "group" holds the id of its session. If a leg with group "s1" matches, session "s1"
    // is listed even when its own record does not match, and only once, because the loop below
    // goes over sessions.
    for (const RecordPtr& leg : m_store.all(kinds::leg))
        if (matches(*leg))
            sessionsWithMatchingLeg.insert(QString::fromStdString(text(*leg, "group")));
    for (const RecordPtr& session : m_store.all(kinds::session))
        if (matches(*session) || sessionsWithMatchingLeg.contains(QString::fromStdString(text(*session, "id"))))
            hits.sessions.push_back(session);
    for (const RecordPtr& booking : m_store.all(kinds::booking))
        if (matches(*booking))
            hits.bookings.push_back(booking);
    for (const RecordPtr& customer : m_store.all(kinds::customer))
        if (matches(*customer))
            hits.customers.push_back(customer);
    return hits;
}

int ShopAppState::contentKey() const {
    // Every search shares the key -1: going from "ab" to "abc" changes the results but not the
    // key.
    return m_query.isEmpty() ? pageEntry(m_page).number : -1;
}

Page* ShopAppState::content() {
    if (!m_query.isEmpty())
        return new SearchResultsPage(*this);
    return pageEntry(m_page).make(*this);
}

void ShopAppState::setActivityLimit(int limit) {
    m_activity.limit = limit;
    changed();
}

void ShopAppState::setStateFilter(const QString& filter) {
    m_dashboard.stateFilter = filter;
    changed();
}

void ShopAppState::setGameFilter(const QString& filter) {
    m_dashboard.gameFilter = filter;
    changed();
}

void ShopAppState::openSession(const QString& sessionId) {
    emit sessionRequested(sessionId);
}

void ShopAppState::openExtend(const QString& legId) {
    emit extendRequested(legId);
}

void ShopAppState::openNewBooking() {
    (new BookingDialog(*this))->open();
}

void ShopAppState::setReportDay(const QDate& day) {
    m_reportDay = day;
    changed();
}

QDate ShopAppState::today() const {
    return localDate(m_store.clock().now());
}

void ShopAppState::setAuthBusy(bool busy) {
    m_authBusy = busy;
    changed();
}

void ShopAppState::setCreatingShop(bool creating) {
    m_creatingShop = creating;
    changed();
}

void ShopAppState::setAuthError(std::optional<QString> error) {
    m_authError = std::move(error);
    changed();
}

std::vector<DeviceAlert> ShopAppState::deviceAlerts() const {
    std::vector<DeviceAlert> alerts;
    // One reading of the clock serves the whole loop, so all devices are judged at the same
    // moment.
    const TimePoint now = m_store.clock().now();
    for (const RecordPtr& device : devices(m_store)) {
        const std::string state = stateOf(m_store, *device, now);
        if (state == kStateNearEnd || state == kStateTimeUp)
            alerts.push_back({device, QString::fromStdString(state)});
    }
    return alerts;
}

void ShopAppState::lifecycleChanged(Qt::ApplicationState state) {
    if (state != Qt::ApplicationHidden && m_backupFlush)
        m_backupFlush(true);
}

void ShopAppState::logout() {
    // The flush comes first, while the store still has its user logged in.
    if (m_backupFlush)
        m_backupFlush(true);
    m_creatingShop = false;
    m_authError.reset();
    emit loginReset();
    try {
        m_store.logout();
    } catch (const std::exception& error) {
        // The user is logged out in memory already; only forgetting the remembered log-in failed.
        toast(QString::fromUtf8(error.what()));
    }
    // Reached after a caught error too, so the window is redrawn either way.
    changed();
}

void ShopAppState::tick() {
    if (m_alertTick)
        m_alertTick();
    emit ticked();
}

void ShopAppState::startTicker() {
    m_ticker->start();
}

void ShopAppState::stopTicker() {
    m_ticker->stop();
}

void ShopAppState::changed() {
    // While a redraw is pending further calls add nothing: three setters in a row give one signal.
    // Once the window is gone no redraw is scheduled.
    if (m_redrawPending || !m_window)
        return;
    m_redrawPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so a change made by a slot during the redraw schedules
        // another one instead of being lost.
        m_redrawPending = false;
        emit redrawRequested();
    });
}

} // namespace korvanta::ui
