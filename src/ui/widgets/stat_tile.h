#pragma once

#include "ui/widgets/surface.h"

#include <QColor>

class QLabel;

namespace korvanta::ui {

class ElidedLabel;

// A statistic tile: label and image on top, the figure large below it, a hint under that.
// The figure can be updated in place (live texts refresh without rebuilding the page).
class StatTile : public Surface {
    Q_OBJECT

public:
    StatTile(const QString& label, const QString& value, const QString& hint, const QString& icon, const QColor& colour,
             int width, QWidget* parent = nullptr);

    QString value() const;
    void setValue(const QString& value);
    void setHint(const QString& hint);

private:
    ElidedLabel* m_value;
    QLabel* m_hint;
};

} // namespace korvanta::ui
