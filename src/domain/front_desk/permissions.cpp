/*
 * Keeps the fixed table of staff permissions and derives the owner's full key list from it, so a
 * new row reaches both without further edits.
 */
#include "domain/front_desk/permissions.h"

#include "core/record.h"

#include <array>

namespace korvanta {
namespace {

// The keys must match the strings given to _mutate, such as "start" or "transfer". The size must
// match too: an extra row does not compile, and a missing one leaves an empty key at the end.
constexpr std::array<Permission, 22> kPermissions{{
    {"products", "إدارة أصناف المأكولات والمشروبات"},
    {"orders", "إضافة طلبات للجلسة"},
    {"cancelOrder", "إلغاء طلبات المأكولات والمشروبات"},
    {"history", "تصحيح وأرشفة الجلسات السابقة"},
    {"start", "بدء الجلسات"},
    {"finish", "إنهاء الجلسات"},
    {"extend", "تمديد الوقت"},
    {"edit", "تعديل الوقت"},
    {"transfer", "نقل الأجهزة"},
    {"book", "إنشاء الحجوزات"},
    {"cancel", "إلغاء الحجوزات"},
    {"devices", "إدارة الأجهزة"},
    {"prices", "تعديل الأسعار"},
    {"reports", "مشاهدة التقارير"},
    {"customers", "إدارة العملاء"},
    {"queue", "إدارة قائمة الانتظار"},
    {"controllers", "إدارة الكنترولرز"},
    {"games", "إدارة الألعاب على الأجهزة"},
    {"players", "تغيير عدد اللاعبين أثناء الجلسة"},
    {"credits", "إضافة واستخدام رصيد الساعات"},
    {"undoFinish", "استرجاع جلسة انتهت بالخطأ"},
    {"backup", "النسخ الاحتياطي"},
}};

} // namespace

bool isOwner(const Json& staff) {
    return textView(staff, "role") == kOwnerRole;
}

std::span<const Permission> permissionTable() {
    return kPermissions;
}

Json allPermissionKeys() {
    Json keys = Json::array();
    for (const Permission& permission : kPermissions)
        keys.push_back(std::string(permission.key));
    return keys;
}

// These keys are written out by hand, so renaming one in the table means renaming it here.
Json defaultStaffPermissions() {
    return Json{"start", "finish", "extend", "book", "customers"};
}

} // namespace korvanta
