/*
 * Builds the two cards of the about page and carries out the copy action beside the telephone
 * number. build() lays the cards in a column of limited width and only then asks the services for
 * the package info, because the chip that receives the answer is made by buildIdentityCard(). The
 * phone label and the copy action start from the same constant, but the label wraps it in
 * invisible direction marks, so copyPhone() goes back to the constant.
 */
#include "ui/pages/about/about_page.h"

#include "ui/pages/about/developer_contact.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/shell/shop_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/surface.h"
#include "ui/widgets/tinted_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

// Upper limit of the cards' column in layout pixels; on a narrower page the column shrinks below
// it.
constexpr int kColumnWidth = 820;

// A chip that only informs: it takes no focus and no click.
QPushButton* infoChip(const QString& text, const char* icon) {
    // The button stays enabled, so it keeps its normal look: without a focus policy the Tab key
    // passes it by, and the mouse attribute lets clicks go to whatever lies behind it.
    QPushButton* chip = makeButton(text, ButtonKind::Chip, QString::fromLatin1(icon));
    chip->setFocusPolicy(Qt::NoFocus);
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    return chip;
}

// The system this build runs on: the chip names what the owner sees, not a fixed word.
QString platformName() {
#if defined(Q_OS_WIN)
    // The preprocessor picks exactly one of these returns; a target that is neither Windows nor
    // macOS takes the last.
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#else
    return QStringLiteral("Linux");
#endif
}

// An icon, a muted label and the value under it.
QHBoxLayout* contactLine(const char* icon, const QString& label, QLabel* value) {
    // The row is returned without an owner: the caller adds it to a layout, which takes it over,
    // and may append more to it, as buildContactCard() does with the copy button.
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(new MaterialIcon(QString::fromLatin1(icon), 26, theme::colour(theme::Role::Accent)));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeLabel(label, 12, QFont::Normal, theme::Tone::Muted));
    texts->addWidget(value);
    // Stretch 1 gives the texts the width left over, so a widget appended later sits at the far
    // end of the row.
    row->addLayout(texts, 1);
    return row;
}

} // namespace

// Only names the page; the three widget pointers stay null until build() has run.
AboutPage::AboutPage(ShopAppState& state, QWidget* parent) : Page(state, pages::kAbout, parent) {
    setObjectName(QStringLiteral("page_about"));
}

void AboutPage::build(QVBoxLayout* layout) {
    layout->addWidget(
        state().title(QStringLiteral("حول KORVANTA"), QStringLiteral("معلومات التطبيق والإصدار وبيانات المطور.")));
    auto* column = new QWidget;
    column->setMaximumWidth(kColumnWidth);
    auto* cards = new QVBoxLayout(column);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);
    cards->addWidget(buildIdentityCard());
    cards->addWidget(buildContactCard());
    // As wide as the page allows up to the column's limit, and centred beyond it.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    // The stretches 1, 1000 and 1 share out the width. On a page 600 wide the column gets about
    // 599; on one 1000 wide it stops at 820 and each side takes 90.
    centred->addWidget(column, 1000);
    centred->addStretch(1);
    layout->addLayout(centred);

    // QPointer becomes null when the chip is destroyed, so an answer that arrives after that is
    // dropped. The callback captures this pointer and not the page itself. Version 1.4.0 with
    // build number 12 ends in "1.4.0 (12)".
    QPointer<QPushButton> chip = m_version;
    state().services().readPackageInfo([chip](PackageInfo info) {
        if (chip)
            chip->setText(QStringLiteral("الإصدار ") + info.version + QStringLiteral(" (") +
                          QString::number(info.buildNumber) + QStringLiteral(")"));
    });
}

