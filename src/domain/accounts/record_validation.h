#pragma once

#include "domain/record_map.h"

#include <string_view>

namespace korvanta {

inline constexpr std::string_view kBadRecordId = "معرف سجل غير صالح في النسخة";
inline constexpr std::string_view kBadLeg = "جلسة غير صالحة في النسخة";
inline constexpr std::string_view kTwoRunningLegs = "النسخة تحتوي جلستين نشطتين لنفس الجهاز";
inline constexpr std::string_view kBadProduct = "صنف غير صالح في النسخة";
inline constexpr std::string_view kBadOrder = "طلب مأكولات أو مشروبات غير صالح في النسخة";
inline constexpr std::string_view kBadBooking = "حجز غير صالح في النسخة";
inline constexpr std::string_view kBadImage = "صورة غير صالحة في النسخة";
inline constexpr std::string_view kBadDateFormat = "تاريخ غير صالح في النسخة: الوقت ليس بصيغة ISO 8601";
inline constexpr std::string_view kBadImageEncoding = "صورة تالفة في النسخة: بياناتها ليست ترميز Base64 صالحًا";

inline constexpr std::size_t kMaxImageCharacters = 500000;

// The check a complete set of records from outside (a restored backup, another shop's parked
// data) must pass before it may replace the live records, so the rest of the program never meets
// a record it cannot handle. Checks the records in map order and throws the first problem as a
// StateError (a FormatError for a bad date-time or bad Base64); changes nothing.
void validateRecords(const RecordMap& records);

} // namespace korvanta
