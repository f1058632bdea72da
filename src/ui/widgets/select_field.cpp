/*
 * Puts a combo box inside an outlined field and reports the user's picks to a callback. The
 * constructor fills the list and sets the starting entry before it connects any signal, so
 * building the field calls nothing back. Picks come through activated, which Qt emits for user
 * choices, while currentIndexChanged also covers changes made in code and just refreshes the
 * label.
 */
#include "ui/widgets/select_field.h"

#include "ui/theme/theme.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>

namespace korvanta::ui {

SelectField::SelectField(const QString& label, const QVariant& value, const Options& options,
                         std::function<void(const QVariant&)> onChanged, QWidget* parent)
    : OutlinedField(label, {}, parent), m_combo(new QComboBox(this)), m_onChanged(std::move(onChanged)) {
    m_combo->setProperty("embedded", true);
    m_combo->setFont(theme::font(theme::kBody));
    m_combo->setFixedHeight(QFontMetrics(m_combo->font()).height() + 2);
    m_combo->setCursor(Qt::PointingHandCursor);
    int selected = -1;
    for (const auto& [optionValue, text] : options) {
        if (selected < 0 && optionValue == value)
            selected = m_combo->count();
        m_combo->addItem(text, optionValue);
    }
    // Needed even for -1: a combo box makes its first added item current by itself, so an
    // unmatched value would otherwise show the first option.
    m_combo->setCurrentIndex(selected);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        const QVariant chosen = m_combo->itemData(index);
        if (!chosen.isValid() || chosen.isNull() || !m_onChanged)
            return;
        m_onChanged(chosen);
    });
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this] { refreshLabel(); });
    editorLayout()->addWidget(m_combo, 1);
    watch(m_combo);
    refreshLabel();
    setFixedHeight(sizeHint().height());
}

QVariant SelectField::value() const {
    return m_combo->currentData();
}

bool SelectField::isEmpty() const {
    return m_combo->currentIndex() < 0;
}

} // namespace korvanta::ui
