#pragma once

#include "core/clock.h"
#include "domain/record_map.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvanta {
namespace storage {
class RenderedRecord;
}

// What the screens hand to the store's operations, and the two records sets a backup or a restore
// carries. Plain values: the store checks every field itself and refuses what it may not take.

// Devices of a start with their players, in the order chosen; a device given twice keeps its
// first place and takes the later players, as a map would.
using DevicePlayers = std::vector<std::pair<std::string, std::int64_t>>;

struct SessionStart {
    std::optional<std::string> bookingId = {}; // the booking converted into the session
    DevicePlayers devices = {};
    std::optional<std::string> groupId = {}; // an open group session to add the devices to
    bool isGroup = false;
    std::optional<std::int64_t> minutes = {}; // none for open play
    std::string name = {};
    std::string phone = {};
};

struct DeviceFields {
    std::vector<std::string> games = {}; // as typed; the store trims them and drops empty and repeated ones
    std::optional<std::int64_t> groupRate = {};
    std::optional<std::string> id = {}; // none for a new device
    bool maintenance = false;
    std::optional<std::int64_t> multiplayerRate = {};
    std::string name = {};
    std::string notes = {};
    std::int64_t rate = 0;
    std::string type = {};
    bool vip = false;
};

struct BookingRequest {
    std::vector<std::string> devices = {}; // ignored when deviceCount is given
    bool isGroup = false;
    std::int64_t minutes = 0;
    std::string name = {};
    std::string notes = {};
    std::string phone = {};
    std::int64_t players = 1;
    std::optional<std::int64_t> deviceCount = {}; // let the store pick this many free devices
    TimePoint start = {};
};

struct QueueRequest {
    std::string deviceType = {};
    std::string name = {};
    std::string phone = {};
    std::int64_t players = 1;
};

struct ProductFields {
    bool available = true;
    std::string category = {};
    std::optional<std::string> id = {}; // none for a new product
    std::optional<std::string> image = {};
    std::string name = {};
    std::int64_t price = 0;
};

// The records and generation of one moment. The records are immutable, so data() may render
// the snapshot document on any thread, long after the moment has passed.
struct BackupSnapshot {
    std::shared_ptr<const RecordMap> items = {};
    std::int64_t generation = 0;
    TimePoint createdAt = {};
    std::string data() const;
};

// The records of a snapshot document, checked as a restore must check them (readRestoreSet).
struct RestoreSet {
    std::shared_ptr<const RecordMap> items = {};
    std::string accountKey = {};       // the restored settings' "accountKey", or empty
    std::string accountSpaceData = {}; // the snapshot document to park under accountKey
    // Optional: the safety copy rendered ahead, off this thread, from the records that were live
    // then (renderSafetyCopy). The restore uses it only if those are still the live records when
    // it runs.
    std::shared_ptr<const RecordMap> safetyCopyOf = {};
    std::shared_ptr<const storage::RenderedRecord> safetyCopy = {};
};

} // namespace korvanta
