#pragma once

#include "core/json.h"

#include <span>
#include <string_view>

namespace korvanta {

// The role of the shop's owner, who passes every permission check and alone manages staff and backups.
inline constexpr char kOwnerRole[] = "Owner";

// Whether the staff record is the owner's. The store's current user is an empty map when nobody is
// logged in, so isOwner(*store.currentUser()) is false then.
bool isOwner(const Json& staff);

// One thing a non-owner may be allowed to do, with the description the owner reads.
struct Permission {
    std::string_view key;
    std::string_view description;
};

// Every permission key, in the order they are listed to the owner.
std::span<const Permission> permissionTable();

// Every key of the table in table order: what an owner record holds.
Json allPermissionKeys();

// What a new staff member may do unless the owner chooses otherwise.
Json defaultStaffPermissions();

} // namespace korvanta
