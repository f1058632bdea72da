#pragma once

#include "core/json.h"

#include <QFrame>

#include <cstdint>
#include <string>

class QLabel;

namespace korvanta::ui {

class ShopAppState;

// A customer's prepaid play time: name, phone and the balance in hours and minutes.
class CreditCard : public QFrame {
    Q_OBJECT

public:
    explicit CreditCard(QWidget* parent = nullptr);

    const std::string& customerId() const { return m_customerId; }
    void setCustomer(const RecordPtr& customer);

    QLabel* nameLabel() const { return m_name; }
    QLabel* phoneLabel() const { return m_phone; }
    QLabel* balanceLabel() const { return m_balance; }

    // 150 minutes read "2 س و30 د", 120 minutes "2 س".
    static QString balanceText(std::int64_t minutes);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_customerId;
    QLabel* m_name;
    QLabel* m_phone;
    QLabel* m_balance;
};

} // namespace korvanta::ui
