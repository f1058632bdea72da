/*
 * Shows the state of the floor and lets the staff add to it. build creates the widgets once with
 * empty lists and zero counts; refill then reads the store and brings buttons, counters, badges
 * and cards in line with it, so build has to run first. The three refill steps work alike: pick
 * the records, order them where the order matters, set the counts, switch the empty state, then
 * match cards to records by id. The add buttons just open dialogs, and what those save appears
 * here at the next refill.
 */
#include "ui/pages/operations/operations_page.h"

#include "core/record.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "ui/pages/operations/controller_card.h"
#include "ui/pages/operations/controller_dialog.h"
#include "ui/pages/operations/credit_card.h"
#include "ui/pages/operations/credit_dialog.h"
#include "ui/pages/operations/floor_counter.h"
#include "ui/pages/operations/queue_card.h"
#include "ui/pages/operations/queue_dialog.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/card_grid.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/korvanta_nav_icon.h"
#include "ui/widgets/record_rows.h"
#include "ui/widgets/semantic_icon.h"
#include "ui/widgets/surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace korvanta::ui {
namespace {

using theme::Role;
using theme::Tone;

// Goes from two columns straight to four: the four counters fill either two rows or one, where
// three columns would leave the last one alone on its row.
int counterColumns(int width) {
    return width >= 650 ? 4 : 2;
}
int controllerColumns(int width) {
    // Read from the widest down: 1000 gives 4 columns, 999 gives 3, and 649 gives 2.
    return width >= 1000 ? 4 : width >= 650 ? 3 : 2;
}
int creditColumns(int width) {
    return width >= 650 ? 2 : 1;
}

// Brings a grid of cards, one per record, in line with the records and their order; a record that
// is still there keeps its card (and the focus on its chips).
template <typename Card, typename CardId, typename Make, typename Fill>
void refillGrid(CardGrid& grid, std::vector<Card*>& cards, const std::vector<RecordPtr>& records, CardId cardId,
                Make make, Fill fill) {
    // The cards to keep, in the order of the records. With cards A, B, C and records C, A, D this
    // becomes C, A and a new D; B is then deleted and the grid is filled again in that order. Ids
    // have to be unique among the records, or two of them would claim the same card.
    std::vector<Card*> kept;
    for (const RecordPtr& record : records) {
        const std::string id = text(*record, "id");
        // Searches the old cards, not the ones made in this pass. The search is linear for each
        // record, which suits the short lists shown here.
        const auto same = std::find_if(cards.begin(), cards.end(), [&](Card* card) { return (card->*cardId)() == id; });
        Card* card = same != cards.end() ? *same : make();
        // Runs for kept cards as well as new ones, since a record may have changed while its id
        // stayed the same.
        fill(*card, record);
        kept.push_back(card);
    }
    // Cards whose record is gone are deleted before the layout is touched; Qt takes a deleted
    // widget out of its layout.
    for (Card* old : cards)
        if (std::find(kept.begin(), kept.end(), old) == kept.end())
            delete old;
    // Differs when a card was added, dropped or moved. When a record merely changed its contents,
    // the lists are equal and the layout stays as it is.
    if (kept != cards) {
        // takeAt hands over the layout item, which has to be deleted here. That frees the item and
        // not the card it holds, so the kept cards live on and can be added again.
        while (QLayoutItem* item = grid.grid()->takeAt(0))
            delete item;
        for (Card* card : kept) {
            grid.grid()->addWidget(card);
            card->show();
        }
    }
    cards = std::move(kept);
}

} // namespace

OperationsPage::OperationsPage(ShopAppState& state, QWidget* parent) : Page(state, pages::kOperations, parent) {
    setObjectName(QStringLiteral("page_operations"));
}

