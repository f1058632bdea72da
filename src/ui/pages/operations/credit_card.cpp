/*
 * Shows a customer's name, phone and remaining play time in one row. The constructor creates empty
 * labels, and setCustomer fills them from a record and remembers its id, so one card can be reused
 * for another customer.
 */
#include "ui/pages/operations/credit_card.h"

#include "core/record.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/korvanta_nav_icon.h"
#include "ui/widgets/record_text.h"
#include "ui/widgets/surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {

CreditCard::CreditCard(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("creditCard"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new KorvantaNavIcon(QStringLiteral("timer"), true, 44, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_name = makeLabel({}, 15, QFont::Bold, theme::Tone::Normal, this);
    m_name->setObjectName(QStringLiteral("creditName"));
    m_phone = makeLabel({}, 11, QFont::Normal, theme::Tone::Muted, this);
    m_phone->setObjectName(QStringLiteral("creditPhone"));
    texts->addWidget(m_name);
    texts->addWidget(m_phone);
    // The texts take the spare width, which keeps the balance at the far end of the row.
    row->addLayout(texts, 1);
    m_balance = makeLabel({}, 20, QFont::ExtraBold, theme::Tone::Accent, this);
    m_balance->setObjectName(QStringLiteral("creditBalance"));
    row->addWidget(m_balance, 0, Qt::AlignVCenter);
}

// Hours are always written, minutes when some remain: 45 gives 0 hours and 45 minutes, 60 gives 1
// hour alone.
QString CreditCard::balanceText(std::int64_t minutes) {
    QString text = QString::number(minutes / 60) + QStringLiteral(" س");
    if (minutes % 60 >= 1)
        text += QStringLiteral(" و") + QString::number(minutes % 60) + QStringLiteral(" د");
    return text;
}

void CreditCard::setCustomer(const RecordPtr& customer) {
    m_customerId = text(*customer, "id");
    m_name->setText(recordText(*customer, "name"));
    m_phone->setText(recordText(*customer, "phone"));
    // A record without creditMinutes counts as 0 and reads as zero hours.
    m_balance->setText(balanceText(integerOr(*customer, "creditMinutes", 0)));
}

void CreditCard::paintEvent(QPaintEvent*) {
    paintPanel(*this, 16, theme::colour(theme::Role::Panel));
}

} // namespace korvanta::ui
