#pragma once

#include <QPixmap>
#include <QWidget>

#include <optional>

namespace korvanta::ui {

class KorvantaNavIcon;

// A product's square thumbnail: its stored picture scaled to cover the square and clipped to
// rounded corners, or the food image when it has none (or the text does not decode to a picture).
// Setting the same picture again decodes nothing.
class ProductImage : public QWidget {
    Q_OBJECT

public:
    explicit ProductImage(int size = 48, QWidget* parent = nullptr);

    // The Base64 text of a PNG, or none.
    void setImage(const std::optional<QString>& base64);
    bool showsPicture() const { return !m_picture.isNull(); }
    const QPixmap& picture() const { return m_picture; }
    QSize sizeHint() const override { return {m_size, m_size}; }

    // The picture a stored Base64 text stands for; null when it does not decode.
    static QPixmap decode(const QString& base64);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_size;
    std::optional<QString> m_image;
    QPixmap m_picture;
    KorvantaNavIcon* m_fallback;
};

} // namespace korvanta::ui
