/*
 * Builds the panel once, in the constructor: a centred column is filled from top to bottom and
 * then handed to the surface's content layout.
 */
#include "ui/widgets/empty_panel.h"

#include "ui/widgets/controls.h"
#include "ui/widgets/semantic_icon.h"

#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {

EmptyPanel::EmptyPanel(const QString& title, const QString& text, const QString& icon, QWidget* action, QWidget* parent)
    : Surface(20, parent), m_action(action) {
    setObjectName(QStringLiteral("emptyPanel"));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(10, 45, 10, 45);
    // Zero because each gap is added by hand: 18 after the icon, 8 after the title and 22 before
    // an action.
    column->setSpacing(0);
    column->addWidget(semanticIcon(icon, 76, {}, this), 0, Qt::AlignHCenter);
    column->addSpacing(18);
    m_title = makeLabel(title, 19, QFont::ExtraBold, theme::Tone::Normal, this);
    m_title->setObjectName(QStringLiteral("emptyTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    column->addWidget(m_title);
    column->addSpacing(8);
    m_text = makeLabel(text, theme::kBody, QFont::Normal, theme::Tone::Muted, this);
    m_text->setObjectName(QStringLiteral("emptyText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    if (m_action) {
        column->addSpacing(22);
        column->addWidget(m_action, 0, Qt::AlignHCenter);
    }
    // The column has no parent until this call. Joining the content layout gives it an owner and
    // brings its widgets, the caller's action included, under the widget that layout serves.
    contentLayout()->addLayout(column);
}

} // namespace korvanta::ui
