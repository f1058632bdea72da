/*
 * Frames a caller's body with a heading, an error line and an optional button, and runs the save
 * behind that button. submit() turns the dialog busy, calls the action and waits on its
 * Completion, which either accepts the dialog or gives control back with an error. The busy flag
 * gates both submit() and reject(), so a running save can be neither repeated nor abandoned from
 * here. Height flows the other way: setBody() and bodyChanged() measure the body through
 * bodyHeight(), fix the scroll area to it, and place() then fits the dialog around that.
 */
#include "ui/dialogs/standard_dialog.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/error_text.h"
#include "ui/widgets/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;

// A small painted shape: the handle bar and the icon tile.
class RoundedBlock : public QWidget {
public:
    RoundedBlock(QSize size, qreal radius, QColor fill, QWidget* parent)
        : QWidget(parent), m_radius(radius), m_fill(fill) {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.fillPath(path, m_fill);
    }

private:
    qreal m_radius;
    QColor m_fill;
};

const QString kBusyText = QStringLiteral("جارٍ الحفظ…");

} // namespace

StandardDialog::StandardDialog(QWidget* window, const QString& title, const QString& subtitle, QWidget* body,
                               Options options)
    : ThemedDialog(window, theme::colour(Role::Dialog), options.width), m_buttonText(options.button),
      m_action(std::move(options.submit)) {
    setObjectName(QStringLiteral("standardDialog"));
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(26, 14, 26, 26);
    column->setSpacing(0);

    column->addWidget(new RoundedBlock({44, 5}, 2.5, theme::colour(Role::Accent), this), 0, Qt::AlignHCenter);
    column->addSpacing(16);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    auto* tile = new RoundedBlock({42, 42}, 12, theme::colour(Role::Accent, 0.10), this);
    auto* bolt = new MaterialIcon(QString::fromLatin1(icons::kBolt), 24, theme::colour(Role::Accent), tile);
    // The tile has no layout, so the icon is centred by hand: (42 - 24) / 2 = 9.
    bolt->move(9, 9);
    head->addWidget(tile, 0, Qt::AlignVCenter);
    auto* titleLabel = makeLabel(title, 22, QFont::ExtraBold, theme::Tone::Normal, this);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    titleLabel->setWordWrap(true);
    head->addWidget(titleLabel, 1, Qt::AlignVCenter);
    m_close = makeIconButton(QString::fromLatin1(icons::kClose), {}, theme::colour(Role::Muted), 22, this);
    m_close->setObjectName(QStringLiteral("dialogCloseButton"));
    connect(m_close, &QToolButton::clicked, this, &StandardDialog::reject);
    head->addWidget(m_close, 0, Qt::AlignVCenter);
    column->addLayout(head);

    auto* subtitleLabel = makeLabel(subtitle, 12, QFont::Normal, theme::Tone::Muted, this);
    subtitleLabel->setObjectName(QStringLiteral("dialogSubtitle"));
    subtitleLabel->setWordWrap(true);
    // An empty subtitle takes no room itself, but the spacings of 6 and 22 around it stay, leaving
    // 28 between heading and body.
    subtitleLabel->setVisible(!subtitle.isEmpty());
    column->addSpacing(6);
    column->addWidget(subtitleLabel);
    column->addSpacing(22);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("dialogBody"));
    // The body takes the scroll area's width, so its texts wrap; with the horizontal bar off,
    // anything wider could not be scrolled to.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (body)
        setBody(body);
    column->addWidget(m_scroll, 1);

    m_error = makeLabel({}, theme::kBody, QFont::Bold, theme::Tone::Danger, this);
    m_error->setObjectName(QStringLiteral("dialogError"));
    m_error->setWordWrap(true);
    m_error->setContentsMargins(0, 12, 0, 0);
    m_error->hide();
    column->addWidget(m_error);

    // Without an action m_submit stays null, which is why the other methods test it before use.
    if (m_action) {
        column->addSpacing(22);
        m_submit = makeButton(m_buttonText, ButtonKind::Filled, {}, this);
        m_submit->setObjectName(QStringLiteral("dialogSubmitButton"));
        m_submit->setDefault(true);
        connect(m_submit, &QPushButton::clicked, this, &StandardDialog::submit);
        column->addWidget(m_submit);
    }
}

