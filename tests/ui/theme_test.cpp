// The theme module: the fonts really are there, every icon name the program uses exists in the
// icon font, the style sheet is complete, and the navigation images are compiled in.
#include "domain/billing/device_state.h"
#include "fonts/product_fonts.h"
#include "support/gui_test_main.h"
#include "ui/icons/nav_icon_art.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/korvanta_nav_icon.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/semantic_icon.h"
#include "ui/widgets/state_colour.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace korvanta::ui;

namespace {

// The WCAG contrast ratio of two opaque colours: 1 for the same colour, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b) {
    // Relative luminance: each sRGB channel is made linear, then weighted by how bright it looks.
    // The weights add up to 1, so white gives 1 and black 0.
    const auto luminance = [](const QColor& colour) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    // Sorting the two makes the order of the arguments irrelevant and keeps the ratio at 1 or
    // more. With white and black it is 1.05 / 0.05 = 21.
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

} // namespace

class ThemeTest : public QObject {
    Q_OBJECT

private slots:
    void theApplicationFontIsCairoInItsThreeWeights() {
        const QString cairo = QString::fromLatin1(korvanta::fonts::kCairoFamily);
        // QFontInfo tells which font was really matched. QFont would only repeat the requested
        // family, even if a substitute were drawn.
        QCOMPARE(QFontInfo(QApplication::font()).family(), cairo);
        const QStringList styles = QFontDatabase::styles(cairo);
        QVERIFY2(styles.size() >= 2, qPrintable(styles.join(',')));
        // An extra-bold text is wider than a regular one: the 800 face is used, not a synthetic one.
        const QString sample = QStringLiteral("صالة اللعب");
        QVERIFY(QFontMetricsF(theme::font(20, QFont::ExtraBold)).horizontalAdvance(sample) >
                QFontMetricsF(theme::font(20, QFont::Normal)).horizontalAdvance(sample));
    }

