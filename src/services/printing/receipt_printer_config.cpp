// The printer configuration: which printer the shop uses, as stored in the settings record.
#include "services/printing/receipt_printer.h"

#include "core/record.h"
#include "core/state_error.h"
#include "domain/shop_store.h"
#include "services/printing/paper_format.h"

namespace korvanta::printing {
namespace {

constexpr int kDefaultPort = 9100;

QString qText(const Json& record, std::string_view key) {
    return QString::fromStdString(text(record, key));
}

// A missing port, or one stored as anything but an integer, such as the text "9100", gives the
// default. An integer is returned as stored, even out of range; _device checks it.
std::int64_t portOf(const Json& configuration) {
    const auto port = configuration.find("port");
    return port != configuration.end() && port->is_number_integer() ? port->get<std::int64_t>() : kDefaultPort;
}

// Any width other than 80 is shown as 58.
QString paperText(const Json& configuration) {
    return paperOf(configuration).millimetres == 80 ? QStringLiteral("80 مم") : QStringLiteral("58 مم");
}

// A name the printer reported, or the fallback when it reported none.
QString nameOr(const Json& configuration, const QString& fallback) {
    const QString name = qText(configuration, "name");
    return name.isEmpty() ? fallback : name;
}

} // namespace

ReceiptPrinter::ReceiptPrinter(ConnectionLimits limits, QString fontFamily)
    : m_limits(limits), m_fontFamily(std::move(fontFamily)) {}

// Checks only that the field its type depends on is filled in. The port is not looked at, so
// _device can still refuse a configuration that passes here.
bool ReceiptPrinter::isConfigured(const Json& configuration) {
    if (!configuration.is_object())
        return false;
    const std::string type = text(configuration, "type");
    if (type == "bluetooth")
        return !text(configuration, "address").empty();
    if (type == "ble")
        return !text(configuration, "deviceId").empty();
    if (type == "network")
        return !text(configuration, "host").empty();
    return false;
}

QString ReceiptPrinter::description(const Json& configuration) {
    if (!isConfigured(configuration))
        return QStringLiteral("لم يتم اختيار طابعة بعد");
    // The multi-argument arg() fills all places in one pass, so a host or name containing "%2" is
    // not itself replaced.
    if (text(configuration, "type") == "network")
        return QStringLiteral("واي فاي: %1:%2 • %3")
            .arg(qText(configuration, "host"), QString::number(portOf(configuration)), paperText(configuration));
    return QStringLiteral("بلوتوث: %1 • %2")
        .arg(nameOr(configuration, QStringLiteral("طابعة")), paperText(configuration));
}

// The port comes in as 64 bits so that the range check sees the number as entered, before any
// narrowing.
Json ReceiptPrinter::networkConfig(const QString& host, int paper, qint64 port) {
    const QString trimmed = host.trimmed();
    if (trimmed.isEmpty() || port < 1 || port > 65535)
        throw StateError("أدخل عنوان IP صحيحاً ومنفذ الطابعة");
    return Json{{"type", "network"}, {"host", trimmed.toStdString()}, {"port", port}, {"paper", paper}};
}

// The keys written here are the ones isConfigured, description and _device read back; rename them
// together, or printers already saved stop working. The type text decides which of the other keys
// are read.
Json ReceiptPrinter::bluetoothConfig(const FoundPrinter& device, int paper) {
    switch (device.kind) {
    case FoundPrinter::Kind::Classic:
        return Json{{"type", "bluetooth"},
                    {"name", device.name.toStdString()},
                    {"address", device.address.toStdString()},
                    {"paper", paper}};
    case FoundPrinter::Kind::Ble:
        return Json{{"type", "ble"},
                    {"name", device.name.toStdString()},
                    {"deviceId", device.deviceId.toStdString()},
                    {"serviceUuid", device.serviceUuid.toStdString()},
                    {"txCharacteristicUuid", device.characteristicUuid.toStdString()},
                    {"paper", paper}};
    // Leaves the switch for the refusal below, as does a kind with no case of its own.
    case FoundPrinter::Kind::Other:
        break;
    }
    throw StateError("نوع الطابعة المختار غير مدعوم");
}

// Turns the stored record into a connector's target. It refuses an unknown type, a record that is
// not an object and a port out of range, but lets an empty host, address or device id through;
// printInvoice asks isConfigured first.
PrinterTarget ReceiptPrinter::_device(const Json& configuration) {
    const std::string type = configuration.is_object() ? text(configuration, "type") : std::string();
    PrinterTarget target;
    if (type == "network") {
        const std::int64_t port = portOf(configuration);
        // Must come before the cast to 16 bits below, which would quietly turn 70000 into 4464.
        if (port < 1 || port > 65535)
            throw StateError("إعداد الطابعة غير صالح");
        target.kind = PrinterTarget::Kind::Network;
        target.displayName = QStringLiteral("Wi-Fi printer");
        target.host = qText(configuration, "host");
        target.port = static_cast<quint16>(port);
    } else if (type == "bluetooth") {
        target.kind = PrinterTarget::Kind::Bluetooth;
        target.displayName = nameOr(configuration, QStringLiteral("Bluetooth printer"));
        target.address = qText(configuration, "address");
    } else if (type == "ble") {
        target.kind = PrinterTarget::Kind::Ble;
        target.displayName = nameOr(configuration, QStringLiteral("Bluetooth printer"));
        target.deviceId = qText(configuration, "deviceId");
        // May be empty, as may the characteristic; the target then stands for the first writable
        // one.
        target.serviceUuid = qText(configuration, "serviceUuid");
        target.characteristic = qText(configuration, "txCharacteristicUuid");
    } else {
        throw StateError("إعداد الطابعة غير صالح");
    }
    return target;
}

// Stores the configuration as given, without checking it; the refusals are in networkConfig and
// bluetoothConfig, which build it.
Completion ReceiptPrinter::saveConfiguration(ShopStore& store, const Json& configuration) {
    return store.saveSettings(Json{{"printer", configuration}});
}

void ReceiptPrinter::scanBluetooth(ScanDone done) const {
    scanForPrinters(std::move(done));
}

} // namespace korvanta::printing
