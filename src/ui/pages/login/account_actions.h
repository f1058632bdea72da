#pragma once

#include "domain/completion.h"

#include <string>

namespace korvanta {
class ShopStore;
}

namespace korvanta::ui {

// What the login screen asks of the accounts: log in with any account of this machine, or
// create the shop account. Both settle later (hashing runs off the user-interface thread) and
// make the new user current on success; a failure carries the sentence to show.
class AccountActions {
public:
    virtual ~AccountActions() = default;
    virtual Completion loginAnyLocalAccount(const std::string& username, const std::string& password) = 0;
    virtual Completion provisionAccount(const std::string& accountKey, const std::string& shopName,
                                        const std::string& ownerName, const std::string& username,
                                        const std::string& password) = 0;
};

// The accounts of the store itself.
class StoreAccountActions final : public AccountActions {
public:
    explicit StoreAccountActions(ShopStore& store) : m_store(store) {}
    Completion loginAnyLocalAccount(const std::string& username, const std::string& password) override;
    Completion provisionAccount(const std::string& accountKey, const std::string& shopName,
                                const std::string& ownerName, const std::string& username,
                                const std::string& password) override;

private:
    ShopStore& m_store;
};

} // namespace korvanta::ui
