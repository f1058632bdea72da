/*
 * Builds one button for each entry of the bar's table and marks the one that belongs to the
 * current page. A press either navigates through the app state or emits moreRequested; it does not
 * move the highlight itself. That happens in refresh, which reads the page from the state and has
 * to be called after the page changes.
 */
#include "ui/shell/bottom_bar.h"

#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/korvanta_nav_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;

// A button that paints nothing itself: the icon and label laid out inside it are what shows. Its
// size hint comes from its layout, so a layout must be installed before the hint is asked for.
class EntryButton : public QAbstractButton {
public:
    explicit EntryButton(QWidget* parent) : QAbstractButton(parent) { setCursor(Qt::PointingHandCursor); }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

BottomBar::BottomBar(ShopAppState& state, QWidget* parent) : QFrame(parent), m_state(state) {
    setObjectName(QStringLiteral("bottomBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 7, 8, 6);
    row->setSpacing(0);
    const auto& entries = bottomBarEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto* button = new EntryButton(this);
        button->setObjectName(QStringLiteral("bottomEntry_") + entries[i].iconKey);
        // Not drawn, as the button paints nothing; the label below shows the same text.
        button->setText(entries[i].label);
        auto* column = new QVBoxLayout(button);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* icon = new KorvantaNavIcon(entries[i].iconKey, false, 40, button);
        auto* label = makeLabel(entries[i].label, 11, QFont::Medium, theme::Tone::Muted, button);
        label->setAlignment(Qt::AlignCenter);
        // Lets presses on the text through to the button underneath, which would otherwise not get
        // them.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        column->addWidget(label);
        row->addWidget(button, 1);
        const int page = entries[i].page;
        connect(button, &QAbstractButton::clicked, this, [this, page] {
            // A negative page number marks the entry that leads to no page of its own.
            if (page < 0)
                emit moreRequested();
            else
                m_state.navigate(page);
        });
        // The three lists grow together, so index i means the same entry in each; refresh relies
        // on that.
        m_buttons.push_back(button);
        m_icons.push_back(icon);
        m_labels.push_back(label);
    }
    refresh();
}

void BottomBar::refresh() {
    const int current = bottomBarIndex(m_state.page());
    // m_highlighted starts at -1, which is no entry's index, so the constructor's refresh still
    // sets up the first highlight.
    if (current == m_highlighted)
        return;
    m_highlighted = current;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const bool on = int(i) == current;
        m_icons[i]->setActive(on);
        theme::setTone(m_labels[i], on ? theme::Tone::HighlightLabel : theme::Tone::Muted);
        m_labels[i]->setFont(theme::font(11, on ? QFont::ExtraBold : QFont::Medium));
        m_buttons[i]->setProperty("highlighted", on);
    }
}

void BottomBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Filled at 92 percent opacity, so a little of what lies behind can show through.
    p.fillRect(rect(), theme::colour(Role::Background, 0.92));
    p.fillRect(QRect(0, 0, width(), 1), theme::colour(Role::Line));
}

} // namespace korvanta::ui
