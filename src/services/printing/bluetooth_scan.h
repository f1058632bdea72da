#pragma once

#include "services/printing/found_printer.h"

#include <QString>

#include <chrono>
#include <functional>
#include <vector>

namespace korvanta::printing {

// Called once, on the calling thread's event loop, never from inside scanForPrinters: the
// printers found, or an Arabic failure sentence (and no printers).
using ScanDone = std::function<void(std::vector<FoundPrinter> printers, QString failure)>;

// Searches for classic and Low Energy Bluetooth devices for `duration`. The search agent exists
// only for this search and is released when it ends, also when it fails.
void scanForPrinters(ScanDone done, std::chrono::milliseconds duration = std::chrono::milliseconds(8000));

} // namespace korvanta::printing
