/*
 * Builds the login card once and afterwards changes it by rewriting its texts, checks and
 * visibility from the shared ShopAppState. A mode press goes through chooseMode, a press of the
 * main button or Enter through submit, and both lead to refresh, which turns mode, busy flag and
 * error into what is seen. submit marks the state busy, starts one of the two account actions and
 * settles the rest in the callback of the returned Completion. State has to be set before refresh
 * is called, since refresh reads it and changes none of it.
 */
#include "ui/pages/login/login_screen.h"

#include "core/ids.h"
#include "core/record.h"
#include "domain/record_kinds.h"
#include "ui/pages/login/account_actions.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/error_text.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/surface.h"
#include "ui/widgets/text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;

// The two-part mode switch: a rounded track holding both segments.
class SegmentTrack : public Surface {
public:
    explicit SegmentTrack(QWidget* parent) : Surface(4, theme::colour(Role::Background), parent) {
        // Side by side; a horizontal box is mirrored in right-to-left like any other.
        contentLayout()->setDirection(QBoxLayout::LeftToRight);
        contentLayout()->setSpacing(4);
    }
};

} // namespace

LoginScreen::LoginScreen(ShopAppState& state, AccountActions* actions, QWidget* parent)
    : QWidget(parent), m_state(state), m_actions(actions) {
    setObjectName(QStringLiteral("loginScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // Lets the page grow to the viewport, which gives the stretches around the card room to centre
    // it; a window too small for the card scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    scroll->setWidget(page);
    // Has to follow setWidget, which turns the automatic background fill on for the widget it is
    // given.
    page->setAutoFillBackground(false);
    auto* centre = new QVBoxLayout(page);
    centre->setContentsMargins(20, 20, 20, 20);

    auto* card = new Surface(28, page);
    card->setObjectName(QStringLiteral("loginCard"));
    card->setMaximumWidth(480);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // The card takes up to 480 of the width; what is left is shared on both sides.
    auto* middle = new QHBoxLayout;
    middle->addStretch(1);
    // The factor of 100 against 1 and 1 gives the card nearly the whole width until its maximum
    // stops it: of 408 it gets 400 with 4 on each side, of 960 it gets 480 with 240 on each side.
    middle->addWidget(card, 100);
    middle->addStretch(1);
    centre->addStretch(1);
    centre->addLayout(middle);
    centre->addStretch(1);
    auto* column = card->contentLayout();

    column->addWidget(
        new MaterialIcon(QString::fromLatin1(icons::kSportsEsports), 54, theme::colour(Role::Accent), card), 0,
        Qt::AlignHCenter);
    column->addSpacing(12);
    auto* brand = makeLabel(QStringLiteral("KORVANTA"), 30, QFont::Black, theme::Tone::Normal, card);
    QFont brandFont = brand->font();
    brandFont.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    brand->setFont(brandFont);
    brand->setAlignment(Qt::AlignCenter);
    column->addWidget(brand);
    column->addSpacing(10);
    m_heading = makeLabel({}, theme::kLargeTitle, QFont::ExtraBold, theme::Tone::Normal, card);
    m_heading->setObjectName(QStringLiteral("loginHeading"));
    m_heading->setAlignment(Qt::AlignCenter);
    column->addWidget(m_heading);
    column->addSpacing(4);
    m_hint = makeLabel({}, theme::kBody, QFont::Normal, theme::Tone::Muted, card);
    m_hint->setObjectName(QStringLiteral("loginHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    column->addWidget(m_hint);
    column->addSpacing(26);

    auto* track = new SegmentTrack(card);
    m_loginMode =
        makeButton(QStringLiteral("تسجيل الدخول"), ButtonKind::Segment, QString::fromLatin1(icons::kLogin), track);
    m_loginMode->setObjectName(QStringLiteral("loginModeButton"));
    m_createMode =
        makeButton(QStringLiteral("إنشاء حساب"), ButtonKind::Segment, QString::fromLatin1(icons::kAddBusiness), track);
    m_createMode->setObjectName(QStringLiteral("createModeButton"));
    for (QPushButton* segment : {m_loginMode, m_createMode}) {
        // A click toggles a checkable button by itself, so pressing the chosen segment would
        // uncheck it; refresh, reached through chooseMode, sets both checks again from the state.
        segment->setCheckable(true);
        track->contentLayout()->addWidget(segment, 1);
    }
    column->addWidget(track);
    connect(m_loginMode, &QPushButton::clicked, this, [this] { chooseMode(false); });
    connect(m_createMode, &QPushButton::clicked, this, [this] { chooseMode(true); });

    // slot is the member pointer itself, filled in here. The holder stays the field's parent, and
    // refresh relies on that when it hides an input through parentWidget().
    const auto addField = [&](TextField*& slot, const QString& label, const char* icon, const char* name,
                              bool obscure) {
        // The gap above an input goes with it, so a hidden input leaves no gap.
        auto* holder = new QWidget(card);
        auto* box = new QVBoxLayout(holder);
        box->setContentsMargins(0, 14, 0, 0);
        slot = new TextField(label, TextField::Options{QString::fromLatin1(icon), 1, false, obscure}, holder);
        slot->setObjectName(QString::fromLatin1(name));
        box->addWidget(slot);
        column->addWidget(holder);
    };
    addField(m_shopName, QStringLiteral("اسم المحل"), icons::kStorefront, "shopNameInput", false);
    addField(m_ownerName, QStringLiteral("اسم المالك"), icons::kPerson, "ownerNameInput", false);
    addField(m_username, QStringLiteral("اسم المستخدم"), icons::kAlternateEmail, "usernameInput", false);
    addField(m_password, QStringLiteral("كلمة المرور (10 خانات على الأقل)"), icons::kLock, "passwordInput", true);
    connect(m_password, &TextField::returnPressed, this, &LoginScreen::submit);
    connect(m_username, &TextField::returnPressed, this, &LoginScreen::submit);

    // A widget rather than layout spacing, so that refresh can hide the gap along with the error.
    m_errorGap = new QWidget(card);
    m_errorGap->setFixedHeight(12);
    column->addWidget(m_errorGap);
    m_error = makeLabel({}, theme::kBody, QFont::Bold, theme::Tone::Danger, card);
    m_error->setObjectName(QStringLiteral("authError"));
    m_error->setWordWrap(true);
    column->addWidget(m_error);
    column->addSpacing(22);
    m_submit = makeButton({}, ButtonKind::Filled, {}, card);
    m_submit->setObjectName(QStringLiteral("authSubmitButton"));
    connect(m_submit, &QPushButton::clicked, this, &LoginScreen::submit);
    column->addWidget(m_submit);

    // The shop and owner names are left as typed; the refresh picks up whatever mode and error the
    // state now holds.
    connect(&m_state, &ShopAppState::loginReset, this, [this] {
        m_username->clear();
        m_password->clear();
        refresh();
    });
    refresh();
}

bool LoginScreen::accountsExist() const {
    return !m_state.store().all(kinds::staff).empty();
}

// Creating takes precedence over existing accounts in the heading and hint, so the three texts are
// tried in the order create, accounts present, none present.
void LoginScreen::refresh() {
    const bool creating = m_state.creatingShop();
    const bool existing = accountsExist();
    m_heading->setText(creating   ? QStringLiteral("إنشاء حساب محل")
                       : existing ? QStringLiteral("تسجيل الدخول إلى المحل")
                                  : QStringLiteral("تسجيل الدخول"));
    m_hint->setText(creating   ? QStringLiteral("أنشئ بيانات مالك المحل على هذا الجهاز.")
                    : existing ? QStringLiteral("أدخل اسم المستخدم والرمز للمتابعة.")
                               : QStringLiteral("أدخل بيانات حسابك، أو استعد بيانات المحل على هذا الجهاز."));
    m_loginMode->setChecked(!creating);
    m_createMode->setChecked(creating);
    m_shopName->parentWidget()->setVisible(creating);
    m_ownerName->parentWidget()->setVisible(creating);
    const auto& error = m_state.authError();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_errorGap->setVisible(error.has_value());
    // Busy comes first here, so both modes show the waiting text during an attempt.
    m_submit->setText(m_state.authBusy() ? QStringLiteral("جارٍ التحقق...")
                      : creating         ? QStringLiteral("إنشاء الحساب والبدء")
                                         : QStringLiteral("تسجيل الدخول"));
    m_submit->setEnabled(!m_state.authBusy() && m_actions);
}

// Drops the error of the previous mode along with the switch. When staff records exist, entering
// create mode overwrites the shop and owner inputs with the stored shop name and the name of the
// first staff record; with none, what was typed stays.
void LoginScreen::chooseMode(bool creating) {
    m_state.setCreatingShop(creating);
    m_state.setAuthError(std::nullopt);
    if (creating && accountsExist()) {
        m_shopName->setText(QString::fromStdString(text(*m_state.store().settings(), "shop")));
        const auto staff = m_state.store().all(kinds::staff);
        m_ownerName->setText(staff.empty() ? QString() : QString::fromStdString(text(*staff.front(), "name")));
    }
    refresh();
}

void LoginScreen::submit() {
    // Enter in a field still arrives while the main button is disabled, so the busy flag and the
    // actions are tested here too.
    if (m_state.authBusy() || !m_actions)
        return;
    m_state.setAuthBusy(true);
    m_state.setAuthError(std::nullopt);
    refresh();
    const std::string username = m_username->text().toStdString();
    const std::string password = m_password->text().toStdString();
    Completion outcome;
    // An exception thrown while starting becomes a failed Completion, so it takes the same path as
    // a later failure and the busy flag is released there.
    try {
        outcome =
            m_state.creatingShop()
                ? m_actions->provisionAccount(newId(m_state.store().clock().now()), m_shopName->text().toStdString(),
                                              m_ownerName->text().toStdString(), username, password)
                : m_actions->loginAnyLocalAccount(username, password);
    } catch (...) {
        outcome = Completion::failure(std::current_exception());
    }
    // The action may settle after the screen is gone; the QPointer is then null and the callback
    // returns early.
    QPointer<LoginScreen> self(this);
    outcome.then([self](const Completion& done) {
        if (!self)
            return;
        if (done.succeeded())
            self->m_password->clear();
        else
            self->m_state.setAuthError(errorText(done.error()));
        // Cleared before refresh, which would otherwise leave the button disabled with the waiting
        // text.
        self->m_state.setAuthBusy(false);
        self->refresh();
    });
}

} // namespace korvanta::ui