// Creates the three add buttons that refill later enables or disables, so it has to run before the
// first refill.
QWidget* OperationsPage::buildBanner() {
    auto* banner = new Surface(20);
    banner->setObjectName(QStringLiteral("operationsBanner"));
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(new KorvantaNavIcon(QStringLiteral("operations"), true, 62, banner), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new Badge(QStringLiteral("LIVE FLOOR"), theme::colour(Role::Accent), banner), 0, Qt::AlignLeading);
    texts->addWidget(makeLabel(QStringLiteral("مركز تشغيل الصالة"), 24, QFont::ExtraBold, Tone::Normal, banner));
    texts->addWidget(
        makeLabel(QStringLiteral("كل ما يحتاج قرارًا سريعًا أمامك الآن."), 12, QFont::Normal, Tone::Muted, banner));
    row->addLayout(texts, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_addQueue = makeButton(QStringLiteral("دور جديد"), ButtonKind::Filled, QString::fromLatin1(icons::kAdd), banner);
    m_addQueue->setObjectName(QStringLiteral("newQueueButton"));
    // A new dialog for each click, so it starts with empty fields and with the device types the
    // store holds at that moment.
    connect(m_addQueue, &QPushButton::clicked, this, [this] { (new QueueDialog(state()))->open(); });
    m_addController =
        makeButton(QStringLiteral("كنترولر جديد"), ButtonKind::Tonal, QString::fromLatin1(icons::kGamepad), banner);
    m_addController->setObjectName(QStringLiteral("newControllerButton"));
    connect(m_addController, &QPushButton::clicked, this, [this] { (new ControllerDialog(state()))->open(); });
    m_addCredit = makeButton(QStringLiteral("شحن ساعات"), ButtonKind::Tonal, QString::fromLatin1(icons::kBolt), banner);
    m_addCredit->setObjectName(QStringLiteral("addCreditButton"));
    // Goes through openFor instead of the constructor, because a top-up needs a customer to exist;
    // with none, the click ends in a message.
    connect(m_addCredit, &QPushButton::clicked, this, [this] { CreditDialog::openFor(state()); });
    buttons->addWidget(m_addQueue);
    buttons->addWidget(m_addController);
    buttons->addWidget(m_addCredit);
    row->addLayout(buttons);
    banner->contentLayout()->addLayout(row);
    return banner;
}

// The counters start at 0 and get their numbers from different steps: waiting from refillQueue,
// free and charging from refillControllers, and customers with credit from refillCredits.
QWidget* OperationsPage::buildCounters() {
    auto* counters = new CardGrid(counterColumns, 10);
    m_waiting = new FloorCounter(QStringLiteral("في الانتظار"), QString::fromLatin1(icons::kGroups2Rounded),
                                 theme::colour(Role::Warning));
    m_freeControllers = new FloorCounter(QStringLiteral("يد متاحة"), QString::fromLatin1(icons::kGamepadRounded),
                                         theme::colour(Role::Accent));
    m_charging = new FloorCounter(QStringLiteral("تحتاج شحن"), QString::fromLatin1(icons::kBatteryChargingFullRounded),
                                  theme::colour(Role::Info));
    m_creditCustomers =
        new FloorCounter(QStringLiteral("عملاء برصيد"), QString::fromLatin1(icons::kHourglassBottomRounded),
                         theme::colour(Role::Booked));
    m_waiting->setObjectName(QStringLiteral("waitingCounter"));
    m_freeControllers->setObjectName(QStringLiteral("freeControllersCounter"));
    m_charging->setObjectName(QStringLiteral("chargingCounter"));
    m_creditCustomers->setObjectName(QStringLiteral("creditCustomersCounter"));
    for (FloorCounter* counter : {m_waiting, m_freeControllers, m_charging, m_creditCustomers})
        counters->grid()->addWidget(counter);
    return counters;
}

// count is an output: it is a reference to the caller's pointer and receives the new badge.
// Callers name that badge right after the call, and the refill steps write the number of records
// into it.
QWidget* OperationsPage::sectionHeading(const QString& title, const QString& line, const QString& icon, Badge*& count) {
    auto* heading = new QWidget;
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 18, 0, 4);
    row->setSpacing(10);
    row->addWidget(semanticIcon(icon, 34, theme::colour(Role::Accent), heading), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(makeLabel(title, 19, QFont::ExtraBold, Tone::Normal, heading));
    texts->addWidget(makeLabel(line, 11, QFont::Normal, Tone::Muted, heading));
    row->addLayout(texts);
    count = new Badge(QStringLiteral("0"), theme::colour(Role::Muted), heading);
    row->addWidget(count, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return heading;
}

// The order of the calls is the order on the page from top to bottom. Both the empty panel and the
// list of a section are put in the layout here; the refill steps decide which of them is seen.
void OperationsPage::build(QVBoxLayout* layout) {
    layout->setSpacing(14);
    layout->addWidget(buildBanner());
    layout->addWidget(buildCounters());

    layout->addWidget(sectionHeading(QStringLiteral("قائمة الانتظار"), QStringLiteral("الأولوية حسب الوصول"),
                                     QString::fromLatin1(icons::kQueueRounded), m_queueCount));
    m_queueCount->setObjectName(QStringLiteral("queueCountBadge"));
    m_noQueue = state().empty(QStringLiteral("الصالة ماشية بدون انتظار"),
                              QStringLiteral("عند الزحمة أضف العميل وسيظهر دوره ونوع الجهاز المطلوب."),
                              QString::fromLatin1(icons::kQueueRounded));
    m_noQueue->setObjectName(QStringLiteral("noQueuePanel"));
    layout->addWidget(m_noQueue);
    // A bare layout, not a widget, so it cannot be hidden. Without rows it has nothing to show,
    // and refillQueue needs to switch just the empty panel.
    m_queueList = new QVBoxLayout;
    m_queueList->setSpacing(10);
    layout->addLayout(m_queueList);

    layout->addWidget(sectionHeading(QStringLiteral("الكنترولرز"), QStringLiteral("غيّر الحالة بضغطة واحدة"),
                                     QString::fromLatin1(icons::kGamepad), m_controllerCount));
    m_controllerCount->setObjectName(QStringLiteral("controllerCountBadge"));
    m_noControllers = state().empty(QStringLiteral("لا توجد أيدٍ مسجلة"),
                                    QStringLiteral("أضف الكنترولرز مرة واحدة ثم حدّث حالتها أثناء الشغل."),
                                    QString::fromLatin1(icons::kGamepadRounded));
    m_noControllers->setObjectName(QStringLiteral("noControllersPanel"));
    layout->addWidget(m_noControllers);
    m_controllerGrid = new CardGrid(controllerColumns, 12);
    m_controllerGrid->setObjectName(QStringLiteral("controllerGrid"));
    layout->addWidget(m_controllerGrid);

    // The heading and the grid share one parent widget, so a single setVisible in refillCredits
    // hides the whole section.
    m_creditSection = new QWidget;
    m_creditSection->setObjectName(QStringLiteral("creditSection"));
    auto* credits = new QVBoxLayout(m_creditSection);
    credits->setContentsMargins(0, 0, 0, 0);
    credits->setSpacing(10);
    credits->addWidget(sectionHeading(QStringLiteral("محافظ الساعات"), QStringLiteral("رصيد جاهز للزيارات القادمة"),
                                      QString::fromLatin1(icons::kBoltRounded), m_creditCount));
    m_creditCount->setObjectName(QStringLiteral("creditCountBadge"));
    m_creditGrid = new CardGrid(creditColumns, 12);
    credits->addWidget(m_creditGrid);
    layout->addWidget(m_creditSection);
}

void OperationsPage::refill() {
    ShopStore& store = state().store();
    // Asked again on each refill, so a changed permission reaches the buttons without building the
    // page anew.
    m_addQueue->setEnabled(store.can("queue"));
    m_addController->setEnabled(store.can("controllers"));
    m_addCredit->setEnabled(store.can("credits"));
    refillQueue();
    refillControllers();
    refillCredits();
}

// Lists the entries that still wait and numbers them from 1.
void OperationsPage::refillQueue() {
    std::vector<RecordPtr> waiting;
    for (const RecordPtr& entry : state().store().all(kinds::queue)) {
        const std::string_view status = textView(*entry, "status");
        // Called entries still count as waiting and keep their place. The other two statuses the
        // card's menu can set, started and left, take an entry off the list at the next refill.
        if (status == "منتظر" || status == "تم النداء")
            waiting.push_back(entry);
    }
    // The stamps are uniform UTC texts, so their text order is the order of arrival.
    std::stable_sort(waiting.begin(), waiting.end(), [](const RecordPtr& a, const RecordPtr& b) {
        return textView(*a, "created") < textView(*b, "created");
    });
    m_waiting->setValue(int(waiting.size()));
    m_queueCount->setText(QString::number(waiting.size()));
    m_noQueue->setVisible(waiting.empty());
    // The fill function receives a card and a record but no position, so the places are looked up
    // by id. Entries from 10:00, 10:05 and 10:07 get 1, 2 and 3; once the first has left, the
    // other two are refilled as 1 and 2.
    std::map<std::string, int> places;
    for (std::size_t i = 0; i < waiting.size(); ++i)
        places[text(*waiting[i], "id")] = int(i) + 1;
    refillRows(
        *m_queueList, m_queueCards, waiting, &QueueCard::entryId, [this] { return new QueueCard(state(), this); },
        [&places](QueueCard& card, const RecordPtr& entry) { card.setEntry(entry, places[text(*entry, "id")]); });
}

// Lists all controllers, whatever their status, and counts two of the statuses for the counters on
// top.
void OperationsPage::refillControllers() {
    std::vector<RecordPtr> controllers = state().store().all(kinds::controller);
    // Plain text order, so a controller named 10 comes before one named 2.
    std::stable_sort(controllers.begin(), controllers.end(), [](const RecordPtr& a, const RecordPtr& b) {
        return textView(*a, "name") < textView(*b, "name");
    });
    int freeCount = 0;
    int charging = 0;
    for (const RecordPtr& controller : controllers) {
        // A comparison adds 1 when true and 0 when false. A controller in some other status is in
        // neither count but still in the badge: with 3 free, 1 charging and 1 other, the counters
        // show 3 and 1 and the badge shows 5.
        freeCount += textView(*controller, "status") == "متاحة";
        charging += textView(*controller, "status") == "شحن";
    }
    m_freeControllers->setValue(freeCount);
    m_charging->setValue(charging);
    m_controllerCount->setText(QString::number(controllers.size()));
    // The panel and the grid are switched in opposite ways, so exactly one of them is shown.
    m_noControllers->setVisible(controllers.empty());
    m_controllerGrid->setVisible(!controllers.empty());
    refillGrid(
        *m_controllerGrid, m_controllerCards, controllers, &ControllerCard::controllerId,
        [this] { return new ControllerCard(state(), m_controllerGrid); },
        [](ControllerCard& card, const RecordPtr& controller) { card.setController(controller); });
}

// Lists the customers with time left, in the order the store gives them.
void OperationsPage::refillCredits() {
    std::vector<RecordPtr> holders;
    for (const RecordPtr& customer : state().store().all(kinds::customer))
        if (integerOr(*customer, "creditMinutes", 0) > 0)
            holders.push_back(customer);
    m_creditCustomers->setValue(int(holders.size()));
    m_creditCount->setText(QString::number(holders.size()));
    // Without holders the section goes away altogether, with no empty panel in its place; the
    // counter on top still shows 0.
    m_creditSection->setVisible(!holders.empty());
    refillGrid(
        *m_creditGrid, m_creditCards, holders, &CreditCard::customerId, [this] { return new CreditCard(m_creditGrid); },
        [](CreditCard& card, const RecordPtr& customer) { card.setCustomer(customer); });
}

} // namespace korvanta::ui
