/*
 * Holds the program's colours in one table and derives the style sheet, the palette and the tones
 * of widgets from it. The style sheet is a template whose placeholders are looked up in the table
 * by name, while C++ code asks for the same colours by role. Tones link the two: setTone() stores
 * a name in a widget property that the sheet's selectors match, and roleOf() gives the matching
 * role for code that needs the colour itself. apply() puts everything in place for the whole
 * application: widget style, layout direction, palette, font and finally the sheet. The table is
 * constant, so the only state that changes later is the tone property on each widget.
 */
#include "ui/theme/theme.h"

#include "fonts/product_fonts.h"

#include <QApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace korvanta::ui::theme {
namespace {

// The colour table: every colour of the program, by role and by the name the style sheet uses.
struct Entry {
    // The key for lookups from C++, through colour().
    Role role;
    // The key for lookups from the style sheet. It is compared with case, and may contain only
    // letters, digits and underscores, because the placeholder pattern accepts nothing else.
    const char* name;
    // Written as 0xAARRGGBB, so 0xFF9CED64 is an opaque colour with red 156, green 237 and blue
    // 100.
    QRgb value;
};

// Each role and each name should occur once, since both lookups stop at the first match. All
// entries are opaque; transparency is added where a colour is used, either by the opacity argument
// of colour() or by an @percent in the template.
constexpr Entry kColours[] = {
    {Role::Accent, "accent", 0xFF9CED64},
    {Role::OnAccent, "onAccent", 0xFF13220B},
    {Role::Info, "info", 0xFF65CBF3},
    {Role::Danger, "danger", 0xFFFF7185},
    {Role::Warning, "warning", 0xFFFFC36A},
    {Role::Booked, "booked", 0xFFB799FF},
    {Role::Muted, "muted", 0xFF91A0B6},
    {Role::Text, "text", 0xFFF0F4FA},
    {Role::Panel, "panel", 0xFF121925},
    {Role::Dialog, "dialog", 0xFF111827},
    {Role::Background, "background", 0xFF0A0E16},
    {Role::Navigation, "navigation", 0xFF0D121C},
    {Role::Line, "line", 0xFF253044},
    {Role::Highlight, "highlight", 0xFFFF4FD8},
    {Role::HighlightLabel, "highlightLabel", 0xFFFF8AE5},
    {Role::White, "white", 0xFFFFFFFF},
    {Role::Scrim, "scrim", 0xFF000000},
    {Role::Paper, "paper", 0xFFF9F7F1},
    {Role::Ink, "ink", 0xFF1C1F26},
    {Role::InkMuted, "inkMuted", 0xFF6E6A60},
};

// The result points into the constant table, so it stays valid for the whole run and must not be
// deleted. Null means that no entry has this name.
const Entry* entryNamed(const QString& name) {
    for (const Entry& entry : kColours)
        if (name == QLatin1String(entry.name))
            return &entry;
    return nullptr;
}

// Writes the alpha as a whole number from 0 to 255, the same scale as the other three channels.
// The accent at 15 percent, for example, becomes "rgba(156, 237, 100, 38)".
QString cssColour(const QColor& colour) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

// Written with {role} and {role@percent} placeholders; styleSheet() fills them from the table.
constexpr char kStyleSheetTemplate[] = R"CSS(
QWidget { color: {text}; }
QToolTip { background: {panel}; color: {text}; border: 1px solid {line}; border-radius: 8px; padding: 6px 10px; }

QLabel[tone="muted"] { color: {muted}; }
QLabel[tone="accent"] { color: {accent}; }
QLabel[tone="info"] { color: {info}; }
QLabel[tone="danger"] { color: {danger}; }
QLabel[tone="warning"] { color: {warning}; }
QLabel[tone="booked"] { color: {booked}; }
QLabel[tone="highlightLabel"] { color: {highlightLabel}; }
QLabel[tone="ink"] { color: {ink}; }
QLabel[tone="inkMuted"] { color: {inkMuted}; }

QPushButton { outline: none; }
QPushButton[kind="filled"] {
    background: {accent}; color: {onAccent}; border: none; border-radius: 12px; padding: 18px 22px;
}
QPushButton[kind="filled"]:hover { background: {accent@90}; }
QPushButton[kind="filled"]:pressed { background: {accent@78}; }
QPushButton[kind="filled"]:disabled { background: {accent@30}; color: {onAccent@80}; }
QPushButton[kind="tonal"] {
    background: {accent@15}; color: {accent}; border: none; border-radius: 12px; padding: 12px 18px;
}
QPushButton[kind="tonal"]:hover { background: {accent@22}; }
QPushButton[kind="outlined"] {
    background: transparent; color: {white}; border: 1px solid {line}; border-radius: 12px; padding: 17px 18px;
}
QPushButton[kind="outlined"]:hover { background: {white@4}; border-color: {muted@70}; }
QPushButton[kind="outlined"]:disabled { color: {muted@55}; border-color: {line@70}; }
QPushButton[kind="outlined"][tone="accent"] { color: {accent}; border-color: {accent@55}; }
QPushButton[kind="outlined"][tone="info"] { color: {info}; border-color: {info@55}; }
QPushButton[kind="outlined"][tone="warning"] { color: {warning}; border-color: {warning@55}; }
QPushButton[kind="outlined"][tone="danger"] { color: {danger}; border-color: {danger@55}; }
QPushButton[kind="outlined"][tone="booked"] { color: {booked}; border-color: {booked@55}; }
QPushButton[kind="outlined"][tone="muted"] { color: {muted}; border-color: {muted@55}; }
QPushButton[kind="outlined"][tone]:disabled { color: {muted@55}; border-color: {line@70}; }
QPushButton[kind="filterChip"] {
    background: {panel}; color: {text}; border: 1px solid {line}; border-radius: 10px; padding: 6px 14px;
}
QPushButton[kind="filterChip"]:hover { border-color: {muted@70}; }
QPushButton[kind="filterChip"]:checked { background: {accent}; border-color: {accent}; color: {background}; }
QPushButton[kind="danger"] {
    background: transparent; color: {danger}; border: none; border-radius: 10px; padding: 8px 12px;
}
QPushButton[kind="danger"]:hover { background: {danger@8}; }
QPushButton[kind="danger"]:disabled { color: {muted@55}; }
QPushButton[kind="text"] {
    background: transparent; color: {accent}; border: none; border-radius: 10px; padding: 8px 12px;
}
QPushButton[kind="text"]:hover { background: {accent@8}; }
QPushButton[kind="text"]:disabled { color: {muted@55}; }
QPushButton[kind="chip"] {
    background: {panel}; color: {text}; border: 1px solid {line}; border-radius: 10px; padding: 6px 14px;
}
QPushButton[kind="chip"]:hover { border-color: {muted@70}; }
QPushButton[kind="chip"]:checked { background: {accent@15}; border-color: {accent@55}; color: {accent}; }
QPushButton[kind="segment"] {
    background: transparent; color: {muted}; border: none; border-radius: 10px; padding: 10px 14px;
}
QPushButton[kind="segment"]:checked { background: {accent@15}; color: {accent}; }
QPushButton[kind="segment"]:hover:!checked { color: {text}; }

QToolButton[kind="icon"] { background: transparent; border: none; border-radius: 10px; padding: 6px; }
QToolButton[kind="icon"]:hover { background: {text@6}; }
QToolButton[kind="icon"]:pressed { background: {text@10}; }
QToolButton[kind="round"] { background: {panel}; border: 1px solid {line}; border-radius: 18px; }
QToolButton[kind="round"]:hover { border-color: {accent@60}; }
QToolButton[kind="round"]:disabled { background: transparent; border-color: {line@60}; }

QLineEdit, QPlainTextEdit {
    background: {background}; color: {text}; border: 1px solid {line}; border-radius: 12px; padding: 15px 16px;
    selection-background-color: {accent@40}; selection-color: {text}; lineedit-password-character: 8226;
}
QLineEdit:focus, QPlainTextEdit:focus { border-color: {accent}; }
QLineEdit[embedded="true"], QPlainTextEdit[embedded="true"] { background: transparent; border: none; padding: 0; }
QComboBox[embedded="true"] { background: transparent; border: none; padding: 0; color: {text}; }
QComboBox[embedded="true"]::drop-down { border: none; width: 22px; }
QComboBox QAbstractItemView {
    background: {panel}; color: {text}; border: 1px solid {line}; outline: none; padding: 4px;
    selection-background-color: {accent@15}; selection-color: {accent};
}

QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget#qt_scrollarea_viewport { background: transparent; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle { background: {line}; border-radius: 3px; }
QScrollBar::handle:vertical { min-height: 32px; }
QScrollBar::handle:horizontal { min-width: 32px; }
QScrollBar::handle:hover { background: {muted@60}; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QFrame[kind="divider"] { background: {line}; border: none; min-height: 1px; max-height: 1px; }

QCalendarWidget QWidget#qt_calendar_navigationbar { background: {background}; border-radius: 12px; padding: 4px; }
QCalendarWidget QToolButton {
    color: {text}; background: transparent; border: none; border-radius: 8px; padding: 6px 10px;
}
QCalendarWidget QToolButton:hover { background: {text@6}; }
QCalendarWidget QToolButton::menu-indicator { image: none; }
QCalendarWidget QMenu { background: {panel}; color: {text}; border: 1px solid {line}; }
QCalendarWidget QSpinBox { background: {background}; color: {text}; border: 1px solid {line}; border-radius: 6px; }
QCalendarWidget QAbstractItemView {
    background: {dialog}; color: {text}; outline: none;
    selection-background-color: {accent}; selection-color: {onAccent};
}
QCalendarWidget QAbstractItemView:disabled { color: {muted@40}; }
)CSS";

} // namespace

