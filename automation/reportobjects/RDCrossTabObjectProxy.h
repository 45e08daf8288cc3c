#pragma once
// The automation object of a cross-tab (ICrossTabObject, IDCrossTabObject,
// and IReportObject as every report object): the common report-object
// members (its size follows its groupings and cannot be set), its row and
// column groupings as collections, its grid options and grand-total
// colours, its condition formulas; and for the designer a hit test and
// whether a top-N grouping can be offered.
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "typelib/Lumora/ICrossTabObject.h"
#include "typelib/Lumora/IDCrossTabObject.h"

#include <cstdint>

class RDCrossTabObject;

class RDCrossTabObjectProxy : public RDReportObjectProxy {
    DECLARE_DYNAMIC(RDCrossTabObjectProxy)
public:
    explicit RDCrossTabObjectProxy(RDCrossTabObject* object);

    // Makes every cross-tab hand out an RDCrossTabObjectProxy. Idempotent.
    static void install();

    GUID getDualIID() const override { return IID_ICrossTabObject; }
    // The dual part, without a reference.
    ICrossTabObject* getCrossTabObjectInterface() { return &m_xCrossTabObject; }

    // The grid options of ICrossTabObject, in the order of its members.
    enum class GridOption {
        ShowGrid,
        ShowCellMargins,
        SuppressEmptyRows,
        SuppressEmptyColumns,
        KeepColumnsTogether,
        SuppressRowGrandTotals,
        SuppressColumnGrandTotals,
        RowGrandTotalColor,
        ColumnGrandTotalColor,
        RepeatRowLabels,
    };

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XCrossTabObject final : RDReportObjectPart<RDCrossTabObjectProxy, ICrossTabObject> {
        using RDReportObjectPart::RDReportObjectPart;
        HRESULT get_Name(BSTR* name) override;
        HRESULT put_Name(BSTR name) override;
        // lmCrossTabObject (8).
        HRESULT get_Kind(LMObjectKind* kind) override;
        HRESULT get_Left(LONG* left) override;
        HRESULT put_Left(LONG left) override;
        HRESULT get_Top(LONG* top) override;
        HRESULT put_Top(LONG top) override;
        HRESULT get_Width(LONG* width) override;
        HRESULT get_Height(LONG* height) override;
        HRESULT get_LeftLineStyle(LMLineStyle* style) override;
        HRESULT put_LeftLineStyle(LMLineStyle style) override;
        HRESULT get_RightLineStyle(LMLineStyle* style) override;
        HRESULT put_RightLineStyle(LMLineStyle style) override;
        HRESULT get_TopLineStyle(LMLineStyle* style) override;
        HRESULT put_TopLineStyle(LMLineStyle style) override;
        HRESULT get_BottomLineStyle(LMLineStyle* style) override;
        HRESULT put_BottomLineStyle(LMLineStyle style) override;
        HRESULT get_HasDropShadow(VARIANT_BOOL* value) override;
        HRESULT put_HasDropShadow(VARIANT_BOOL value) override;
        HRESULT get_BackColor(LONG* colour) override;
        HRESULT put_BackColor(LONG colour) override;
        HRESULT get_BorderColor(LONG* colour) override;
        HRESULT put_BorderColor(LONG colour) override;
        HRESULT get_Parent(ISection** section) override;
        HRESULT get_Suppress(VARIANT_BOOL* value) override;
        HRESULT put_Suppress(VARIANT_BOOL value) override;
        HRESULT get_CloseAtPageBreak(VARIANT_BOOL* value) override;
        HRESULT put_CloseAtPageBreak(VARIANT_BOOL value) override;
        HRESULT get_KeepTogether(VARIANT_BOOL* value) override;
        HRESULT put_KeepTogether(VARIANT_BOOL value) override;
        // The summaries of the cells, a new collection per call.
        HRESULT get_SummaryFields(IObjectSummaryFieldDefinitions** fields) override;
        // A new collection of the row (column) groupings per call, which
        // finds the cross-tab again at every call.
        HRESULT get_RowGroups(ICrossTabGroups** groups) override;
        HRESULT get_ColumnGroups(ICrossTabGroups** groups) override;
        // The grid options: a put asks the sinks, needs the section in
        // design (instance mode alone refuses it; the grand-total
        // suppressions test the section before asking), changes nothing for
        // the current value, clears the history, changes the model and
        // announces it: the grid and the cell margins with hint 1035, the
        // suppressions and keeping columns together with hint 1004 and a
        // contents record, the grand-total colours (the number as given,
        // untranslated) and repeated row labels with hint 1020.
        HRESULT get_EnableShowGrid(VARIANT_BOOL* value) override;
        HRESULT put_EnableShowGrid(VARIANT_BOOL value) override;
        HRESULT get_EnableShowCellMargins(VARIANT_BOOL* value) override;
        HRESULT put_EnableShowCellMargins(VARIANT_BOOL value) override;
        HRESULT get_EnableSuppressEmptyRows(VARIANT_BOOL* value) override;
        HRESULT put_EnableSuppressEmptyRows(VARIANT_BOOL value) override;
        HRESULT get_EnableSuppressEmptyColumns(VARIANT_BOOL* value) override;
        HRESULT put_EnableSuppressEmptyColumns(VARIANT_BOOL value) override;
        HRESULT get_EnableKeepColumnsTogether(VARIANT_BOOL* value) override;
        HRESULT put_EnableKeepColumnsTogether(VARIANT_BOOL value) override;
        HRESULT get_EnableSuppressRowGrandTotals(VARIANT_BOOL* value) override;
        HRESULT put_EnableSuppressRowGrandTotals(VARIANT_BOOL value) override;
        HRESULT get_EnableSuppressColumnGrandTotals(VARIANT_BOOL* value) override;
        HRESULT put_EnableSuppressColumnGrandTotals(VARIANT_BOOL value) override;
        HRESULT get_RowGrandTotalColor(LONG* colour) override;
        HRESULT put_RowGrandTotalColor(LONG colour) override;
        HRESULT get_ColumnGrandTotalColor(LONG* colour) override;
        HRESULT put_ColumnGrandTotalColor(LONG colour) override;
        HRESULT get_EnableRepeatRowLabels(VARIANT_BOOL* value) override;
        HRESULT put_EnableRepeatRowLabels(VARIANT_BOOL value) override;
        // The border's formulas (40 to 47) and those of suppress (60), close
        // at page break (62), tool tip text (65) and hyperlink (67).
        HRESULT get_ConditionFormula(VARIANT FormulaType, BSTR* text) override;
        HRESULT put_ConditionFormula(VARIANT FormulaType, BSTR text) override;
        HRESULT get_CssClass(BSTR* value) override;
        HRESULT put_CssClass(BSTR value) override;
        HRESULT get_HyperlinkType(LMHyperlinkType* type) override;
        HRESULT put_HyperlinkType(LMHyperlinkType type) override;
        HRESULT get_HyperlinkText(BSTR* text) override;
        HRESULT put_HyperlinkText(BSTR text) override;
    };

