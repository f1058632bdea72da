/*
 * Builds a dialog with a single field that starts from the shared search text and writes the new
 * text back to the same state on confirmation. It shows no results itself.
 */
#include "ui/shell/quick_search_dialog.h"

#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/text_field.h"

#include <QVBoxLayout>

namespace korvanta::ui {

QuickSearchDialog::QuickSearchDialog(ShopAppState& state)
    : StandardDialog(state.window(), QStringLiteral("البحث السريع"),
                     QStringLiteral("ابحث عن جهاز أو عميل أو مجموعة أو حجز."), nullptr,
                     {QStringLiteral("عرض النتائج"), [this, &state] {
                          // m_input is still unset when this action is created, so it is reached
                          // through this and read only when the action runs. An emptied field, or
                          // one with blanks only, sets an empty search.
                          state.setQuery(m_input->text().trimmed());
                          return Completion::success();
                      }}) {
    setObjectName(QStringLiteral("quickSearchDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    m_input = state.field(QStringLiteral("اكتب كلمة البحث"), QString::fromLatin1(icons::kSearch));
    m_input->setObjectName(QStringLiteral("quickSearchField"));
    m_input->setText(state.query());
    column->addWidget(m_input);
    setBody(body);
    m_input->setFocus();
}

} // namespace korvanta::ui
