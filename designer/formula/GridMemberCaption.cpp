/*
 * Finds the grid an object sits in and builds the caption of a formula that belongs to such an
 * object. Both public functions go through gridOf, so an owner that is null, no report object or
 * outside a grid ends as null or as an empty caption.
 */
#include "designer/formula/GridMemberCaption.h"

#include "analysis/grid/RDGridGroup.h"
#include "analysis/gridobject/RDGridObject.h"
#include "formula/names/FormatFormulaAttributes.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"

namespace {

const RDGridObject* gridOf(const RDReportObject* object)
{
    return object ? dynamic_cast<const RDGridObject*>(object->getContainingGrid()) : nullptr;
}

// "Row: r", "Column: c" or both, of the groups the role names; empty when it names neither.
CString gridCellNames(const RDGridObject& grid, const RDReportObject& object)
{
    RDGridObjectRole role;
    if (!grid.getObjectRole(&object, role))
        return CString();
    CString names;
    const int32_t row = role.words[RDGridObjectRole::RowWord];
    const int32_t column = role.words[RDGridObjectRole::ColumnWord];
    // An index at or past the count, or a null group, leaves this half of the caption out; the
    // column is tested on its own in the same way.
    if (row < grid.getRowCount() && grid.getRow(row)) {
        names += u"Row: ";
        names += grid.getRow(row)->getAlias();
    }
    if (column < grid.getColumnCount() && grid.getColumn(column)) {
        if (!names.IsEmpty())
            names += u" ";
        names += u"Column: ";
        names += grid.getColumn(column)->getAlias();
    }
    return names;
}

} // namespace

const RDReportObject* GetGridStandIn(const CSObject* owner)
{
    return gridOf(dynamic_cast<const RDReportObject*>(owner));
}

CString GetGridMemberLeafCaption(const RDFieldDefinitionInterface& formula, const CSObject* owner)
{
    const auto* object = dynamic_cast<const RDReportObject*>(owner);
    const RDGridObject* grid = gridOf(object);
    if (!grid)
        return CString();
    CString caption = GetFormulaTitle(formula);
    if (caption.IsEmpty())
        caption = formula.getName();
    // A grid was found, so object cannot be null from here on.
    if (object->isTextObject() || object->isTextObjectInCrossTab()) {
        caption += u" (Text)";
        return caption;
    }
    caption += u" (Field";
    // A formula titled Color in row group Region and column group Year becomes "Color (Field -
    // Row: Region Column: Year)"; without cell names it is "Color (Field)".
    const CString names = gridCellNames(*grid, *object);
    if (!names.IsEmpty()) {
        caption += u" - ";
        caption += names;
    }
    caption += u")";
    return caption;
}