    struct XDesignerCrossTabObject final : IDCrossTabObject, CInterfacePart<RDCrossTabObjectProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // What lies under the point: the hit code, and for a label or a
        // field of the grid that object's IReportObject (else null).
        HRESULT getCursorHitInfo(LONG xOffset, LONG yOffset, IReportObject** ppReportObject,
            LMGridObjectCursorHitType* hit) override;
        // True with a row grouping and no grouping in specified order.
        HRESULT canDoTopN(VARIANT_BOOL* pBool) override;
    };

    // The cross-tab with its definition and style: E_POINTER for an orphan.
    HRESULT reachCrossTab(RDCrossTabObject*& object);
    // A new groupings collection of one direction into `groups`.
    HRESULT makeGroups(bool rows, ICrossTabGroups** groups);
    HRESULT getGridOption(GridOption option, uint32_t& value);
    HRESULT putGridOption(GridOption option, uint32_t value);
    HRESULT getFlagOption(GridOption option, VARIANT_BOOL* value);
    HRESULT getColourOption(GridOption option, LONG* value);

    XCrossTabObject m_xCrossTabObject{this};
    XDesignerCrossTabObject m_xDesignerCrossTabObject{this};
    CSSupportErrorInfoPart<RDCrossTabObjectProxy> m_xSupportErrorInfo{this};
};

// The cross-tab behind an ICrossTabObject of ours; none for an orphan or
// another component's object.
RDCrossTabObject* CrossTabObjectOfInterface(ICrossTabObject* crossTab);
