/*
 * Builds the form that creates or edits one device and turns what was typed into a DeviceFields
 * for the store. The constructor fills the widgets from the given record, or from an empty object
 * when there is none, so one path serves both cases. Whether there is a record also decides the
 * titles, whether the rates are filled in, whether choosing a type may change the hourly rate and
 * whether an id is sent. The confirm button runs save(), which throws a StateError for an hourly
 * or multiplayer rate it can't read and otherwise returns the store's Completion.
 */
#include "ui/pages/devices/device_dialog.h"

#include "core/record.h"
#include "core/state_error.h"
#include "domain/front_desk/price_input.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/select_field.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/text_field.h"

#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

// A rate the record lacks gives an empty text instead of a zero. For the two optional rates this
// means save() finds a blank field again and leaves them unset.
QString storedRateText(const Json& device, const char* key) {
    if (!has(device, key))
        return {};
    return QString::fromStdString(editableAmount(integerOr(device, key, 0)));
}

std::string typed(const TextField* field) {
    return field->text().toStdString();
}

// An optional rate left blank stands for none.
bool isBlank(const TextField* field) {
    // Trimmed, so a field holding only spaces counts as blank and isn't refused as an unreadable
    // number.
    return field->text().trimmed().isEmpty();
}

} // namespace

// The base class is initialised before the members, so the titles can still test device before it
// is moved into m_device. From there on m_device is the one to use.
DeviceDialog::DeviceDialog(ShopAppState& state, RecordPtr device)
    : StandardDialog(
          state.window(), device ? QStringLiteral("إعدادات الجهاز") : QStringLiteral("إضافة جهاز للصالة"),
          QStringLiteral("حدد الاسم والسعر ليكون الجهاز جاهزًا للتشغيل."), nullptr,
          {device ? QStringLiteral("حفظ التعديلات") : QStringLiteral("إضافة الجهاز"), [this] { return save(); }}),
      m_app(state), m_device(std::move(device)) {
    setObjectName(QStringLiteral("deviceDialog"));
    // Takes the place of the record of a new device, so the lookups below need no second branch.
    // It is a named local because record refers to it until the constructor ends.
    const Json empty = Json::object();
    const Json& record = m_device ? *m_device : empty;
    // save() stores m_chosenType and doesn't ask the select field, so it needs a value even if the
    // list is never touched.
    m_chosenType = m_device ? QString::fromStdString(text(record, "type")) : QStringLiteral("PS5");

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_name = state.field(QStringLiteral("اسم / رقم الجهاز"), QString::fromLatin1(icons::kGamepadOutlined));
    m_name->setObjectName(QStringLiteral("deviceNameInput"));
    m_name->setText(QString::fromStdString(text(record, "name")));
    column->addWidget(m_name);

    SelectField::Options types;
    bool listed = false;
    for (const std::string& type : deviceTypes(state.store())) {
        types.emplace_back(QString::fromStdString(type), QString::fromStdString(type));
        listed = listed || QString::fromStdString(type) == m_chosenType;
    }
    // A chosen type that the store's list lacks is added at the end, so the field can show it and
    // an untouched save keeps it. With a list of only "PS5" and a device stored as "VR", the
    // options become "PS5" and "VR".
    if (!listed)
        types.emplace_back(m_chosenType, m_chosenType);
    m_type = state.select(QStringLiteral("نوع الجهاز"), m_chosenType, types,
                          [this](const QVariant& type) { chooseType(type.toString()); });
    m_type->setObjectName(QStringLiteral("deviceTypeInput"));
    column->addWidget(m_type);

    m_rate = state.field(QStringLiteral("سعر الساعة بالجنيه"), {}, 1, true);
    m_rate->setObjectName(QStringLiteral("deviceRateInput"));
    m_groupRate = state.field(QStringLiteral("سعر جلسة المجموعة (اختياري)"), {}, 1, true);
    m_groupRate->setObjectName(QStringLiteral("deviceGroupRateInput"));
    m_multiplayerRate = state.field(QStringLiteral("سعر Multiplayer (اختياري)"), {}, 1, true);
    m_multiplayerRate->setObjectName(QStringLiteral("deviceMultiplayerRateInput"));
    // A new device starts without rates: its type's price comes when a type is chosen.
    if (m_device) {
        m_rate->setText(storedRateText(record, "rate"));
        m_groupRate->setText(storedRateText(record, "groupRate"));
        m_multiplayerRate->setText(storedRateText(record, "multiplayerRate"));
    }
    column->addWidget(m_rate);
    column->addWidget(m_groupRate);
    // A column of its own with a spacing of 6 keeps the note closer to its field than the 14
    // between the other fields.
    auto* multiplayer = new QVBoxLayout;
    multiplayer->setSpacing(6);
    multiplayer->addWidget(m_multiplayerRate);
    auto* note = makeLabel(QStringLiteral("يُستخدم عند وجود أكثر من لاعب. اتركه فارغًا لاستخدام السعر الأساسي."), 11,
                           QFont::Normal, theme::Tone::Muted, body);
    note->setWordWrap(true);
    multiplayer->addWidget(note);
    column->addLayout(multiplayer);

    m_vip = new SwitchRow(QStringLiteral("جهاز VIP"), QStringLiteral("تصنيف مميز داخل الصالة"), body);
    m_vip->setObjectName(QStringLiteral("deviceVipSwitch"));
    m_vip->setOn(flag(record, "vip"));
    m_maintenance = new SwitchRow(QStringLiteral("خارج الخدمة"), {}, body);
    m_maintenance->setObjectName(QStringLiteral("deviceMaintenanceSwitch"));
    m_maintenance->setOn(flag(record, "maintenance"));
    column->addWidget(m_vip);
    column->addWidget(m_maintenance);

    m_games = state.field(QStringLiteral("الألعاب الموجودة (افصل بينها بفاصلة)"), {}, 2);
    m_games->setObjectName(QStringLiteral("deviceGamesInput"));
    QStringList games;
    // A missing field, a value that isn't an array and an element that isn't a string are passed
    // over, so none of them reaches get<std::string>().
    if (const auto stored = record.find("games"); stored != record.end() && stored->is_array())
        for (const Json& game : *stored)
            if (game.is_string())
                games << QString::fromStdString(game.get<std::string>());
    m_games->setText(games.join(QStringLiteral("، ")));
    column->addWidget(m_games);
    m_notes = state.field(QStringLiteral("ملاحظات اختيارية"), {}, 2);
    m_notes->setObjectName(QStringLiteral("deviceNotesInput"));
    m_notes->setText(QString::fromStdString(text(record, "notes")));
    column->addWidget(m_notes);

    // The base was given no body, since the widgets are only made in this constructor; the
    // finished form is handed over here.
    setBody(body);
    m_name->setFocus();
}

