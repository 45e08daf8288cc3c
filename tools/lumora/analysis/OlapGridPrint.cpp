/*
 * Gives an OLAP grid a view on its cube and prints the grid's values as tab-separated text.
 * PrintOlapGrid first calls PrepareOlapGridView, which keeps a view the definition already has, or
 * connects the cube and lets MakeOlapGridViewpoint lay out a new one from the definition's rows
 * and columns. Data is fetched only after the view has been refreshed. Errors travel up as status
 * codes with 0 for success, and the text is appended to the caller's string.
 */
#include "tools/lumora/analysis/OlapGridPrint.h"

#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olapview/OlapGridViewBinding.h"
#include "database/olap/OlapAxisDimensions.h"
#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapQueryEngineRows.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tools/lumora/host/TerminalText.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <cstdio>
#include <vector>

namespace {

// A VT_I2 variant owns nothing, so callers can pass the result on as a temporary without clearing
// it.
VARIANT shortAt(SHORT index)
{
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I2;
    at.iVal = index;
    return at;
}

// Every dimension of the view, wherever it stands, with its name.
uint32_t viewDimensions(IOlapView& view, std::vector<std::pair<CString, ComPtr<IOlapDimension>>>& dimensions)
{
    // Going by the moves in MakeOlapGridViewpoint, 1 holds the columns, 2 the rows and 3 the
    // dimensions that are on neither.
    for (LONG orientation = 1; orientation <= 3; ++orientation) {
        std::vector<ComPtr<IOlapDimension>> listed;
        if (uint32_t status = GetOlapAxisDimensions(&view, orientation, listed))
            return status;
        for (ComPtr<IOlapDimension>& dimension : listed) {
            CString name;
            if (GetOlapObjectText1(dimension.get(), name) != 0)
                return ReportError(OlapStatus::MetaDataFailed);
            dimensions.emplace_back(name, std::move(dimension));
        }
    }
    return 0;
}

uint32_t moveTo(IOlapView& view, IOlapDimension* dimension, SHORT orientation)
{
    VARIANT what;
    VariantInit(&what);
    what.vt = VT_UNKNOWN;
    // The pointer is borrowed: no reference is added and the variant is not cleared. The caller
    // has to keep the dimension alive during the call, which the list in MakeOlapGridViewpoint
    // does.
    what.punkVal = dimension;
    return FAILED(view.moveDimension(what, shortAt(orientation), -1)) ? ReportError(OlapStatus::MetaDataFailed) : 0;
}

// The member path of a header, with its outer run's title before it.
std::string headingOf(const DSGridGroup& group, const std::string& outer)
{
    // "Paris" under the outer title "France" becomes "France Paris". Without an outer title no
    // leading space is added.
    std::string text = outer.empty() ? std::string() : outer + " ";
    return text + group.getText(2).ToUtf8();
}

} // namespace

uint32_t MakeOlapGridViewpoint(const RDOlapGridDefinition& definition, IUnknown* cube, ComPtr<IOlapView>& view)
{
    // The caller's view is emptied first and filled only at the very end, so after any failure it
    // is empty and never half laid out.
    view = ComPtr<IOlapView>();
    ComPtr<IOlapView> made;
    if (!cube
        || FAILED(CreateOlapComponentObject(CLSID_OlapQueryView, CLSCTX_INPROC_SERVER, IID_IOlapView,
            reinterpret_cast<void**>(made.out())))
        || !made)
        return ReportError(OlapStatus::OpenCubeFailed);
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_UNKNOWN;
    source.punkVal = cube;
    VARIANT none;
    VariantInit(&none);
    if (FAILED(made->attachSource(source, 2, 2, none, nullptr)))
        return ReportError(OlapStatus::OpenCubeFailed);
    // Collected before anything moves, because each move changes what the axes list. The vector
    // also holds the references that keep the dimensions alive through the moves.
    std::vector<std::pair<CString, ComPtr<IOlapDimension>>> dimensions;
    if (uint32_t status = viewDimensions(*made, dimensions))
        return status;
    // Clearing both axes first means that a dimension the definition does not name ends up in
    // orientation 3, wherever the new view had placed it.
    for (auto& each : dimensions)
        if (uint32_t status = moveTo(*made, each.second.get(), 3))
            return status;
    // The view lists the innermost dimension of an axis first.
    for (const auto& [rows, orientation] : {std::pair{false, SHORT(1)}, std::pair{true, SHORT(2)}}) {
        const std::vector<CString> runs = definition.getDimensionRunNames(rows);
        // Walking the runs backwards hands over the innermost first: for the runs Country, City
        // the City dimension is moved before Country. A name that matches no dimension of the view
        // causes no move.
        for (auto name = runs.rbegin(); name != runs.rend(); ++name) {
            for (auto& each : dimensions)
                if (each.first == *name)
                    if (uint32_t status = moveTo(*made, each.second.get(), orientation))
                        return status;
        }
    }
    view = std::move(made);
    return 0;
}

