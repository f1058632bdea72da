// The ESC/POS decoder behind "korvanta-tool receipt render", on arbitrary captures: it refuses
// what it cannot follow, never crashes, and never makes an image wider than any receipt paper.
#include "fuzz_input.h"
#include "services/printing/escpos_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanta::printing;
    try {
        for (const PrintedElement& element :
             decodeEscPos(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))))
            if (element.kind == PrintedElement::Kind::Image && element.image.width() > kWidestEscPosImage)
                korvanta::fuzz::found();
    } catch (const EscPosFormatError&) {
    } catch (const EscPosTooLarge&) {
    }
    return 0;
}
