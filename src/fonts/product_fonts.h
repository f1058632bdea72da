#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace korvanta::fonts {

inline constexpr char kCairoFamily[] = "Cairo";
inline constexpr char kIconFamily[] = "Material Icons";

// A product font that could not be loaded. Start-up stops on it: falling back to another font
// would change every size on screen and on the receipts, and shape Arabic differently.
class FontLoadError : public std::runtime_error {
public:
    FontLoadError(const QString& file, const QString& userMessage)
        : std::runtime_error(("font could not be loaded: " + file).toStdString()), m_userMessage(userMessage) {}
    const QString& userMessage() const { return m_userMessage; }

private:
    QString m_userMessage;
};

// The font files embedded into the program (resource paths).
QStringList productFontFiles();

// Registers Cairo (400, 700, 800) and Material Icons with the application; needs a
// QGuiApplication. Throws FontLoadError when a file is missing or is not a font, or a family is
// not there afterwards. Later calls return at once.
void loadProductFonts();

} // namespace korvanta::fonts
