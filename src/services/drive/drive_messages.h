/*
 * Gathers the fixed Arabic sentences for sign-in and Drive failures as compile-time constants.
 * Being inline, each has a single definition however many sources include it, and each views a
 * string literal, so it stays valid for the whole run. None contains a placeholder, so a text can
 * be shown as it stands.
 */
#pragma once

#include <string_view>

namespace korvanta {

// What the Google sign-in and the Drive client tell the owner when they fail.
inline constexpr std::string_view kBrowserUnavailable = "تعذر فتح متصفح Google";
inline constexpr std::string_view kLinkCancelled = "تم إلغاء ربط Google Drive";
inline constexpr std::string_view kLinkNotCompleted = "تعذر إكمال ربط Google Drive";
inline constexpr std::string_view kAccountUnreadable = "تعذر قراءة حساب Google";
inline constexpr std::string_view kAccountInvalid = "حساب Google غير صالح";
inline constexpr std::string_view kTokenAnswerInvalid = "استجابة Google غير صالحة";
inline constexpr std::string_view kRelinkDrive = "أعد ربط حساب Google Drive من الإعدادات";
inline constexpr std::string_view kDrivePermissionExpired = "انتهى إذن Google Drive؛ أعد الربط";
inline constexpr std::string_view kLinkTimedOut = "انتهت مهلة ربط Google Drive؛ أعد المحاولة";
inline constexpr std::string_view kListenerUnavailable = "تعذر بدء ربط Google Drive على هذا الجهاز";

// Covers three causes in one sentence: the permission, the Drive API not being enabled, and the
// account's storage space.
inline constexpr std::string_view kDriveForbidden = "راجع إذن Google Drive وتفعيل Drive API ومساحة الحساب";
inline constexpr std::string_view kDriveAnswerInvalid = "استجابة Google Drive غير صالحة";
inline constexpr std::string_view kDriveFileIdInvalid = "معرّف نسخة Google Drive غير صالح";
inline constexpr std::string_view kDriveFileNotText = "نسخة Google Drive ليست نصًا صالحًا";

} // namespace korvanta
