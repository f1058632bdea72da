#pragma once

#include "domain/completion.h"
#include "ui/dialogs/themed_dialog.h"

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace korvanta::ui {

// The standard dialog every screen uses to ask for something and save it. While the submit
// action runs the button reads "جارٍ الحفظ…" and it and the close button are disabled. Success
// closes the dialog; a failure shows its text (a refusal's bare sentence) in red under the body,
// and the dialog stays open with everything typed, so the user can correct and save again.
class StandardDialog : public ThemedDialog {
    Q_OBJECT

public:
    using Submit = std::function<Completion()>;

    struct Options {
        QString button = QStringLiteral("حفظ");
        Submit submit; // without it there is no bottom button
        int width = 580;
    };

    StandardDialog(QWidget* window, const QString& title, const QString& subtitle, QWidget* body, Options options);

    bool isBusy() const { return m_busy; }
    QString errorText() const;
    QWidget* body() const { return m_body; }
    QPushButton* submitButton() const { return m_submit; }
    QToolButton* closeButton() const { return m_close; }

    void reject() override;

public slots:
    // What pressing the bottom button does.
    void submit();

protected:
    void showEvent(QShowEvent* event) override;
    // For dialogs that build their body after the frame (a subclass's inputs, which its submit
    // action reads): a null body in the constructor, then this.
    void setBody(QWidget* body);
    // Fits the dialog again to a body whose content grew or shrank while it was open.
    void bodyChanged();
    // How tall the body may grow before it scrolls (420 unless a dialog with much to show asks
    // for more); a limit beyond what the window leaves is cut to it.
    void setBodyHeightLimit(int limit) { m_bodyLimit = limit; }

private:
    int bodyHeight() const;
    void setBusy(bool busy);
    void showError(const QString& text);

    QWidget* m_body = nullptr;
    QScrollArea* m_scroll;
    QLabel* m_error;
    QPushButton* m_submit = nullptr;
    QToolButton* m_close;
    QString m_buttonText;
    Submit m_action;
    bool m_busy = false;
    int m_bodyLimit = 420;
};

} // namespace korvanta::ui
