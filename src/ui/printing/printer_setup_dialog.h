#pragma once

#include "services/printing/bluetooth_scan.h"
#include "services/printing/found_printer.h"
#include "ui/dialogs/standard_dialog.h"

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace korvanta {
class ShopStore;
}

namespace korvanta::ui {

class SelectField;
class ShopAppState;
class TextField;
class TickRow;

// Sets up the receipt printer: a Bluetooth printer found by a search, or a network printer by its
// address and port, on 58 or 80 mm paper. Saving stores the choice in the settings (a logged
// change like any other) and prints the test page; a failure of either shows in the dialog, which
// stays open (a failed test page leaves the printer saved). It always opens on Bluetooth, with the
// saved paper, address and port filled in.
class PrinterSetupDialog : public StandardDialog {
    Q_OBJECT

public:
    using Scanner = std::function<void(printing::ScanDone)>;

    explicit PrinterSetupDialog(ShopAppState& state);

    // Where the search for Bluetooth printers goes; the shop's printer service unless a test says.
    void setScanner(Scanner scanner) { m_scanner = std::move(scanner); }

    bool isNetwork() const { return m_network; }
    bool isSearching() const { return m_searching; }
    SelectField* methodInput() const { return m_method; }
    SelectField* paperInput() const { return m_paper; }
    QPushButton* searchButton() const { return m_search; }
    QLabel* scanMessage() const { return m_scanMessage; }
    // The rows of the printers found, in the order found.
    const std::vector<TickRow*>& printerRows() const { return m_rows; }
    TextField* hostInput() const { return m_host; }
    TextField* portInput() const { return m_port; }

private:
    QWidget* buildBluetooth(QWidget* parent);
    QWidget* buildNetwork(QWidget* parent);
    void search();
    void showFound();
    void redraw();
    Completion save();

    ShopStore& m_store;
    const ShopAppState& m_app;
    Scanner m_scanner;
    bool m_network = false;
    int m_paperWidth = 58;
    bool m_searching = false;
    std::vector<printing::FoundPrinter> m_found;
    std::optional<printing::FoundPrinter> m_selected;

    SelectField* m_method;
    SelectField* m_paper;
    QWidget* m_bluetooth;
    QPushButton* m_search;
    QLabel* m_hint;
    QLabel* m_scanMessage;
    QVBoxLayout* m_list;
    std::vector<TickRow*> m_rows;
    QWidget* m_networkSection;
    TextField* m_host;
    TextField* m_port;
};

} // namespace korvanta::ui
