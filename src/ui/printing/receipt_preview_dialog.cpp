/*
 * Draws a session's receipt as a paper-like card and offers to print it. The constructor does all
 * the work: it gathers the receipt data from the store once, then writes the card from top to
 * bottom through PaperWriter, whose call order is the order on the paper. The card is not what
 * gets printed: the print button passes the session id to printReceipt, which gathers the data
 * again, so changes made while the dialog is open can reach the print but not the preview.
 */
#include "ui/printing/receipt_preview_dialog.h"

#include "core/record.h"
#include "domain/billing/billing.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "services/printing/receipt_data.h"
#include "ui/printing/receipt_printing.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/theme.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/store_time.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;
using theme::Tone;

// The cream card, drawn like a strip of receipt paper.
class PaperCard : public QWidget {
public:
    explicit PaperCard(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 14, 14);
        p.fillPath(shape, theme::colour(Role::Paper));
    }
};

// A dashed rule across the paper, as the printed separator.
class PaperRule : public QWidget {
public:
    // With a height of 13 the line falls at 13 / 2 = 6, leaving six pixels free above it and six
    // below.
    explicit PaperRule(QWidget* parent) : QWidget(parent) { setFixedHeight(13); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QPen pen(theme::colour(Role::InkMuted, 0.55), 1, Qt::DashLine);
        p.setPen(pen);
        p.drawLine(0, height() / 2, width(), height() / 2);
    }
};

// The fallback replaces an empty value, so a name stored as an empty string still prints as "-".
// Both are read as UTF-8, which is what lets the callers pass Arabic fallbacks.
QString field(const Json& record, const char* key, const char* fallback = "") {
    const std::string value = text(record, key);
    return QString::fromStdString(value.empty() ? std::string(fallback) : value);
}

// Appends lines to the card's column. It owns neither pointer and is needed only while the
// constructor runs; the widgets it creates are children of the paper and stay after it is gone.
class PaperWriter {
public:
    PaperWriter(QWidget* paper, QVBoxLayout* column) : m_paper(paper), m_column(column) {}

    QLabel* centred(const QString& text, int size, QFont::Weight weight, Tone tone, const char* name) {
        QLabel* label = makeLabel(text, size, weight, tone, m_paper);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        m_column->addWidget(label);
        return label;
    }

    // The label at the start, the value at the end.
    void row(const QString& label, const QString& value, bool heavy = false) {
        auto* line = new QWidget(m_paper);
        line->setObjectName(QStringLiteral("receiptRow"));
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        const int size = heavy ? 17 : 13;
        QLabel* start = makeLabel(label, size, heavy ? QFont::ExtraBold : QFont::Normal, Tone::Ink, line);
        start->setObjectName(QStringLiteral("receiptRowLabel"));
        start->setWordWrap(true);
        QLabel* end = makeLabel(value, size, heavy ? QFont::ExtraBold : QFont::Bold, Tone::Ink, line);
        end->setObjectName(QStringLiteral("receiptRowValue"));
        // The label takes the spare width and wraps when it is long, while the value keeps its
        // natural width, so amounts are not squeezed.
        layout->addWidget(start, 1);
        layout->addWidget(end, 0, Qt::AlignVCenter);
        m_column->addWidget(line);
    }

    void rule() { m_column->addWidget(new PaperRule(m_paper)); }

private:
    QWidget* m_paper;
    QVBoxLayout* m_column;
};

} // namespace

// The print lambda is created before m_sessionId is initialised, which is fine because it reads
// the member only when the button is pressed. The parameter is moved from, so the body has to use
// m_sessionId.
ReceiptPreviewDialog::ReceiptPreviewDialog(ShopAppState& state, std::string sessionId)
    : StandardDialog(state.window(), QStringLiteral("معاينة الوصل"),
                     QStringLiteral("راجع تفاصيل الحساب قبل إرسالها إلى الطابعة."), nullptr,
                     {QStringLiteral("طباعة الوصل"), [this, &state] { return printReceipt(state, m_sessionId); }, 520}),
      m_sessionId(std::move(sessionId)) {
    setObjectName(QStringLiteral("receiptPreviewDialog"));
    const ShopStore& store = state.store();
    const printing::ReceiptData receipt = printing::ReceiptData::fromStore(store, m_sessionId);
    // Read once, so that all device times are measured up to the same moment.
    const TimePoint now = store.clock().now();
    const auto money = [&store](std::int64_t amount) {
        // The lambda has the same name as the function it wraps, so the call must be qualified to
        // reach the function.
        return isolated(QString::fromStdString(korvanta::money(store, amount)));
    };

    m_paper = new PaperCard(nullptr);
    m_paper->setObjectName(QStringLiteral("receiptPaper"));
    auto* column = new QVBoxLayout(m_paper);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(6);
    PaperWriter paper(m_paper, column);

    paper.centred(field(receipt.settings, "shop", "Korvanta"), 20, QFont::ExtraBold, Tone::Ink, "receiptShop");
    paper.centred(QStringLiteral("وصل حساب"), 12, QFont::Normal, Tone::InkMuted, "receiptHeading");
    paper.rule();

    const Json& session = receipt.session;
    paper.row(QStringLiteral("العميل"), field(session, "name", "-"));
    if (const QString phone = field(session, "phone"); !phone.isEmpty())
        paper.row(QStringLiteral("الهاتف"), isolated(phone));
    // The row is left out when the session has no closing time that can be read as a date.
    if (const std::optional<QDateTime> closed = localDateTimeOf(textView(session, "closed")))
        paper.row(QStringLiteral("التاريخ"), isolated(closed->toString(QStringLiteral("yyyy/MM/dd  HH:mm"))));
    paper.rule();

    for (const Json& leg : receipt.legs)
        paper.row(field(leg, "deviceName", "جهاز") + QStringLiteral(" • ") +
                      isolated(QString::fromStdString(timerText(elapsedSeconds(leg, now)))),
                  money(integerOr(leg, "total", 0)));
    // Delays the separator until the first order that is not cancelled. One cancelled order
    // followed by two live ones gives one rule and two rows; if all are cancelled there is no
    // rule, and the total's own rule follows the devices directly.
    bool ordersShown = false;
    for (const Json& order : receipt.orders) {
        if (flag(order, "cancelled"))
            continue;
        if (!ordersShown)
            paper.rule();
        ordersShown = true;
        const std::int64_t quantity = integerOr(order, "quantity", 0);
        // The amount is for the whole line: 3 at a unit price of 1500 shows 4500. A missing price
        // or quantity counts as 0.
        paper.row(field(order, "name", "طلب") + QStringLiteral(" × ") + QString::number(quantity),
                  money(integerOr(order, "unitPrice", 0) * quantity));
    }
    paper.rule();
    // The total comes from the receipt data and is not added up from the rows above.
    paper.row(QStringLiteral("الإجمالي"), money(receipt.total), true);
    if (const QString endedBy = field(session, "endedBy"); !endedBy.isEmpty())
        paper.centred(QStringLiteral("الموظف: ") + endedBy, 11, QFont::Normal, Tone::InkMuted, "receiptStaff");

    setBodyHeightLimit(640); // much to show: as tall as the window allows
    setBody(m_paper);
}

} // namespace korvanta::ui
