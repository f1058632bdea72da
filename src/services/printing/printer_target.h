#pragma once

#include <QString>

namespace korvanta::printing {

// Where a receipt goes: what a printer configuration names, ready for a connector.
struct PrinterTarget {
    enum class Kind { Network, Bluetooth, Ble };

    Kind kind = Kind::Network;
    QString displayName;
    QString host;           // Network
    quint16 port = 9100;    // Network
    QString address;        // Bluetooth: the printer's Bluetooth address
    QString deviceId;       // Ble
    QString serviceUuid;    // Ble; empty: the first service with a writable characteristic
    QString characteristic; // Ble; empty: the service's first writable characteristic
};

} // namespace korvanta::printing
