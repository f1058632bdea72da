/*
 * Shows a short message near the bottom of a window and removes it after a set time. show retires
 * the toasts already there, creates a new one and starts its timer; the constructor places it and
 * watches the window, so a resize places it again. As a child of the window, a toast is deleted
 * along with it.
 */
#include "ui/widgets/toast.h"

#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace korvanta::ui {

Toast* Toast::show(QWidget* window, const QString& text, int bottomInset) {
    for (Toast* previous : window->findChildren<Toast*>(QString(), Qt::FindDirectChildrenOnly))
        previous->deleteLater();
    auto* toast = new Toast(window, text, bottomInset);
    // Qualified because the static show of this class hides the inherited one.
    toast->QFrame::show();
    toast->raise();
    // With the toast as context object, the timer does nothing if the toast is deleted sooner.
    QTimer::singleShot(kShownMs, toast, &QObject::deleteLater);
    return toast;
}

Toast::Toast(QWidget* window, const QString& text, int bottomInset)
    : QFrame(window), m_label(makeLabel(text, theme::kBody, QFont::Bold, theme::Tone::Normal, this)),
      m_bottomInset(bottomInset) {
    setObjectName(QStringLiteral("toast"));
    m_label->setObjectName(QStringLiteral("toastText"));
    m_label->setWordWrap(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 14, 20, 14);
    row->addWidget(m_label);
    window->installEventFilter(this);
    place();
}

QString Toast::text() const {
    return m_label->text();
}

void Toast::place() {
    QWidget* window = parentWidget();
    const int width = qMin(560, window->width() - 32);
    // The 40 is the two side margins of 20. Fixing the width first lets the wrapped text settle
    // its height before the toast is sized: a window 400 wide gives a toast of 368 and a label of
    // 328.
    m_label->setFixedWidth(width - 40);
    adjustSize();
    resize(width, sizeHint().height());
    move((window->width() - width) / 2, window->height() - height() - 24 - m_bottomInset);
}

bool Toast::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

void Toast::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(shape, theme::colour(theme::Role::Panel));
    p.setPen(theme::colour(theme::Role::Accent, 0.45));
    p.drawPath(shape);
}

} // namespace korvanta::ui
