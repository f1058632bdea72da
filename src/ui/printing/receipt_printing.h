#pragma once

#include "domain/completion.h"

#include <string>

namespace korvanta::ui {

class ShopAppState;

// Prints the session's receipt, as the store holds it now, on the shop's receipt printer. With no
// printer set up it asks for one first (the printer setup dialog); when that dialog closes without
// one, nothing is printed and the outcome is a refusal without words, so that a preview stays open
// without showing a message. Settles once the printer has the receipt, or with the failure.
Completion printReceipt(ShopAppState& state, const std::string& sessionId);

} // namespace korvanta::ui
