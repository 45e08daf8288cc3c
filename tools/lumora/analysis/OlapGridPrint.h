#pragma once
// The cells of an OLAP grid object as `lumora crosstab` prints them: the
// grid the document's OLAP grid manager keeps for the object, its headers
// from the members the viewpoint lays on its axes and its cells from the
// cube.
#include "platform/com/ComPtr.h"

#include <cstdint>
#include <string>

class RDOlapGridDefinition;
class RDOlapGridObject;
class RDReportDocument;
struct IOlapView;
struct IUnknown;

// A new view of `cube` with the definition's row dimensions on the rows and
// its column dimensions on the columns (outermost first, as the groups
// stand), every other dimension on the slicer. 31776 when no view can be
// made, 31779 when the server fails.
[[nodiscard]] uint32_t MakeOlapGridViewpoint(const RDOlapGridDefinition& definition, IUnknown* cube,
    ComPtr<IOlapView>& view);

// The grid's viewpoint ready for a printing: a grid without one gets one
// on its cube, connected as the report's rules allow, and the view is bound
// to the definition (selections, slicer members and conditions applied).
[[nodiscard]] uint32_t PrepareOlapGridView(RDOlapGridObject& object);

// Tab separated: a line of the visible columns' member paths ("[2021].[Q2]"),
// then per visible row its path (an outer dimension's member path before
// it, a blank between) and its cells, each the value with two decimals,
// empty where the cube has none. A grid without a viewpoint gets one on
// its cube, connected as the report's rules allow.
[[nodiscard]] uint32_t PrintOlapGrid(RDReportDocument& document, RDOlapGridObject& object, std::string& out);
