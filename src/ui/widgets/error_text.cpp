/*
 * Turns a stored exception into display text by rethrowing it and sorting it by type; an empty
 * pointer gives an empty string, and anything not derived from std::exception a fixed text.
 */
#include "ui/widgets/error_text.h"

#include "core/state_error.h"

namespace korvanta::ui {

QString errorText(const std::exception_ptr& error) {
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const StateError& refusal) {
        return QString::fromUtf8(refusal.what());
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace korvanta::ui
