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
//
// The group members (RDAreaProxyGroupOptions.cpp) read and change the
// grouping of a group header's or footer's group: sort direction, group
// condition and field, top or bottom N groups, hierarchical grouping,
// indent and the specified-order groups. They work on group areas only
// (31411 "Not group area." otherwise) and mostly on a copy of the group
// options that the group's pair takes back.
#include "foundation/automation/CSProxy.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "platform/com/ErrorInfo.h"
#include "typelib/Lumora/IArea.h"
#include "typelib/Lumora/IDArea.h"
#include "typelib/Lumora/IFieldDefinition.h"
#include "typelib/Lumora/ISummaryFieldDefinition.h"

#include <cstdint>

class RDArea;
class RDGroupAreaPair;
class RDGroupOptions;
class RDReportDocument;
class RDSummaryFieldDefinition;
struct AreaFlagOption;
struct AreaGroupTopN;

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
    // The group members' hints: a changed top-N order, any other change.
    static constexpr int32_t HintGroupSortFields = 1022;
    static constexpr int32_t HintGroupOptions = 1027;
    // The group members' refusals: "Invalid sort direction.", "Invalid
    // summary field.", "Invalid group condition.", "You have to set
    // instance ID field before setting parent ID field.", "The instance ID
    // field and parent ID field have to be database fields with the same
    // value type.", "Not a hierarchical group or instance/parent ID fields
    // have not been set.", "lmSpecified is not set for sortDirection..".
    static constexpr uint32_t InvalidSortDirectionStatus = 30413;
    static constexpr uint32_t InvalidSummaryFieldStatus = 30423;
    static constexpr uint32_t InvalidGroupConditionStatus = 30425;
    static constexpr uint32_t InstanceFieldFirstStatus = 31436;
    static constexpr uint32_t ParentFieldTypeStatus = 31437;
    static constexpr uint32_t HierarchyFieldNotSetStatus = 31438;
    static constexpr uint32_t NotSpecifiedOrderStatus = 31441;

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

    // ---- group members (RDAreaProxyGroupOptions.cpp) ----
    // As reach (or reachForChange), then 31411 for an area that is not a
    // group header or footer.
    HRESULT reachGroup(RDGroupAreaPair*& pair, RDReportDocument*& document) const;
    HRESULT reachGroupForChange(RDGroupAreaPair*& pair, RDReportDocument*& document) const;
    // The options go to the pair; then the history is emptied (its failure
    // returned, the change kept), hint 1027 and the document modified.
    static HRESULT finishGroupChange(RDGroupAreaPair& pair, const RDGroupOptions* options,
        RDReportDocument& document);
    HRESULT getGroupFlag(int16_t (*read)(const RDGroupAreaPair&), VARIANT_BOOL* value) const;
    HRESULT putGroupFlag(int16_t (*read)(const RDGroupAreaPair&), void (*write)(RDGroupAreaPair&, int16_t),
        VARIANT_BOOL value);
    HRESULT putSortDirection(LMSortDirection direction);
    HRESULT getGroupCondition(LMGroupCondition* condition) const;
    HRESULT putGroupCondition(LMGroupCondition condition);
    HRESULT getGroupConditionField(IDispatch** field) const;
    HRESULT putGroupConditionField(IDispatch* field);
    HRESULT readTopN(AreaGroupTopN& state, RDGroupAreaPair*& pair, RDReportDocument*& document) const;
    HRESULT writeTopN(const AreaGroupTopN& state);
    // A put of one part of the top-N state: `change` answers false when
    // the state holds that value already, and nothing is written.
    template <class Change>
    HRESULT changeTopN(Change change);
    // A get of one part of the top-N state, as `read` takes it.
    template <class Value, class Read>
    HRESULT readTopNPart(Value* value, Read read) const;
    HRESULT putTopNSortField(ISummaryFieldDefinition* field);
    HRESULT putHierarchicalSorting(VARIANT_BOOL value);
    HRESULT getHierarchyField(bool parent, IFieldDefinition** field) const;
    HRESULT setHierarchyField(bool parent, const VARIANT& field);
    HRESULT putGroupIndent(LONG indent);
    HRESULT getSpecifiedGroups(VARIANT* groups) const;
    HRESULT putSpecifiedGroups(const VARIANT* groups);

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
        // Group areas only (31411 otherwise). A direction outside 0 to 3
        // is 30413.
        HRESULT get_SortDirection(LMSortDirection* direction) override;
        HRESULT put_SortDirection(LMSortDirection direction) override;
        HRESULT get_RepeatGroupHeader(VARIANT_BOOL* value) override;
        HRESULT put_RepeatGroupHeader(VARIANT_BOOL value) override;
        HRESULT get_KeepGroupTogether(VARIANT_BOOL* value) override;
        HRESULT put_KeepGroupTogether(VARIANT_BOOL value) override;
        // The stored code mapped by the condition field's value type; a
        // condition the type does not have is 30425, any for a memo, blob
        // or picture-like field E_INVALIDARG.
        HRESULT get_GroupCondition(LMGroupCondition* condition) override;
        HRESULT put_GroupCondition(LMGroupCondition condition) override;
        // A put takes a groupable field definition of this library
        // (E_INVALIDARG otherwise).
        HRESULT get_GroupConditionField(IDispatch** field) override;
        HRESULT put_GroupConditionField(IDispatch* field) override;
        // The detail area only: the report's multi-column layout in twips.
        HRESULT get_DetailWidth(LONG* width) override;
        HRESULT get_DetailHeight(LONG* height) override;
        HRESULT get_HorizontalGap(LONG* gap) override;
        // Group areas only: the selection and order of the groups by a
        // summary placed in the group (30423 for another or none), kept
        // in the report's group sort fields. Order 10 is E_NOTIMPL, one
        // above 3 30413.
        HRESULT get_TopOrBottomNGroupSortOrder(LMTopBottomNGroupSortOrder* order) override;
        HRESULT put_TopOrBottomNGroupSortOrder(LMTopBottomNGroupSortOrder order) override;
        HRESULT get_NumberOfTopOrBottomNGroups(SHORT* count) override;
        HRESULT put_NumberOfTopOrBottomNGroups(SHORT count) override;
        HRESULT get_DiscardOtherGroups(VARIANT_BOOL* value) override;
        HRESULT put_DiscardOtherGroups(VARIANT_BOOL value) override;
        HRESULT get_TopOrBottomNSortField(ISummaryFieldDefinition** field) override;
        HRESULT put_TopOrBottomNSortField(ISummaryFieldDefinition* field) override;
        // Group areas only: hierarchical grouping by an instance and a
        // parent ID field (database fields, named by their automation
        // object or their formula form); 31438 for a get of one not set.
        HRESULT get_EnableHierarchicalGroupSorting(VARIANT_BOOL* value) override;
        HRESULT put_EnableHierarchicalGroupSorting(VARIANT_BOOL value) override;
        HRESULT get_ParentIDField(IFieldDefinition** field) override;
        // 31436 before an instance ID field is set, 31437 for a field of
        // another value type than it.
        HRESULT SetParentIDField(VARIANT field) override;
        HRESULT get_InstanceIDField(IFieldDefinition** field) override;
        HRESULT SetInstanceIDField(VARIANT field) override;
        HRESULT get_GroupIndent(LONG* indent) override;
        HRESULT put_GroupIndent(LONG indent) override;
        // Group areas in specified order only (31441 otherwise): the named
        // groups as a 2 x n array of texts, first and second text of each.
        // A put drops the columns whose second text is empty.
        HRESULT get_SpecifiedGroups(VARIANT* groups) override;
        HRESULT put_SpecifiedGroups(VARIANT* groups) override;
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
