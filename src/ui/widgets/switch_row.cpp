/*
 * Builds a row of texts and a switch, and makes the whole row clickable. The switch holds the
 * state and the row keeps no copy of it. A click on the row toggles the switch, whose toggled
 * signal is passed on as the row's own; setOn changes the state with that relay silenced.
 */
#include "ui/widgets/switch_row.h"

#include "ui/widgets/controls.h"
#include "ui/widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace korvanta::ui {

SwitchRow::SwitchRow(const QString& title, const QString& hint, QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 6, 2, 6);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_title = makeLabel(title, theme::kBody, QFont::Bold, theme::Tone::Normal, this);
    m_title->setObjectName(QStringLiteral("switchTitle"));
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    if (!hint.isEmpty()) {
        auto* hintLabel = makeLabel(hint, 11, QFont::Normal, theme::Tone::Muted, this);
        hintLabel->setObjectName(QStringLiteral("switchHint"));
        hintLabel->setWordWrap(true);
        texts->addWidget(hintLabel);
    }
    row->addLayout(texts, 1);
    m_switch = new ToggleSwitch(this);
    m_switch->setObjectName(QStringLiteral("switch"));
    m_switch->setAccessibleName(title);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    connect(m_switch, &ToggleSwitch::toggled, this, &SwitchRow::toggled);
}

bool SwitchRow::isOn() const {
    return m_switch->isChecked();
}

void SwitchRow::setOn(bool on) {
    // Blocking the switch is enough: the row's toggled is just a relay of the switch's signal.
    // Other listeners connected to the switch miss this change as well.
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(on);
    m_switch->update();
}

void SwitchRow::mouseReleaseEvent(QMouseEvent* event) {
    // The button must be released inside the row, so a press can be called off by dragging away
    // first.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        m_switch->toggle();
    QWidget::mouseReleaseEvent(event);
}

} // namespace korvanta::ui
