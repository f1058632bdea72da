/*
 * Registers the embedded font files with Qt and confirms that the expected families are available.
 * The resource is initialised before the files are read, and the first failure is thrown as a
 * FontLoadError with a message for the user.
 */
#include "fonts/product_fonts.h"

#include <QFontDatabase>

// The resource is compiled into this static library; its initialiser has to be named to be kept.
static void initialiseFontResource() {
    // The macro declares an external function, so it must be expanded outside any namespace.
    Q_INIT_RESOURCE(korvanta_fonts);
}

namespace korvanta::fonts {
namespace {

constexpr const char* kFontFiles[] = {
    ":/fonts/Cairo_400Regular.ttf",
    ":/fonts/Cairo_700Bold.ttf",
    ":/fonts/Cairo_800ExtraBold.ttf",
    ":/fonts/MaterialIcons-Regular.ttf",
};

QString failureText(const QString& file) {
    return QStringLiteral("تعذر تحميل خط البرنامج %1. أعد تثبيت البرنامج.").arg(file);
}

} // namespace

QStringList productFontFiles() {
    QStringList files;
    for (const char* file : kFontFiles)
        files << QString::fromLatin1(file);
    return files;
}

void loadProductFonts() {
    // Set only after the last check, so a call that threw is attempted again in full the next
    // time.
    static bool loaded = false;
    if (loaded)
        return;
    initialiseFontResource();
    // Qt reports a file it cannot load with the id -1.
    for (const QString& file : productFontFiles())
        if (QFontDatabase::addApplicationFont(file) < 0)
            throw FontLoadError(file, failureText(file));
    // A file can load and still register under another family name, which would leave lookups by
    // the expected name without a match.
    const QStringList families = QFontDatabase::families();
    for (const char* family : {kCairoFamily, kIconFamily})
        if (!families.contains(QString::fromLatin1(family)))
            throw FontLoadError(QString::fromLatin1(family), failureText(QString::fromLatin1(family)));
    loaded = true;
}

} // namespace korvanta::fonts
