#pragma once

#include <QAbstractButton>

class QVariantAnimation;

namespace korvanta::ui {

// One of the start dialog's two play modes as a card to tap: an icon, a title and a hint. The
// selected card has its title and icon in the accent with an accent border on a faint accent
// fill; the other a muted icon on the dark fill with a faint white border. A change of selection
// fades over 180 ms.
class SessionModeCard : public QAbstractButton {
    Q_OBJECT

public:
    SessionModeCard(const QString& icon, const QString& title, const QString& hint, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

    static constexpr int kAnimationMs = 180;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QString m_hint;
    bool m_selected = false;
    qreal m_selection = 0; // 0 not selected, 1 selected; in between while fading
    QVariantAnimation* m_fade;
};

} // namespace korvanta::ui
