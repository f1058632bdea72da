#pragma once

#include <string_view>

// The stores of the shop's database file that the store keeps, and the keys it uses in them
// (docs/formats.md). Parked accounts use account_spaces::kStore, the backup service its own store.
namespace korvanta::stores {

inline constexpr std::string_view kEntities = "entities"; // every record, under its id
inline constexpr std::string_view kSyncStore = "sync";
inline constexpr std::string_view kSyncKey = "state"; // the synchronisation state: "dirty", "generation"
inline constexpr std::string_view kAuthStore = "auth";
inline constexpr std::string_view kSessionKey = "session"; // the login session: {"user": id}

} // namespace korvanta::stores