    // In an icon font a whole name is replaced by one glyph as wide as the font size, here 100. A
    // name that is not a ligature is laid out letter by letter and comes out at another width, so
    // measuring the text is enough to find a misspelt name.
    void everyIconNameInUseIsOneGlyphOfTheIconFont() {
        const QFontMetricsF metrics(theme::iconFont(100));
        QStringList names = icons::allNames();
        // The glyphs that belong to the navigation images are checked together with the general
        // list.
        for (const QString& image : navIconArt::names())
            names << navIconArt::glyphOf(image);
        // Guards the loop below, which would pass without checking anything if the list came back
        // empty.
        QVERIFY(names.size() > 60);
        for (const QString& name : names) {
            const QString glyph = icons::glyphFor(name);
            QVERIFY2(qAbs(metrics.horizontalAdvance(glyph) - 100.0) < 0.5,
                     qPrintable(name + " is not a ligature of the icon font"));
        }
        // And a name the font does not know is many glyphs wide: the check above can fail.
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("no_such_icon_name")) > 150);
    }

    void theStyleSheetIsFilledFromTheColourTable() {
        const QString sheet = theme::styleSheet();
        // Looks for placeholders that were left unfilled, such as {name} or {name@12}. An ordinary
        // rule body does not match, because a word in braces must be followed directly by the
        // closing brace or by @ and digits.
        QVERIFY(!sheet.contains(QRegularExpression(QStringLiteral(R"(\{\w+(@\d+)?\})"))));
        const QColor accent = theme::colour(theme::Role::Accent);
        QVERIFY(sheet.contains(QStringLiteral("rgba(%1, %2, %3, 255)") // filled buttons
                                   .arg(accent.red())
                                   .arg(accent.green())
                                   .arg(accent.blue())));
        // The sheet and the palette must also be in force on the running application, not just
        // available from the theme.
        QCOMPARE(qApp->styleSheet(), sheet);
        QCOMPARE(QApplication::palette().color(QPalette::Window), theme::colour(theme::Role::Background));
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), theme::colour(theme::Role::Accent));
        QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    }

    // Pairs each text role with a surface it is drawn on. The limit of 4.5 is the WCAG AA minimum
    // for text of normal size, so a change to either colour of a pair can fail here. A new pairing
    // in the interface needs its own row.
    void textIsReadableOnEverySurfaceItIsWrittenOn() {
        using theme::Role;
        const struct {
            const char* where;
            Role text;
            Role surface;
        } cases[] = {
            {"text on a panel", Role::Text, Role::Panel},
            {"text on the window", Role::Text, Role::Background},
            {"text in the standard dialog", Role::Text, Role::Dialog},
            {"text in the navigation column", Role::Text, Role::Navigation},
            {"a label on a filled button", Role::OnAccent, Role::Accent},
            {"secondary text on a panel", Role::Muted, Role::Panel},
            {"an error on a panel", Role::Danger, Role::Panel},
        };
        for (const auto& c : cases) {
            const double ratio = contrastRatio(theme::colour(c.text), theme::colour(c.surface));
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: contrast %2").arg(c.where).arg(ratio)));
        }
    }

    void theDeviceStatesAreToldApartByColour() {
        const std::string_view states[] = {korvanta::kStateFree,     korvanta::kStateBusy,
                                           korvanta::kStateNearEnd,  korvanta::kStateTimeUp,
                                           korvanta::kStateReserved, korvanta::kStateOutOfService};
        // Each pair is compared once, since j starts after i: six states make fifteen comparisons.
        // The message names both states of a pair that share a colour.
        for (std::size_t i = 0; i < std::size(states); ++i)
            for (std::size_t j = i + 1; j < std::size(states); ++j)
                QVERIFY2(stateColour(states[i]) != stateColour(states[j]),
                         qPrintable(QString::fromUtf8(states[i].data(), states[i].size()) + " / " +
                                    QString::fromUtf8(states[j].data(), states[j].size())));
        // A role at an opacity keeps its colour and only lets the surface show through.
        const QColor faded = theme::colour(theme::Role::Highlight, 0.08);
        // rgb() leaves the opacity out, so this compares the colour alone. An opacity of 0.08 is
        // about 20 of 255, well under the 40 checked next.
        QCOMPARE(faded.rgb(), theme::colour(theme::Role::Highlight).rgb());
        QVERIFY(faded.alpha() < 40);
    }

    void everyNavigationImageIsCompiledIntoTheProgram() {
        // The exact number, so an image added to or dropped from the list has to be reflected
        // here.
        QCOMPARE(navIconArt::names().size(), 24);
        const QDir directory(KorvantaNavIcon::imageDirectory());
        for (const QString& name : navIconArt::names()) {
            // QImage is null when the file is missing or cannot be decoded. That is checked first,
            // because the pixel checks below need a real image.
            const QImage image(directory.filePath(name + ".png"));
            QVERIFY2(!image.isNull(), qPrintable(name));
            // Transparent in the corner, painted in the middle.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QVERIFY(qAlpha(image.pixel(image.width() / 2, image.height() / 2)) > 200);
        }
    }

    // The table is matched on the full icon name, style ending included: "bolt_rounded" has an
    // image but "bolt" has none. A caller must be ready for an empty result, as semanticIcon() is
    // when it falls back to a plain glyph.
    void theNeonTableNamesImagesForStyledIcons() {
        QCOMPARE(neonNameFor("search_off"), std::optional<QString>("search"));
        QCOMPARE(neonNameFor("lock_clock_outlined"), std::optional<QString>("locked"));
        QCOMPARE(neonNameFor("hourglass_bottom_rounded"), std::optional<QString>("timer"));
        QCOMPARE(neonNameFor("person_outline"), std::optional<QString>("customers"));
        QCOMPARE(neonNameFor("event_busy_rounded"), std::optional<QString>("bookings"));
        QCOMPARE(neonNameFor("workspace_premium_filled"), std::optional<QString>("protection"));
        QCOMPARE(neonNameFor("bolt_rounded"), std::optional<QString>("operations"));
        // Only the styles the table lists have an image.
        QCOMPARE(neonNameFor("timer"), std::nullopt);
        QCOMPARE(neonNameFor("bolt"), std::nullopt);
        QCOMPARE(neonNameFor("filter_list"), std::nullopt);
    }

    void aSemanticIconIsTheImageWhereOneExistsElseAPlainGlyphAt58Percent() {
        // The widget comes back without a parent, so the test owns it and frees it through the
        // unique_ptr.
        std::unique_ptr<QWidget> image(semanticIcon("payments_outlined", 36));
        auto* nav = qobject_cast<KorvantaNavIcon*>(image.get());
        QVERIFY(nav);
        QCOMPARE(nav->name(), QStringLiteral("revenue"));
        QVERIFY(nav->isActive());
        // The image fills the whole size asked for, unlike the glyph below, which gets 58 percent:
        // 100 becomes 58.
        QCOMPARE(nav->size(), QSize(36, 36));

        std::unique_ptr<QWidget> plain(semanticIcon("filter_list", 100));
        auto* glyph = qobject_cast<MaterialIcon*>(plain.get());
        QVERIFY(glyph);
        QCOMPARE(glyph->size(), QSize(58, 58));
        QCOMPARE(glyph->colour(), theme::colour(theme::Role::Accent));
        // A colour passed in takes the place of the accent that is used by default.
        std::unique_ptr<QWidget> coloured(semanticIcon("filter_list", 50, theme::colour(theme::Role::Info)));
        QCOMPARE(qobject_cast<MaterialIcon*>(coloured.get())->colour(), theme::colour(theme::Role::Info));
    }
};

KORVANTA_GUI_TEST_MAIN(ThemeTest)
#include "theme_test.moc"
