#pragma once

#include <QAbstractButton>
#include <QFrame>

#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace korvanta::ui {

class ElidedLabel;
class KorvantaNavIcon;
class ShopAppState;

// One entry of the navigation list: the page's image and label; the current page's entry has the
// highlight background and label.
class NavEntry : public QAbstractButton {
    Q_OBJECT

public:
    NavEntry(int page, const QString& name, const QString& key, const QString& label, QWidget* parent = nullptr);

    int page() const { return m_page; }
    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);
    QString label() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_page;
    bool m_current = false;
    KorvantaNavIcon* m_icon;
    ElidedLabel* m_label;
};

// The navigation column: the brand, the shop's tile, every page of the table (in the drawer of the
// narrow layout without the four pages the bottom bar carries), and the logged-in user with the
// log-out button.
class Sidebar : public QFrame {
    Q_OBJECT

public:
    Sidebar(ShopAppState& state, bool inDrawer, QWidget* parent = nullptr);

    void refresh();
    const std::vector<NavEntry*>& entries() const { return m_entries; }

    static constexpr int kWidth = 228;

signals:
    void entryChosen(int page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeBrand();
    QWidget* makeShopTile();
    QWidget* makeUserRow();

    ShopAppState& m_state;
    bool m_inDrawer;
    std::vector<NavEntry*> m_entries;
    QLabel* m_logo = nullptr;
    QWidget* m_shopIcon = nullptr;
    ElidedLabel* m_shopName = nullptr;
    QLabel* m_initial = nullptr;
    ElidedLabel* m_userName = nullptr;
    QLabel* m_userRole = nullptr;
    QString m_logoSource;
};

} // namespace korvanta::ui
