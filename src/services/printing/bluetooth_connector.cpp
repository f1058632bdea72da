/*
 * Sends one job to a classic Bluetooth printer through an RFCOMM socket. open() creates the socket
 * and wires its signals, and the base class then has writeAll() hand over the bytes and close()
 * hang up. What the socket reports reaches the base class as connectionOpened(),
 * connectionClosed() or fail(). isClosing() decides whether a hang-up is the normal end or a
 * broken job. m_socket is null before open() and after release().
 */
#include "services/printing/bluetooth_connector.h"

#include <QBluetoothAddress>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>

namespace korvanta::printing {

QString noBluetoothAdapterText() {
    return QStringLiteral("لا يوجد بلوتوث يعمل على هذا الجهاز. شغّل البلوتوث ثم أعد المحاولة.");
}

BluetoothConnector::BluetoothConnector(QString address, QString name, ConnectionLimits limits)
    : PrinterConnector(limits), m_address(std::move(address)), m_name(std::move(name)) {}

BluetoothConnector::~BluetoothConnector() {
    // Called here because a virtual call from the base destructor would no longer reach this
    // class's release().
    release();
}

void BluetoothConnector::open() {
    const QBluetoothAddress address(m_address);
    if (address.isNull()) {
        fail(QStringLiteral("عنوان طابعة البلوتوث %1 غير صالح. اختر الطابعة من جديد.").arg(m_address));
        return;
    }
    // Asked before the socket exists, so a machine without an adapter gets its own sentence rather
    // than a general socket error.
    if (QBluetoothLocalDevice::allDevices().isEmpty()) {
        fail(noBluetoothAdapterText());
        return;
    }
    m_socket = new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol, this);
    connect(m_socket, &QBluetoothSocket::connected, this, [this] { connectionOpened(); });
    connect(m_socket, &QBluetoothSocket::errorOccurred, this, &BluetoothConnector::onError);
    connect(m_socket, &QBluetoothSocket::disconnected, this, [this] {
        if (isClosing())
            connectionClosed();
        else
            fail(QStringLiteral("قطعت طابعة البلوتوث %1 الاتصال قبل اكتمال الوصل.").arg(m_name));
    });
    m_socket->connectToService(address, QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
}

void BluetoothConnector::writeAll() {
    writeTo(*m_socket);
}

void BluetoothConnector::close() {
    m_socket->disconnectFromService();
    // The disconnected handler can run inside the call above and lead to release(), so m_socket is
    // tested again before use. A socket that is already unconnected may send no further signal, so
    // the end is reported here.
    if (m_socket && m_socket->state() == QBluetoothSocket::SocketState::UnconnectedState)
        connectionClosed();
}

void BluetoothConnector::release() {
    if (!m_socket)
        return;
    QBluetoothSocket* socket = m_socket;
    // Cleared first, so a nested or second release() returns at once.
    m_socket = nullptr;
    // Must come before abort(), whose disconnected signal would otherwise be taken for a printer
    // that hung up early.
    socket->disconnect(this);
    socket->abort();
    // Deletion waits for the event loop because one of the socket's own signals may still be
    // running.
    socket->deleteLater();
}

void BluetoothConnector::onError(QBluetoothSocket::SocketError error) {
    // Once closing has begun, the printer hanging up is the expected end, and the disconnected
    // handler deals with it.
    if (isClosing() && error == QBluetoothSocket::SocketError::RemoteHostClosedError)
        return;
    switch (error) {
    case QBluetoothSocket::SocketError::HostNotFoundError:
    case QBluetoothSocket::SocketError::ServiceNotFoundError:
        fail(QStringLiteral("لم يتم العثور على طابعة البلوتوث %1. شغّلها وتأكد أنها مقترنة بهذا الجهاز.").arg(m_name));
        return;
    case QBluetoothSocket::SocketError::RemoteHostClosedError:
        fail(QStringLiteral("قطعت طابعة البلوتوث %1 الاتصال قبل اكتمال الوصل.").arg(m_name));
        return;
    case QBluetoothSocket::SocketError::MissingPermissionsError:
        fail(QStringLiteral("لا يملك البرنامج إذن استخدام البلوتوث على هذا الجهاز."));
        return;
    default:
        // Errors without a sentence of their own carry the socket's text, or the bare error number
        // if the socket is already gone.
        fail(QStringLiteral("تعذر الاتصال بطابعة البلوتوث %1 (%2).")
                 .arg(m_name, m_socket ? m_socket->errorString() : QString::number(int(error))));
        return;
    }
}

QString BluetoothConnector::connectTimeoutText() const {
    return QStringLiteral("لم ترد طابعة البلوتوث %1. شغّلها وقرّبها من الجهاز ثم أعد المحاولة.").arg(m_name);
}

QString BluetoothConnector::stalledText() const {
    return QStringLiteral("توقفت طابعة البلوتوث %1 عن استقبال الوصل. تأكد من الورق ثم أعد المحاولة.").arg(m_name);
}

} // namespace korvanta::printing
