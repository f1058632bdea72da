/*
 * Runs one search for classic and Low Energy devices together and hands the result to a callback.
 * Both the agent's error signal and its finished signal lead to the same closing step, which runs
 * once, retires the agent and posts the callback to the event loop. Each discovered device is
 * turned into a FoundPrinter on the way, and failures become a sentence for the user. The agent
 * belongs to the application object, so a QCoreApplication must exist before a search starts.
 */
#include "services/printing/bluetooth_scan.h"

#include "services/printing/bluetooth_connector.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QCoreApplication>
#include <QTimer>

#include <memory>

namespace korvanta::printing {
namespace {

// GATT services that Bluetooth Low Energy receipt printers commonly offer for raw ESC/POS, with
// the characteristic that takes the bytes.
struct PrintingService {
    const char* service;
    const char* characteristic;
};
// Order is priority: for a device that advertises several of these services, the first row that
// matches is used.
constexpr PrintingService kPrintingServices[] = {
    {"000018f0-0000-1000-8000-00805f9b34fb", "00002af1-0000-1000-8000-00805f9b34fb"},
    {"e7810a71-73ae-499d-8c15-faa9aef0c3f2", "bef8d6c9-9c21-4c9e-b632-bd58c1009f9f"},
    {"49535343-fe7d-4ae5-8fa9-9fafd205e455", "49535343-8841-43f4-a8d4-ecbe34729bb3"},
};

// A device that reports neither radio type keeps Kind::Other and carries only its name.
FoundPrinter foundPrinterOf(const QBluetoothDeviceInfo& info) {
    FoundPrinter printer;
    printer.name = info.name();
    const auto configurations = info.coreConfigurations();
    // Tested first, so a device that offers both radios is listed as Classic and gets an address
    // but no deviceId.
    if (configurations & QBluetoothDeviceInfo::BaseRateCoreConfiguration) {
        printer.kind = FoundPrinter::Kind::Classic;
        printer.address = info.address().toString();
    } else if (configurations & QBluetoothDeviceInfo::LowEnergyCoreConfiguration) {
        printer.kind = FoundPrinter::Kind::Ble;
        // Some platforms hide the Bluetooth address and give a device UUID instead, so the UUID is
        // preferred when there is one.
        printer.deviceId = info.deviceUuid().isNull() ? info.address().toString() : info.deviceUuid().toString();
        const QList<QBluetoothUuid> advertised = info.serviceUuids();
        // Without a match both UUIDs stay empty, and the device is still listed.
        for (const PrintingService& known : kPrintingServices)
            if (advertised.contains(QBluetoothUuid(QString::fromLatin1(known.service)))) {
                printer.serviceUuid = QString::fromLatin1(known.service);
                printer.characteristicUuid = QString::fromLatin1(known.characteristic);
                break;
            }
    }
    return printer;
}

QString failureText(QBluetoothDeviceDiscoveryAgent::Error error, const QString& detail) {
    // Without an adapter BlueZ reports an input/output error rather than an invalid adapter.
    if (QBluetoothLocalDevice::allDevices().isEmpty())
        return noBluetoothAdapterText();
    switch (error) {
    case QBluetoothDeviceDiscoveryAgent::PoweredOffError:
        return QStringLiteral("البلوتوث مغلق. شغّله ثم أعد البحث.");
    case QBluetoothDeviceDiscoveryAgent::InvalidBluetoothAdapterError:
        return noBluetoothAdapterText();
    case QBluetoothDeviceDiscoveryAgent::MissingPermissionsError:
        return QStringLiteral("لا يملك البرنامج إذن استخدام البلوتوث على هذا الجهاز.");
    default:
        return QStringLiteral("تعذر البحث عن طابعات البلوتوث (%1).").arg(detail);
    }
}

} // namespace

void scanForPrinters(ScanDone done, std::chrono::milliseconds duration) {
    auto* agent = new QBluetoothDeviceDiscoveryAgent(QCoreApplication::instance());
    // This limits only the Low Energy part of the search. Qt takes 0 as no limit, so finished
    // would not come by itself.
    agent->setLowEnergyDiscoveryTimeout(static_cast<int>(duration.count()));
    // Shared because both signal handlers below hold their own copy of end, and a plain bool would
    // be copied along with it.
    auto ended = std::make_shared<bool>(false);
    auto end = [agent, ended, done = std::move(done)](std::vector<FoundPrinter> printers, QString failure) {
        if (*ended)
            return;
        *ended = true;
        // Cut off before stop(), so that nothing stop() emits comes back into these handlers.
        agent->disconnect();
        agent->stop();
        agent->deleteLater();
        // Not in the agent's context: it is already on its way out.
        QTimer::singleShot(0, [done, printers = std::move(printers), failure] { done(printers, failure); });
    };
    // Without an adapter the agent reports its error inside start(), so it is heard before.
    QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, agent,
                     [agent, end](QBluetoothDeviceDiscoveryAgent::Error error) {
                         end({}, failureText(error, agent->errorString()));
                     });
    QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::finished, agent, [agent, end] {
        std::vector<FoundPrinter> printers;
        // Nothing is filtered out here: headsets and phones are passed on along with printers.
        for (const QBluetoothDeviceInfo& info : agent->discoveredDevices())
            printers.push_back(foundPrinterOf(info));
        end(std::move(printers), QString());
    });
    agent->start(QBluetoothDeviceDiscoveryAgent::ClassicMethod | QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

} // namespace korvanta::printing
