#pragma once

#include "core/json.h"

#include <QFrame>

#include <string>

class QLabel;
class QToolButton;

namespace korvanta::ui {

class Badge;
class ProductImage;
class ShopAppState;

// One product of the menu: its thumbnail, name, category and price, whether it may be ordered,
// and for a user who manages the menu the button that edits it.
class ProductRow : public QFrame {
    Q_OBJECT

public:
    ProductRow(ShopAppState& state, QWidget* parent = nullptr);

    const std::string& productId() const { return m_productId; }
    void setProduct(const RecordPtr& product);

    ProductImage* image() const { return m_image; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* detailsLabel() const { return m_details; }
    Badge* availability() const { return m_available; }
    QToolButton* editButton() const { return m_edit; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShopAppState& m_app;
    std::string m_productId;
    RecordPtr m_product;
    ProductImage* m_image;
    QLabel* m_name;
    QLabel* m_details;
    Badge* m_available;
    QToolButton* m_edit;
};

} // namespace korvanta::ui
