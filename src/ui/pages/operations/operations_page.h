#pragma once

#include "ui/pages/page.h"

#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace korvanta::ui {

class Badge;
class CardGrid;
class ControllerCard;
class CreditCard;
class EmptyPanel;
class FloorCounter;
class QueueCard;

// The floor manager's board: the waiting queue by arrival, the controllers by name with their
// status chips, and the customers holding prepaid hours, with four counters on top and the buttons
// that add to each list (each enabled by its own permission). Cards are kept by record, so a
// status change updates its card in place.
class OperationsPage : public Page {
    Q_OBJECT

public:
    explicit OperationsPage(ShopAppState& state, QWidget* parent = nullptr);

    QPushButton* queueButton() const { return m_addQueue; }
    QPushButton* controllerButton() const { return m_addController; }
    QPushButton* creditButton() const { return m_addCredit; }
    FloorCounter* waitingCounter() const { return m_waiting; }
    FloorCounter* freeControllersCounter() const { return m_freeControllers; }
    FloorCounter* chargingCounter() const { return m_charging; }
    FloorCounter* creditCustomersCounter() const { return m_creditCustomers; }
    const std::vector<QueueCard*>& queueCards() const { return m_queueCards; }
    const std::vector<ControllerCard*>& controllerCards() const { return m_controllerCards; }
    const std::vector<CreditCard*>& creditCards() const { return m_creditCards; }
    EmptyPanel* noQueuePanel() const { return m_noQueue; }
    EmptyPanel* noControllersPanel() const { return m_noControllers; }
    QWidget* creditSection() const { return m_creditSection; }

protected:
    void build(QVBoxLayout* layout) override;
    void refill() override;

private:
    QWidget* buildBanner();
    QWidget* buildCounters();
    QWidget* sectionHeading(const QString& title, const QString& line, const QString& icon, Badge*& count);
    void refillQueue();
    void refillControllers();
    void refillCredits();

    QPushButton* m_addQueue = nullptr;
    QPushButton* m_addController = nullptr;
    QPushButton* m_addCredit = nullptr;
    FloorCounter* m_waiting = nullptr;
    FloorCounter* m_freeControllers = nullptr;
    FloorCounter* m_charging = nullptr;
    FloorCounter* m_creditCustomers = nullptr;
    Badge* m_queueCount = nullptr;
    Badge* m_controllerCount = nullptr;
    Badge* m_creditCount = nullptr;
    EmptyPanel* m_noQueue = nullptr;
    EmptyPanel* m_noControllers = nullptr;
    QVBoxLayout* m_queueList = nullptr;
    CardGrid* m_controllerGrid = nullptr;
    QWidget* m_creditSection = nullptr;
    CardGrid* m_creditGrid = nullptr;
    std::vector<QueueCard*> m_queueCards;
    std::vector<ControllerCard*> m_controllerCards;
    std::vector<CreditCard*> m_creditCards;
};

} // namespace korvanta::ui
