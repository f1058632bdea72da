#pragma once

#include "support/services_double.h"
#include "support/store_fixture.h"
#include "ui/pages/login/account_actions.h"
#include "ui/shell/shop_app.h"
#include "ui/widgets/toast.h"

#include <QTest>

#include <functional>

namespace korvanta::test {

// The application window on a seeded store in a temporary directory, with the store's own account
// actions, not yet shown. Members go in the order the window needs them, so it is destroyed first.
struct ShellFixture {
    explicit ShellFixture(const std::function<void(storage::Transaction&)>& seed)
        : shop(seed), accounts(*shop.store), app(*shop.store, &accounts, services) {}

    StoreFixture shop;
    ui::StoreAccountActions accounts;
    ServicesDouble services;
    ui::ShopApp app;
};

// The text of the message bar the window shows next, or empty when none comes. The bar is taken
// away, so the next message is told apart from this one.
inline QString takeToast(QWidget& window) {
    ui::Toast* shown = nullptr;
    if (!QTest::qWaitFor([&] { return (shown = window.findChild<ui::Toast*>()) != nullptr; }))
        return {};
    const QString text = shown->text();
    delete shown;
    return text;
}

} // namespace korvanta::test
