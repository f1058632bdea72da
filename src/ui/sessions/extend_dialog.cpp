/*
 * Collects a number of minutes and sends it to the store, either as time to add or as the leg's
 * new total length. The edit flag given to the constructor decides the wording, the starting
 * value, whether the quick choices are built, and how save() asks the store to read the number.
 * The text field is the single source of the value: a chip only writes into it, and save() reads
 * nothing else.
 */
#include "ui/sessions/extend_dialog.h"

#include "core/record.h"
#include "core/stamp.h"
#include "domain/shop_store.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/chip_row.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

// These fill the chips; the field starts at 30 when adding time, so 30 should stay among them for
// a chip to match at the start.
const int kMinuteChoices[] = {15, 30, 60, 120};

QString subtitleOf(const Json& leg, bool edit) {
    return QString::fromStdString(text(leg, "deviceName")) + QStringLiteral(" • ") +
           (edit ? QStringLiteral("المدة الكلية من وقت البداية") : QStringLiteral("إضافة إلى موعد النهاية الحالي"));
}

// The leg's planned length in whole minutes, from its start to its end.
QString lengthOf(const Json& leg) {
    // A leg running from 18:00:00 to 19:30:45 gives 90, as the cast drops the part minute. When
    // either date cannot be read the result is empty, and the edit field then starts blank.
    const std::optional<TimePoint> start = tryDate(textView(leg, "start"));
    const std::optional<TimePoint> end = tryDate(textView(leg, "end"));
    if (!start || !end)
        return {};
    return QString::number(std::chrono::duration_cast<std::chrono::minutes>(*end - *start).count());
}

} // namespace

// The action passed to the base class calls save(), which needs m_store, m_legId and m_edit; these
// are set only after the base is built, so it may run only once construction is over.
ExtendDialog::ExtendDialog(ShopAppState& state, const Json& leg, bool edit)
    : StandardDialog(
          state.window(), edit ? QStringLiteral("تعديل مدة الجلسة") : QStringLiteral("وقت إضافي، لعب أكثر"),
          subtitleOf(leg, edit), nullptr,
          {edit ? QStringLiteral("تأكيد التعديل") : QStringLiteral("تأكيد التمديد"), [this] { return save(); }}),
      m_store(state.store()), m_legId(text(leg, "id")), m_edit(edit) {
    setObjectName(edit ? QStringLiteral("editTimeDialog") : QStringLiteral("extendDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_minutes = state.field(QStringLiteral("الدقائق"), QString::fromLatin1(icons::kMoreTime), 1, true);
    m_minutes->setObjectName(QStringLiteral("minutesInput"));
    m_minutes->setText(edit ? lengthOf(leg) : QStringLiteral("30"));
    if (!edit) {
        // Built only when adding time; in edit mode m_chips stays null, so a caller of
        // minuteChips() has to check for that.
        m_chips = new ChipRow(ChipRow::Style::Choice, {}, body);
        m_chips->setObjectName(QStringLiteral("extendChips"));
        std::vector<ChipRow::Chip> chips;
        // A chip's value is the bare number and only its label carries the plus sign and the unit,
        // so the value can go into the field as it is and field text can be passed back as the
        // selection.
        for (const int choice : kMinuteChoices)
            chips.push_back(
                {QString::number(choice), QStringLiteral("+") + QString::number(choice) + QStringLiteral(" دقيقة")});
        m_chips->setChips(chips);
        m_chips->setSelected(m_minutes->text());
        connect(m_chips, &ChipRow::chosen, this, [this](const QString& value) {
            m_minutes->setText(value);
            m_chips->setSelected(value);
        });
        connect(m_minutes, &TextField::textEdited, this, [this](const QString& typed) { m_chips->setSelected(typed); });
        column->addWidget(m_chips);
    }
    column->addWidget(m_minutes);
    auto* note = makeLabel(QStringLiteral("يتم التحقق من الحجوزات وتسجيل التعديل باسم الموظف."), 12, QFont::Normal,
                           theme::Tone::Muted, body);
    note->setWordWrap(true);
    column->addWidget(note);
    setBody(body);
    // The minutes are what the cashier most often changes: typing replaces them at once.
    m_minutes->setFocus();
    m_minutes->lineEdit()->selectAll();
}

// Adding the default half hour calls changeTime with 30 and true; confirming a 90-minute leg
// unchanged in edit mode calls it with 90 and false. An empty field or 1.5 is not a whole number
// and goes as 0.
Completion ExtendDialog::save() {
    bool whole = false;
    const qlonglong minutes = m_minutes->text().trimmed().toLongLong(&whole);
    // What is not a whole number reaches the store as 0, which it refuses with its own sentence.
    return m_store.changeTime(m_legId, whole ? std::int64_t(minutes) : 0, !m_edit);
}

} // namespace korvanta::ui
