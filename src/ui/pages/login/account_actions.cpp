/*
 * Passes both login-screen requests unchanged to the ShopStore given at construction and returns
 * the store's own Completion, so errors and timing come from there. The store is held by reference
 * and must outlive this object.
 */
#include "ui/pages/login/account_actions.h"

#include "domain/shop_store.h"

namespace korvanta::ui {

Completion StoreAccountActions::loginAnyLocalAccount(const std::string& username, const std::string& password) {
    return m_store.loginAnyLocalAccount(username, password);
}

Completion StoreAccountActions::provisionAccount(const std::string& accountKey, const std::string& shopName,
                                                 const std::string& ownerName, const std::string& username,
                                                 const std::string& password) {
    return m_store.provisionAccount(accountKey, shopName, ownerName, username, password);
}

} // namespace korvanta::ui