// Needs a body that is not null, as bodyHeight() reads it. The scroll area takes ownership and
// deletes a body set earlier.
void StandardDialog::setBody(QWidget* body) {
    m_body = body;
    m_scroll->setWidget(m_body);
    // Has to follow setWidget(), which switches the background filling on.
    m_body->setAutoFillBackground(false); // the dialog's colour shows through
    m_scroll->setFixedHeight(bodyHeight());
    // Tab reads the body before the button under it, whichever was made first.
    if (m_submit) {
        // Walks the focus chain from the body while it stays among the body's descendants,
        // remembering the last widget Tab can reach. With no such widget the order is left alone.
        QWidget* last = nullptr;
        for (QWidget* next = m_body->nextInFocusChain(); next != m_body && m_body->isAncestorOf(next);
             next = next->nextInFocusChain())
            if (next->focusPolicy() & Qt::TabFocus)
                last = next;
        if (last)
            QWidget::setTabOrder(last, m_submit);
    }
}

// Also runs on each show, so a dialog that never got a body must pass through here unharmed.
void StandardDialog::bodyChanged() {
    if (!m_body)
        return;
    m_body->adjustSize();
    m_scroll->setFixedHeight(bodyHeight());
    // The dialog's smallest size follows its layout only once the layout runs again.
    layout()->activate();
    if (isVisible())
        place();
}

void StandardDialog::showEvent(QShowEvent* event) {
    ThemedDialog::showEvent(event);
    bodyChanged(); // now that the dialog has its width, wrapped texts know how tall they are
}

// Before the dialog is shown its width is not settled, so the size hint has to do. Once visible, a
// body with wrapped text is measured at its real width: 580 wide with side margins of 26 gives
// 528.
int StandardDialog::bodyHeight() const {
    int wanted = m_body->sizeHint().height();
    if (isVisible() && m_body->hasHeightForWidth()) {
        const QMargins margins = layout()->contentsMargins();
        wanted = m_body->heightForWidth(width() - margins.left() - margins.right());
    }
    // A limit of 420 or less is used as it is. A larger one is cut to the window but never below
    // 420: with a button and a limit of 700, a window 800 high gives 800 - 48 - 260 = 492, while
    // one 700 high would give 392 and so gets 420.
    int limit = m_bodyLimit;
    // What the window leaves once the dialog's margins, heading and button have their room.
    if (const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr; window && limit > 420)
        limit = qMax(420, qMin(limit, window->height() - 48 - (m_submit ? 260 : 180)));
    return qMin(wanted, limit);
}

// Asks isHidden() rather than isVisible(), so the answer depends on the label's own state and not
// on whether the dialog is on screen.
QString StandardDialog::errorText() const {
    return m_error->isHidden() ? QString() : m_error->text();
}

// The disabled close button does not stop Escape or a window close request, so the busy check is
// needed here as well.
void StandardDialog::reject() {
    if (m_busy)
        return;
    ThemedDialog::reject();
}

void StandardDialog::submit() {
    if (m_busy || !m_action)
        return;
    setBusy(true);
    showError({});
    Completion outcome;
    // An action that throws before returning its Completion is turned into a failed one, so both
    // kinds of failure reach the same handler below.
    try {
        outcome = m_action();
    } catch (...) {
        outcome = Completion::failure(std::current_exception());
    }
    // The outcome may arrive after the dialog is gone, for instance with its parent window; the
    // pointer is null by then and the result is dropped.
    QPointer<StandardDialog> self(this);
    outcome.then([self](const Completion& done) {
        if (!self)
            return;
        // The busy flag stays set on success, so a second press while the dialog closes does not
        // save again.
        if (done.succeeded()) {
            self->accept();
            return;
        }
        self->setBusy(false);
        self->showError(ui::errorText(done.error()));
    });
}

void StandardDialog::setBusy(bool busy) {
    m_busy = busy;
    m_close->setEnabled(!busy);
    if (m_submit) {
        m_submit->setEnabled(!busy);
        m_submit->setText(busy ? kBusyText : m_buttonText);
    }
}

void StandardDialog::showError(const QString& text) {
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    // The error line adds or frees height, so a visible dialog is sized and centred again.
    if (isVisible())
        place();
}

} // namespace korvanta::ui
