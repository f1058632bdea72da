#pragma once

#include <QLabel>

namespace korvanta::ui {

// A one-line label that cuts its text with an ellipsis when it does not fit. text() keeps the
// full text; what is painted is cut to the width the layout gives.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvanta::ui
