#pragma once

#include "services/printing/printer_connector.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace korvanta::tool {

// "printer test HOST[:PORT] [--paper 58|80] [--shop NAME]": prints the printer test page to a
// network printer, as the set-up dialog does once a printer is saved. Port 9100 when none is given.
int printerTestCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       printing::ConnectionLimits limits = {});

// "receipt render FILE --png OUT": follows a captured ESC/POS stream as a printer would and
// draws the paper into a PNG, one pixel per dot.
int receiptRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace korvanta::tool