QWidget* AboutPage::buildIdentityCard() {
    auto* card = new Surface(28);
    card->setObjectName(QStringLiteral("aboutIdentityCard"));
    QVBoxLayout* content = card->contentLayout();
    content->setSpacing(0);

    auto* tile = new TintedBox(theme::colour(theme::Role::Accent, 0.12), 28, 20);
    tile->setObjectName(QStringLiteral("aboutLogoTile"));
    tile->setFixedSize(92, 92);
    // The selector matches the object name set above, which keeps the border on this tile and off
    // the widgets inside it. HexArgb writes the colour with its alpha, which a plain name() would
    // drop.
    tile->setStyleSheet(QStringLiteral("QFrame#aboutLogoTile { border: 1px solid %1; border-radius: 28px; }")
                            .arg(theme::colour(theme::Role::Accent, 0.35).name(QColor::HexArgb)));
    tile->contentLayout()->addWidget(
        new MaterialIcon(QString::fromLatin1(icons::kSportsEsports), 52, theme::colour(theme::Role::Accent)), 0,
        Qt::AlignCenter);
    content->addWidget(tile, 0, Qt::AlignHCenter);
    content->addSpacing(18);

    QLabel* name = makeLabel(QStringLiteral("KORVANTA"), 30, QFont::Black);
    // The label's own font is copied, changed and set back, so the size and weight given to
    // makeLabel stay as they are.
    QFont spaced = name->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    name->setFont(spaced);
    name->setAlignment(Qt::AlignCenter);
    content->addWidget(name);
    content->addSpacing(6);
    QLabel* tagline =
        makeLabel(QStringLiteral("إدارة صالات الألعاب والجلسات والحسابات"), 13, QFont::Normal, theme::Tone::Muted);
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setWordWrap(true);
    content->addWidget(tagline);
    content->addSpacing(22);

    m_version = infoChip(QStringLiteral("الإصدار جارٍ القراءة…"), icons::kVerified);
    m_version->setObjectName(QStringLiteral("aboutVersionChip"));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(10);
    // Equal stretches at both ends hold the chips together in the middle.
    chips->addStretch(1);
    chips->addWidget(m_version);
    chips->addWidget(infoChip(QStringLiteral("نسخة ") + platformName(), icons::kDevices));
    chips->addWidget(infoChip(QStringLiteral("يعمل أوفلاين"), icons::kCloudOffOutlined));
    chips->addStretch(1);
    content->addLayout(chips);
    return card;
}

QWidget* AboutPage::buildContactCard() {
    auto* card = new Surface(20);
    card->setObjectName(QStringLiteral("aboutContactCard"));
    QVBoxLayout* content = card->contentLayout();
    content->setSpacing(14);

    // The constant holds UTF-8 with Arabic letters; read as Latin-1, each byte would become a
    // character of its own.
    QLabel* developer = makeLabel(QString::fromUtf8(kDeveloperName), 18, QFont::ExtraBold);
    developer->setObjectName(QStringLiteral("aboutDeveloperName"));
    content->addLayout(contactLine(icons::kCode, QStringLiteral("Developed by"), developer));
    content->addWidget(makeDivider());

    // A telephone number reads left to right (an isolate, so its groups keep their order) at the
    // start of an Arabic line.
    m_phone = makeLabel(QChar(0x2066) + QString::fromUtf8(kDeveloperPhone) + QChar(0x2069), 17, QFont::Bold);
    m_phone->setObjectName(QStringLiteral("aboutPhone"));
    m_phone->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QHBoxLayout* phoneRow = contactLine(icons::kPhone, QStringLiteral("رقم التواصل"), m_phone);
    m_copy = makeIconButton(QString::fromLatin1(icons::kContentCopy), QStringLiteral("نسخ الرقم"),
                            theme::colour(theme::Role::Accent));
    m_copy->setObjectName(QStringLiteral("copyPhoneButton"));
    connect(m_copy, &QToolButton::clicked, this, &AboutPage::copyPhone);
    phoneRow->addWidget(m_copy, 0, Qt::AlignVCenter);
    content->addLayout(phoneRow);
    return card;
}

void AboutPage::copyPhone() {
    // The number as shown, without the marks that keep it left to right on screen.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(kDeveloperPhone));
    // Writing to the clipboard shows nothing on screen, so the toast tells the user that the press
    // worked.
    state().toast(QStringLiteral("تم نسخ رقم الهاتف"));
}

} // namespace korvanta::ui
