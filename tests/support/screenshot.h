#pragma once

#include <QDir>
#include <QTest>
#include <QWidget>

namespace korvanta::test {

// Saves what the widget shows as a PNG into KORVANTA_SCREENSHOT_DIR, when that is set: the
// screenshots in docs/ are taken by the GUI tests themselves.
inline void saveScreenshot(QWidget& widget, const QString& name) {
    const QString directory = qEnvironmentVariable("KORVANTA_SCREENSHOT_DIR");
    if (directory.isEmpty())
        return;
    QDir().mkpath(directory);
    QTest::qWait(400); // let the icons finish their animation
    QVERIFY(widget.grab().save(QDir(directory).filePath(name)));
}

} // namespace korvanta::test
