/*
 * Shows a controller record as a card and turns a press on a status chip into a save of that
 * record. setController copies id and status out of the record and fills the labels, badge and
 * chips; m_current then drives the checked chip and the border colour. A press does not alter
 * m_current: it looks the record up afresh, hands the save to the app's act and puts the checks
 * back, so a new status appears when setController is called with the changed record. One colour
 * table, statusColour, serves badge, chips and border.
 */
#include "ui/pages/operations/controller_card.h"

#include "core/record.h"
#include "domain/front_desk/front_desk_texts.h"
#include "domain/shop_store.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/theme.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/korvanta_nav_icon.h"
#include "ui/widgets/record_text.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;

// A status chip: filled with its status colour (faintly) and written in it while it is the
// controller's status, dark with grey text otherwise.
class StatusChip : public QAbstractButton {
public:
    StatusChip(const QString& status, QWidget* parent) : QAbstractButton(parent) {
        setText(status);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFont(theme::font(11, QFont::Bold));
        setObjectName(QStringLiteral("controllerStatusChip"));
    }

    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()) + 18, fontMetrics().height() + 10};
    }
    // Keeps a layout from squeezing the chip below the width of its text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The chip's text doubles as the key to its colour, so it has to be the status word
        // itself.
        const QColor colour = ControllerCard::statusColour(text());
        QPainterPath shape;
        // The half-pixel inset puts the one-pixel outline on pixel centres and keeps it inside the
        // widget.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
        if (isChecked()) {
            QColor fill = colour;
            fill.setAlphaF(0.13);
            p.fillPath(shape, fill);
            p.setPen(colour);
        } else {
            p.fillPath(shape, theme::colour(Role::Background));
            p.setPen(theme::colour(Role::Line));
            p.drawPath(shape);
            // Without permission the unchosen chips fade; the chosen one looks the same enabled or
            // not.
            p.setPen(theme::colour(Role::Muted, isEnabled() ? 1.0 : 0.6));
        }
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

// Compares the whole word exactly; a status outside these four gets the muted colour.
QColor ControllerCard::statusColour(const QString& status) {
    if (status == QStringLiteral("متاحة"))
        return theme::colour(Role::Accent);
    if (status == QStringLiteral("مستخدمة"))
        return theme::colour(Role::Info);
    if (status == QStringLiteral("شحن"))
        return theme::colour(Role::Warning);
    if (status == QStringLiteral("عطل"))
        return theme::colour(Role::Danger);
    return theme::colour(Role::Muted);
}

ControllerCard::ControllerCard(ShopAppState& state, QWidget* parent) : QFrame(parent), m_app(state) {
    setObjectName(QStringLiteral("controllerCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->addWidget(new KorvantaNavIcon(QStringLiteral("operations"), true, 42, this), 0, Qt::AlignVCenter);
    top->addStretch(1);
    m_status = new Badge({}, theme::colour(Role::Muted), this);
    m_status->setObjectName(QStringLiteral("controllerStatus"));
    top->addWidget(m_status, 0, Qt::AlignTop);
    column->addLayout(top);
    m_name = new ElidedLabel({}, this);
    m_name->setFont(theme::font(15, QFont::ExtraBold));
    m_name->setObjectName(QStringLiteral("controllerName"));
    column->addWidget(m_name);
    m_notes = makeLabel({}, 11, QFont::Normal, theme::Tone::Muted, this);
    m_notes->setObjectName(QStringLiteral("controllerNotes"));
    column->addWidget(m_notes);
    // Cards of a grid row share its height: the chips keep to the bottom, the name to the top.
    column->addStretch(1);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(5);
    for (std::string_view name : kControllerStatuses) {
        // The length is passed along because a string_view need not end in a null character.
        const QString chosen = QString::fromUtf8(name.data(), qsizetype(name.size()));
        auto* chip = new StatusChip(chosen, this);
        connect(chip, &QAbstractButton::clicked, this, [this, chosen] {
            // A local reference lets the save callback capture the app instead of the card, which
            // it then does not depend on.
            ShopAppState& app = m_app;
            // Name and notes come from the stored record, since saveController takes them together
            // with the status and the card may show older ones.
            const RecordPtr controller = app.store().find(m_controllerId);
            if (!controller)
                return;
            app.act([&app, controller, chosen] {
                return app.store().saveController(text(*controller, "id"), text(*controller, "name"),
                                                  text(*controller, "notes"), chosen.toStdString());
            });
            // The store decides; until it has, the chips keep showing the stored status.
            for (const auto& [status, button] : m_chips)
                button->setChecked(status == m_current);
        });
        chips->addWidget(chip);
        m_chips.emplace_back(chosen, chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);
}

QLabel* ControllerCard::nameLabel() const {
    return m_name;
}

QAbstractButton* ControllerCard::chip(const QString& status) const {
    for (const auto& [shown, button] : m_chips)
        if (shown == status)
            return button;
    return nullptr;
}

// Needs a non-null record. m_current is set early, as the badge, the chips and the border all take
// their state from it.
void ControllerCard::setController(const RecordPtr& controller) {
    m_controllerId = text(*controller, "id");
    m_current = recordText(*controller, "status");
    m_status->setText(m_current);
    m_status->setColour(statusColour(m_current));
    m_name->setText(recordText(*controller, "name"));
    const QString notes = recordText(*controller, "notes");
    m_notes->setText(notes);
    m_notes->setVisible(!notes.isEmpty());
    // Asked again on every call, so a change of user shows once the card is refilled.
    const bool mayChange = m_app.store().can("controllers");
    for (const auto& [status, button] : m_chips) {
        button->setChecked(status == m_current);
        button->setEnabled(mayChange);
    }
    // The border is painted from m_current, and Qt does not know that this member has changed.
    update();
}

void ControllerCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(shape, theme::colour(Role::Panel));
    QColor border = statusColour(m_current);
    border.setAlphaF(0.30);
    p.setPen(border);
    p.drawPath(shape);
}

} // namespace korvanta::ui
