#pragma once

#include "core/state_error.h"

namespace korvanta {

// Text that does not have the shape it must have (not Base64, not a date and time). It is a
// refusal like any other: the message is the Arabic sentence shown to the user.
class FormatError : public StateError {
public:
    using StateError::StateError;
};

} // namespace korvanta
