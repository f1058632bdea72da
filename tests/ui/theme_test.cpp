// The theme module: the fonts really are there, every icon name the program uses exists in the
// icon font, the style sheet is complete, and the navigation images were drawn beside the program.
#include "support/gui_test_main.h"
#include "ui/icons/nav_icon_art.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/korvanta_nav_icon.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/semantic_icon.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

using namespace korvanta::ui;

class ThemeTest : public QObject {
    Q_OBJECT

private slots:
    void theApplicationFontIsCairoInItsThreeWeights() {
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Cairo"));
        const QStringList styles = QFontDatabase::styles(QStringLiteral("Cairo"));
        QVERIFY2(styles.size() >= 2, qPrintable(styles.join(',')));
        // An extra-bold text is wider than a regular one: the 800 face is used, not a synthetic one.
        const QString sample = QStringLiteral("صالة اللعب");
        QVERIFY(QFontMetricsF(theme::font(20, QFont::ExtraBold)).horizontalAdvance(sample) >
                QFontMetricsF(theme::font(20, QFont::Normal)).horizontalAdvance(sample));
    }

    void everyIconNameInUseIsOneGlyphOfTheIconFont() {
        const QFontMetricsF metrics(theme::iconFont(100));
        QStringList names = icons::allNames();
        for (const QString& image : navIconArt::names())
            names << navIconArt::glyphOf(image);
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
        QVERIFY(!sheet.contains(QRegularExpression(QStringLiteral(R"(\{\w+(@\d+)?\})"))));
        QVERIFY(sheet.contains(QStringLiteral("rgba(156, 237, 100, 255)"))); // the accent, filled buttons
        QCOMPARE(qApp->styleSheet(), sheet);
        QCOMPARE(QApplication::palette().color(QPalette::Window), theme::color(theme::Role::Background));
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), theme::color(theme::Role::Accent));
        QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    }

    void theColourRolesAreTheThemeTable() {
        QCOMPARE(theme::color(theme::Role::Accent).rgba(), 0xFF9CED64u);
        QCOMPARE(theme::color(theme::Role::Danger).rgba(), 0xFFFF7185u);
        QCOMPARE(theme::color(theme::Role::Highlight, 0.08).alpha(), qRound(0.08 * 255));
    }

    void everyNavigationImageWasDrawnBesideTheProgram() {
        QCOMPARE(navIconArt::names().size(), 24);
        const QDir directory(KorvantaNavIcon::imageDirectory());
        for (const QString& name : navIconArt::names()) {
            const QImage image(directory.filePath(name + ".png"));
            QVERIFY2(!image.isNull(), qPrintable(name));
            // Transparent in the corner, painted in the middle.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QVERIFY(qAlpha(image.pixel(image.width() / 2, image.height() / 2)) > 200);
        }
    }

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
        std::unique_ptr<QWidget> image(semanticIcon("payments_outlined", 36));
        auto* nav = qobject_cast<KorvantaNavIcon*>(image.get());
        QVERIFY(nav);
        QCOMPARE(nav->name(), QStringLiteral("revenue"));
        QVERIFY(nav->isActive());
        QCOMPARE(nav->size(), QSize(36, 36));

        std::unique_ptr<QWidget> plain(semanticIcon("filter_list", 100));
        auto* glyph = qobject_cast<MaterialIcon*>(plain.get());
        QVERIFY(glyph);
        QCOMPARE(glyph->size(), QSize(58, 58));
        QCOMPARE(glyph->colour(), theme::color(theme::Role::Accent));
        std::unique_ptr<QWidget> coloured(semanticIcon("filter_list", 50, theme::color(theme::Role::Info)));
        QCOMPARE(qobject_cast<MaterialIcon*>(coloured.get())->colour(), theme::color(theme::Role::Info));
    }
};

KORVANTA_GUI_TEST_MAIN(ThemeTest)
#include "theme_test.moc"
