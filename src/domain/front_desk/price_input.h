#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvanta {

// Amounts as the dialogs read them from what was typed: a decimal number of currency units (or of
// hours) turned into whole hundredths (or minutes). Rounding works on the decimal digits the number
// was typed with, halves away from zero, so 1.005 pounds make 101 piastres where binary floating
// point would make 100.

// The typed text as a number: blanks around it are ignored; a sign, a decimal point and an exponent
// are read. Text that is not wholly a number, infinity and not-a-number give none.
std::optional<double> readDecimal(std::string_view typed);

// value × factor rounded to the nearest whole number, halves away from zero; none when the result
// does not fit in 64 bits. The factor is greater than 0.
std::optional<std::int64_t> roundedTimes(double value, std::int64_t factor);

// A price or rate field in hundredths: none when the text is not a number greater than 0, for the
// dialog to show its own message. A price below half a hundredth gives 0, which the store refuses.
std::optional<std::int64_t> typedHundredths(std::string_view typed);

// A stored amount in hundredths as a dialog shows it for editing: a decimal number of currency
// units with at least one digit after the point (4000 gives "40.0", 4050 "40.5", 4055 "40.55").
std::string editableAmount(std::int64_t hundredths);

} // namespace korvanta
