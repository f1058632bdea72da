#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QVariantAnimation;

namespace korvanta::ui {

class MaterialIcon;

// The frame shared by text inputs and drop-downs: filled with the background colour, outlined in
// the line colour (the accent while focused), an optional icon at the start, and a floating
// label that rests inside while the input is empty and unfocused and sits on the top border
// otherwise. Subclasses put their editor into editorLayout() and report focus and emptiness.
class OutlinedField : public QWidget {
    Q_OBJECT

public:
    const QString& label() const { return m_label; }
    bool isFloating() const { return m_floating; }

    static constexpr int kNotch = 8; // room above the border for the floating label

protected:
    OutlinedField(const QString& label, const QString& icon, QWidget* parent);

    QHBoxLayout* editorLayout() const { return m_layout; }
    // The editor whose focus lights the border and whose geometry places the resting label.
    void watch(QWidget* editor);
    void setFloating(bool floating);
    virtual bool isEmpty() const = 0;
    void refreshLabel();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QWidget* m_editor = nullptr;
    MaterialIcon* m_icon = nullptr;
    QHBoxLayout* m_layout;
    bool m_focused = false;
    bool m_floating = false;
    qreal m_lift = 0; // 0 resting, 1 floating
    QVariantAnimation* m_animation;
};

} // namespace korvanta::ui
