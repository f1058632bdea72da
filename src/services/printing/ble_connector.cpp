/*
 * Delivers a print job to a Bluetooth Low Energy printer in small pieces. Once connected, it
 * discovers the services and tries the candidates one by one until one has a writable
 * characteristic, then reports the connection as open. Writing then advances piece by piece,
 * driven by the printer's confirmations or by a short timer, depending on what the characteristic
 * supports. Everything is signal-driven, and the base class is told of each stage through calls
 * such as connectionOpened(), allWritten() and fail().
 */
#include "services/printing/ble_connector.h"

#include "services/printing/bluetooth_connector.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QLowEnergyController>
#include <QTimer>

#include <algorithm>

namespace korvanta::printing {
namespace {

// Unacknowledged pieces are spaced out: cheap printers drop what overflows their buffer.
constexpr int kPaceMilliseconds = 8;

// The stored id may be a UUID or a Bluetooth address, since macOS does not reveal addresses. Text
// that does not parse as a UUID gives a null one and is then read as an address.
QBluetoothDeviceInfo deviceInfoFor(const PrinterTarget& target) {
    const QBluetoothUuid uuid(target.deviceId);
    QBluetoothDeviceInfo info = uuid.isNull()
                                    ? QBluetoothDeviceInfo(QBluetoothAddress(target.deviceId), target.displayName, 0)
                                    : QBluetoothDeviceInfo(uuid, target.displayName, 0);
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    return info;
}

bool isWritable(const QLowEnergyCharacteristic& characteristic) {
    return characteristic.isValid() && (characteristic.properties() &
                                        (QLowEnergyCharacteristic::Write | QLowEnergyCharacteristic::WriteNoResponse));
}

} // namespace

BleConnector::BleConnector(const PrinterTarget& target, ConnectionLimits limits)
    : PrinterConnector(limits), m_target(target) {}

BleConnector::~BleConnector() {
    release();
}

// Each write spends 3 bytes of the MTU on its header, and an attribute value holds at most 512
// bytes. An MTU of 23 gives 20, 185 gives 182, and 517 gives 512 rather than 514; an unknown MTU
// of -1 ends at the minimum of 20.
int BleConnector::chunkSizeFor(int mtu) {
    return std::clamp(mtu - 3, 20, 512);
}

void BleConnector::open() {
    if (QBluetoothLocalDevice::allDevices().isEmpty()) {
        fail(noBluetoothAdapterText());
        return;
    }
    m_controller = QLowEnergyController::createCentral(deviceInfoFor(m_target), this);
    connect(m_controller, &QLowEnergyController::connected, this, [this] { m_controller->discoverServices(); });
    connect(m_controller, &QLowEnergyController::discoveryFinished, this, &BleConnector::servicesFound);
    connect(m_controller, &QLowEnergyController::errorOccurred, this, [this] {
        // Both values go into one arg() call, so a printer name that happens to contain "%2" is
        // not itself replaced.
        fail(QStringLiteral("تعذر الاتصال بطابعة البلوتوث %1 (%2).")
                 .arg(m_target.displayName, m_controller ? m_controller->errorString() : QString()));
    });
    connect(m_controller, &QLowEnergyController::disconnected, this, [this] {
        // The same signal is the expected end while closing and a lost connection at any other
        // time.
        if (isClosing())
            connectionClosed();
        else
            fail(QStringLiteral("قطعت طابعة البلوتوث %1 الاتصال قبل اكتمال الوصل.").arg(m_target.displayName));
    });
    m_controller->connectToDevice();
}

void BleConnector::servicesFound() {
    const QList<QBluetoothUuid> services = m_controller->services();
    // A configured service is the only candidate. If the printer does not offer it, nothing is
    // added here and tryNextService() reports that no print service was found.
    if (!m_target.serviceUuid.isEmpty()) {
        const QBluetoothUuid wanted(m_target.serviceUuid);
        if (services.contains(wanted))
            m_candidates = {wanted};
    } else {
        m_candidates = services;
    }
    tryNextService();
}

void BleConnector::tryNextService() {
    // The previous service may be the one whose signal led here through serviceReady(), so its
    // deletion has to wait for the event loop.
    if (m_service)
        m_service->deleteLater();
    if (m_candidates.isEmpty()) {
        fail(QStringLiteral("لم يتم العثور على خدمة الطباعة في طابعة البلوتوث %1. اختر الطابعة من جديد.")
                 .arg(m_target.displayName));
        return;
    }
    m_service = m_controller->createServiceObject(m_candidates.takeFirst(), this);
    // No object means the service cannot be used. The recursion ends because each call removes one
    // candidate from the list.
    if (!m_service) {
        tryNextService();
        return;
    }
    connect(m_service, &QLowEnergyService::stateChanged, this, [this](QLowEnergyService::ServiceState state) {
        if (state == QLowEnergyService::RemoteServiceDiscovered)
            serviceReady();
    });
    connect(m_service, &QLowEnergyService::errorOccurred, this,
            [this] { fail(QStringLiteral("تعذر الإرسال إلى طابعة البلوتوث %1.").arg(m_target.displayName)); });
    connect(m_service, &QLowEnergyService::characteristicWritten, this, [this] {
        if (m_mode == QLowEnergyService::WriteWithResponse)
            writeNextChunk();
    });
    m_service->discoverDetails();
}

void BleConnector::serviceReady() {
    // A configured characteristic is used as given; without one, the first writable characteristic
    // of the service is taken. Either way, an unusable result moves on to the next service.
    if (!m_target.characteristic.isEmpty()) {
        m_characteristic = m_service->characteristic(QBluetoothUuid(m_target.characteristic));
    } else {
        const QList<QLowEnergyCharacteristic> all = m_service->characteristics();
        const auto found = std::find_if(all.begin(), all.end(), isWritable);
        m_characteristic = found == all.end() ? QLowEnergyCharacteristic() : *found;
    }
    if (!isWritable(m_characteristic)) {
        tryNextService();
        return;
    }
    // When both kinds of write are offered, the confirmed one is preferred, because the printer's
    // replies then set the pace.
    m_mode = (m_characteristic.properties() & QLowEnergyCharacteristic::Write)
                 ? QLowEnergyService::WriteWithResponse
                 : QLowEnergyService::WriteWithoutResponse;
    // Read only now because the MTU belongs to the established connection.
    m_chunk = chunkSizeFor(m_controller->mtu());
    connectionOpened();
}

void BleConnector::writeAll() {
    writeNextChunk();
}

void BleConnector::writeNextChunk() {
    // A delayed timer or a late confirmation can arrive after release() or during closing, when
    // nothing more may be sent.
    if (!m_service || isClosing())
        return;
    // With 50 bytes and pieces of 20, the writes are 20, 20 and 10, and a fourth call ends the
    // job. The end is thus reported after the last confirmation, or one pause after the last
    // unconfirmed piece.
    if (m_written >= bytes().size()) {
        allWritten();
        return;
    }
    const QByteArray piece = bytes().mid(m_written, m_chunk);
    m_written += piece.size();
    m_service->writeCharacteristic(m_characteristic, piece, m_mode);
    progressed();
    // Confirmed writes continue from characteristicWritten instead; starting the timer for them
    // too would send pieces twice as often as they are acknowledged.
    if (m_mode == QLowEnergyService::WriteWithoutResponse)
        QTimer::singleShot(kPaceMilliseconds, this, &BleConnector::writeNextChunk);
}

void BleConnector::close() {
    m_controller->disconnectFromDevice();
    // A controller that is already unconnected emits no further disconnected signal, so the end is
    // reported directly.
    if (m_controller && m_controller->state() == QLowEnergyController::UnconnectedState)
        connectionClosed();
}

void BleConnector::release() {
    if (m_service) {
        // Signals are cut before anything is torn down, so the disconnect caused here is not
        // reported as a failed print. Clearing the pointers makes a second call harmless, which
        // matters because the destructor calls this as well.
        m_service->disconnect(this);
        m_service->deleteLater();
        m_service = nullptr;
    }
    if (m_controller) {
        // The member is cleared before disconnecting, so code that runs during the disconnect no
        // longer finds a controller.
        QLowEnergyController* controller = m_controller;
        m_controller = nullptr;
        controller->disconnect(this);
        if (controller->state() != QLowEnergyController::UnconnectedState)
            controller->disconnectFromDevice();
        controller->deleteLater();
    }
}

QString BleConnector::connectTimeoutText() const {
    return QStringLiteral("لم ترد طابعة البلوتوث %1. شغّلها وقرّبها من الجهاز ثم أعد المحاولة.")
        .arg(m_target.displayName);
}

// Asks the owner to check the paper, whereas the connect text asks for the printer to be switched
// on and brought closer.
QString BleConnector::stalledText() const {
    return QStringLiteral("توقفت طابعة البلوتوث %1 عن استقبال الوصل. تأكد من الورق ثم أعد المحاولة.")
        .arg(m_target.displayName);
}

} // namespace korvanta::printing
