#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace korvanta::ui {

// A small status label: the text in the colour, bold at size 11, on the same colour at 10 %
// opacity with corner radius 7.
class Badge : public QWidget {
    Q_OBJECT

public:
    Badge(const QString& text, const QColor& colour, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    const QColor& colour() const { return m_colour; }
    void setText(const QString& text);
    void setColour(const QColor& colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_colour;
};

} // namespace korvanta::ui
