#pragma once

#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace korvanta {

// One program per shop. The first program started on a data directory holds a lock named after
// the directory (the system releases it however the program ends) and listens on a local socket
// of the same name. A later start on that directory finds the lock taken, asks the running
// program through the socket to bring its window to the front, and ends without opening the
// shop's file. Lock and socket live in the user's runtime directory.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& dataDirectory, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Whether this is the program that has the data directory.
    bool isFirst() const { return m_lockFd >= 0 || !m_electionPossible; }

    // For a later start: asks the running program to come to the front, trying for up to timeoutMs
    // while it may still be starting. True when it was asked; false for the first program, and
    // when no program answered (opening the shop then tells whether another process has it).
    bool raisedRunningProgram(int timeoutMs = 5000);

    // Brings the window to the front whenever a later start asks; a request that came before the
    // window existed is honoured at once.
    void raiseOnRequest(QWidget* window);

    // The name of the lock and the socket, the same for every spelling of the directory's path.
    static QString nameFor(const QString& dataDirectory);

signals:
    void raiseRequested();

private:
    void acceptRequests();
    void raiseWindow();

    QString m_socketPath;
    int m_lockFd = -1;
    bool m_electionPossible = true; // false when the lock file cannot be made at all
    QLocalServer m_server;
    QPointer<QWidget> m_window;
    bool m_raisePending = false;
};

} // namespace korvanta
