#pragma once

#include <QString>

#include <exception>

namespace korvanta::ui {

// The text a screen shows for an operation's failure: a refusal's message alone (the Arabic
// sentence, never a prefix naming the error type); any other error in its printable form.
QString errorText(const std::exception_ptr& error);

} // namespace korvanta::ui
