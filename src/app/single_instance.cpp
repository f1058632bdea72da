#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace korvanta {
namespace {

QString runtimeDirectory() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace

QString SingleInstance::nameFor(const QString& dataDirectory) {
    // The directory exists from here on anyway (the shop's file goes into it); only an existing
    // directory has a canonical path, which resolves links, "..", and a trailing separator.
    QDir().mkpath(dataDirectory);
    const QFileInfo directory(dataDirectory);
    const QString canonical = directory.canonicalFilePath();
    const QString path = canonical.isEmpty() ? directory.absoluteFilePath() : canonical;
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("korvanta-") + QString::fromLatin1(digest.left(16));
}

SingleInstance::SingleInstance(const QString& dataDirectory, QObject* parent) : QObject(parent) {
    const QString base = QDir(runtimeDirectory()).filePath(nameFor(dataDirectory));
    m_socketPath = base + QStringLiteral(".socket");
    const QByteArray lockPath = QFile::encodeName(base + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_electionPossible = false; // no runtime directory to speak of: every start opens the shop itself
        return;
    }
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        ::close(fd);
        return;
    }
    m_lockFd = fd;
    // Only the lock's holder touches the socket, so a socket file left by a program that died is
    // removed here without a race.
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptRequests);
    m_server.listen(m_socketPath);
}

SingleInstance::~SingleInstance() {
    m_server.close();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

bool SingleInstance::raisedRunningProgram(int timeoutMs) {
    if (isFirst())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(250)) {
            // The connection itself is the request.
            socket.write("raise\n");
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return true;
        }
        // The first program may have the lock but not be listening yet.
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return false;
}

void SingleInstance::raiseOnRequest(QWidget* window) {
    m_window = window;
    if (m_raisePending)
        raiseWindow();
}

void SingleInstance::acceptRequests() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromServer();
    }
    raiseWindow();
    emit raiseRequested();
}

void SingleInstance::raiseWindow() {
    if (!m_window) {
        m_raisePending = true;
        return;
    }
    m_raisePending = false;
    // Closing the window minimises it, so a minimised window is the usual case.
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace korvanta
