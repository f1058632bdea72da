/*
 * Builds the navigation column and keeps it in step with the shared state. The constructor creates
 * the brand, the shop tile, the scrolling page list and the user row once; refresh() then fills
 * them from the state and the store and can be run again at any time after. A click on an entry
 * only emits entryChosen() with the page number, and the highlight moves when a later refresh()
 * compares the entries with the state's page. The log-out button calls the state directly. One
 * flag adapts the same column for use in a drawer.
 */
#include "ui/shell/sidebar.h"

#include "core/record.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/korvanta_nav_icon.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;

// The first character of the user's name on a round accent badge.
class InitialBadge : public QLabel {
public:
    explicit InitialBadge(QWidget* parent) : QLabel(parent) {
        setFixedSize(38, 38);
        setAlignment(Qt::AlignCenter);
        setFont(theme::font(16, QFont::ExtraBold));
        theme::setTone(this, theme::Tone::Accent);
    }

protected:
    // Paints the disc first and lets QLabel draw the letter over it.
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::colour(Role::Accent, 0.12));
        // Half a pixel is taken off each side, 38 down to 37 across, so the smoothed edge is not
        // cut off at the widget's border.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        // The base class opens its own painter on this widget, and Qt allows only one active at a
        // time, so this one has to end first.
        p.end();
        QLabel::paintEvent(event);
    }
};

// A Base64 PNG shown 34 wide with rounded corners.
QPixmap logoImage(const QString& base64) {
    QPixmap source;
    // Data that does not decode as a PNG gives a null pixmap, which refresh() takes as having no
    // logo and answers with the storefront icon.
    if (!source.loadFromData(QByteArray::fromBase64(base64.toLatin1()), "PNG"))
        return {};
    // The picture is made at twice its shown size to stay sharp on dense screens. A 200 by 100
    // source becomes 68 by 34 pixels and is shown as 34 by 17.
    const qreal scale = 2.0;
    const QPixmap scaled = source.scaledToWidth(int(34 * scale), Qt::SmoothTransformation);
    QPixmap rounded(scaled.size());
    // A new pixmap starts with undefined content; the fill makes the corners outside the clip
    // transparent.
    rounded.fill(Qt::transparent);
    QPainter p(&rounded);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rounded.rect()), 8 * scale, 8 * scale);
    p.setClipPath(clip);
    p.drawPixmap(0, 0, scaled);
    p.end();
    // Set only after the painting, so that the sizes above count real pixels. Set earlier, the
    // painter would apply the factor of two a second time.
    rounded.setDevicePixelRatio(scale);
    return rounded;
}

} // namespace

NavEntry::NavEntry(int page, const QString& name, const QString& key, const QString& label, QWidget* parent)
    : QAbstractButton(parent), m_page(page), m_icon(new KorvantaNavIcon(key, false, 42, this)),
      m_label(new ElidedLabel(label, this)) {
    setObjectName(QStringLiteral("navEntry_") + name);
    // The button's own text is never painted, since paintEvent() draws only the background; the
    // visible words are those of m_label.
    setText(label);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 10, 3);
    row->setSpacing(10);
    row->addWidget(m_icon);
    row->addWidget(m_label, 1);
    // Lets the mouse through to the button below, so pointing at or clicking the words counts as
    // the entry itself.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setFont(theme::font(theme::kBody, QFont::Medium));
    theme::setTone(m_label, theme::Tone::Muted);
}

QString NavEntry::label() const {
    return m_label->text();
}

QSize NavEntry::sizeHint() const {
    return layout()->sizeHint();
}

void NavEntry::setCurrent(bool current) {
    // refresh() calls this on every entry; those whose state is unchanged leave here and are not
    // styled again.
    if (current == m_current)
        return;
    m_current = current;
    m_icon->setActive(current);
    // The tone first: re-polishing for the style sheet would otherwise undo the weight.
    theme::setTone(m_label, current ? theme::Tone::HighlightLabel : theme::Tone::Muted);
    m_label->setFont(theme::font(theme::kBody, current ? QFont::ExtraBold : QFont::Medium));
    // The icon and the label look after themselves, but the rounded background belongs to this
    // widget and needs its own repaint.
    update();
}

