/*
 * Wraps a one-line or a multi-line editor in an outlined field and hides the difference from
 * callers. The constructor creates exactly one of m_line and m_multi and leaves the other null;
 * text and setText branch on that. The chosen editor's signals drive both the field's own signals
 * and the label.
 */
#include "ui/widgets/text_field.h"

#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace korvanta::ui {

TextField::TextField(const QString& label, QWidget* parent) : TextField(label, Options{}, parent) {}

TextField::TextField(const QString& label, const Options& options, QWidget* parent)
    : OutlinedField(label, options.icon, parent) {
    const QFont font = theme::font(theme::kBody);
    const int lineHeight = QFontMetrics(font).height();
    if (options.lines <= 1) {
        m_line = new QLineEdit(this);
        m_line->setProperty("embedded", true);
        m_line->setFont(font);
        m_line->setFixedHeight(lineHeight + 2);
        if (options.obscure)
            m_line->setEchoMode(QLineEdit::Password);
        if (options.number)
            m_line->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferNumbers);
        connect(m_line, &QLineEdit::textEdited, this, &TextField::textEdited);
        // Qt emits textChanged for setText too, which textEdited leaves out, so the label follows
        // typed and programmed changes alike.
        connect(m_line, &QLineEdit::textChanged, this, [this] { refreshLabel(); });
        connect(m_line, &QLineEdit::returnPressed, this, &TextField::returnPressed);
        editorLayout()->addWidget(m_line, 1);
        watch(m_line);
    } else {
        m_multi = new QPlainTextEdit(this);
        m_multi->setProperty("embedded", true);
        m_multi->setFont(font);
        // With a line height of 20, three lines give 68 pixels.
        m_multi->setFixedHeight(lineHeight * options.lines + 8);
        // Tab moves on to the next field and is not typed into the text.
        m_multi->setTabChangesFocus(true);
        if (options.number)
            m_multi->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferNumbers);
        // QPlainTextEdit has no separate signal for typed changes, so here textEdited also follows
        // a setText that changes the text.
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            refreshLabel();
            emit textEdited(m_multi->toPlainText());
        });
        editorLayout()->addWidget(m_multi, 1);
        watch(m_multi);
    }
    setFixedHeight(sizeHint().height());
}

QString TextField::text() const {
    return m_line ? m_line->text() : m_multi->toPlainText();
}

// The multi-line editor is left alone when the text is the same, because setPlainText would reset
// its cursor and clear its undo history.
void TextField::setText(const QString& text) {
    if (m_line)
        m_line->setText(text);
    else if (m_multi->toPlainText() != text)
        m_multi->setPlainText(text);
    refreshLabel();
}

bool TextField::isEmpty() const {
    return text().isEmpty();
}

} // namespace korvanta::ui
