#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace korvanta {

// The fixed status and category texts of the front desk, in the order the screens offer them. The
// store accepts no other value, so a dialog built from these lists can never be refused for them.

inline constexpr std::array<std::string_view, 4> kBookingStatusChoices = {"مؤكد", "وصل العميل", "ملغي", "لم يحضر"};
inline constexpr std::string_view kBookingCancelled = "ملغي";

inline constexpr std::array<std::string_view, 4> kQueueStatuses = {"منتظر", "تم النداء", "بدأ اللعب", "غادر"};

inline constexpr std::array<std::string_view, 4> kControllerStatuses = {"متاحة", "مستخدمة", "شحن", "عطل"};

inline constexpr std::array<std::string_view, 3> kProductCategories = {"مشروبات", "مأكولات", "أخرى"};

template <std::size_t Size> bool isOneOf(const std::array<std::string_view, Size>& choices, std::string_view value) {
    return std::find(choices.begin(), choices.end(), value) != choices.end();
}

} // namespace korvanta
