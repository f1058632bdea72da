#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

class QPushButton;

namespace korvanta::ui {

// The button of the booking dialogs that shows a booking's start and changes it: it opens the date
// picker (from today to two years ahead), then the time picker, and only when both are answered
// takes that local date at that hour and minute. Cancelling either keeps the old start.
class BookingStartButton : public QWidget {
    Q_OBJECT

public:
    // `format` writes the start on the button (Arabic locale); `time24` picks the time picker's form;
    // `now` is the shop's clock as a local date and time.
    BookingStartButton(const QDateTime& start, QString format, bool time24, std::function<QDateTime()> now,
                       QWidget* parent = nullptr);

    QDateTime start() const { return m_start; }
    QPushButton* button() const { return m_button; }
    void setStart(const QDateTime& start);
    // The day the date picker opens on (by default the start's own day).
    void setPreselect(std::function<QDate()> preselect) { m_preselect = std::move(preselect); }

signals:
    void startChanged(const QDateTime& start);

private:
    void pick();

    QPushButton* m_button;
    QDateTime m_start;
    QString m_format;
    bool m_time24;
    std::function<QDateTime()> m_now;
    std::function<QDate()> m_preselect;
};

} // namespace korvanta::ui
