#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QWidget>

namespace korvanta::ui {

// A standard Material icon drawn from the icon font in one colour, in a square of the given size.
class MaterialIcon : public QWidget {
    Q_OBJECT

public:
    MaterialIcon(const QString& icon, int size, const QColor& colour, QWidget* parent = nullptr);

    const QString& icon() const { return m_icon; }
    const QColor& colour() const { return m_colour; }
    int glyphSize() const { return m_glyphSize; }
    void setIcon(const QString& icon);
    void setColour(const QColor& colour);
    // Draws the glyph smaller than the square it stands in (for the plain form of semantic icons).
    void setGlyphSize(int pixelSize);

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    int m_size;
    int m_glyphSize;
    QColor m_colour;
};

// The glyph as an icon for buttons, in one colour.
QIcon materialIconImage(const QString& icon, int pixelSize, const QColor& colour);

} // namespace korvanta::ui
