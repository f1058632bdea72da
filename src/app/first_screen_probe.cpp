/*
 * Reports on standard error what the window showed at its first paint. An event filter notices the
 * paint, takes itself off and queues the message behind it.
 */
#include "app/first_screen_probe.h"

#include "ui/shell/shop_app.h"

#include <QEvent>
#include <QTimer>
#include <QtGlobal>

#include <cstdio>

namespace korvanta {
namespace {

const char* screenOf(QWidget* window) {
    if (const auto* shell = qobject_cast<ui::ShopApp*>(window))
        return shell->isShowingLogin() ? "login" : "working";
    return "fatal";
}

} // namespace

void FirstScreenProbe::watch(QWidget* window) {
    // A variable set to an empty text counts as set. The window owns the filter as its child.
    if (qEnvironmentVariableIsSet("KORVANTA_STARTUP_PROBE"))
        window->installEventFilter(new FirstScreenProbe(window));
}

FirstScreenProbe::FirstScreenProbe(QWidget* window) : QObject(window) {}

bool FirstScreenProbe::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        auto* window = static_cast<QWidget*>(watched);
        window->removeEventFilter(this);
        // Said once the paint that is about to happen is done.
        QTimer::singleShot(0, window, [window] {
            std::fprintf(stderr, "korvanta: first screen painted: %s\n", screenOf(window));
            std::fflush(stderr);
        });
    }
    // False passes the event on; otherwise the window would not paint.
    return false;
}

} // namespace korvanta
