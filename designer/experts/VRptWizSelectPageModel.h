#pragma once
// What the report wizard's select page edits: the filter fields, each with
// its condition, which start as the fields the report's record selection
// restricts. The conditions are kept here while the wizard runs, across
// the page's visits, and only a finished wizard writes them into the
// record selection formula: every filter's condition, and "any value" for
// the fields whose filters were removed, so that a cancelled wizard leaves
// the formula as it was.
#include "data/ranges/FieldRange.h"
#include "designer/experts/SelectionFormulaContext.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDFieldDefinitionInterface;
class RDReportDefinition;

class VRptWizSelectPageModel {
public:
    // `definition` is the report the wizard builds; it must outlive the model.
    explicit VRptWizSelectPageModel(RDReportDefinition* definition) : m_definition(definition) {}
    // Lets go of the filter fields.
    ~VRptWizSelectPageModel();
    VRptWizSelectPageModel(const VRptWizSelectPageModel&) = delete;
    VRptWizSelectPageModel& operator=(const VRptWizSelectPageModel&) = delete;

    // The first time: the fields with conditions in the record selection,
    // with their conditions; later the filters as they were left. 0, or
    // the status of a formula that does not parse (no filters then).
    [[nodiscard]] uint32_t start();
    bool isStarted() const { return m_started; }

    int32_t getCount() const { return static_cast<int32_t>(m_filters.size()); }
    RDFieldDefinitionInterface* getField(int32_t index) const;
    // The name shown for the filter field.
    CString getText(int32_t index) const;
    const FieldRange* getCondition(int32_t index) const;
    // The filter's condition as the page's controls give it.
    void setCondition(int32_t index, const FieldRange& condition);

    // A field that may have a record condition and is no filter yet.
    bool canAdd(RDFieldDefinitionInterface* field) const;
    // A filter on the field ("any value"), held, before the filter at
    // `before` (last when out of range); false when it cannot be added.
    bool addField(RDFieldDefinitionInterface* field, int32_t before = -1);
    // The filter goes; its field's condition leaves the formula on Finish.
    void removeFilter(int32_t index);
    // Moved before the filter at `before` (last when out of range).
    void moveFilter(int32_t from, int32_t before);

    // The finished wizard: each changed or new filter's condition, and none
    // for the fields that had conditions and no filter now, written into the
    // record selection formula (a formula left alone keeps its text). False when a condition did not compile (the
    // formula then keeps what was written before it).
    bool writeSelection();

private:
    struct Filter {
        RDFieldDefinitionInterface* field = nullptr;
        FieldRange condition;
        // The formula text of a condition only formula text expresses.
        CString rawText;
        // The filter is one of the start's and its condition is as it was read.
        bool unchanged = false;
    };

    RDFieldDefinitionInterface* recordSelection() const;
    int32_t find(const RDFieldDefinitionInterface* field) const;
    static void release(Filter& filter);

    RDReportDefinition* m_definition;
    std::vector<Filter> m_filters;
    // The fields restricted at the start, held: they lose their conditions
    // when their filters are gone.
    std::vector<RDFieldDefinitionInterface*> m_initial;
    bool m_started = false;
};
