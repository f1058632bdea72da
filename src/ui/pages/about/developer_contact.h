#pragma once

namespace korvanta::ui {

// Who answers for this program, as the about page shows it. Kept here alone so that a build for
// another distributor changes one file.
inline constexpr char kDeveloperName[] = "فريق Korvanta";
inline constexpr char kDeveloperPhone[] = "+20 100 000 0000";

} // namespace korvanta::ui
