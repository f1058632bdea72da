#pragma once

#include "ui/widgets/select_field.h"

#include <QComboBox>
#include <QTest>

namespace korvanta::test {

// Types text into the widget one character at a time, as a keyboard would. QTest::keyClicks
// cannot type Arabic (it takes Latin-1 only).
inline void typeText(QWidget* target, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Chooses the entry showing that text in a drop-down, as picking it from the list does.
inline bool choose(ui::SelectField* select, const QString& text) {
    QComboBox* combo = select->comboBox();
    const int index = combo->findText(text);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}

} // namespace korvanta::test
