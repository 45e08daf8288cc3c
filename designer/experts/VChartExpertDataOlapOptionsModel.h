#pragma once
// What the chart expert's OLAP layout edits: the grid's dimension on whose
// change the chart groups, the dimension or deeper level that subdivides
// it, or the whole grid at once. The work on the grid and its cube is
// VOlapChartPageImpl's; this adds the layout's rules for its controls.
#include "designer/experts/VOlapChartPageImpl.h"

#include <cstdint>

class RDValueGridDefinitionBase;

class VChartExpertDataOlapOptionsModel : public VOlapChartPageImpl {
public:
    static constexpr int32_t LayoutIndex = 3;

    // From the chart's definition when it is an OLAP one, else from the
    // report object the expert started from (or the report's only OLAP
    // grid).
    void initialize(RDReportObject* object, RDValueGridDefinitionBase* definition, RDReportDefinition* report);
    int32_t getLayoutIndex() const { return LayoutIndex; }
    bool isAvailable() const { return m_available; }
    bool isComplete() const { return getGridObject() != nullptr || hasWorkingCopy(); }
    // The new OLAP definition of the choice; none with the status.
    [[nodiscard]] uint32_t buildDefinition(RDValueGridDefinitionBase*& definition);
    // The status the layout was left unavailable with (0: none).
    uint32_t getOpenStatus() const { return m_openStatus; }

    // The check "Chart off entire grid".
    void setChartOffEntireGridChecked(bool on);
    // The lists and the Other Dimensions button.
    bool listsEnabled() const { return getChartOffEntireGrid() == 0; }
    // The On change of choice resets Subdivided by to "None".
    void chooseOnChange(int32_t index);
    void chooseSubdivided(int32_t index);
    uint16_t isSubdivided() const { return m_subdivided; }
    // The Data page's 'On change of' count.
    int32_t getOnChangeCount() const { return m_subdivided ? 2 : 1; }

private:
    bool m_available = false;
    uint16_t m_subdivided = 0;
    uint32_t m_openStatus = 0;
};
