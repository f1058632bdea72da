#pragma once

#include "support/services_double.h"
#include "support/store_fixture.h"
#include "ui/pages/login/account_actions.h"
#include "ui/shell/shop_app.h"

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

} // namespace korvanta::test
