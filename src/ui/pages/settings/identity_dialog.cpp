/*
 * Edits the shop's logo, clock format, device types and default prices as one form. The
 * constructor fills the inputs from the stored settings, and save builds a single patch from them
 * for the store. The logo has no input widget to read back: m_logo holds the pending value, and
 * both the picker and the remove button change it through setLogo, which keeps the preview and the
 * buttons in step. A picked file comes back through two callbacks, first the chosen path and then
 * the loaded picture.
 */
#include "ui/pages/settings/identity_dialog.h"

#include "core/record.h"
#include "core/state_error.h"
#include "domain/reports/settings_input.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/dialogs/file_choice.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/picture_file.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextOption>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

constexpr int kPreviewWidth = 90;
constexpr int kPriceLines = 6;

// Decodes the Base64 text as PNG. A null or other non-string value, or bytes that do not load,
// leaves the pixmap null, which setLogo tests for.
QPixmap logoPixmap(const Json& logo) {
    QPixmap picture;
    if (logo.is_string())
        picture.loadFromData(QByteArray::fromBase64(QByteArray::fromStdString(logo.get<std::string>())), "PNG");
    return picture;
}

} // namespace

// The save action captures this before the members are set, which works because it runs when the
// dialog is saved, after construction has ended.
IdentityDialog::IdentityDialog(ShopAppState& state)
    : StandardDialog(state.window(), QStringLiteral("هوية المحل والأسعار الافتراضية"),
                     QStringLiteral("سعر الجهاز الخاص يظل مستقلًا؛ الأسعار هنا تُملأ عند إضافة أجهزة جديدة."), nullptr,
                     {QStringLiteral("حفظ"), [this] { return save(); }}),
      m_app(state) {
    setObjectName(QStringLiteral("identityDialog"));
    const RecordPtr settings = state.store().settings();

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("logoPreview"));
    column->addWidget(m_preview, 0, Qt::AlignLeading);
    m_choose = makeButton(QStringLiteral("اختيار شعار المحل"), ButtonKind::Text, QString::fromLatin1(icons::kImage));
    m_choose->setObjectName(QStringLiteral("chooseLogoButton"));
    connect(m_choose, &QPushButton::clicked, this, &IdentityDialog::chooseLogo);
    m_remove =
        makeButton(QStringLiteral("إزالة الشعار"), ButtonKind::Danger, QString::fromLatin1(icons::kDeleteOutline));
    m_remove->setObjectName(QStringLiteral("removeLogoButton"));
    connect(m_remove, &QPushButton::clicked, this, [this] { setLogo(Json()); });
    auto* logoButtons = new QHBoxLayout;
    logoButtons->addWidget(m_choose);
    logoButtons->addWidget(m_remove);
    logoButtons->addStretch(1);
    column->addLayout(logoButtons);

    m_time24 = new SwitchRow(QStringLiteral("عرض الوقت بنظام 24 ساعة"));
    m_time24->setObjectName(QStringLiteral("clockSetting"));
    // The switch is on for a stored boolean true and nothing else: a missing key reads as null and
    // a stored 1 is a number, so both leave it off.
    m_time24->setOn(settings->value("time24", Json()) == Json(true));
    column->addWidget(m_time24);

    m_types = state.field(QStringLiteral("أنواع الأجهزة، مفصولة بفاصلة"), QString::fromLatin1(icons::kSportsEsports));
    m_types->setObjectName(QStringLiteral("deviceTypesSetting"));
    m_types->setText(QString::fromStdString(deviceTypesText(deviceTypes(state.store()))));
    column->addWidget(m_types);
    column->addSpacing(4);

    // Six lines: the usual four types and two VIP prices show without scrolling.
    m_prices = state.field(QStringLiteral("الأسعار بالجنيه: النوع=السعر، كل سعر في سطر"), {}, kPriceLines);
    m_prices->setObjectName(QStringLiteral("typePricesSetting"));
    // Lines like "PS5 VIP=45.5" read left to right, whatever the window's direction.
    QPlainTextEdit* editor = m_prices->plainTextEdit();
    editor->setLayoutDirection(Qt::LeftToRight);
    QTextOption leftToRight = editor->document()->defaultTextOption();
    leftToRight.setTextDirection(Qt::LeftToRight);
    leftToRight.setAlignment(Qt::AlignLeft);
    // defaultTextOption() returns a copy, so the changed direction and alignment take effect when
    // the option is set back on the document.
    editor->document()->setDefaultTextOption(leftToRight);
    m_prices->setText(QString::fromStdString(typePricesText(settings->value("typePrices", Json::object()))));
    column->addWidget(m_prices);
    column->addWidget(makeLabel(QStringLiteral("يمكن إضافة سعر VIP باستخدام اسم النوع ثم VIP"), 11, QFont::Normal,
                                theme::Tone::Muted));

    // This runs before setBody, so setLogo skips bodyChanged here. It also needs m_preview and
    // m_remove to exist already.
    setLogo(settings->value("logo", Json()));
    setBody(body);
    setBodyHeightLimit(520);
    // Return submits from the types field alone; in the multi-line prices editor it has to start a
    // new line.
    connect(m_types, &TextField::returnPressed, this, &StandardDialog::submit);
    m_types->setFocus();
}

