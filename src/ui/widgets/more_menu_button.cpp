/*
 * Sets up a fixed-size tool button that opens a menu, which its owner fills entry by entry. The
 * menu is a child of the button and is deleted with it.
 */
#include "ui/widgets/more_menu_button.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/material_icon.h"

#include <QAction>
#include <QMenu>

namespace korvanta::ui {

MoreMenuButton::MoreMenuButton(const QString& toolTip, QWidget* parent) : QToolButton(parent), m_menu(new QMenu(this)) {
    setObjectName(QStringLiteral("moreMenuButton"));
    setProperty("kind", QByteArray("icon"));
    setIcon(materialIconImage(QString::fromLatin1(icons::kMoreVert), 22, theme::colour(theme::Role::Muted)));
    setIconSize(QSize(22, 22));
    setFixedSize(38, 38);
    setToolTip(toolTip);
    setCursor(Qt::PointingHandCursor);
    // The menu opens as soon as the button is pressed, without the delay of the default mode.
    setPopupMode(QToolButton::InstantPopup);
    // Takes away the small arrow Qt draws on a tool button that has a menu.
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_menu->setFont(theme::font(theme::kBody));
    setMenu(m_menu);
}

QAction* MoreMenuButton::addEntry(const QString& text, std::function<void()> action, bool enabled) {
    QAction* entry = m_menu->addAction(text);
    entry->setEnabled(enabled);
    // The button is the connection's context, so the function is not called once the button is
    // gone. Whatever the function refers to must stay alive until then.
    connect(entry, &QAction::triggered, this, std::move(action));
    return entry;
}

} // namespace korvanta::ui
