#pragma once

#include "fonts/product_fonts.h"

#include <QGuiApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>

// Receipts are drawn with the product fonts; without them every dot would differ.
#define KORVANTA_PRINTING_TEST_MAIN(TestClass)                                                                         \
    int main(int argc, char* argv[]) {                                                                                 \
        QGuiApplication application(argc, argv);                                                                       \
        try {                                                                                                          \
            korvanta::fonts::loadProductFonts();                                                                       \
        } catch (const korvanta::fonts::FontLoadError& error) {                                                        \
            std::fprintf(stderr, "%s\n", error.what());                                                                \
            return 1;                                                                                                  \
        }                                                                                                              \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
