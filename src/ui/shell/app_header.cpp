/*
 * Builds the bar above the page once, with the widgets of both layouts in one row, and then only
 * shows, hides or refills them. Typing in the search field sets the query in the app state, and
 * refresh brings the page name and the query back from there. refresh ends in tick, which renews
 * just the date and the bell and so can be called alone. setWide swaps the search field and date
 * for the menu and quick search buttons.
 */
#include "ui/shell/app_header.h"

#include "ui/shell/alerts_dialog.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/quick_search_dialog.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/clock_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/text_field.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace korvanta::ui {
namespace {
using theme::Role;
} // namespace

AppHeader::AppHeader(ShopAppState& state, QWidget* parent) : QFrame(parent), m_state(state) {
    setObjectName(QStringLiteral("header"));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);

    m_menu = makeIconButton(QString::fromLatin1(icons::kMenu), QStringLiteral("القائمة الرئيسية"),
                            theme::colour(Role::Text), 24, this);
    m_menu->setObjectName(QStringLiteral("menuButton"));
    connect(m_menu, &QToolButton::clicked, this, &AppHeader::menuRequested);
    row->addWidget(m_menu);

    m_pageLabel = new ElidedLabel({}, this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setFont(theme::font(theme::kMediumTitle, QFont::Bold));
    m_pageLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(m_pageLabel, 0, Qt::AlignVCenter);
    // An empty widget rather than a fixed spacing, so that setWide can change its width later.
    m_gap = new QWidget(this);
    row->addWidget(m_gap);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setProperty("compact", true);
    m_search->setFixedWidth(290);
    m_search->setPlaceholderText(QStringLiteral("ابحث عن جهاز، مجموعة، عميل…"));
    m_search->setFont(theme::font(theme::kBody));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { padding: 7px 10px; }"));
    m_search->addAction(materialIconImage(QString::fromLatin1(icons::kSearch), 20, theme::colour(Role::Muted)),
                        QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(false);
    // The query follows the field exactly as typed; a blank alone is a search too.
    connect(m_search, &QLineEdit::textEdited, &m_state, &ShopAppState::setQuery);
    // clear() emits textChanged but not textEdited, so emptying the field here does not send a
    // query back to the state.
    connect(&m_state, &ShopAppState::searchInputCleared, m_search, &QLineEdit::clear);
    row->addWidget(m_search, 0, Qt::AlignVCenter);
    // Takes the spare width, which keeps what follows at the far end of the row in both layouts.
    row->addStretch(1);

    m_quickSearch = makeIconButton(QString::fromLatin1(icons::kSearch), QStringLiteral("البحث السريع"),
                                   theme::colour(Role::Text), 22, this);
    m_quickSearch->setObjectName(QStringLiteral("quickSearchButton"));
    connect(m_quickSearch, &QToolButton::clicked, this, [this] { (new QuickSearchDialog(m_state))->open(); });
    row->addWidget(m_quickSearch);

    m_date = makeLabel({}, 12, QFont::Normal, theme::Tone::Muted, this);
    m_date->setObjectName(QStringLiteral("dateLabel"));
    row->addWidget(m_date, 0, Qt::AlignVCenter);
    m_dateGap = new QWidget(this);
    m_dateGap->setFixedWidth(20);
    row->addWidget(m_dateGap);

    m_bell = makeIconButton(QString::fromLatin1(icons::kNotifications), QStringLiteral("تنبيهات الجلسات"),
                            theme::colour(Role::Muted), 22, this);
    m_bell->setObjectName(QStringLiteral("alertsBell"));
    connect(m_bell, &QToolButton::clicked, this, [this] { (new AlertsDialog(m_state))->open(); });
    row->addWidget(m_bell);

    m_wide = false; // so that setWide(true) lays everything out
    // Both calls reach into the widgets made above, so they have to come after all of them.
    setWide(true);
    refresh();
}

// Does nothing when the layout is already the one asked for. Going narrow takes the side margins
// from 28 to 12 and the gap after the page name from 24 to 4, and trades the search field and date
// for the two buttons.
void AppHeader::setWide(bool wide) {
    if (wide == m_wide)
        return;
    m_wide = wide;
    layout()->setContentsMargins(wide ? 28 : 12, 15, wide ? 28 : 12, 15);
    m_menu->setVisible(!wide);
    m_gap->setFixedWidth(wide ? 24 : 4);
    m_search->setVisible(wide);
    m_quickSearch->setVisible(!wide);
    m_date->setVisible(wide);
    m_dateGap->setVisible(wide);
}

// The search field is filled even while the narrow layout hides it, so it already holds the query
// when the header turns wide.
void AppHeader::refresh() {
    m_pageLabel->setText(pageEntry(m_state.page()).label);
    // The query may have been typed elsewhere (the history page's own search field): the header
    // shows the same text. Setting it does not count as an edit, so it does not set the query again.
    if (m_search->text() != m_state.query())
        m_search->setText(m_state.query());
    tick();
}

// In both layouts the cursor ends up behind the text with nothing selected, so the next key adds
// to the query instead of replacing it.
void AppHeader::continueSearch() {
    if (m_wide) {
        m_search->setFocus();
        m_search->end(false);
    } else {
        auto* quick = new QuickSearchDialog(m_state);
        quick->open();
        // Opening selects the field's text, which the next key would replace.
        quick->input()->lineEdit()->end(false);
    }
}

// Reads the date anew each time, so a call after midnight moves the label to the new day. The
// label is touched only when its text differs.
void AppHeader::tick() {
    const QString date = shortDayText(m_state.today());
    if (m_date->text() != date)
        m_date->setText(date);
    setBellLit(!m_state.deviceAlerts().empty());
}

// m_bellLit starts as false, which matches the muted icon the constructor gives the bell, so the
// early return holds from the first call on. The property and the icon change together with the
// flag.
void AppHeader::setBellLit(bool lit) {
    if (lit == m_bellLit)
        return;
    m_bellLit = lit;
    m_bell->setProperty("lit", lit);
    m_bell->setIcon(
        materialIconImage(QString::fromLatin1(lit ? icons::kNotificationsActiveOutlined : icons::kNotifications), 22,
                          theme::colour(lit ? Role::Warning : Role::Muted)));
}

void AppHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), theme::colour(Role::Background));
    // The line covers the last pixel row: in a header 60 high it is drawn at y 59, over the
    // background filled just before.
    p.fillRect(QRect(0, height() - 1, width(), 1), theme::colour(Role::Line));
}

} // namespace korvanta::ui
