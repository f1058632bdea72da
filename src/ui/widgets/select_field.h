#pragma once

#include "ui/widgets/outlined_field.h"

#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class QComboBox;

namespace korvanta::ui {

// A drop-down with a floating label. Options are (value, text) pairs in order; the value is
// whatever the caller uses (text or integer). Choosing an entry calls onChanged with its value;
// an empty choice is ignored.
class SelectField : public OutlinedField {
    Q_OBJECT

public:
    using Options = std::vector<std::pair<QVariant, QString>>;

    SelectField(const QString& label, const QVariant& value, const Options& options,
                std::function<void(const QVariant&)> onChanged, QWidget* parent = nullptr);

    QComboBox* comboBox() const { return m_combo; }
    QVariant value() const;

protected:
    bool isEmpty() const override;

private:
    QComboBox* m_combo;
    std::function<void(const QVariant&)> m_onChanged;
};

} // namespace korvanta::ui
