// The member positions along the axes of an OLAP grid's viewpoint: the cell
// set a grid fetches, and the member texts the highlighting expert lists.
#include "analysis/olap/object/RDOlapGridObject.h"

#include "database/olap/OlapAxisDimensions.h"
#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapServerLists.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"

#include <new>
#include <vector>

namespace {

// The members of each dimension on the axis, outermost dimension first.
uint32_t axisMembers(IOlapView* view, int32_t axis, std::vector<std::vector<ComPtr<IOlapMember>>>& members)
{
    // `axis` counts from 0 and the orientation list from 1, so axis 0 is item 1.
    ComPtr<IOlapOrientations> orientations;
    ComPtr<IOlapOrientation> orientation;
    ComPtr<IOlapDimensionList> dimensions;
    LONG count = 0;
    if (FAILED(view->getOrientations(orientations.out())) || !orientations
        || FAILED(orientations->getItem(OlapListPosition(axis + 1), orientation.out())) || !orientation
        || FAILED(orientation->getDimensions(dimensions.out())) || !dimensions || FAILED(dimensions->getCount(&count)))
        return ReportError(OlapStatus::MetaDataFailed);
    // Item 1 is the innermost dimension.
    for (LONG d = count; d >= 1; --d) {
        ComPtr<IOlapDimension> dimension;
        ComPtr<IOlapMemberList> list;
        LONG size = 0;
        if (FAILED(dimensions->getItem(OlapListPosition(d), dimension.out())) || !dimension)
            return ReportError(OlapStatus::MetaDataFailed);
        if (uint32_t status = GetOlapAxisMembers(dimension.get(), list, size))
            return status;
        std::vector<ComPtr<IOlapMember>> each;
        for (LONG m = 1; m <= size; ++m) {
            ComPtr<IOlapMember> member;
            if (FAILED(list->getItem(OlapListPosition(m), member.out())) || !member)
                return ReportError(OlapStatus::MetaDataFailed);
            each.push_back(std::move(member));
        }
        // A dimension without members adds an empty list instead of being left out;
        // collectAxisPositions then gets a product of 0 and thus no positions.
        members.push_back(std::move(each));
    }
    return 0;
}

} // namespace

// Combines the members of the axis's dimensions, the innermost changing fastest. With outer
// members A, B and inner members 1, 2, 3 there are 6 positions: A1, A2, A3, B1, B2, B3. Positions
// are appended, and those made before a failure stay in `positions`.
uint32_t RDOlapGridDefinition::collectAxisPositions(int32_t axis, AxisPositions& positions) const
{
    IUnknown* viewpoint = nullptr;
    getViewpoint(viewpoint);
    // getViewpoint hands out a reference, released here on each way out.
    const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(viewpoint);
    ComPtr<IOlapView> view = viewpoint ? ComPtr<IOlapView>::query(viewpoint, IID_IOlapView) : ComPtr<IOlapView>();
    if (!view)
        return ReportError(OlapStatus::UndoFailed);
    try {
        std::vector<std::vector<ComPtr<IOlapMember>>> members;
        if (uint32_t status = axisMembers(view.get(), axis, members))
            return status;
        // An axis without dimensions has no positions; starting at 1 would give it a single empty
        // one.
        size_t count = members.empty() ? 0 : 1;
        for (const auto& each : members) {
            count *= each.size();
            // Tested after each factor, so the product is within the limit before the next
            // multiplication. Too many positions are reported as memory running out, before any
            // text is fetched.
            if (count > MostAxisPositions)
                return ReportError(Status::MemoryFull);
        }
        for (size_t p = 0; p < count; ++p) {
            size_t rest = p;
            std::vector<CString> position(members.size());
            // Takes `p` apart like a number with one digit per dimension, innermost first. For p =
            // 4 with sizes 2 and 3: 4 % 3 = 1 picks inner member 2, the rest is 4 / 3 = 1, and 1 %
            // 2 = 1 picks outer member B. No size is 0 here, since the loop runs only for a
            // nonzero product.
            for (size_t d = members.size(); d-- > 0;) {
                IOlapMember* member = members[d][rest % members[d].size()].get();
                rest /= members[d].size();
                if (uint32_t status = GetMemberDisplayText(member, getFetchOption(), position[d]))
                    return status;
            }
            positions.push_back(std::move(position));
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

// Gathers both axes in a local set, so `cells` changes only when both succeed. `hasData` is set
// before anything can fail, so it means something only with status 0. With `keepGoing` it stays
// true even when an axis came back empty.
uint32_t RDOlapGridDefinition::fetchGridData(CellSet& cells, bool keepGoing, bool& hasData) const
{
    hasData = true;
    CellSet fetched;
    if (uint32_t status = collectAxisPositions(0, fetched.columns))
        return status;
    if (uint32_t status = collectAxisPositions(1, fetched.rows))
        return status;
    cells = std::move(fetched);
    if (!keepGoing && (cells.columns.empty() || cells.rows.empty()))
        hasData = false;
    return 0;
}

// Refreshes first, because the positions are read from the viewpoint. The texts are appended flat,
// position by position: outer A with inner 1 and 2 gives A, 1, A, 2, so outer texts repeat.
uint32_t RDOlapGridObject::collectMemberTexts(std::vector<CString>& texts, int32_t axis)
{
    RDOlapGridDefinition* definition = getOlapGridDefinition();
    if (!definition || !definition->getCubeInfo())
        return ReportError(Status::NotSupported);
    if (uint32_t status = refreshFromCube())
        return status;
    RDOlapGridDefinition::AxisPositions positions;
    if (uint32_t status = definition->collectAxisPositions(axis, positions))
        return status;
    try {
        for (const auto& position : positions)
            texts.insert(texts.end(), position.begin(), position.end());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t RDOlapGridObject::fetchGridData(RDOlapGridDefinition::CellSet& cells, bool keepGoing, bool& hasData)
{
    RDOlapGridDefinition* definition = getOlapGridDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    return definition->fetchGridData(cells, keepGoing, hasData);
}
