#pragma once
// The summaries of a report's groups and of the whole report as hosts reach
// them (ISummaryFieldDefinitions): the report's summaries that are not
// inside a cross-tab, in the field manager's order. Add finds the summary
// asked for or makes it; Delete removes one that nothing uses. A change
// tells the views (hint 1027), marks the document modified and empties the
// command history, as no undoable step records it. Cross-tab and chart
// summaries belong to their objects' collections.
#include "automation/shared/CMFieldDefinitionCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/ISummaryFieldDefinitions.h"

class RDSummaryFieldDefinition;

class CMSummaryFieldDefinitions : public CMFieldDefinitionCollection {
    DECLARE_DYNAMIC(CMSummaryFieldDefinitions)
public:
    static constexpr int32_t HintSummariesChanged = 1027;
    // "Invalid Name."; "Error in File %1s:\nField is in use."
    static constexpr uint32_t InvalidNameStatus = 31410;
    static constexpr uint32_t FieldInUseStatus = 30493;

    explicit CMSummaryFieldDefinitions(CSDoc* document);

    GUID getDualIID() const override { return IID_ISummaryFieldDefinitions; }
    GUID getItemIID() const override;
    ISummaryFieldDefinitions* getSummaryFieldDefinitions() { return &m_xSummaryFieldDefinitions; }

    CSCollection* createClone() override;
    int32_t countFields(RDFieldManager& fields) const override;
    RDFieldDefinition* fieldAt(RDFieldManager& fields, int32_t index) const override;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    HRESULT addSummary(LONG groupLevel, const VARIANT& field, LMSummaryType type, const VARIANT& fourth,
        ISummaryFieldDefinition** summary);
    HRESULT deleteSummary(const VARIANT& index);
    // The report summary `index` names: a position from 1 or a summary's
    // formula form.
    HRESULT findSummary(RDFieldManager& fields, const VARIANT& index, RDSummaryFieldDefinition*& summary) const;

    struct XSummaryFieldDefinitions final : CSDualPart<CMSummaryFieldDefinitions, ISummaryFieldDefinitions> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Item(LONG index, ISummaryFieldDefinition** field) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IReport** report) override;
        // At group level 0 (the report), 1 to the number of groups, or any
        // other level the details. Percentile, the Nth operations and a
        // percentage take an integer fourth argument (a percentage's base
        // level), the two-field operations a field that is no summary;
        // E_INVALIDARG otherwise. 30506 for an operation the field does not
        // allow. The same request again answers the same summary.
        HRESULT Add(LONG groupLevel, VARIANT field, LMSummaryType summaryType, VARIANT secondSummaryFieldOrFactor,
            ISummaryFieldDefinition** summary) override;
        // By position from 1 (DISP_E_BADINDEX outside 1 to Count) or by a
        // summary's formula form (31410 when it names none of the report's
        // summaries); 30493 for a summary in use.
        HRESULT Delete(VARIANT index) override;
    };

    XSummaryFieldDefinitions m_xSummaryFieldDefinitions{this};
    CSSupportErrorInfoPart<CMSummaryFieldDefinitions> m_xSupportErrorInfo{this};
};
