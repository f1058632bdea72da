#pragma once

#include <QObject>
#include <QWidget>

namespace korvanta {

// Start-up timing for support and for the start-up benchmark: with the environment variable
// KORVANTA_STARTUP_PROBE set, the program writes one line to its standard error once its first
// window has been painted, naming what it shows: "korvanta: first screen painted: login" (or
// "working" when somebody stayed logged in, or "fatal"). Without the variable it does nothing.
class FirstScreenProbe : public QObject {
    Q_OBJECT

public:
    static void watch(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstScreenProbe(QWidget* window);
};

} // namespace korvanta
