#pragma once

#include "core/json.h"

#include <QWidget>

#include <string>

class QLabel;

namespace korvanta::ui {

// One activity record: the activity image, what was done, and who did it when.
class ActivityRow : public QWidget {
    Q_OBJECT

public:
    explicit ActivityRow(QWidget* parent = nullptr);

    const std::string& activityId() const { return m_id; }
    void setActivity(const RecordPtr& activity);

    QLabel* actionLabel() const { return m_action; }
    QLabel* byLabel() const { return m_by; }

    // "فلان • 2026/03/05 04:00 م" in the Arabic locale.
    static QString byText(const Json& activity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_id;
    QLabel* m_action;
    QLabel* m_by;
};

} // namespace korvanta::ui
