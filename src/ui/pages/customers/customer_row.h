#pragma once

#include "core/json.h"

#include <QAbstractButton>

class QLabel;
class QToolButton;

namespace korvanta::ui {

class MaterialIcon;
class ShopAppState;

// One customer on the customers page: name and phone. Pressing the row opens the customer's
// sessions; a user who manages customers has a delete button (which asks first), others a chevron.
class CustomerRow : public QAbstractButton {
    Q_OBJECT

public:
    CustomerRow(ShopAppState& state, QWidget* parent = nullptr);

    const std::string& customerId() const { return m_customerId; }
    void setCustomer(const RecordPtr& customer);
    QToolButton* deleteButton() const { return m_delete; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void confirmDelete();

    ShopAppState& m_app;
    std::string m_customerId;
    RecordPtr m_customer;
    QLabel* m_name;
    QLabel* m_phone;
    QToolButton* m_delete;
    MaterialIcon* m_chevron;
};

} // namespace korvanta::ui