void DeviceDialog::chooseType(const QString& type) {
    // Recorded before the early return, because save() needs the new type for an existing device
    // too.
    m_chosenType = type;
    // Only a new device takes its type's price; an existing device keeps its rates.
    if (m_device)
        return;
    // A positive default replaces whatever stands in the rate field, even a typed amount; 6000
    // hundredths fills in 60 pounds. Zero or less means there is no price to offer, and the field
    // keeps its text, including the price of a type chosen before.
    const std::int64_t price = defaultRate(m_app.store(), type.toStdString());
    if (price > 0)
        m_rate->setText(QString::fromStdString(editableAmount(price)));
}

Completion DeviceDialog::save() {
    // Rates travel in hundredths of a pound, so a typed 60 becomes 6000. This is the one rate that
    // must be readable; without it nothing is sent to the store.
    const std::optional<std::int64_t> rate = typedHundredths(typed(m_rate));
    if (!rate)
        throw StateError("أدخل سعر الساعة بصورة صحيحة");

    DeviceFields fields;
    fields.rate = *rate;
    // A blank field leaves the optional rate unset, which differs from a rate of 0. Only text that
    // was really typed has to read as a number.
    if (!isBlank(m_multiplayerRate)) {
        fields.multiplayerRate = typedHundredths(typed(m_multiplayerRate));
        if (!fields.multiplayerRate)
            throw StateError("سعر Multiplayer غير صالح");
    }
    if (!isBlank(m_groupRate)) {
        // Whatever does not read as a number goes to the store as 0, which it refuses.
        const std::optional<double> amount = readDecimal(typed(m_groupRate));
        // An amount for which roundedTimes() gives no value falls back to 0 as well. A typed 45.5
        // becomes 4550.
        fields.groupRate = roundedTimes(amount.value_or(0), 100).value_or(0);
    }
    // The Latin comma, the Arabic comma and line breaks all separate games, so text typed with
    // either keyboard layout works. The expression is built once and shared by later saves.
    static const QRegularExpression separators(QStringLiteral("[,،\\n\\r]"));
    // Pieces go on untrimmed, and empty ones are kept: the joined text "A، B" gives "A" and " B",
    // and an empty field gives one empty string.
    for (const QString& piece : m_games->text().split(separators))
        fields.games.push_back(piece.toStdString());
    // Only an existing device sends its id; for a new one the field keeps its default.
    if (m_device)
        fields.id = text(*m_device, "id");
    fields.maintenance = m_maintenance->isOn();
    fields.name = m_name->text().toStdString();
    fields.notes = m_notes->text().toStdString();
    fields.type = m_chosenType.toStdString();
    fields.vip = m_vip->isOn();
    return m_app.store().saveDevice(std::move(fields));
}

} // namespace korvanta::ui
