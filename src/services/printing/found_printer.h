#pragma once

#include <QString>

namespace korvanta::printing {

// A printer seen by a Bluetooth search, as the set-up dialog lists it.
struct FoundPrinter {
    enum class Kind { Classic, Ble, Other };

    Kind kind = Kind::Other;
    QString name;
    QString address;            // Classic
    QString deviceId;           // Ble
    QString serviceUuid;        // Ble; empty when the printer did not advertise a known printing service
    QString characteristicUuid; // Ble; goes with serviceUuid
};

} // namespace korvanta::printing
