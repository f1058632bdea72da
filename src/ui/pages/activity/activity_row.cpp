/*
 * Lays out one activity record as an icon beside two lines of text on a painted panel. The
 * constructor leaves the labels empty; setActivity() fills them and remembers the record's id, so
 * a row can be given another record later. byText() is static and composes the lower line without
 * a row.
 */
#include "ui/pages/activity/activity_row.h"

#include "core/record.h"
#include "ui/theme/theme.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/clock_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/korvanta_nav_icon.h"
#include "ui/widgets/record_text.h"
#include "ui/widgets/store_time.h"
#include "ui/widgets/surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {

ActivityRow::ActivityRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("activityRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    row->addWidget(new KorvantaNavIcon(QStringLiteral("activity"), true, 42, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_action = makeLabel({}, theme::kBody, QFont::Bold, theme::Tone::Normal, this);
    m_action->setObjectName(QStringLiteral("activityAction"));
    m_action->setWordWrap(true);
    m_by = makeLabel({}, 11, QFont::Normal, theme::Tone::Muted, this);
    m_by->setObjectName(QStringLiteral("activityBy"));
    texts->addWidget(m_action);
    texts->addWidget(m_by);
    row->addLayout(texts, 1);
}

QString ActivityRow::byText(const Json& activity) {
    const std::optional<QDateTime> at = localDateTimeOf(textView(activity, "at"));
    // hh together with AP counts twelve hours, so 16:00 reads 04:00 with the afternoon mark.
    // Without a usable time this part stays empty and the actor is still shown.
    const QString when = at ? arabicLocale().toString(*at, QStringLiteral("yyyy/MM/dd hh:mm AP")) : QString();
    return recordText(activity, "actor") + QStringLiteral(" • ") + isolated(when);
}

// The record must not be null, as it is dereferenced at once.
void ActivityRow::setActivity(const RecordPtr& activity) {
    m_id = text(*activity, "id");
    m_action->setText(recordText(*activity, "action"));
    m_by->setText(byText(*activity));
}

void ActivityRow::paintEvent(QPaintEvent*) {
    paintPanel(*this, 14, theme::colour(theme::Role::Panel));
}

} // namespace korvanta::ui
