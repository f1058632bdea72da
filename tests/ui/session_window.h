#pragma once

#include "core/record.h"
#include "core/stamp.h"
#include "support/shell_fixture.h"
#include "ui/pages/dashboard/dashboard_page.h"
#include "ui/pages/dashboard/device_board.h"
#include "ui/pages/dashboard/device_card.h"
#include "ui/sessions/leg_card.h"
#include "ui/sessions/session_dialog.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"

#include <QPushButton>
#include <QTest>

#include <string>

namespace korvanta::test {

inline Json loungeDevice(const std::string& id, const std::string& name, std::int64_t rate, Json extra = {}) {
    Json record = {{"id", id}, {"kind", "device"}, {"name", name}, {"type", "PS5"}, {"rate", rate}};
    if (extra.is_object())
        record.update(extra);
    return record;
}

// A lounge of four consoles (PS5 1 to 3 at 60 an hour, the second one cheaper per head for a
// crowd, and an Xbox out of service), the fixture's staff and a cashier who may start, extend and
// finish only. The clock stands at 16:00 on 5 March 2026; times show in 24 hours.
inline void seedLounge(storage::Transaction& t) {
    StoreFixture::seedStaff(t);
    t.put("entities", "cashier",
          Json{{"id", "cashier"},
               {"kind", "staff"},
               {"name", "منى"},
               {"role", "Employee"},
               {"permissions", {"start", "extend", "finish"}}});
    t.put("entities", "settings",
          Json{{"id", "settings"}, {"kind", "settings"}, {"shop", "صالة النجوم"}, {"time24", true}});
    t.put("entities", "d1", loungeDevice("d1", "PS5 1", 6000));
    t.put("entities", "d2", loungeDevice("d2", "PS5 2", 6000, {{"multiplayerRate", 9000}}));
    t.put("entities", "d3", loungeDevice("d3", "PS5 3", 6000));
    t.put("entities", "d4", loungeDevice("d4", "Xbox 1", 4000, {{"maintenance", true}}));
}

// The lounge with tea on the menu.
inline void seedLoungeWithTea(storage::Transaction& t) {
    seedLounge(t);
    t.put("entities", "tea",
          Json{{"id", "tea"},
               {"kind", "product"},
               {"name", "شاي"},
               {"category", "مشروبات"},
               {"price", 1000},
               {"available", true}});
}

// The real window on the lounge, logged in, with the helpers the session tests share: starting
// play through the store, moving the clock with the window's tick, finding the dialogs on screen.
class Lounge {
public:
    explicit Lounge(const char* user = "owner", const std::function<void(storage::Transaction&)>& seed = seedLounge)
        : shell(seed) {
        shell.shop.clock.set(date("2026-03-05T16:00:00Z"));
        shell.app.resize(1280, 800);
        shell.app.show();
        shell.app.activateWindow();
        // Offscreen windows need not become active; nothing below depends on it.
        static_cast<void>(QTest::qWaitForWindowActive(&shell.app));
        shell.shop.logIn(user);
        shell.app.redraw();
    }

    ui::ShopApp& app() { return shell.app; }
    ui::ShopAppState& state() { return shell.app.state(); }
    ShopStore& store() { return *shell.shop.store; }
    ui::DeviceCard* card(const char* deviceId) {
        auto* page = qobject_cast<ui::DashboardPage*>(shell.app.currentPage());
        return page ? page->board()->card(deviceId) : nullptr;
    }

    // Starts play through the store and returns the session id.
    std::string start(SessionStart request) {
        const std::string first = request.devices.front().first;
        const Completion done = store().startSession(std::move(request));
        if (!done.succeeded())
            qFatal("the lounge could not start play: %s", done.errorMessage().c_str());
        shell.app.redraw();
        return text(*store().legFor(first), "group");
    }
    std::string runningLegOn(const char* deviceId) {
        const RecordPtr leg = store().legFor(deviceId);
        return leg ? text(*leg, "id") : std::string();
    }

    // Moves the shop's clock and lets the window's one-second tick run.
    void pass(Microseconds by) {
        shell.shop.clock.advance(by);
        state().tick();
    }

    // The dialog of that type on screen, the newest when there are several.
    template <class Dialog> Dialog* dialog() {
        Dialog* newest = nullptr;
        for (Dialog* open : shell.app.findChildren<Dialog*>())
            if (open->isVisible())
                newest = open;
        return newest;
    }

    // Opens the session's dialog from its device card, as the cashier does.
    ui::SessionDialog* openFromCard(const char* deviceId) {
        card(deviceId)->findChild<QPushButton*>("cardDetailsButton")->click();
        return dialog<ui::SessionDialog>();
    }

    ShellFixture shell;
};

inline QPushButton* pushButton(QWidget* in, const char* name) {
    return in->findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace korvanta::test