void NavEntry::paintEvent(QPaintEvent*) {
    // An entry that is neither current nor under the mouse paints nothing, so the column's colour
    // shows. For one that is both, the current colour wins.
    if (!m_current && !underMouse())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(shape, m_current ? theme::colour(Role::Highlight, 0.08) : theme::colour(Role::Text, 0.03));
}

Sidebar::Sidebar(ShopAppState& state, bool inDrawer, QWidget* parent)
    : QFrame(parent), m_state(state), m_inDrawer(inDrawer) {
    setObjectName(inDrawer ? QStringLiteral("drawerSidebar") : QStringLiteral("sidebar"));
    // In a drawer the width is left to whatever holds the column.
    if (!inDrawer)
        setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    // One pixel on both sides keeps the border free whichever side it is drawn on.
    column->setContentsMargins(1, 28, 1, 0);
    column->setSpacing(0);
    column->addWidget(makeBrand());
    column->addSpacing(28);
    auto* tile = makeShopTile();
    auto* tileRow = new QHBoxLayout;
    tileRow->setContentsMargins(16, 0, 16, 0);
    tileRow->addWidget(tile);
    column->addLayout(tileRow);
    column->addSpacing(22);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("navigationList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    auto* entries = new QVBoxLayout(list);
    entries->setContentsMargins(12, 0, 12, 0);
    entries->setSpacing(5);
    for (const PageEntry& page : pageTable()) {
        // The drawer leaves out the pages that the bottom bar already offers.
        if (m_inDrawer && isOnBottomBar(page.number))
            continue;
        auto* entry = new NavEntry(page.number, page.name, page.iconKey, page.label, list);
        // The number is copied into the lambda, because the loop's reference to the page must not
        // be relied on when the click comes.
        connect(entry, &NavEntry::clicked, this, [this, number = page.number] { emit entryChosen(number); });
        entries->addWidget(entry);
        m_entries.push_back(entry);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    entries->addStretch(1);
    scroll->setWidget(list);
    // Must follow setWidget(), which switches the automatic background on.
    list->setAutoFillBackground(false); // the column's colour shows through
    column->addWidget(scroll, 1);
    column->addWidget(makeDivider(this));
    column->addWidget(makeUserRow());
    // Comes last because it writes to the labels, the logo and the entries created above.
    refresh();
}

QWidget* Sidebar::makeBrand() {
    auto* brand = new QWidget(this);
    auto* column = new QVBoxLayout(brand);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch(1);
    row->addWidget(
        new MaterialIcon(QString::fromLatin1(icons::kSportsEsports), 32, theme::colour(Role::Accent), brand));
    auto* name = makeLabel(QStringLiteral("KORVANTA"), 22, QFont::Black, theme::Tone::Normal, brand);
    QFont font = name->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    name->setFont(font);
    row->addWidget(name);
    row->addStretch(1);
    column->addLayout(row);
    auto* tagline = makeLabel(QStringLiteral("إدارة صالة اللعب"), 11, QFont::Normal, theme::Tone::Muted, brand);
    tagline->setAlignment(Qt::AlignCenter);
    column->addWidget(tagline);
    return brand;
}

QWidget* Sidebar::makeShopTile() {
    auto* tile = new Surface(12, this);
    tile->setObjectName(QStringLiteral("shopTile"));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    // The logo and the storefront icon share the row, and refresh() shows exactly one of them.
    m_logo = new QLabel(tile);
    m_logo->setObjectName(QStringLiteral("shopLogo"));
    m_shopIcon = new MaterialIcon(QString::fromLatin1(icons::kStorefront), 23, theme::colour(Role::Info), tile);
    m_shopName = new ElidedLabel({}, tile);
    m_shopName->setObjectName(QStringLiteral("shopName"));
    m_shopName->setFont(theme::font(theme::kBody, QFont::Bold));
    row->addWidget(m_logo, 0, Qt::AlignVCenter);
    row->addWidget(m_shopIcon, 0, Qt::AlignVCenter);
    row->addWidget(m_shopName, 1, Qt::AlignVCenter);
    tile->contentLayout()->addLayout(row);
    return tile;
}

QWidget* Sidebar::makeUserRow() {
    auto* user = new QWidget(this);
    auto* row = new QHBoxLayout(user);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(10);
    m_initial = new InitialBadge(user);
    m_initial->setObjectName(QStringLiteral("userInitial"));
    row->addWidget(m_initial, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_userName = new ElidedLabel({}, user);
    m_userName->setObjectName(QStringLiteral("userName"));
    m_userName->setFont(theme::font(theme::kBody, QFont::Bold));
    m_userRole = makeLabel({}, 10, QFont::Normal, theme::Tone::Muted, user);
    m_userRole->setObjectName(QStringLiteral("userRole"));
    texts->addWidget(m_userName);
    texts->addWidget(m_userRole);
    row->addLayout(texts, 1);
    auto* logout = makeIconButton(QString::fromLatin1(icons::kLogout), QStringLiteral("تسجيل الخروج"),
                                  theme::colour(Role::Muted), 20, user);
    logout->setObjectName(QStringLiteral("logoutButton"));
    // The state is the receiver, so logging out needs no signal of the sidebar's own.
    connect(logout, &QToolButton::clicked, &m_state, &ShopAppState::logout);
    row->addWidget(logout, 0, Qt::AlignVCenter);
    return user;
}

void Sidebar::refresh() {
    // In the drawer, a page that belongs to the bottom bar has no entry here, so none is
    // highlighted while it is shown.
    for (NavEntry* entry : m_entries)
        entry->setCurrent(entry->page() == m_state.page());

    const RecordPtr settings = m_state.store().settings();
    m_shopName->setText(QString::fromStdString(text(*settings, "shop")));
    const auto logo = settings->find("logo");
    // A missing logo, or one that is not a string, counts as an empty text.
    const QString source =
        logo != settings->end() && logo->is_string() ? QString::fromStdString(logo->get<std::string>()) : QString();
    // The picture is decoded when its text changes, not at every refresh. A text that has given no
    // pixmap so far is tried again.
    if (source != m_logoSource || (m_logo->pixmap().isNull() && !source.isEmpty())) {
        m_logoSource = source;
        m_logo->setPixmap(source.isEmpty() ? QPixmap() : logoImage(source));
    }
    const bool hasLogo = !m_logo->pixmap().isNull();
    m_logo->setVisible(hasLogo);
    m_shopIcon->setVisible(!hasLogo);

    const RecordPtr user = m_state.store().currentUser();
    const QString name = QString::fromStdString(text(*user, "name"));
    m_userName->setText(name);
    m_initial->setText(name.isEmpty() ? QString() : name.left(1));
    m_userRole->setText(QString::fromStdString(text(*user, "role")));
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The drawer takes the page background's colour, the fixed column the navigation colour.
    p.fillRect(rect(), theme::colour(m_inDrawer ? Role::Background : Role::Navigation));
    // The border stands on the side facing the page: the end side of the column.
    const QRect logicalEdge(width() - 1, 0, 1, height());
    // visualRect() mirrors the strip for right-to-left layouts: in a column 250 wide it moves from
    // x 249 to x 0. The one-pixel margins set in the constructor keep the contents off it on
    // either side.
    p.fillRect(QStyle::visualRect(layoutDirection(), rect(), logicalEdge), theme::colour(Role::Line));
}

} // namespace korvanta::ui
