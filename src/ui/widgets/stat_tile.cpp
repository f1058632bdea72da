/*
 * Stacks a caption with an icon, a large figure and a hint in the surface's column. The
 * constructor builds these parts once and keeps pointers to the figure and the hint, which
 * setValue and setHint rewrite later; the caption and icon stay as built.
 */
#include "ui/widgets/stat_tile.h"

#include "ui/widgets/controls.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/semantic_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {

StatTile::StatTile(const QString& label, const QString& value, const QString& hint, const QString& icon,
                   const QColor& colour, int width, QWidget* parent)
    : Surface(18, parent) {
    setObjectName(QStringLiteral("statTile"));
    // A width of 0 or less leaves the tile's width to the layout around it.
    if (width > 0)
        setFixedWidth(width);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* caption = makeLabel(label, 11, QFont::Normal, theme::Tone::Muted, this);
    caption->setObjectName(QStringLiteral("statLabel"));
    // The stretch of 1 gives the caption the spare width and so pushes the icon to the end.
    top->addWidget(caption, 1, Qt::AlignTop);
    top->addWidget(semanticIcon(icon, 36, colour, this), 0, Qt::AlignTop);
    contentLayout()->addLayout(top);
    contentLayout()->addSpacing(15);
    m_value = new ElidedLabel(value, this);
    m_value->setObjectName(QStringLiteral("statValue"));
    m_value->setFont(theme::font(28, QFont::ExtraBold));
    contentLayout()->addWidget(m_value);
    contentLayout()->addSpacing(4);
    m_hint = makeLabel(hint, 10, QFont::Normal, theme::Tone::Muted, this);
    m_hint->setObjectName(QStringLiteral("statHint"));
    contentLayout()->addWidget(m_hint);
}

// Reads the label back, since the tile holds no copy of the figure.
QString StatTile::value() const {
    return m_value->text();
}

void StatTile::setValue(const QString& value) {
    // Repeated refreshes with the same figure leave the label untouched.
    if (m_value->text() != value)
        m_value->setText(value);
}

void StatTile::setHint(const QString& hint) {
    if (m_hint->text() != hint)
        m_hint->setText(hint);
}

} // namespace korvanta::ui
