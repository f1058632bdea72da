#pragma once

#include "services/printing/printer_connector.h"

#include <QBluetoothUuid>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyService>
#include <QPointer>

class QLowEnergyController;

namespace korvanta::printing {

// Bluetooth Low Energy: the job is written to one characteristic of the printer's GATT service
// in pieces no longer than the link takes (the MTU less the 3 bytes of the write header). With
// acknowledged writes each piece waits for the previous one; otherwise pieces are paced so the
// printer's small buffer keeps up. Controller and service live only for one send.
class BleConnector final : public PrinterConnector {
    Q_OBJECT

public:
    BleConnector(const PrinterTarget& target, ConnectionLimits limits);
    ~BleConnector() override;

    // The longest piece for an MTU: 20 bytes on a link that never negotiated one, at most 512.
    static int chunkSizeFor(int mtu);

protected:
    void open() override;
    void writeAll() override;
    void close() override;
    void release() override;
    QString connectTimeoutText() const override;
    QString stalledText() const override;

private:
    void servicesFound();
    void tryNextService();
    void serviceReady();
    void writeNextChunk();

    PrinterTarget m_target;
    QPointer<QLowEnergyController> m_controller;
    QPointer<QLowEnergyService> m_service;
    QList<QBluetoothUuid> m_candidates;
    QLowEnergyCharacteristic m_characteristic;
    QLowEnergyService::WriteMode m_mode = QLowEnergyService::WriteWithResponse;
    qsizetype m_written = 0;
    int m_chunk = 20;
};

} // namespace korvanta::printing
