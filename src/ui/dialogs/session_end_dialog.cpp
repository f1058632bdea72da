/*
 * Builds the dialog that announces a session's end as one column: icon, title, device name,
 * message and a single button. The constructor does all the work, since the texts arrive ready
 * made and nothing changes later. The button's click emits acknowledged() and then accept(), and
 * with reject() emptied that is the only way out the dialog offers.
 */
#include "ui/dialogs/session_end_dialog.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/material_icon.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {

using theme::Role;

SessionEndDialog::SessionEndDialog(QWidget* window, const QString& title, const QString& deviceName,
                                   const QString& message, const QString& button)
    : ThemedDialog(window, theme::colour(Role::Dialog), 460) {
    setObjectName(QStringLiteral("sessionEndDialog"));
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(26, 26, 26, 26);
    column->setSpacing(10);

    column->addWidget(new MaterialIcon(QString::fromLatin1(icons::kTimer), 44, theme::colour(Role::Danger), this), 0,
                      Qt::AlignHCenter);
    auto* titleLabel = makeLabel(title, theme::kLargeTitle, QFont::ExtraBold, theme::Tone::Normal, this);
    titleLabel->setObjectName(QStringLiteral("sessionEndTitle"));
    titleLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(titleLabel);

    auto* deviceLabel = makeLabel(deviceName, theme::kLargeTitle, QFont::ExtraBold, theme::Tone::Danger, this);
    deviceLabel->setObjectName(QStringLiteral("sessionEndDevice"));
    deviceLabel->setAlignment(Qt::AlignCenter);
    deviceLabel->setWordWrap(true);
    column->addWidget(deviceLabel);

    auto* messageLabel = makeLabel(message, theme::kBody, QFont::Normal, theme::Tone::Muted, this);
    messageLabel->setObjectName(QStringLiteral("sessionEndMessage"));
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    column->addWidget(messageLabel);

    column->addSpacing(14);
    m_acknowledge = makeButton(button, ButtonKind::Filled, {}, this);
    m_acknowledge->setObjectName(QStringLiteral("sessionEndAcknowledgeButton"));
    // As the default button it also answers Enter, so the keyboard can confirm too.
    m_acknowledge->setDefault(true);
    connect(m_acknowledge, &QPushButton::clicked, this, [this] {
        // The signal goes first because accept() hides the dialog and, with WA_DeleteOnClose set
        // by the base, leads to its deletion.
        emit acknowledged();
        accept();
    });
    column->addWidget(m_acknowledge);
}

// QDialog sends both Escape and a window close request through reject(), so doing nothing here
// keeps the dialog open; accept() does not pass through it.
void SessionEndDialog::reject() {}

} // namespace korvanta::ui
