#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace korvanta::ui {

// One of the navigation images ("<image directory>/<name>.png") in a square of the given size.
// Active: full opacity, no inset. Inactive: 68 % opacity and an inset of 1 on every side.
// Switching between the two is animated over 180 ms.
class KorvantaNavIcon : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive WRITE setActive)

public:
    KorvantaNavIcon(const QString& name, bool active, int size, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    bool isActive() const { return m_active; }
    void setName(const QString& name);
    void setActive(bool active);
    // 0 for the inactive form, 1 for the active one; in between while animating.
    qreal activeness() const { return m_activeness; }
    bool hasImage() const;

    QSize sizeHint() const override { return {m_size, m_size}; }

    static constexpr int kAnimationMs = 180;

    // Where the images are: compiled into the program (korvanta_nav_images), so that it finds them
    // wherever it is installed. A program that does not link them draws nothing and warns once.
    static QString imageDirectory();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    bool m_active;
    int m_size;
    qreal m_activeness;
    QVariantAnimation* m_animation;
};

} // namespace korvanta::ui
