#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QApplication;
class QWidget;

namespace korvanta::ui::theme {

// The colour roles of the dark theme. The table behind colour() is the only place in the
// program where a colour value is written; style sheets and custom painting both read it.
enum class Role {
    Accent,         // primary colour, focused input border, "available", the dialog's handle and icon
    OnAccent,       // text on accent
    Info,           // secondary colour, "busy", shop icon
    Danger,         // errors, "time is up"
    Warning,        // "ending soon", lit alerts bell, upcoming-booking box
    Booked,         // "booked", upcoming-bookings tile
    Muted,          // secondary texts, "out of service"
    Text,           // text on panels
    Panel,          // panels, cards, chips, theme dialogs
    Dialog,         // the standard dialog
    Background,     // window background, input fill, drawer
    Navigation,     // navigation column
    Line,           // borders, dividers, input borders
    Highlight,      // selected navigation entry background (used at 8 %)
    HighlightLabel, // selected navigation entry label
    White,          // outlined button labels
    Scrim,          // what dims the window behind a drawer or a dialog
    Paper,          // the cream of the receipt preview, which imitates the printed paper
    Ink,            // text on the paper
    InkMuted,       // secondary text on the paper
};

QColor colour(Role role);
// The role's colour at the given opacity (0..1).
QColor colour(Role role, qreal opacity);

// Text sizes, in pixels.
inline constexpr int kLargeTitle = 21;
inline constexpr int kMediumTitle = 16;
inline constexpr int kBody = 13;

// Cairo at a pixel size and weight; weights map onto the three faces shipped (400, 700, 800).
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
// The Material Icons font at a pixel size: a glyph is drawn by writing its name (a ligature).
QFont iconFont(int pixelSize);

// Tones name the colour a label or a button label takes through the style sheet.
enum class Tone { Normal, Muted, Accent, Info, Danger, Warning, Booked, HighlightLabel, Ink, InkMuted };
void setTone(QWidget* widget, Tone tone);
// The tone a widget was given, none for the normal one.
std::optional<Tone> toneOf(const QWidget* widget);
// The colour role a tone stands for (the text colour for the normal tone).
Role roleOf(Tone tone);

// The one style sheet, generated from the colour table.
QString styleSheet();

// Fusion, the full palette, the Cairo application font, right-to-left layout and the style sheet.
// The product fonts must be loaded first (loadProductFonts).
void apply(QApplication& application);

} // namespace korvanta::ui::theme
