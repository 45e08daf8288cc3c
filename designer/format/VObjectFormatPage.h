#pragma once
// The base of the format editor's pages that edit an object's options: it
// knows the sample the pages share, the report's field manager, the target
// object and its field, and opens the formula workshop on a condition
// formula.
#include "designer/format/ConditionFormulaButton.h"
#include "designer/format/FormatFormulaRequest.h"
#include "widgets/sheets/CSPropertyPage.h"

#include <cstdint>

class RDFieldDefinition;
class RDFieldManager;
class RDFormulaFieldDefinition;
class RDReportObject;
class ReportObjectSample;

class VObjectFormatPage : public CSPropertyPage {
    DECLARE_DYNAMIC(VObjectFormatPage)
public:
    // No caption: the template's title names the tab.
    explicit VObjectFormatPage(UINT templateId);
    // The caption's string names the tab.
    VObjectFormatPage(UINT templateId, UINT captionId);
    ~VObjectFormatPage() override;

    // Stores both and answers true; pages load their controls from the sample.
    virtual bool setSample(ReportObjectSample* sample, RDFieldManager* fieldManager);
    void setFieldDefinition(RDFieldDefinition* field) { m_fieldDefinition = field; }
    void setTargetObject(RDReportObject* object) { m_targetObject = object; }

    ReportObjectSample* getSample() const { return m_sample; }
    RDFieldManager* getFieldManager() const { return m_fieldManager; }
    RDFieldDefinition* getFieldDefinition() const { return m_fieldDefinition; }
    RDReportObject* getTargetObject() const { return m_targetObject; }

    // A check box with three states (mixed over a selection) or two; false
    // when the control is missing.
    bool setCheckTriState(int controlId, bool threeState);
    // Runs the formula workshop on `formula` for the option of `attributeId`;
    // on OK its formula replaces the page's, and one with an empty text is
    // let go (`formula` none). Always true.
    bool editConditionFormula(RDFormulaFieldDefinition*& formula, int32_t valueKind, int32_t attributeId);
    // The workshop's request for `formula` of the option of `attributeId`,
    // owned by this page, for its field and object.
    FormatFormulaRequest formulaRequest(RDFormulaFieldDefinition* formula, int32_t valueKind, int32_t attributeId);
    // The workshop on `button`'s formula of `format` (a sub-format with
    // condition formulas); a formula chosen or let go replaces it and sets
    // the button's bit. True when the formula changed.
    template <class Format>
    bool editButtonFormula(Format& format, const ConditionFormulaButton& button)
    {
        RDFormulaFieldDefinition* const before = format.getConditionFormula(button.attributeId);
        RDFormulaFieldDefinition* formula = before;
        (void)editConditionFormula(formula, button.valueKind, button.attributeId);
        if (formula == before)
            return false;
        format.setConditionFormula(formula, button.attributeId);
        format.setSetMask(format.getSetMask() | button.mask);
        return true;
    }
    // 0 without a sample format or when Read-only is off, 1 when it is on,
    // 2 when it differs over the selection.
    int32_t getReadOnlyState() const;

protected:
    ReportObjectSample* m_sample = nullptr;
    RDFieldManager* m_fieldManager = nullptr;
    RDFieldDefinition* m_fieldDefinition = nullptr;
    RDReportObject* m_targetObject = nullptr;
    int16_t m_editingFormula = 0;
};
