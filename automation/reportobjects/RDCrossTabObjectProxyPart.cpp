// ICrossTabObject: the common members run the shared implementations with
// the interface's IID, the grid options the proxy's option table.
#include "automation/reportobjects/RDCrossTabObjectProxy.h"

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_Name(BSTR* name)
{
    return outer()->getName(IID_ICrossTabObject, name);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_Name(BSTR name)
{
    return outer()->putName(IID_ICrossTabObject, name);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_Left(LONG* left)
{
    return outer()->getLeft(IID_ICrossTabObject, left);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_Left(LONG left)
{
    return outer()->putLeft(IID_ICrossTabObject, left);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_Top(LONG* top)
{
    return outer()->getTop(IID_ICrossTabObject, top);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_Top(LONG top)
{
    return outer()->putTop(IID_ICrossTabObject, top);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_Width(LONG* width)
{
    return outer()->getWidth(IID_ICrossTabObject, width);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_Height(LONG* height)
{
    return outer()->getHeight(IID_ICrossTabObject, height);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_LeftLineStyle(LMLineStyle* style)
{
    return outer()->getLeftLineStyle(IID_ICrossTabObject, style);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_LeftLineStyle(LMLineStyle style)
{
    return outer()->putLeftLineStyle(IID_ICrossTabObject, style);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_RightLineStyle(LMLineStyle* style)
{
    return outer()->getRightLineStyle(IID_ICrossTabObject, style);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_RightLineStyle(LMLineStyle style)
{
    return outer()->putRightLineStyle(IID_ICrossTabObject, style);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_TopLineStyle(LMLineStyle* style)
{
    return outer()->getTopLineStyle(IID_ICrossTabObject, style);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_TopLineStyle(LMLineStyle style)
{
    return outer()->putTopLineStyle(IID_ICrossTabObject, style);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_BottomLineStyle(LMLineStyle* style)
{
    return outer()->getBottomLineStyle(IID_ICrossTabObject, style);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_BottomLineStyle(LMLineStyle style)
{
    return outer()->putBottomLineStyle(IID_ICrossTabObject, style);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_HasDropShadow(VARIANT_BOOL* value)
{
    return outer()->getHasDropShadow(IID_ICrossTabObject, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_HasDropShadow(VARIANT_BOOL value)
{
    return outer()->putHasDropShadow(IID_ICrossTabObject, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_BackColor(LONG* colour)
{
    return outer()->getBackColor(IID_ICrossTabObject, colour);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_BackColor(LONG colour)
{
    return outer()->putBackColor(IID_ICrossTabObject, colour);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_BorderColor(LONG* colour)
{
    return outer()->getBorderColor(IID_ICrossTabObject, colour);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_BorderColor(LONG colour)
{
    return outer()->putBorderColor(IID_ICrossTabObject, colour);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_Parent(ISection** section)
{
    return outer()->getParent(IID_ICrossTabObject, section);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_Suppress(VARIANT_BOOL* value)
{
    return outer()->getSuppress(IID_ICrossTabObject, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_Suppress(VARIANT_BOOL value)
{
    return outer()->putSuppress(IID_ICrossTabObject, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_CloseAtPageBreak(VARIANT_BOOL* value)
{
    return outer()->getCloseAtPageBreak(IID_ICrossTabObject, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_CloseAtPageBreak(VARIANT_BOOL value)
{
    return outer()->putCloseAtPageBreak(IID_ICrossTabObject, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_KeepTogether(VARIANT_BOOL* value)
{
    return outer()->getKeepTogether(IID_ICrossTabObject, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_KeepTogether(VARIANT_BOOL value)
{
    return outer()->putKeepTogether(IID_ICrossTabObject, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_CssClass(BSTR* value)
{
    return outer()->getCssClass(IID_ICrossTabObject, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_CssClass(BSTR value)
{
    return outer()->putCssClass(IID_ICrossTabObject, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_HyperlinkType(LMHyperlinkType* type)
{
    return outer()->getHyperlinkType(IID_ICrossTabObject, type);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_HyperlinkType(LMHyperlinkType type)
{
    return outer()->putHyperlinkType(IID_ICrossTabObject, type);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_HyperlinkText(BSTR* text)
{
    return outer()->getHyperlinkText(IID_ICrossTabObject, text);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_HyperlinkText(BSTR text)
{
    return outer()->putHyperlinkText(IID_ICrossTabObject, text);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_EnableShowGrid(VARIANT_BOOL* value)
{
    return outer()->getFlagOption(GridOption::ShowGrid, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_EnableShowGrid(VARIANT_BOOL value)
{
    return outer()->putGridOption(GridOption::ShowGrid, value != 0 ? 1 : 0);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_EnableShowCellMargins(VARIANT_BOOL* value)
{
    return outer()->getFlagOption(GridOption::ShowCellMargins, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_EnableShowCellMargins(VARIANT_BOOL value)
{
    return outer()->putGridOption(GridOption::ShowCellMargins, value != 0 ? 1 : 0);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_EnableSuppressEmptyRows(VARIANT_BOOL* value)
{
    return outer()->getFlagOption(GridOption::SuppressEmptyRows, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_EnableSuppressEmptyRows(VARIANT_BOOL value)
{
    return outer()->putGridOption(GridOption::SuppressEmptyRows, value != 0 ? 1 : 0);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_EnableSuppressEmptyColumns(VARIANT_BOOL* value)
{
    return outer()->getFlagOption(GridOption::SuppressEmptyColumns, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_EnableSuppressEmptyColumns(VARIANT_BOOL value)
{
    return outer()->putGridOption(GridOption::SuppressEmptyColumns, value != 0 ? 1 : 0);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_EnableKeepColumnsTogether(VARIANT_BOOL* value)
{
    return outer()->getFlagOption(GridOption::KeepColumnsTogether, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_EnableKeepColumnsTogether(VARIANT_BOOL value)
{
    return outer()->putGridOption(GridOption::KeepColumnsTogether, value != 0 ? 1 : 0);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_EnableSuppressRowGrandTotals(VARIANT_BOOL* value)
{
    return outer()->getFlagOption(GridOption::SuppressRowGrandTotals, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_EnableSuppressRowGrandTotals(VARIANT_BOOL value)
{
    return outer()->putGridOption(GridOption::SuppressRowGrandTotals, value != 0 ? 1 : 0);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_EnableSuppressColumnGrandTotals(VARIANT_BOOL* value)
{
    return outer()->getFlagOption(GridOption::SuppressColumnGrandTotals, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_EnableSuppressColumnGrandTotals(VARIANT_BOOL value)
{
    return outer()->putGridOption(GridOption::SuppressColumnGrandTotals, value != 0 ? 1 : 0);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_RowGrandTotalColor(LONG* colour)
{
    return outer()->getColourOption(GridOption::RowGrandTotalColor, colour);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_RowGrandTotalColor(LONG colour)
{
    return outer()->putGridOption(GridOption::RowGrandTotalColor, static_cast<uint32_t>(colour));
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_ColumnGrandTotalColor(LONG* colour)
{
    return outer()->getColourOption(GridOption::ColumnGrandTotalColor, colour);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_ColumnGrandTotalColor(LONG colour)
{
    return outer()->putGridOption(GridOption::ColumnGrandTotalColor, static_cast<uint32_t>(colour));
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_EnableRepeatRowLabels(VARIANT_BOOL* value)
{
    return outer()->getFlagOption(GridOption::RepeatRowLabels, value);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_EnableRepeatRowLabels(VARIANT_BOOL value)
{
    return outer()->putGridOption(GridOption::RepeatRowLabels, value != 0 ? 1 : 0);
}