// The one place that changes m_logo. A non-string or empty string becomes null, so "no logo" has a
// single form for the preview, the remove button and the saved patch. Visibility follows m_logo
// and not the decoded picture: a stored logo that cannot be decoded shows an empty preview but can
// still be removed. Scaling keeps the proportions, so a 192 by 96 logo previews at 90 by 45.
void IdentityDialog::setLogo(Json logo) {
    m_logo = logo.is_string() && !logo.get<std::string>().empty() ? std::move(logo) : Json();
    const QPixmap picture = logoPixmap(m_logo);
    m_preview->setPixmap(picture.isNull() ? QPixmap() : picture.scaledToWidth(kPreviewWidth, Qt::SmoothTransformation));
    m_preview->setVisible(!m_logo.is_null());
    m_remove->setVisible(!m_logo.is_null());
    if (body())
        bodyChanged();
}

void IdentityDialog::chooseLogo() {
    // The dialog may be destroyed while the file picker is open. The guarded pointer then reads as
    // null and the callback stops, as it does when no path was chosen.
    QPointer<IdentityDialog> self(this);
    file_choice::openPicture(this, QStringLiteral("اختيار شعار المحل"), [self](std::optional<QString> path) {
        if (!self || !path)
            return;
        // Decoding a large photo would hold the window: it is read and scaled on a worker.
        Completion picked;
        // act receives a Completion that is still pending. The loader callback below holds a copy
        // of the same one and settles it, so the action lasts as long as the loading does.
        self->m_app.act([picked] { return picked; });
        // The loader gets the target width and the byte limit, 5 * 1024 * 1024 = 5242880, along
        // with the sentence to show for a larger file.
        loadPicture(self, {*path, kLogoWidth, kLogoMaxBytes, QStringLiteral("الصورة أكبر من 5 ميجابايت")},
                    [self, picked](PictureResult result) {
                        if (result.base64) {
                            self->setLogo(result.base64->toStdString());
                            picked.succeed();
                        } else {
                            // A refusal without text falls back to a general "could not read the
                            // picture" sentence. On this path setLogo is not called, so the
                            // earlier logo stays.
                            picked.fail(std::make_exception_ptr(StateError(result.refusal.isEmpty()
                                                                               ? std::string("تعذر قراءة الصورة")
                                                                               : result.refusal.toStdString())));
                        }
                    });
    });
}

Completion IdentityDialog::save() {
    Json patch;
    // Input the patch builder rejects arrives as an exception. Turning it into a failed Completion
    // gives the dialog one kind of result for bad input and for the store's own outcome, and the
    // store is not called. m_logo is passed without a move, so it is still there for another try.
    try {
        patch = identitySettingsPatch(m_types->text().toStdString(), m_prices->text().toStdString(), m_time24->isOn(),
                                      m_logo);
    } catch (...) {
        return Completion::failure(std::current_exception());
    }
    return m_app.store().saveSettings(std::move(patch));
}

} // namespace korvanta::ui
