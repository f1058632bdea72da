/*
 * Turns the icon table into run-time data and icon names into what the icon font can draw. A name
 * loses at most one style suffix, and a glyph the font lacks is then replaced by a close one.
 */
#include "ui/theme/icons.h"

namespace korvanta::ui::icons {

// Expands the icon table once more, this time into one append per entry, so the result follows the
// table's order and a name listed under two identifiers would appear twice.
QStringList allNames() {
    QStringList names;
// The identifier is unused here. The semicolon belongs to each expansion, which is why the table
// is invoked below without one.
#define KORVANTA_LIST_ICON(id, name) names << QStringLiteral(name);
    KORVANTA_MATERIAL_ICONS(KORVANTA_LIST_ICON)
#undef KORVANTA_LIST_ICON
    return names;
}

// Works on a copy in two steps whose order matters: "groups_2_outlined" first loses its suffix and
// becomes "groups_2", and that bare name is then swapped for "groups". Testing for "groups_2"
// before the loop would miss the suffixed names.
QString glyphFor(const QString& icon) {
    QString glyph = icon;
    // The match needs the whole suffix, so "delete_outline" keeps its ending: "_outline" is part
    // of that glyph's own name, not the style suffix "_outlined".
    for (const char* suffix : {"_outlined", "_rounded", "_filled", "_sharp"})
        if (glyph.endsWith(QLatin1String(suffix))) {
            // Cuts as many characters as the suffix has, for example 9 of the 17 in
            // "groups_2_outlined". The loop then stops, so a second suffix further in would stay.
            glyph.chop(qsizetype(qstrlen(suffix)));
            break;
        }
    // The bundled font predates "groups_2".
    if (glyph == QLatin1String("groups_2"))
        return QStringLiteral("groups");
    // A name without a suffix, including an empty one, comes back unchanged.
    return glyph;
}

} // namespace korvanta::ui::icons