uint32_t PrepareOlapGridView(RDOlapGridObject& object)
{
    RDOlapGridDefinition* definition = object.getOlapGridDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // The cube reads its members and values through the query engine.
    InstallOlapQueryEngineRows();
    IUnknown* viewpoint = nullptr;
    // Asked only to learn whether a view exists. The call hands out a reference of its own, which
    // is released at once because the definition is used from here on, not this pointer.
    definition->getViewpoint(viewpoint);
    if (viewpoint) {
        viewpoint->Release();
    } else {
        RDOlapCubeInfo* cubeInfo = definition->getCubeInfo();
        if (!cubeInfo)
            return ReportError(Status::NotSupported);
        IUnknown* cube = nullptr;
        // The cube is there already if something connected earlier. Otherwise connect is called,
        // its connection reference is dropped, and the cube is asked for a second time.
        cubeInfo->getCube(&cube);
        if (!cube) {
            IUnknown* connection = nullptr;
            if (uint32_t status = cubeInfo->connect(&connection))
                return status;
            if (connection)
                connection->Release();
            cubeInfo->getCube(&cube);
        }
        // adopt takes over the reference from getCube without adding another, so it is released on
        // every return below. If the cube is still null after connecting, MakeOlapGridViewpoint
        // turns that into OpenCubeFailed.
        const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(cube);
        ComPtr<IOlapView> view;
        if (uint32_t status = MakeOlapGridViewpoint(*definition, cube, view))
            return status;
        definition->setViewpoint(view.get());
    }
    // The view is bound to the definition as every user of a grid's view
    // binds it: selections, slicer members and conditions applied.
    return RefreshOlapGrid(definition->getCubeInfo(), &object);
}

uint32_t PrintOlapGrid(RDReportDocument& document, RDOlapGridObject& object, std::string& out)
{
    RDOlapGridDefinition* definition = object.getOlapGridDefinition();
    DSOlapGridManager* manager = document.getOlapGridManager();
    if (!definition || !manager)
        return ReportError(Status::NotSupported);
    // Has to precede fetchGridData, which works from the definition and would otherwise run before
    // its view is bound.
    if (uint32_t status = PrepareOlapGridView(object))
        return status;
    DSOLAPGrid* grid = nullptr;
    if (uint32_t status = definition->fetchGridData(*manager, CString(), grid))
        return status;
    // The tab before each heading leaves the field above the row headings empty: visible columns A
    // and B print as tab, A, tab, B. Hidden columns are skipped here and in the rows below alike,
    // so the fields line up.
    for (int32_t c = 0; c < grid->getColumnCount(); ++c) {
        const DSGridColumn* column = grid->getColumns().columnAt(c);
        if (column->isHidden())
            continue;
        out += '\t';
        AppendTerminalSafe(out, headingOf(*column, std::string()), Backslash::Doubled);
    }
    out += '\n';
    // A hidden row is not printed, but its text goes in front of the visible rows after it until
    // the next hidden row. The rows France (hidden), Paris, Lyon, Italy (hidden), Rome print as
    // France Paris, France Lyon and Italy Rome.
    std::string outer;
    for (int32_t r = 0; r < grid->getRowCount(); ++r) {
        const DSGridRow* row = grid->getRows().rowAt(r);
        if (row->isHidden()) {
            outer = row->getText(2).ToUtf8();
            continue;
        }
        AppendTerminalSafe(out, headingOf(*row, outer), Backslash::Doubled);
        for (int32_t c = 0; c < grid->getColumnCount(); ++c) {
            if (grid->getColumns().columnAt(c)->isHidden())
                continue;
            // Written before the cell is looked at, so a missing cell leaves an empty field and
            // later values stay under their own headings.
            out += '\t';
            auto* cell = dynamic_cast<DSOLAPGridCell*>(row->findCell(c));
            // A cell that reports another column's index does not count as this column's value,
            // and the field stays empty.
            if (!cell || cell->getColumnIndex() != c)
                continue;
            char text[64];
            // The cell's number is in hundredths: 12345 prints as 123.45. Dividing by 100.0 rather
            // than 100 keeps the fraction whatever type getNumber returns.
            std::snprintf(text, sizeof text, "%.2f", cell->getNumber() / 100.0);
            out += text;
        }
        out += '\n';
    }
    return 0;
}
