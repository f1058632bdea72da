/*
 * Lets the user choose a Bluetooth or network printer, then saves it and prints a test page. Both
 * sections are built up front and redraw shows the one that m_network selects. A search runs
 * through m_scanner, which answers by callback; the answer fills m_found, showFound turns that
 * into rows, and clicking a row sets m_selected. save builds the configuration from either
 * m_selected or the address fields, and returns a completion that settles once the test page has
 * been dealt with.
 */
#include "ui/printing/printer_setup_dialog.h"

#include "core/record.h"
#include "core/state_error.h"
#include "domain/shop_store.h"
#include "services/printing/receipt_data.h"
#include "services/printing/receipt_printer.h"
#include "ui/shell/shop_app_state.h"
#include "ui/shell/shop_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/select_field.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/tick_row.h"
#include "domain/store_values.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvanta::ui {
namespace {

using printing::FoundPrinter;
using printing::ReceiptPrinter;
using theme::Tone;

const QString kBluetooth = QStringLiteral("bluetooth");
const QString kNetwork = QStringLiteral("network");

// The same printer seen by two searches.
bool samePrinter(const FoundPrinter& a, const FoundPrinter& b) {
    // The name is left out, so a printer that reports a new name still counts as the same one. The
    // same address under another kind is a different printer.
    return a.kind == b.kind && a.address == b.address && a.deviceId == b.deviceId;
}

QLabel* hintLabel(const QString& text, const char* name, QWidget* parent) {
    QLabel* label = makeLabel(text, 12, QFont::Normal, Tone::Muted, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

PrinterSetupDialog::PrinterSetupDialog(ShopAppState& state)
    : StandardDialog(state.window(), QStringLiteral("طابعة الوصل الحرارية"),
                     QStringLiteral("اختر بلوتوث أو أدخل IP لطابعة الواي فاي. الطباعة محلية ولا تحتاج سيرفر."), nullptr,
                     {QStringLiteral("حفظ وطباعة اختبار"), [this] { return save(); }}),
      m_store(state.store()), m_app(state) {
    setObjectName(QStringLiteral("printerSetupDialog"));
    const printing::ReceiptPrinter* printer = &state.services().printer();
    // The default scanner holds the printer service and not the dialog, and setScanner can replace
    // it before a search starts.
    m_scanner = [printer](printing::ScanDone done) { printer->scanBluetooth(std::move(done)); };

    const Json saved = setting(m_store, "printer");
    const Json& configuration = saved.is_object() ? saved : Json::object();
    // Only 80 and 58 can come out, matching the two choices offered below: a stored 80 stays 80,
    // while a missing width or one such as 72 becomes 58.
    m_paperWidth = integerOr(configuration, "paper", 58) == 80 ? 80 : 58;

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_method = state.select(QStringLiteral("طريقة الاتصال"), kBluetooth,
                            {{kBluetooth, QStringLiteral("بلوتوث")}, {kNetwork, QStringLiteral("واي فاي / IP")}},
                            [this](const QVariant& value) {
                                m_network = value.toString() == kNetwork;
                                redraw();
                            });
    m_method->setObjectName(QStringLiteral("printerMethodInput"));
    column->addWidget(m_method);
    m_paper = state.select(QStringLiteral("عرض الورق"), m_paperWidth,
                           {{58, QStringLiteral("58 مم")}, {80, QStringLiteral("80 مم")}},
                           [this](const QVariant& value) { m_paperWidth = value.toInt(); });
    m_paper->setObjectName(QStringLiteral("printerPaperInput"));
    column->addWidget(m_paper);
    column->addWidget(buildBluetooth(body));
    column->addWidget(buildNetwork(body));

    m_host->setText(QString::fromStdString(text(configuration, "host")));
    m_port->setText(QString::number(integerOr(configuration, "port", 9100)));
    // The first redraw has to wait until both sections are built: it dereferences m_bluetooth,
    // m_networkSection, m_search and m_hint, which have no value before that.
    redraw();
    setBody(body);
    m_method->setFocus();
}

QWidget* PrinterSetupDialog::buildBluetooth(QWidget* parent) {
    m_bluetooth = new QWidget(parent);
    auto* column = new QVBoxLayout(m_bluetooth);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_search = makeButton(QStringLiteral("بحث عن طابعات البلوتوث المقترنة"), ButtonKind::Outlined,
                          QString::fromLatin1(icons::kBluetooth), m_bluetooth);
    m_search->setObjectName(QStringLiteral("bluetoothSearchButton"));
    // Push buttons in a QDialog are auto-default, so without this Enter could start a search
    // instead of saving.
    m_search->setAutoDefault(false);
    connect(m_search, &QPushButton::clicked, this, &PrinterSetupDialog::search);
    column->addWidget(m_search);
    m_hint =
        hintLabel(QStringLiteral("شغّل الطابعة واربطها من إعدادات بلوتوث الهاتف أولاً."), "bluetoothHint", m_bluetooth);
    column->addWidget(m_hint);
    m_scanMessage = makeLabel({}, 12, QFont::Bold, Tone::Warning, m_bluetooth);
    m_scanMessage->setObjectName(QStringLiteral("bluetoothScanMessage"));
    m_scanMessage->setWordWrap(true);
    m_scanMessage->hide();
    column->addWidget(m_scanMessage);
    m_list = new QVBoxLayout;
    m_list->setSpacing(8);
    column->addLayout(m_list);
    return m_bluetooth;
}

QWidget* PrinterSetupDialog::buildNetwork(QWidget* parent) {
    m_networkSection = new QWidget(parent);
    auto* column = new QVBoxLayout(m_networkSection);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_host = new TextField(QStringLiteral("عنوان IP للطابعة، مثال: 192.168.1.120"),
                           TextField::Options{QString::fromLatin1(icons::kWifi)}, m_networkSection);
    m_host->setObjectName(QStringLiteral("printerHostInput"));
    m_port = new TextField(QStringLiteral("المنفذ (غالباً 9100)"), TextField::Options{{}, 1, true}, m_networkSection);
    m_port->setObjectName(QStringLiteral("printerPortInput"));
    column->addWidget(m_host);
    column->addWidget(m_port);
    column->addWidget(hintLabel(QStringLiteral("يجب أن يكون الهاتف والطابعة على نفس شبكة الواي فاي."), "networkHint",
                                m_networkSection));
    return m_networkSection;
}

void PrinterSetupDialog::search() {
    if (m_searching)
        return;
    // The flag is set and drawn before the scanner is called, so a scanner that answers at once
    // still ends with the flag cleared and the button enabled.
    m_searching = true;
    m_scanMessage->hide();
    redraw();
    // The answer may arrive after the dialog has been destroyed; the QPointer is null by then and
    // the callback returns without touching it.
    QPointer<PrinterSetupDialog> self(this);
    m_scanner([self](std::vector<FoundPrinter> printers, QString failure) {
        if (!self)
            return;
        self->m_searching = false;
        if (failure.isEmpty()) {
            // Reached only on success; a failed search leaves the earlier printers and rows in
            // place. For example, if printer C is chosen and the search brings A and B, the list
            // becomes A, B, C with C still ticked.
            self->m_found = std::move(printers);
            // The chosen printer stays chosen, and in the list, when this search did not see it.
            if (self->m_selected &&
                std::none_of(self->m_found.begin(), self->m_found.end(),
                             [&](const FoundPrinter& found) { return samePrinter(found, *self->m_selected); }))
                self->m_found.push_back(*self->m_selected);
            self->showFound();
        } else {
            self->m_scanMessage->setText(failure);
            self->m_scanMessage->show();
        }
        self->redraw();
    });
}

// Rebuilds the rows so that m_rows[i] always stands for m_found[i]. The click handlers keep only
// the index, so whatever changes m_found has to call this afterwards. The old rows are deleted
// later by the event loop, but they leave m_rows at once.
void PrinterSetupDialog::showFound() {
    for (TickRow* row : m_rows)
        row->deleteLater();
    m_rows.clear();
    for (std::size_t i = 0; i < m_found.size(); ++i) {
        const FoundPrinter& printer = m_found[i];
        const QString name = printer.name.isEmpty() ? QStringLiteral("طابعة بدون اسم") : printer.name;
        const QString where = printer.kind == FoundPrinter::Kind::Ble ? printer.deviceId : printer.address;
        auto* row = new TickRow(name, where, m_bluetooth, TickRow::Mark::Radio);
        row->setObjectName(QStringLiteral("foundPrinter_%1").arg(i));
        row->setTicked(m_selected && samePrinter(*m_selected, printer));
        connect(row, &TickRow::clicked, this, [this, i] {
            // This is a copy, so the choice survives when the next search replaces m_found.
            m_selected = m_found[i];
            for (std::size_t j = 0; j < m_rows.size(); ++j)
                m_rows[j]->setTicked(j == i);
        });
        m_list->addWidget(row);
        m_rows.push_back(row);
    }
    bodyChanged();
}

void PrinterSetupDialog::redraw() {
    m_bluetooth->setVisible(!m_network);
    m_networkSection->setVisible(m_network);
    m_search->setEnabled(!m_searching);
    m_search->setText(m_searching ? QStringLiteral("جارِ البحث...") : QStringLiteral("بحث عن طابعات البلوتوث المقترنة"));
    // The pairing hint gives way to a running search and to found printers, and comes back when a
    // search ends with nothing found.
    m_hint->setVisible(m_found.empty() && !m_searching);
    bodyChanged();
}

Completion PrinterSetupDialog::save() {
    Json configuration;
    if (m_network) {
        bool whole = false;
        // Text that is not a whole number is passed on as port 0: " 9100 " is trimmed and gives
        // 9100, while "91a" gives 0.
        const qlonglong port = m_port->text().trimmed().toLongLong(&whole);
        configuration = ReceiptPrinter::networkConfig(m_host->text(), m_paperWidth, whole ? port : 0);
    } else {
        // m_selected is set only by clicking a found row, never from the saved settings, so saving
        // on the Bluetooth side needs a search and a choice each time the dialog opens. The throw
        // comes before anything is stored.
        if (!m_selected)
            throw StateError("اختر طابعة من القائمة");
        configuration = ReceiptPrinter::bluetoothConfig(*m_selected, m_paperWidth);
    }
    // The lambdas hold copies of this completion that settle the one returned. They also capture
    // the store, the printer and the configuration instead of the dialog, so the chain does not
    // rely on the dialog still being there.
    Completion done;
    ShopStore* store = &m_store;
    const ReceiptPrinter* printer = &m_app.services().printer();
    ReceiptPrinter::saveConfiguration(*store, configuration)
        .then([done, store, printer, configuration](const Completion& saved) {
            // A failed save ends here with its own failure, and no test page is printed.
            if (saved.failed())
                return done.settleLike(saved);
            // The settings are read inside the callback, so the test page is made from them as
            // they are after the save.
            printer->printInvoice(printing::ReceiptData::testPage(*store->settings()), configuration)
                .then([done](const Completion& printed) { done.settleLike(printed); });
        });
    return done;
}

} // namespace korvanta::ui
