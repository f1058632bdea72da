#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "domain/record_map.h"
#include "domain/store_requests.h"

#include <memory>
#include <string_view>

namespace korvanta {

// The refusals of a restore, in the order in which they can arise.
inline constexpr std::string_view kRestoreRunning = "الاستعادة جارية";
inline constexpr std::string_view kRestoreOwnerOnly = "الاستعادة للمالك فقط";
inline constexpr std::string_view kBackupNotJson = "الملف ليس نسخة احتياطية: محتواه ليس نص JSON صالحًا";
inline constexpr std::string_view kBadBackupFile = "ملف النسخة غير صالح";
inline constexpr std::string_view kDamagedBackupRecord = "سجل تالف في النسخة";
inline constexpr std::string_view kBackupWithoutOwner = "النسخة لا تحتوي حساب مالك";

// A snapshot document read for a restore: the members around the records as parsed, and the
// records in document order. Reading is linear in the text however many records it holds,
// because every record leaves the parse tree as soon as it is complete.
struct SnapshotDocument {
    Json header;                      // the top-level members; "items" holds {} when it was an object
    std::shared_ptr<RecordMap> items; // null when "items" is missing or not an object
};

// Null when the text is not JSON or nests deeper than kMaxJsonDepth.
std::unique_ptr<SnapshotDocument> readSnapshotDocument(std::string_view text);

// The two readings readSnapshotDocument chooses between, apart so that tests and the fuzzer can
// hold them against each other. The quick one gives exactly what the general one gives, or null
// for anything outside its reach (another shape, a repeated top-level member, text the quick JSON
// reader declines, text that is not JSON); the general one then decides.
std::unique_ptr<SnapshotDocument> readSnapshotDocumentQuickly(std::string_view text);
std::unique_ptr<SnapshotDocument> readSnapshotDocumentGenerally(std::string_view text);

// True for a plain snapshot document ("format" is "korvanta"), false for anything else that is
// JSON (an encrypted envelope, say). Throws FormatError(kBackupNotJson) for text that is not JSON,
// FormatError(kBadBackupFile) for JSON nested deeper than kMaxJsonDepth.
bool isPlainSnapshot(std::string_view text);

// The records of a snapshot document, checked as a restore must check them. Needs no store and
// runs on any thread; throws the refusal of a document that may not replace the records.
RestoreSet readRestoreSet(std::string_view snapshotText, TimePoint now);

// The safety copy a restore keeps of the records it replaces, with its stored line: tens of
// megabytes at a year of trade, so made on any thread that has time for it.
std::shared_ptr<const storage::RenderedRecord> renderSafetyCopy(const RecordMap& live, TimePoint now);

} // namespace korvanta
