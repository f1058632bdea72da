#pragma once

#include "core/json.h"
#include "ui/dialogs/standard_dialog.h"

#include <optional>

class QLabel;
class QPushButton;

namespace korvanta::ui {

class SelectField;
class ShopAppState;
class SwitchRow;
class TextField;

// Adds a product to the menu or edits one: name, category, price, picture and whether it may be
// ordered; an existing product may also be archived, after a confirmation that closes both
// dialogs. The picture is chosen from a file and made small on a worker; nothing is stored until
// the dialog is saved.
class ProductDialog : public StandardDialog {
    Q_OBJECT

public:
    // A null product adds a new one.
    ProductDialog(ShopAppState& state, RecordPtr product);

    TextField* nameInput() const { return m_name; }
    SelectField* categoryInput() const { return m_category; }
    TextField* priceInput() const { return m_price; }
    QLabel* preview() const { return m_preview; }
    QPushButton* pictureButton() const { return m_pick; }
    QPushButton* removePictureButton() const { return m_remove; }
    SwitchRow* availableSwitch() const { return m_available; }
    QPushButton* archiveButton() const { return m_archive; }
    const std::optional<QString>& image() const { return m_image; }

private:
    Completion save();
    void pickPicture();
    void setImage(std::optional<QString> image);
    void confirmArchive();

    ShopAppState& m_app;
    RecordPtr m_product;
    QString m_chosenCategory;
    std::optional<QString> m_image;
    TextField* m_name;
    SelectField* m_category;
    TextField* m_price;
    QLabel* m_preview;
    QPushButton* m_pick;
    QPushButton* m_remove;
    SwitchRow* m_available;
    QPushButton* m_archive = nullptr;
};

} // namespace korvanta::ui
