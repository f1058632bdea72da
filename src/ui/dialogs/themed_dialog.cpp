#include "ui/dialogs/themed_dialog.h"

#include "ui/theme/theme.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>

namespace korvanta::ui {
namespace {

// Dims the window behind an open dialog.
class Scrim : public QWidget {
public:
    explicit Scrim(QWidget* window) : QWidget(window) {
        setGeometry(window->rect());
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), theme::colour(theme::Role::Scrim, 0.55));
    }
};

// Dims a dialog that another dialog was opened over, following its size and staying above the
// content it gains meanwhile.
class DialogScrim : public Scrim {
public:
    explicit DialogScrim(QWidget* dialog) : Scrim(dialog) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        if (watched == parentWidget() && event->type() == QEvent::ChildAdded)
            QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
        return Scrim::eventFilter(watched, event);
    }
};

} // namespace

ThemedDialog::ThemedDialog(QWidget* window, const QColor& fill, int maxWidth)
    : QDialog(window, Qt::Dialog | Qt::FramelessWindowHint), m_fill(fill), m_maxWidth(maxWidth) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    if (window) {
        window->window()->installEventFilter(this);
        m_scrim = new Scrim(window->window());
    }
}

ThemedDialog::~ThemedDialog() {
    if (m_scrim)
        m_scrim->deleteLater();
    for (const QPointer<QWidget>& dimmed : m_dialogScrims)
        if (dimmed)
            dimmed->deleteLater();
}

void ThemedDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_scrim) {
        m_scrim->setGeometry(m_scrim->parentWidget()->rect());
        m_scrim->show();
        m_scrim->raise();
        // A dialog opened from another one dims it too, so that only the newest reads as live.
        for (ThemedDialog* below :
             m_scrim->parentWidget()->findChildren<ThemedDialog*>(QString(), Qt::FindDirectChildrenOnly))
            if (below != this && below->isVisible()) {
                auto* dim = new DialogScrim(below);
                dim->show();
                dim->raise();
                m_dialogScrims.push_back(dim);
            }
    }
    place();
}

void ThemedDialog::place() {
    QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = window ? QRect(window->mapToGlobal(QPoint(0, 0)), window->size()) : QRect(0, 0, 1280, 800);
    const int width = qMax(240, qMin(m_maxWidth, area.width() - 32));
    setFixedWidth(width);
    setMaximumHeight(qMax(200, area.height() - 48));
    // adjustSize() would measure wrapped texts at the size hint's narrower width and leave the
    // dialog taller than its content, with the difference spread around those texts.
    int wanted = sizeHint().height();
    if (layout() && layout()->hasHeightForWidth())
        wanted = layout()->totalHeightForWidth(width);
    resize(width, wanted); // kept within the minimum and maximum heights by the widget itself
    move(area.x() + (area.width() - width) / 2, area.y() + qMax(24, (area.height() - height()) / 2));
}

bool ThemedDialog::eventFilter(QObject* watched, QEvent* event) {
    if (parentWidget() && watched == parentWidget()->window() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        if (m_scrim)
            m_scrim->setGeometry(parentWidget()->window()->rect());
        if (isVisible())
            place();
    }
    return QDialog::eventFilter(watched, event);
}

void ThemedDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Without a compositing window manager the translucent corners would show black: cut them.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void ThemedDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    p.fillPath(shape, m_fill);
    p.setPen(theme::colour(theme::Role::Line));
    p.drawPath(shape);
}

} // namespace korvanta::ui
