/*
 * Shows what a session, or one leg of it, costs at this moment and finishes it when confirmed. The
 * constructor first settles which of the two it is, and m_legId then steers everything else: which
 * legs are listed, whether orders are shown and counted, and what the store is asked to finish. It
 * makes the labels empty, and tick() fills them at once and again each time the app state signals
 * a tick. After acceptance, a handler checks the stored session before it opens the receipt.
 */
#include "ui/sessions/finish_dialog.h"

#include "core/record.h"
#include "domain/billing/billing.h"
#include "domain/shop_store.h"
#include "ui/sessions/order_list.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/theme.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/controls.h"
#include "domain/store_values.h"
#include "domain/billing/session_totals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace korvanta::ui {
namespace {

using theme::Tone;

// A leg given that is the only one still running finishes the whole session: the bill closes.
std::optional<std::string> legToFinish(const ShopStore& store, const std::string& sessionId,
                                       std::optional<std::string> legId) {
    // No leg given already means the whole session, so there is nothing to decide.
    if (!legId)
        return legId;
    const std::vector<RecordPtr> legs = store.legsOf(sessionId);
    const auto running =
        std::count_if(legs.begin(), legs.end(), [](const RecordPtr& leg) { return !has(*leg, "closed"); });
    const RecordPtr leg = store.find(*legId);
    // With two legs, one closed and the other given here, the result is none and the whole session
    // is finished; with both running, the id is kept. A given leg that is already closed also
    // keeps its id, even if one other leg still runs.
    if (running == 1 && leg && !has(*leg, "closed"))
        return std::nullopt;
    return legId;
}

QString nameOf(const ShopStore& store, const std::string& sessionId) {
    const RecordPtr session = store.find(sessionId);
    return session ? QString::fromStdString(text(*session, "name")) : QString();
}

} // namespace

// The title and legToFinish() go through the state parameter because the subtitle is built before
// m_store is initialised. The confirm action reads m_sessionId and m_legId when it runs, so it
// sends the settled choice and not the leg first asked for.
FinishDialog::FinishDialog(ShopAppState& state, const std::string& sessionId, std::optional<std::string> legId)
    : StandardDialog(
          state.window(), QStringLiteral("مراجعة وإنهاء الجلسة"),
          nameOf(state.store(), sessionId) + QStringLiteral(" • تُحسب التكلفة حتى لحظة تأكيد الإنهاء"), nullptr,
          {QStringLiteral("تأكيد الإنهاء وحفظ الحساب"), [this] { return m_store.finish(m_sessionId, m_legId); }}),
      m_app(state), m_store(state.store()), m_sessionId(sessionId),
      m_legId(legToFinish(state.store(), sessionId, std::move(legId))) {
    setObjectName(QStringLiteral("finishDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    for (const RecordPtr& leg : m_store.legsOf(m_sessionId)) {
        // For a whole session no leg is skipped, so legs that were closed earlier are listed too
        // and their price is part of the total.
        if (m_legId && text(*leg, "id") != *m_legId)
            continue;
        // m_listed, m_times and m_amounts grow by one entry each per leg, and tick() uses one
        // index for all three; a leg added to one must be added to the others.
        m_listed.push_back(text(*leg, "id"));
        auto* row = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        QLabel* name = makeLabel(QString::fromStdString(text(*leg, "deviceName")), 14, QFont::Bold, Tone::Normal, body);
        name->setObjectName(QStringLiteral("finishLegName"));
        QLabel* time = makeLabel({}, 11, QFont::Normal, Tone::Muted, body);
        time->setObjectName(QStringLiteral("finishLegTime"));
        texts->addWidget(name);
        texts->addWidget(time);
        row->addLayout(texts, 1);
        QLabel* amount = makeLabel({}, 14, QFont::ExtraBold, Tone::Normal, body);
        amount->setObjectName(QStringLiteral("finishLegAmount"));
        row->addWidget(amount, 0, Qt::AlignVCenter);
        column->addLayout(row);
        m_times.push_back(time);
        m_amounts.push_back(amount);
    }
    column->addWidget(makeDivider(body));
    // Orders belong to the whole bill, so the list is left out when a single leg is finished and
    // m_orders stays null. It is created with cancelling turned off.
    if (!m_legId) {
        m_orders = new OrderList(state, false, body);
        m_orders->setSession(m_sessionId);
        column->addWidget(m_orders);
    }
    m_total = makeLabel({}, 22, QFont::ExtraBold, Tone::Accent, body);
    m_total->setObjectName(QStringLiteral("finishTotal"));
    column->addWidget(m_total);
    if (m_legId) {
        auto* ordersNote = makeLabel(
            QStringLiteral("طلبات المأكولات والمشروبات تبقى على حساب المجموعة وتُحسب عند إغلاق الفاتورة بالكامل."), 12,
            QFont::Normal, Tone::Muted, body);
        ordersNote->setWordWrap(true);
        column->addWidget(ordersNote);
    }
    auto* note = makeLabel(QStringLiteral("يُحفظ الملخص في السجل ويعود الجهاز متاحًا بعد التأكيد."), 12, QFont::Normal,
                           Tone::Muted, body);
    note->setWordWrap(true);
    column->addWidget(note);
    // Must come after the loop and after m_total is made, since tick() writes to all of those
    // labels.
    tick();
    setBodyHeightLimit(640); // much to show: as tall as the window allows
    setBody(body);

    connect(&state, &ShopAppState::ticked, this, &FinishDialog::tick);
    // The receipt follows a whole session once its bill is closed.
    connect(this, &QDialog::accepted, &state, [&state, sessionId = m_sessionId, whole = !m_legId] {
        // The session is looked up again so that the test sees the record as it is after
        // finishing. The handler holds its own copies of the id and the flag and is tied to the
        // app state, so it does not touch the dialog's members.
        const RecordPtr session = state.store().find(sessionId);
        if (whole && session && has(*session, "closed"))
            state.openReceiptPreview(QString::fromStdString(sessionId));
    });
}

// One reading of the clock serves every leg, so the amounts and the total belong to the same
// moment. For a whole session, legs at 3000 and 2000 with orders of 500 give 5500; for a single
// leg the sum starts at 0 and holds that leg's price alone.
void FinishDialog::tick() {
    const TimePoint now = m_store.clock().now();
    std::int64_t total = m_legId ? 0 : ordersTotal(m_store, m_sessionId);
    for (std::size_t i = 0; i < m_listed.size(); ++i) {
        const RecordPtr leg = m_store.find(m_listed[i]);
        // A leg that is no longer found keeps its last texts but adds nothing to the total.
        if (!leg)
            continue;
        const std::int64_t price = cost(*leg, now);
        total += price;
        m_times[i]->setText(isolated(QString::fromStdString(timerText(elapsedSeconds(*leg, now)))) +
                            QStringLiteral(" • ") + QString::number(integerOr(*leg, "players", 1)) +
                            QStringLiteral(" لاعبين"));
        m_amounts[i]->setText(QString::fromStdString(money(m_store, price)));
    }
    m_total->setText(QStringLiteral("الإجمالي الحالي: ") + isolated(QString::fromStdString(money(m_store, total))));
}

} // namespace korvanta::ui
