/*
 * Turns an icon name into a widget by way of one constant table. neonNameFor scans the rows in
 * order for the name and yields the image of the row that holds it; semanticIcon builds a
 * navigation image from a hit and a plain glyph from a miss. Nothing is cached between calls.
 */
#include "ui/widgets/semantic_icon.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/korvanta_nav_icon.h"
#include "ui/widgets/material_icon.h"

#include <cmath>

namespace korvanta::ui {
namespace {

// An initializer_list does not own its elements. The name arrays live as long as the table because
// the rows are brace-initialised in place at namespace scope; a Row assigned from a temporary list
// would be left pointing at a dead array.
struct Row {
    std::initializer_list<const char*> icons;
    const char* image;
};

const Row kTable[] = {
    {{icons::kSearch, icons::kSearchOff}, "search"},
    {{icons::kCloudOffOutlined}, "offline"},
    {{icons::kLockOutline, icons::kLockClockOutlined, icons::kAdminPanelSettingsOutlined}, "locked"},
    {{icons::kPaymentsOutlined}, "revenue"},
    {{icons::kTimerOutlined, icons::kHourglassBottomRounded}, "timer"},
    {{icons::kQueueRounded, icons::kQueueOutlined}, "queue"},
    {{icons::kBatteryChargingFullRounded}, "battery"},
    {{icons::kNotificationsActiveOutlined, icons::kNotificationsNoneRounded}, "notification"},
    {{icons::kStorefrontOutlined}, "storefront"},
    {{icons::kPaletteOutlined}, "palette"},
    {{icons::kGroups2Outlined, icons::kGroups2Rounded}, "groups"},
    {{icons::kPeopleOutline, icons::kPersonOutline}, "customers"},
    {{icons::kSportsEsportsOutlined, icons::kSportsEsportsRounded, icons::kGamepadOutlined, icons::kGamepadRounded},
     "devices"},
    {{icons::kCalendarTodayOutlined, icons::kCalendarMonthOutlined, icons::kEventAvailableOutlined,
      icons::kEventAvailableRounded, icons::kEventBusyRounded},
     "bookings"},
    {{icons::kHistory}, "history"},
    {{icons::kReceiptLongOutlined}, "activity"},
    {{icons::kRestaurantMenu}, "food"},
    {{icons::kWorkspacePremiumOutlined, icons::kWorkspacePremiumFilled}, "protection"},
    {{icons::kTrendingUp}, "reports"},
    {{icons::kBadgeOutlined}, "staff"},
    {{icons::kBoltRounded}, "operations"},
};

} // namespace

// Names are compared exactly, case included, and an unknown one ends in nullopt.
std::optional<QString> neonNameFor(const QString& icon) {
    for (const Row& row : kTable)
        for (const char* name : row.icons)
            if (icon == QLatin1String(name))
                return QString::fromLatin1(row.image);
    return std::nullopt;
}

QWidget* semanticIcon(const QString& icon, int size, const QColor& colour, QWidget* parent) {
    // The colour plays no part on a hit; it reaches the glyph branch alone.
    if (const auto image = neonNameFor(icon))
        return new KorvantaNavIcon(*image, true, size, parent);
    // A size of 36 gives 20.88, rounded to a glyph of 21. The default colour argument is an
    // invalid QColor, which is what selects the accent.
    return new MaterialIcon(icon, int(std::lround(size * 0.58)),
                            colour.isValid() ? colour : theme::colour(theme::Role::Accent), parent);
}

} // namespace korvanta::ui
