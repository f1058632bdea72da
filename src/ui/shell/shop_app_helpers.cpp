// The shared helpers of the shell state: every screen builds its dialogs, inputs, headings and
// messages through these, so they look and behave the same everywhere.
#include "ui/shell/shop_app_state.h"

#include "core/stamp.h"
#include "domain/store_values.h"
#include "ui/pages/devices/device_dialog.h"
#include "ui/sessions/start_session_dialog.h"
#include "ui/shell/page_registry.h"
#include "ui/theme/theme.h"
#include "ui/widgets/clock_text.h"
#include "ui/widgets/counter_selector.h"
#include "ui/widgets/day_picker.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/error_text.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/semantic_icon.h"
#include "ui/widgets/stat_tile.h"
#include "ui/widgets/toast.h"

#include <QPointer>

namespace korvanta::ui {

StandardDialog* ShopAppState::modal(const QString& title, const QString& subtitle, QWidget* body, const QString& button,
                                    StandardDialog::Submit submit, int width) {
    // The dialog is opened before it is returned, so whatever a caller does with the pointer
    // happens to a dialog that is already open.
    auto* dialog = new StandardDialog(m_window, title, subtitle, body, {button, std::move(submit), width});
    dialog->open();
    return dialog;
}

TextField* ShopAppState::field(const QString& label, const QString& icon, int lines, bool number, bool obscure) {
    // The options are filled by position, and the last two are both booleans: swapping them would
    // still compile, but would exchange a number field for an obscured one.
    return new TextField(label, TextField::Options{icon, lines, number, obscure});
}

SelectField* ShopAppState::select(const QString& label, const QVariant& value, const SelectField::Options& options,
                                  std::function<void(const QVariant&)> onChanged) {
    return new SelectField(label, value, options, std::move(onChanged));
}

CounterSelector* ShopAppState::counterSelector(std::function<void()> onDecrease, std::function<void()> onIncrease,
                                               const QString& label, const QString& unit, int value,
                                               const QColor& colour) {
    // An invalid colour, which is what the declaration's default gives, stands for the accent
    // colour.
    auto* counter =
        new CounterSelector(label, unit, value, colour.isValid() ? colour : theme::colour(theme::Role::Accent));
    // The counter is sender and context at once, so both connections end with it. Whatever the two
    // callbacks capture has to live as long as the counter does.
    connect(counter, &CounterSelector::decreaseRequested, counter, std::move(onDecrease));
    connect(counter, &CounterSelector::increaseRequested, counter, std::move(onIncrease));
    return counter;
}

DayPicker* ShopAppState::dayPicker() {
    // Today is passed as a function and not as a date, so each call reads the store's clock and
    // stays right past midnight. A picked day goes through setReportDay(), which also asks for the
    // redraw.
    return new DayPicker(
        m_reportDay, [this] { return today(); }, [this](const QDate& day) { setReportDay(day); });
}

// Runs the action and reports its end in the message bar. A failure shows its error text; a
// success shows something only when a text was given.
void ShopAppState::act(std::function<Completion()> action, std::optional<QString> success) {
    Completion outcome;
    try {
        outcome = action();
    } catch (...) {
        // An exception thrown before the action could return its completion becomes a failed
        // completion, so both kinds of failure reach the one handler below.
        outcome = Completion::failure(std::current_exception());
    }
    // The handler holds a guarded pointer instead of this: an outcome that arrives after the state
    // is destroyed is dropped.
    QPointer<ShopAppState> self(this);
    outcome.then([self, success](const Completion& done) {
        if (!self)
            return;
        if (done.succeeded()) {
            if (success)
                self->toast(*success);
        } else {
            self->toast(errorText(done.error()));
        }
    });
}

void ShopAppState::toast(const QString& text) {
    if (m_window)
        Toast::show(m_window, text, m_toastInset);
}

QString ShopAppState::time(std::string_view stamp) const {
    // A time that is not there shows as nothing rather than stopping the screen.
    const std::optional<TimePoint> instant = tryDate(stamp);
    return instant ? time(*instant) : QString();
}

QString ShopAppState::time(TimePoint instant) const {
    // Only the JSON boolean true selects this form; the string "true" compares unequal.
    return clockText(instant, setting(m_store, "time24") == Json(true));
}

void ShopAppState::openStartSession(const RecordPtr& device) {
    (new StartSessionDialog(*this, {.device = device}))->open();
}

void ShopAppState::openDeviceDialog(const RecordPtr& device) {
    (new DeviceDialog(*this, device))->open();
}

PageTitle* ShopAppState::title(const QString& title, const QString& subtitle, QWidget* action) {
    // The icon follows m_page, not the title. Typing a search leaves m_page alone, so a heading
    // built meanwhile carries the icon of the page chosen last.
    return new PageTitle(pageEntry(m_page).iconKey, title, subtitle, action);
}

StatTile* ShopAppState::stat(const QString& label, const QString& value, const QString& hint, const QString& icon,
                             const QColor& colour, int width) {
    return new StatTile(label, value, hint, icon, colour, width);
}

EmptyPanel* ShopAppState::empty(const QString& title, const QString& text, const QString& icon, QWidget* action) {
    return new EmptyPanel(title, text, icon, action);
}

QWidget* ShopAppState::semanticIcon(const QString& icon, int size, const QColor& colour) {
    // Without the ui:: prefix the name would find this member first and call itself without end.
    return ui::semanticIcon(icon, size, colour);
}

std::optional<QString> ShopAppState::neonNameFor(const QString& icon) {
    return ui::neonNameFor(icon);
}

} // namespace korvanta::ui
