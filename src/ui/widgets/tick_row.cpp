/*
 * Draws a checkable button as a bordered row with a mark of its own at the start. The checked
 * state lives in the QAbstractButton base and is not copied: TickBox and the row's paintEvent read
 * it while painting, and showTick reads it to show or hide the end mark. setTicked goes through
 * setChecked, whose checkStateSet handler calls showTick.
 */
#include "ui/widgets/tick_row.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;

// The tick box: an outlined square, filled with the accent and a check while ticked. The radio
// mark is a ring, with an accent dot inside while chosen.
class TickBox : public QWidget {
public:
    // The row is also the box's parent, so the plain pointer stays valid for as long as the box
    // exists.
    TickBox(QAbstractButton* row, TickRow::Mark mark) : QWidget(row), m_row(row), m_mark(mark) { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_mark == TickRow::Mark::Radio) {
            const bool chosen = m_row->isChecked();
            p.setPen(QPen(theme::colour(chosen ? Role::Accent : Role::Muted), 1.8));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
            if (chosen) {
                p.setPen(Qt::NoPen);
                p.setBrush(theme::colour(Role::Accent));
                // The box is 20 wide inside the 22-pixel widget, so an inset of 5 on each side
                // leaves a dot 10 across.
                p.drawEllipse(box.adjusted(5, 5, -5, -5));
            }
        } else if (m_row->isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(theme::colour(Role::Accent));
            p.drawRoundedRect(box, 6, 6);
            p.setPen(theme::colour(Role::OnAccent));
            p.setFont(theme::iconFont(18));
            p.drawText(rect(), Qt::AlignCenter, icons::glyphFor(QString::fromLatin1(icons::kCheck)));
        } else {
            p.setPen(QPen(theme::colour(Role::Muted), 1.5));
            p.setBrush(Qt::NoBrush);
            // The pen straddles the path: a 19-pixel square with a 1.5-pixel outline spans 20.5,
            // close to the 20 of the filled state, so ticking hardly changes the size.
            p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
    }

private:
    QAbstractButton* m_row;
    TickRow::Mark m_mark;
};

} // namespace

TickRow::TickRow(const QString& title, const QString& subtitle, QWidget* parent, Mark mark) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent does not draw this text; the labels show the title. Qt's accessibility support
    // takes a button's text as its name.
    setText(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    m_box = new TickBox(this, mark);
    row->addWidget(m_box, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title = makeLabel(title, theme::kBody, QFont::Bold, theme::Tone::Normal, this);
    m_title->setObjectName(QStringLiteral("tickTitle"));
    m_subtitle = makeLabel(subtitle, 11, QFont::Normal, theme::Tone::Muted, this);
    m_subtitle->setObjectName(QStringLiteral("tickSubtitle"));
    // A hidden label takes no room in the layout, so a row without a subtitle is just as high as
    // its title needs.
    m_subtitle->setVisible(!subtitle.isEmpty());
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_check = new MaterialIcon(QString::fromLatin1(icons::kCheckCircle), 22, theme::colour(Role::Accent), this);
    m_check->setObjectName(QStringLiteral("tickCheck"));
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    // Presses on the box, labels and end mark fall through to the button, which makes the whole
    // row one target.
    for (QWidget* part : {static_cast<QWidget*>(m_box), static_cast<QWidget*>(m_title),
                          static_cast<QWidget*>(m_subtitle), static_cast<QWidget*>(m_check)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    // No check state has been set yet, so the end mark must be hidden here by hand.
    showTick();
}

void TickRow::setSubtitle(const QString& subtitle) {
    if (m_subtitle->text() != subtitle)
        m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void TickRow::setTicked(bool ticked) {
    // Blocking signals does not stop checkStateSet, which is a virtual call and no signal, so the
    // marks still follow the new state while listeners hear nothing.
    const QSignalBlocker quiet(this);
    setChecked(ticked);
}

// Needs the layout that the constructor installs; the hint then follows the current texts.
QSize TickRow::sizeHint() const {
    return layout()->sizeHint();
}

void TickRow::checkStateSet() {
    QAbstractButton::checkStateSet();
    showTick();
}

void TickRow::showTick() {
    // The end mark keeps its room while hidden, so the texts do not move when a row is ticked.
    QSizePolicy keep = m_check->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_check->setSizePolicy(keep);
    m_check->setVisible(isChecked());
    // The box is a widget of its own and looks at the checked state when it paints, so it needs
    // its own repaint request.
    m_box->update();
    update();
}

void TickRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const bool ticked = isChecked();
    p.fillPath(shape, ticked ? theme::colour(Role::Accent, 0.06) : theme::colour(Role::Panel));
    // Being ticked outranks focus: the muted focus border appears on an unticked row, while a
    // ticked one keeps its accent border either way.
    p.setPen(ticked ? theme::colour(Role::Accent, 0.55) : theme::colour(hasFocus() ? Role::Muted : Role::Line));
    p.drawPath(shape);
}

} // namespace korvanta::ui