// Scans the table from the top, which is cheap at this size. A new role needs a table entry, or
// callers get the invalid colour from the end of this function.
QColor colour(Role role) {
    for (const Entry& entry : kColours)
        if (entry.role == role)
            return QColor::fromRgba(entry.value);
    // Reached only for a role without an entry; the default QColor is invalid, which callers can
    // test with isValid().
    return {};
}

// The opacity runs from 0.0 for invisible to 1.0 for opaque. It replaces the alpha of the table
// entry rather than multiplying it, which makes no difference as long as the entries are opaque.
QColor colour(Role role, qreal opacity) {
    QColor faded = colour(role);
    faded.setAlphaF(opacity);
    return faded;
}

// Sizes are in pixels, not points, so text keeps its proportion to the pixel measures of the style
// sheet whatever the screen's point scaling. The family is found by name, so the font has to be
// registered with Qt beforehand; otherwise Qt substitutes another family.
QFont font(int pixelSize, QFont::Weight weight) {
    QFont f(QString::fromLatin1(fonts::kCairoFamily));
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

// Builds the font for text that glyphFor() returns, where the font's ligatures turn a whole name
// into one picture.
QFont iconFont(int pixelSize) {
    QFont f(QString::fromLatin1(fonts::kIconFamily));
    f.setPixelSize(pixelSize);
    // Stops Qt from borrowing characters from other fonts. With merging, a name this font cannot
    // draw could show up as ordinary letters from a text font.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

// Gives the value that the [tone="..."] selectors compare with, so a spelling here and the one in
// the template must change together. A new tone also needs a place in the list in toneOf(), a case
// in roleOf() and its selectors in the template.
static const char* toneName(Tone tone) {
    switch (tone) {
    case Tone::Normal:
        // Normal has no selector of its own. The empty name matches none of the tone colours,
        // which leaves the widget with the general text colour.
        return "";
    case Tone::Muted:
        return "muted";
    case Tone::Accent:
        return "accent";
    case Tone::Info:
        return "info";
    case Tone::Danger:
        return "danger";
    case Tone::Warning:
        return "warning";
    case Tone::Booked:
        return "booked";
    case Tone::HighlightLabel:
        return "highlightLabel";
    case Tone::Ink:
        return "ink";
    case Tone::InkMuted:
        return "inkMuted";
    }
    // Reached only by a value outside the enumerators. With no default case in the switch,
    // compilers that check enum switches can report a tone that was forgotten.
    return "";
}

// Reverses toneName() by trying each named tone in turn. A widget that never had a tone and one
// set to Normal both give nullopt, so callers cannot tell them apart. The widget must not be null.
std::optional<Tone> toneOf(const QWidget* widget) {
    // An unset property yields an invalid QVariant, which converts to an empty array.
    const QByteArray name = widget->property("tone").toByteArray();
    if (name.isEmpty())
        return std::nullopt;
    // Normal is left out because its empty name has already been handled above.
    for (const Tone tone : {Tone::Muted, Tone::Accent, Tone::Info, Tone::Danger, Tone::Warning, Tone::Booked,
                            Tone::HighlightLabel, Tone::Ink, Tone::InkMuted})
        if (name == toneName(tone))
            return tone;
    // The property holds text that is no known tone, which is reported just like having none.
    return std::nullopt;
}

// Has to agree with the label rules in the template: a label with tone "muted" is coloured
// {muted}, and Tone::Muted gives Role::Muted here. If only one side changes, painted content and
// styled labels drift apart.
Role roleOf(Tone tone) {
    switch (tone) {
    case Tone::Normal:
        // The same colour as the template's general QWidget rule, which is what an untoned label
        // shows.
        return Role::Text;
    case Tone::Muted:
        return Role::Muted;
    case Tone::Accent:
        return Role::Accent;
    case Tone::Info:
        return Role::Info;
    case Tone::Danger:
        return Role::Danger;
    case Tone::Warning:
        return Role::Warning;
    case Tone::Booked:
        return Role::Booked;
    case Tone::HighlightLabel:
        return Role::HighlightLabel;
    case Tone::Ink:
        return Role::Ink;
    case Tone::InkMuted:
        return Role::InkMuted;
    }
    return Role::Text;
}

// Stores the tone's name on the widget and then has the style look at the widget again. Calling it
// repeatedly with the same tone is cheap, so it suits refresh code that does not track what
// changed. The widget must not be null.
void setTone(QWidget* widget, Tone tone) {
    const QByteArray name = toneName(tone);
    // Skips the costly restyling when nothing changes. Setting Normal on a widget without a tone
    // also ends here, as both sides are empty.
    if (widget->property("tone").toByteArray() == name)
        return;
    // The name must be stored before the widget is polished again, because polishing evaluates the
    // selectors against the current property.
    widget->setProperty("tone", name);
    // Qt does not re-evaluate property selectors when a property changes, so without this pair the
    // widget would keep its old colours. Unpolish drops the style's previous setup and polish
    // applies the rules afresh, for this widget and not for its children.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

// Copies the template piece by piece: the plain text before a placeholder, then the colour in its
// place, and after the last match the remaining text. The result is built anew on every call,
// while the compiled pattern is kept.
QString styleSheet() {
    // Group 1 is the role name and group 2 the optional percentage. A brace that opens a rule is
    // not mistaken for a placeholder because a space or line break follows it, so "{ color:
    // {text}; }" matches only at "{text}". Keep that space when adding rules.
    static const QRegularExpression placeholder(QStringLiteral(R"(\{(\w+)(?:@(\d+))?\})"));
    const QString source = QString::fromUtf8(kStyleSheetTemplate);
    QString sheet;
    // The colours are longer than most placeholders they replace, so some extra room reduces
    // reallocation. It is a hint and not a limit.
    sheet.reserve(source.size() + 1024);
    // Index in the template up to which the text has already been copied or replaced.
    qsizetype done = 0;
    auto matches = placeholder.globalMatch(source);
    while (matches.hasNext()) {
        const auto match = matches.next();
        sheet += source.mid(done, match.capturedStart() - done);
        const Entry* entry = entryNamed(match.captured(1));
        // Stops a debug build at a misspelt role. Where assertions are disabled, the line below
        // falls back to a default QColor, so the missing entry does not lead to a null
        // dereference.
        Q_ASSERT_X(entry, "styleSheet", "unknown colour role in the style sheet");
        // Inside the loop this variable hides the colour() functions.
        QColor colour = entry ? QColor::fromRgba(entry->value) : QColor();
        // The group is empty for a plain {role}, which keeps the table's own alpha. For
        // {accent@15} it holds "15", giving an alpha of 0.15; percentages have to stay between 0
        // and 100.
        if (match.capturedLength(2) > 0)
            colour.setAlphaF(match.captured(2).toInt() / 100.0);
        sheet += cssColour(colour);
        // Continues after the closing brace, so the placeholder itself never reaches the result.
        done = match.capturedEnd();
    }
    // Adds the text behind the last placeholder, or the whole template if there was none.
    sheet += source.mid(done);
    return sheet;
}

// Meant to run once the QApplication exists and the product fonts are registered. The style is
// chosen first because switching styles can reset the palette, and the sheet comes last, on top of
// the finished palette and font.
void apply(QApplication& application) {
    // The application takes ownership of the created style, so it is not deleted here.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Mirrors the layouts of the whole application: rows fill from the right, and leading and
    // trailing sides swap. Widgets inherit this unless they set a direction of their own.
    QApplication::setLayoutDirection(Qt::RightToLeft);

    // Covers what the style sheet has no rule for. Note that the palette's Highlight, the
    // selection background, takes Role::Accent and not the role called Highlight.
    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole paletteRole, Role role) {
        // Writes the colour for the active, inactive and disabled groups alike.
        palette.setColor(QPalette::All, paletteRole, colour(role));
    };
    set(QPalette::Window, Role::Background);
    set(QPalette::WindowText, Role::Text);
    set(QPalette::Base, Role::Background);
    set(QPalette::AlternateBase, Role::Panel);
    set(QPalette::Text, Role::Text);
    set(QPalette::Button, Role::Panel);
    set(QPalette::ButtonText, Role::Text);
    set(QPalette::BrightText, Role::Danger);
    set(QPalette::Highlight, Role::Accent);
    set(QPalette::HighlightedText, Role::OnAccent);
    set(QPalette::ToolTipBase, Role::Panel);
    set(QPalette::ToolTipText, Role::Text);
    set(QPalette::PlaceholderText, Role::Muted);
    set(QPalette::Link, Role::Info);
    set(QPalette::LinkVisited, Role::Booked);
    set(QPalette::Light, Role::Line);
    set(QPalette::Midlight, Role::Line);
    set(QPalette::Mid, Role::Panel);
    set(QPalette::Dark, Role::Navigation);
    set(QPalette::Shadow, Role::Scrim);
    // Must follow the calls above, which also fill the disabled group and would overwrite these
    // entries. The 0.55 matches the {muted@55} that the template uses for disabled buttons.
    const QColor disabledText = colour(Role::Muted, 0.55);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    QApplication::setPalette(palette);

    // The default font for widgets without one of their own. Hinting is turned off so that glyph
    // shapes are not bent to the pixel grid.
    QFont base = font(kBody);
    base.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(base);
    application.setStyleSheet(styleSheet());
}

} // namespace korvanta::ui::theme
