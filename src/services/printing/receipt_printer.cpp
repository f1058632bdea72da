// The receipt: what is printed, line by line, and its delivery to the printer.
#include "services/printing/receipt_printer.h"

#include "core/record.h"
#include "core/stamp.h"
#include "core/state_error.h"
#include "services/printing/escpos_ticket.h"
#include "services/printing/paper_format.h"

#include <QDateTime>

namespace korvanta::printing {
namespace {

// A text field for printing, with its stand-in when the record has none.
QString field(const Json& record, std::string_view key, const char* fallback = "") {
    // An empty value is treated like a missing one.
    const std::string value = text(record, key);
    return QString::fromStdString(value.empty() ? std::string(fallback) : value);
}

// Without a formatter, as on data from testPage, the bare number is printed: 2500 gives "2500".
QString money(const ReceiptData& data, std::int64_t amount) {
    return QString::fromStdString(data.money ? data.money(amount) : std::to_string(amount));
}

// The closing time on the shop's wall clock, without a label; empty when it is not a time.
QString closedText(const Json& session) {
    const std::optional<TimePoint> closed = tryDate(text(session, "closed"));
    if (!closed)
        return {};
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(closed->time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(milliseconds.count(), Qt::LocalTime)
        .toString(QStringLiteral("yyyy/MM/dd  HH:mm"));
}

} // namespace

void ReceiptPrinter::_receipt(EscPosTicket& ticket, const ReceiptData& data) const {
    ticket.text(field(data.settings, "shop", "Korvanta"), kLargeText);
    ticket.text(data.test ? QStringLiteral("اختبار طابعة الوصل") : QStringLiteral("وصل حساب"), kLargeText);
    ticket.separator();
    // The test page ends here with its own feed and cut, so nothing below may assume it runs for
    // each ticket.
    if (data.test) {
        ticket.text(QStringLiteral("تم الاتصال بالطابعة بنجاح"), kNormalText);
        ticket.feed(3);
        ticket.cut();
        return;
    }

    const Json& session = data.session;
    ticket.text(QStringLiteral("العميل: ") + field(session, "name", "-"), kNormalText);
    if (const QString phone = field(session, "phone"); !phone.isEmpty())
        ticket.text(QStringLiteral("الهاتف: ") + phone, kNormalText);
    if (const QString closed = closedText(session); !closed.isEmpty())
        ticket.text(closed, kNormalText);
    for (const Json& leg : data.legs)
        ticket.text(field(leg, "deviceName", "جهاز") + QStringLiteral("  ") + money(data, integerOr(leg, "total", 0)),
                    kNormalText);
    for (const Json& order : data.orders) {
        if (flag(order, "cancelled"))
            continue;
        // The line shows the quantity and the price for all of it: 3 at a unit price of 1500
        // prints 4500. A missing quantity or price counts as 0.
        const std::int64_t quantity = integerOr(order, "quantity", 0);
        ticket.text(field(order, "name", "طلب") + QStringLiteral(" × ") + QString::number(quantity) +
                        QStringLiteral("  ") + money(data, integerOr(order, "unitPrice", 0) * quantity),
                    kNormalText);
    }
    ticket.separator();
    // Taken from data.total and not added up from the lines above, so the two may differ while a
    // leg is running.
    ticket.text(QStringLiteral("الإجمالي: ") + money(data, data.total), kLargeText);
    if (const QString endedBy = field(session, "endedBy"); !endedBy.isEmpty())
        ticket.text(QStringLiteral("الموظف: ") + endedBy, kNormalText);
    ticket.feed(3);
    ticket.cut();
}

QByteArray ReceiptPrinter::ticketBytes(const ReceiptData& data, const Json& configuration) const {
    EscPosTicket ticket(paperOf(configuration), m_fontFamily);
    _receipt(ticket, data);
    return ticket.bytes();
}

// Everything that can be refused is settled before a connection is opened; after that the outcome
// arrives only through the returned Completion, which needs the thread's event loop to run.
Completion ReceiptPrinter::printInvoice(const ReceiptData& data, const Json& configuration) const {
    if (!isConfigured(configuration))
        return Completion::refused("اختر طابعة الوصل أولاً");
    std::unique_ptr<PrinterConnector> connector;
    QByteArray bytes;
    // Both the layout and the choice of connector may throw a StateError, which becomes a refused
    // Completion so that callers have one way to learn of it.
    try {
        bytes = ticketBytes(data, configuration);
        connector = makePrinterConnector(_device(configuration), m_limits);
    } catch (const StateError& refusal) {
        return Completion::refused(refusal.what());
    }

    Completion done;
    PrinterConnector* sending = connector.release(); // deletes itself once it has finished
    // The handler keeps its own copy of the Completion, which is settled after this method has
    // returned. Since it runs inside the connector's own signal, the connector is freed with
    // deleteLater and not deleted on the spot.
    QObject::connect(sending, &PrinterConnector::finished, sending, [sending, done](const QString& failure) {
        sending->deleteLater();
        if (failure.isEmpty())
            done.succeed();
        else
            done.fail(refusal(failure.toStdString()));
    });
    sending->send(std::move(bytes));
    return done;
}

} // namespace korvanta::printing
