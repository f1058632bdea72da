/*
 * Chooses the roll without ever failing: a missing "paper", the text "80" or any other number
 * gives 58 mm.
 */
#include "services/printing/paper_format.h"

#include "core/record.h"

namespace korvanta::printing {

PaperFormat paperOf(const Json& configuration) {
    if (configuration.is_object() && configuration.contains("paper") && configuration["paper"].is_number() &&
        configuration["paper"] == 80)
        return kPaper80;
    return kPaper58;
}

} // namespace korvanta::printing
