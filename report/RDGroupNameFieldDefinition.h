#pragma once
// The name of the current group of a report group (grid kind 0) or of a
// cross-tab's column (1) or row (2) grouping, optionally computed by a
// custom name formula, on which it holds a use.
#include "report/RDFieldDefinition.h"

class RDFormulaFieldDefinition;

class RDGroupNameFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDGroupNameFieldDefinition)
public:
    RDGroupNameFieldDefinition(RDFieldManager* manager, int32_t gridKind, uint16_t groupNumber,
        RDFormulaFieldDefinition* customNameFormula);
    ~RDGroupNameFieldDefinition() override;

    bool isGroupNameField() const override { return true; }
    // "Group #n Name", "Column #n Name" or "Row #n Name" with the low byte of
    // the group number + 1.
    CString getFormulaName() const override;
    void update(CSObject* sender, int32_t hint, void* data) override;

    int32_t getGridKind() const { return m_gridKind; }
    uint16_t getGroupNumber() const { return m_groupNumber; }
    void setGridIdentity(int32_t gridKind, uint16_t groupNumber);
    RDFormulaFieldDefinition* getCustomNameFormula() const { return m_customNameFormula; }
    void setCustomNameFormula(RDFormulaFieldDefinition* formula);

private:
    int32_t m_gridKind;
    uint16_t m_groupNumber;
    RDFormulaFieldDefinition* m_customNameFormula = nullptr;
};
