#pragma once
// The automation object of one area (IArea, and IDArea for the designer):
// the area's kind, group number, sections and report, its name, its own
// options (suppress, hide for drill-down, keep together, the page breaks,
// print at bottom of page) with their condition formulas, and for the
// detail area the copies to print and the multi-column layout.
//
// It holds its area and the area's document by plain pointer; once the area
// is gone every member answers E_POINTER. Every put is refused while the
// report prints (E_ACCESSDENIED), empties the command history first (when
// that fails nothing is changed), then tells the document's views and marks
// the document modified; a put of the value the area has changes nothing.
// The designer's show/hide is an undoable step of the history instead.
#include "foundation/automation/CSProxy.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "platform/com/ErrorInfo.h"
#include "typelib/Lumora/IArea.h"
#include "typelib/Lumora/IDArea.h"

#include <cstdint>

class RDArea;
class RDReportDocument;
struct AreaFlagOption;

class RDAreaProxy : public CSProxy {
    DECLARE_DYNAMIC(RDAreaProxy)
public:
    // The hints the document's views receive with a change.
    static constexpr int32_t HintAreaOptions = 1028;
    static constexpr int32_t HintAreaShownOrHidden = 1031;
    static constexpr int32_t HintSectionShownOrHidden = 1049;
    static constexpr int32_t HintAreaRenamed = 2000;
    // "Invalid Name." for an empty or refused name.
    static constexpr uint32_t InvalidNameStatus = 31410;
    // "Invalid formula name." for a condition formula index outside 0 to 9
    // or one whose option the area does not have.
    static constexpr uint32_t InvalidFormulaNameStatus = 30412;

    explicit RDAreaProxy(RDArea* area);

    GUID getDualIID() const override { return IID_IArea; }
    // The dual part, without a reference.
    IArea* getAreaInterface() { return &m_xArea; }
    // The area; none for an orphan.
    RDArea* getArea() const;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The area's report document; E_POINTER for an orphan.
    HRESULT reach(RDArea*& area, RDReportDocument*& document) const;
    // As reach, and E_ACCESSDENIED while the report prints.
    HRESULT reachForChange(RDArea*& area, RDReportDocument*& document) const;
    HRESULT getFlag(const AreaFlagOption& option, VARIANT_BOOL* value) const;
    HRESULT putFlag(const AreaFlagOption& option, VARIANT_BOOL value);
    // The views hear of a changed flag as `option` says.
    static void notifyFlagChange(const AreaFlagOption& option, RDArea& area, RDReportDocument& document);
    // 31412 "Not detail area." as error information for any other area.
    static HRESULT requireDetail(const RDArea& area);
    HRESULT getLayoutValue(int32_t which, LONG* value) const;
    HRESULT getConditionFormula(const VARIANT& name, BSTR* text) const;
    HRESULT putConditionFormula(const VARIANT& name, BSTR text);
    HRESULT rename(BSTR name);
    HRESULT putCopiesToPrint(int16_t copies);
    HRESULT showHideArea();

    struct XArea final : CSDualPart<RDAreaProxy, IArea> {
        using CSDualPart::CSDualPart;
        HRESULT get_Name(BSTR* name) override;
        // 31410 "Invalid Name." for an empty name or one the report refuses.
        HRESULT put_Name(BSTR name) override;
        HRESULT get_Kind(LMAreaKind* kind) override;
        HRESULT get_Sections(ISections** sections) override;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_Suppress(VARIANT_BOOL* value) override;
        // Each of the area's sections is told apart (hint 1049).
        HRESULT put_Suppress(VARIANT_BOOL value) override;
        HRESULT get_HideForDrillDown(VARIANT_BOOL* value) override;
        HRESULT put_HideForDrillDown(VARIANT_BOOL value) override;
        // Group areas only: the group's number from 1.
        HRESULT get_GroupNumber(SHORT* number) override;
        // The detail area only; a put below 1 is E_INVALIDARG.
        HRESULT get_CopiesToPrint(SHORT* copies) override;
        HRESULT put_CopiesToPrint(SHORT copies) override;
        HRESULT get_KeepTogether(VARIANT_BOOL* value) override;
        HRESULT put_KeepTogether(VARIANT_BOOL value) override;
        HRESULT get_NewPageAfter(VARIANT_BOOL* value) override;
        HRESULT put_NewPageAfter(VARIANT_BOOL value) override;
        HRESULT get_NewPageBefore(VARIANT_BOOL* value) override;
        HRESULT put_NewPageBefore(VARIANT_BOOL value) override;
        HRESULT get_PrintAtBottomOfPage(VARIANT_BOOL* value) override;
        HRESULT put_PrintAtBottomOfPage(VARIANT_BOOL value) override;
        HRESULT get_ResetPageNumberAfter(VARIANT_BOOL* value) override;
        HRESULT put_ResetPageNumberAfter(VARIANT_BOOL value) override;
        // The detail area only: the report's multi-column layout in twips.
        HRESULT get_DetailWidth(LONG* width) override;
        HRESULT get_DetailHeight(LONG* height) override;
        HRESULT get_HorizontalGap(LONG* gap) override;
        // The formula is named by its index 0 to 9 or its option's name
        // (without regard to case); another type is DISP_E_TYPEMISMATCH, a
        // name not known E_INVALIDARG, an index outside 0 to 9 or, for a
        // put, an option the area does not have 30412. The text is in the
        // report's formula syntax; an option without a formula reads empty.
        HRESULT get_ConditionFormula(VARIANT name, BSTR* text) override;
        HRESULT put_ConditionFormula(VARIANT name, BSTR text) override;
    };
    struct XDesignerArea final : IDArea, CInterfacePart<RDAreaProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // Hides the area's sections when they are shown and shows them when
        // hidden, as one undoable step; nothing for a page area.
        HRESULT showHideArea() override;
    };

    XArea m_xArea{this};
    XDesignerArea m_xDesignerArea{this};
    CSSupportErrorInfoPart<RDAreaProxy> m_xSupportErrorInfo{this};
};
