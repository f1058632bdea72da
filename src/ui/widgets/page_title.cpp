/*
 * Lays out a page heading and moves its action between two places in a grid as the width changes.
 * The constructor builds the block and starts with the one-line form. From then on resizeEvent()
 * compares the new width with what block and action need side by side, and calls place() when the
 * answer differs from m_wrapped, the form in use.
 */
#include "ui/widgets/page_title.h"

#include "ui/widgets/controls.h"
#include "ui/widgets/korvanta_nav_icon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {
constexpr int kAcross = 22;
constexpr int kDown = 15;
constexpr int kLongestLine = 560; // a subtitle longer than this wraps
} // namespace

PageTitle::PageTitle(const QString& navKey, const QString& title, const QString& subtitle, QWidget* action,
                     QWidget* parent)
    : QWidget(parent), m_block(new QWidget(this)), m_action(action), m_grid(new QGridLayout(this)) {
    setObjectName(QStringLiteral("pageTitle"));
    auto* row = new QHBoxLayout(m_block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new KorvantaNavIcon(navKey, true, 58, m_block), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_title = makeLabel(title, 27, QFont::ExtraBold, theme::Tone::Normal, m_block);
    m_title->setObjectName(QStringLiteral("pageTitleText"));
    m_title->setWordWrap(true);
    m_subtitle = makeLabel(subtitle, 12, QFont::Normal, theme::Tone::Muted, m_block);
    m_subtitle->setObjectName(QStringLiteral("pageSubtitleText"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setVisible(!subtitle.isEmpty());
    // A wrapping label asks for a narrow width of its own; a subtitle that fits on one line within
    // the block's width keeps that line instead of breaking early.
    m_subtitle->setMinimumWidth(qMin(m_subtitle->fontMetrics().horizontalAdvance(subtitle) + 2, kLongestLine));
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_block->setMaximumWidth(700);

    m_grid->setContentsMargins(0, 0, 0, 24);
    m_grid->setHorizontalSpacing(kAcross);
    m_grid->setVerticalSpacing(kDown);
    // The heading becomes the action's parent, so the action is deleted with it.
    if (m_action)
        m_action->setParent(this);
    place(false);
}

void PageTitle::place(bool wrapped) {
    m_wrapped = wrapped;
    // Both are taken out first, so that neither stands in the grid twice. removeWidget() leaves
    // the widget alive under its parent, and on the first call, from the constructor, there is
    // nothing to take out.
    m_grid->removeWidget(m_block);
    if (m_action)
        m_grid->removeWidget(m_action);
    m_grid->addWidget(m_block, 0, 0, Qt::AlignLeading | Qt::AlignVCenter);
    // The block's column takes the spare width, which pushes an action in column 1 to the far end.
    m_grid->setColumnStretch(0, 1);
    if (!m_action)
        return;
    if (wrapped)
        m_grid->addWidget(m_action, 1, 0, Qt::AlignLeading | Qt::AlignVCenter);
    else
        m_grid->addWidget(m_action, 0, 1, Qt::AlignTrailing | Qt::AlignVCenter);
}

void PageTitle::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_action)
        return;
    // The block counts for at most 700, its maximum width. With a hint of 900 and an action 120
    // wide, 700 + 22 + 120 = 842 is needed: a width of 842 keeps one line and 841 wraps.
    const int needed = qMin(m_block->sizeHint().width(), 700) + kAcross + m_action->sizeHint().width();
    const bool wrap = event->size().width() < needed;
    // The sum does not depend on the form in use, so one width cannot make the two forms
    // alternate, and a resize that changes nothing leaves the grid alone.
    if (wrap != m_wrapped)
        place(wrap);
}

} // namespace korvanta::ui
