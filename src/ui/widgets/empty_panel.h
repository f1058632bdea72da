#pragma once

#include "ui/widgets/surface.h"

class QLabel;

namespace korvanta::ui {

// The empty-state panel: a large image, a title, a muted text and, when given, an action.
// Without an action there is neither a button nor the gap for one.
class EmptyPanel : public Surface {
    Q_OBJECT

public:
    EmptyPanel(const QString& title, const QString& text, const QString& icon, QWidget* action = nullptr,
               QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* textLabel() const { return m_text; }
    QWidget* action() const { return m_action; }

private:
    QLabel* m_title;
    QLabel* m_text;
    QWidget* m_action;
};

} // namespace korvanta::ui
