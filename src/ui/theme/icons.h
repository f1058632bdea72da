/*
 * Keeps the icon names in a single macro table and derives everything else from it by expansion.
 * Each row pairs a C++ identifier with the text of the icon name, and the macro passed as X
 * decides what a row turns into. Here the rows become character constants, and allNames() expands
 * the same rows into a string list, so a new row reaches both without further edits. Code passes a
 * constant, or a name held as text, to glyphFor() to get the string to draw with the icon font.
 * The constants keep their style suffix, so they must go through glyphFor() before being drawn as
 * text.
 */
#pragma once

#include <QString>
#include <QStringList>

namespace korvanta::ui::icons {

// Every standard Material icon the program names, in one list, so that a test can check that the
// bundled icon font draws each of them. A name may carry a style suffix (_outlined, _rounded,
// _filled) that picks an image in the navigation-image table; the font draws the base glyph.
#define KORVANTA_MATERIAL_ICONS(X)                                                                                     \
    X(kAdd, "add")                                                                                                     \
    X(kAddBusiness, "add_business")                                                                                    \
    X(kAdminPanelSettingsOutlined, "admin_panel_settings_outlined")                                                    \
    X(kAlternateEmail, "alternate_email")                                                                              \
    X(kApps, "apps")                                                                                                   \
    X(kArchiveOutlined, "archive_outlined")                                                                            \
    X(kBackup, "backup")                                                                                               \
    X(kBadgeOutlined, "badge_outlined")                                                                                \
    X(kBatteryChargingFullRounded, "battery_charging_full_rounded")                                                    \
    X(kBluetooth, "bluetooth")                                                                                         \
    X(kBolt, "bolt")                                                                                                   \
    X(kBoltRounded, "bolt_rounded")                                                                                    \
    X(kBuild, "build")                                                                                                 \
    X(kCalendarMonthOutlined, "calendar_month_outlined")                                                               \
    X(kCalendarTodayOutlined, "calendar_today_outlined")                                                               \
    X(kCallSplit, "call_split")                                                                                        \
    X(kCheck, "check")                                                                                                 \
    X(kCheckCircle, "check_circle")                                                                                    \
    X(kCheckCircleOutline, "check_circle_outline")                                                                     \
    X(kChevronLeft, "chevron_left")                                                                                    \
    X(kChevronRight, "chevron_right")                                                                                  \
    X(kClose, "close")                                                                                                 \
    X(kCloudDownload, "cloud_download")                                                                                \
    X(kCloudOffOutlined, "cloud_off_outlined")                                                                         \
    X(kCloudUpload, "cloud_upload")                                                                                    \
    X(kCode, "code")                                                                                                   \
    X(kContentCopy, "content_copy")                                                                                    \
    X(kDashboard, "dashboard")                                                                                         \
    X(kDesktopWindows, "desktop_windows")                                                                              \
    X(kDeleteOutline, "delete_outline")                                                                                \
    X(kDevices, "devices")                                                                                             \
    X(kDownload, "download")                                                                                           \
    X(kEdit, "edit")                                                                                                   \
    X(kEditCalendar, "edit_calendar")                                                                                  \
    X(kEditNote, "edit_note")                                                                                          \
    X(kEvent, "event")                                                                                                 \
    X(kEventAvailableOutlined, "event_available_outlined")                                                             \
    X(kEventAvailableRounded, "event_available_rounded")                                                               \
    X(kEventBusy, "event_busy")                                                                                        \
    X(kEventBusyRounded, "event_busy_rounded")                                                                         \
    X(kExpandLess, "expand_less")                                                                                      \
    X(kExpandMore, "expand_more")                                                                                      \
    X(kFilterAlt, "filter_alt")                                                                                        \
    X(kFilterList, "filter_list")                                                                                      \
    X(kFolderOpen, "folder_open")                                                                                      \
    X(kGamepad, "gamepad")                                                                                             \
    X(kGamepadOutlined, "gamepad_outlined")                                                                            \
    X(kGamepadRounded, "gamepad_rounded")                                                                              \
    X(kGroupAdd, "group_add")                                                                                          \
    X(kGroups, "groups")                                                                                               \
    X(kGroups2Outlined, "groups_2_outlined")                                                                           \
    X(kGroups2Rounded, "groups_2_rounded")                                                                             \
    X(kHistory, "history")                                                                                             \
    X(kHourglassBottomRounded, "hourglass_bottom_rounded")                                                             \
    X(kImage, "image")                                                                                                 \
    X(kInsights, "insights")                                                                                           \
    X(kLink, "link")                                                                                                   \
    X(kLinkOff, "link_off")                                                                                            \
    X(kLocalCafe, "local_cafe")                                                                                        \
    X(kLock, "lock")                                                                                                   \
    X(kLockClockOutlined, "lock_clock_outlined")                                                                       \
    X(kLockOutline, "lock_outline")                                                                                    \
    X(kLogin, "login")                                                                                                 \
    X(kLogout, "logout")                                                                                               \
    X(kMenu, "menu")                                                                                                   \
    X(kMoreTime, "more_time")                                                                                          \
    X(kMoreVert, "more_vert")                                                                                          \
    X(kNotifications, "notifications")                                                                                 \
    X(kNotificationsActiveOutlined, "notifications_active_outlined")                                                   \
    X(kNotificationsNoneRounded, "notifications_none_rounded")                                                         \
    X(kPaletteOutlined, "palette_outlined")                                                                            \
    X(kPaymentsOutlined, "payments_outlined")                                                                          \
    X(kPeople, "people")                                                                                               \
    X(kPeopleOutline, "people_outline")                                                                                \
    X(kPerson, "person")                                                                                               \
    X(kPersonAdd, "person_add")                                                                                        \
    X(kPersonOutline, "person_outline")                                                                                \
    X(kPhone, "phone")                                                                                                 \
    X(kPlayArrow, "play_arrow")                                                                                        \
    X(kPrint, "print")                                                                                                 \
    X(kQueueOutlined, "queue_outlined")                                                                                \
    X(kQueueRounded, "queue_rounded")                                                                                  \
    X(kReceiptLongOutlined, "receipt_long_outlined")                                                                   \
    X(kRemove, "remove")                                                                                               \
    X(kRemoveCircleOutline, "remove_circle_outline")                                                                   \
    X(kRestaurantMenu, "restaurant_menu")                                                                              \
    X(kRestore, "restore")                                                                                             \
    X(kSaveAlt, "save_alt")                                                                                            \
    X(kSchedule, "schedule")                                                                                           \
    X(kSearch, "search")                                                                                               \
    X(kSearchOff, "search_off")                                                                                        \
    X(kSecurity, "security")                                                                                           \
    X(kSettings, "settings")                                                                                           \
    X(kSportsEsports, "sports_esports")                                                                                \
    X(kSportsEsportsOutlined, "sports_esports_outlined")                                                               \
    X(kSportsEsportsRounded, "sports_esports_rounded")                                                                 \
    X(kStorefront, "storefront")                                                                                       \
    X(kStorefrontOutlined, "storefront_outlined")                                                                      \
    X(kSwapHoriz, "swap_horiz")                                                                                        \
    X(kTimer, "timer")                                                                                                 \
    X(kTimerOutlined, "timer_outlined")                                                                                \
    X(kTrendingUp, "trending_up")                                                                                      \
    X(kUndo, "undo")                                                                                                   \
    X(kToggleOn, "toggle_on")                                                                                          \
    X(kUploadFile, "upload_file")                                                                                      \
    X(kVerified, "verified")                                                                                           \
    X(kVerifiedUser, "verified_user")                                                                                  \
    X(kVpnKey, "vpn_key")                                                                                              \
    X(kWifi, "wifi")                                                                                                   \
    X(kWorkspacePremiumFilled, "workspace_premium_filled")                                                             \
    X(kWorkspacePremiumOutlined, "workspace_premium_outlined")

// Turns a row such as X(kAdd, "add") into an inline constexpr char array named kAdd that holds
// "add" and its terminating zero. Being inline, the array is one shared object however many source
// files include this header. The name has to be a string literal, both to initialise the array
// here and to fit QStringLiteral in allNames(). Two rows with the same identifier fail to compile
// as a redefinition, while two identifiers with the same name compile without complaint.
#define KORVANTA_DECLARE_ICON(id, name) inline constexpr char id[] = name;
// Each row brings its own semicolon, so none follows the call. When adding a row to the table, end
// it with a backslash unless it is the last one, because a row without it cuts the macro short. A
// // comment inside the table would swallow the rows after it, since continued lines are joined
// before comments are removed. The helper macro can be undefined right after this line because the
// expansion has already happened, whereas the table macro has to stay defined for allNames().
KORVANTA_MATERIAL_ICONS(KORVANTA_DECLARE_ICON)
#undef KORVANTA_DECLARE_ICON

// Every icon name above.
QStringList allNames();

// The ligature the icon font draws for an icon name: the name without its style suffix, with
// the few names this font version lacks drawn as their closest sibling.
QString glyphFor(const QString& icon);

} // namespace korvanta::ui::icons
