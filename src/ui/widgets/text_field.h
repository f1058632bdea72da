#pragma once

#include "ui/widgets/outlined_field.h"

class QLineEdit;
class QPlainTextEdit;

namespace korvanta::ui {

// The standard text input: one line (or several), a floating label, an optional icon, digits
// only on request, and hidden characters ("•") for secrets. The widget is the input: its text
// lives here for as long as the screen holding it.
class TextField : public OutlinedField {
    Q_OBJECT

public:
    struct Options {
        QString icon;
        int lines = 1;
        bool number = false;
        bool obscure = false;
    };

    explicit TextField(const QString& label, QWidget* parent = nullptr);
    TextField(const QString& label, const Options& options, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void clear() { setText({}); }

    // The editor itself: a line edit for one line, else null (then plainTextEdit()).
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* plainTextEdit() const { return m_multi; }

signals:
    void textEdited(const QString& text);
    void returnPressed();

protected:
    bool isEmpty() const override;

private:
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
};

} // namespace korvanta::ui
