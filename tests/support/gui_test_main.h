#pragma once

#include "ui/theme/product_fonts.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace korvanta::test {

// What every GUI test needs before its first widget: the product fonts (sizes depend on them),
// the theme, the Arabic locale, and a configuration directory of its own so that no test writes
// the user's settings. The navigation images are compiled into every GUI test, as into the program.
inline void prepareGuiTest(QApplication& application) {
    try {
        ui::loadProductFonts();
    } catch (const ui::FontLoadError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::exit(1);
    }
    ui::theme::apply(application);
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    static QTemporaryDir configuration;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuration.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configuration.path());
}

} // namespace korvanta::test

#define KORVANTA_GUI_TEST_MAIN(TestClass)                                                                              \
    int main(int argc, char* argv[]) {                                                                                 \
        QApplication application(argc, argv);                                                                          \
        korvanta::test::prepareGuiTest(application);                                                                   \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
