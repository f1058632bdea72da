/*
 * Collects name, status and notes for a controller and saves them when the dialog's button is
 * pressed. The constructor hands the save callback to StandardDialog, then builds the inputs that
 * callback reads. The status is not read from the select at saving: its change callback copies
 * each choice into m_chosenStatus.
 */
#include "ui/pages/operations/controller_dialog.h"

#include "domain/front_desk/front_desk_texts.h"
#include "domain/shop_store.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/select_field.h"
#include "ui/widgets/text_field.h"

#include <QVBoxLayout>

namespace korvanta::ui {

// The save callback is created before m_app and the inputs are set. It captures this and reads
// them when run, so it must not run until construction is over.
ControllerDialog::ControllerDialog(ShopAppState& state)
    : StandardDialog(state.window(), QStringLiteral("إضافة كنترولر"),
                     QStringLiteral("حدّث الحالة ليعرف الموظفون المتاح فورًا."), nullptr,
                     {QStringLiteral("حفظ"),
                      [this] {
                          // No id is passed, which marks this as a new controller rather than a
                          // change to a stored one.
                          return m_app.store().saveController(std::nullopt, m_name->text().toStdString(),
                                                              m_notes->text().toStdString(),
                                                              m_chosenStatus.toStdString());
                      }}),
      m_app(state) {
    setObjectName(QStringLiteral("controllerDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_name = state.field(QStringLiteral("اسم أو رقم الكنترولر"), QString::fromLatin1(icons::kGamepad));
    m_name->setObjectName(QStringLiteral("controllerNameInput"));
    SelectField::Options statuses;
    for (std::string_view status : kControllerStatuses) {
        const QString text = QString::fromUtf8(status.data(), qsizetype(status.size()));
        statuses.emplace_back(text, text);
    }
    // The first status stands until another is picked, so saving with the select untouched has a
    // value; front() needs a non-empty status list.
    m_chosenStatus = statuses.front().first.toString();
    m_status = state.select(QStringLiteral("الحالة"), m_chosenStatus, statuses,
                            [this](const QVariant& status) { m_chosenStatus = status.toString(); });
    m_status->setObjectName(QStringLiteral("controllerStatusInput"));
    m_notes = state.field(QStringLiteral("ملاحظات"), {}, 2);
    m_notes->setObjectName(QStringLiteral("controllerNotesInput"));
    column->addWidget(m_name);
    column->addWidget(m_status);
    column->addWidget(m_notes);
    setBody(body);
    m_name->setFocus();
}

} // namespace korvanta::ui
