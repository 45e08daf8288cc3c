// The charted dimensions of an OLAP chart kept in step with its OLAP grid,
// and the axes of the query the OLAP server answers for the chart.
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"

#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/printing/RDOlapKeyApplication.h"
#include "database/olap/OlapAxisDimensions.h"
#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapStatus.h"
#include "database/olap/OlapViewChain.h"
#include "engines/olap/IOlapComponent.h"
#include "engines/olap/IOlapDimensionLevels.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "report/olap/RDOlapCubeInfo.h"

#include <algorithm>
#include <vector>

namespace {

// A dimension can have several entries when its groupings are apart. Row groupings on Time, Time,
// Store and Time give {Time, 2}, {Store, 1} and {Time, 1}.
struct GridDimension {
    const RDOlapDimensionFieldDefinition* dimension = nullptr;
    uint32_t levels = 0;
};

// Each dimension run of the grid's rows, then of its columns: its dimension
// and its number of levels. `complete` is cleared by a grouping that names
// no dimension (it is left out).
std::vector<GridDimension> gridDimensions(const RDOlapGridDefinition& definition, bool* complete = nullptr)
{
    std::vector<GridDimension> dimensions;
    if (complete)
        *complete = true;
    // Rows are read before columns, so the front entry is the first row run whenever a row
    // grouping names a dimension; validateDimensions builds its default on that.
    for (bool rows : {true, false}) {
        const int32_t count = rows ? definition.getRowGroupingCount() : definition.getColumnGroupingCount();
        // Starting afresh for each axis keeps a dimension that ends the rows and opens the columns
        // as two entries.
        const RDOlapDimensionFieldDefinition* previous = nullptr;
        for (int32_t i = 0; i < count; ++i) {
            const RDOlapGenerationFieldDefinition* generation = nullptr;
            if (rows) {
                const auto* row = dynamic_cast<const RDOlapGridRow*>(definition.getRowGrouping(i));
                generation = row ? row->getGenerationField() : nullptr;
            } else {
                const auto* column = dynamic_cast<const RDOlapGridColumn*>(definition.getColumnGrouping(i));
                generation = column ? column->getGenerationField() : nullptr;
            }
            const RDOlapDimensionFieldDefinition* dimension = generation ? generation->getDimension() : nullptr;
            if (!dimension) {
                if (complete)
                    *complete = false;
                // Skipping leaves `previous` as it was, so two Time groupings with an unnamed one
                // between them still count as one run of 2 levels.
                continue;
            }
            // The first dimension found on an axis differs from the null `previous`, so an entry
            // exists before back() is used.
            if (dimension != previous)
                dimensions.push_back({dimension, 0});
            ++dimensions.back().levels;
            previous = dimension;
        }
    }
    return dimensions;
}

VARIANT numberAt(LONG index)
{
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I4;
    at.lVal = index;
    return at;
}

// Axis 1 is the columns, 2 the rows and 3 the place for dimensions off both. The VARIANT only
// borrows the dimension pointer and is never cleared, so the caller must keep its own reference
// until the call returns.
uint32_t moveDimension(IOlapView& view, IOlapDimension* dimension, LONG axis, LONG position)
{
    VARIANT what;
    VariantInit(&what);
    what.vt = VT_UNKNOWN;
    what.punkVal = dimension;
    return FAILED(view.moveDimension(what, numberAt(axis), position)) ? ReportError(OlapStatus::MetaDataFailed) : 0;
}

// The dimension shows the members of `level` (1 the top) on its axis.
uint32_t openToLevel(IOlapDimension* dimension, uint32_t level)
{
    ComPtr<IOlapDimensionLevels> levels = ComPtr<IOlapDimensionLevels>::query(dimension, IID_IOlapDimensionLevels);
    return !levels || FAILED(levels->openToLevel(static_cast<LONG>(level))) ? ReportError(OlapStatus::MetaDataFailed)
                                                                            : 0;
}

} // namespace

// Keeps what is charted as long as the grid still shows it, lowers its levels to what the grid
// offers, and otherwise falls back to the grid's first row dimension alone. Without an OLAP grid
// nothing changes.
void RDOlapValueGridDefinition::validateDimensions()
{
    auto* grid = dynamic_cast<RDOlapGridObject*>(getGridObject());
    const RDOlapGridDefinition* definition = grid ? grid->getOlapGridDefinition() : nullptr;
    if (!definition)
        return;
    // Both lists get exactly two slots, the first and the second charted dimension, so the fixed
    // indexes below are valid even when the lists were empty.
    m_dimensionNames.resize(2);
    m_dimensionLevels.resize(2, 0);
    const std::vector<GridDimension> dimensions = gridDimensions(*definition);
    bool firstFound = false;
    bool secondFound = false;
    for (const GridDimension& each : dimensions) {
        const CString name = each.dimension->getDimensionName();
        const uint32_t levels = each.levels;
        // Both slots are tested for each entry, since one dimension may be charted twice at
        // different levels.
        if (name == m_dimensionNames[0]) {
            firstFound = true;
            // The level is only ever lowered: charted at 3 with 2 in the grid becomes 2, while 1
            // stays 1. If the dimension has several runs, the smallest count wins.
            m_dimensionLevels[0] = std::min(m_dimensionLevels[0], levels);
        }
        if (name == m_dimensionNames[1]) {
            secondFound = true;
            m_dimensionLevels[1] = std::min(m_dimensionLevels[1], levels);
        }
    }
    const bool hasRowDimension = definition->getRowDimensionCount() > 0 && !dimensions.empty();
    // Losing the first dimension resets the whole choice, so a second one that the grid still has
    // is dropped as well. With no row dimension to fall back on, the old first name stays.
    if (!firstFound && hasRowDimension) {
        m_dimensionNames[0] = dimensions.front().dimension->getDimensionName();
        m_dimensionLevels[0] = dimensions.front().levels;
        m_dimensionNames[1] = CString();
        m_dimensionLevels[1] = 0;
    }
    // Lowering the levels can make both slots equal: Time at 3 and Time at 2 both become 2 in a
    // grid with two Time levels. The second would then repeat the first, so it is emptied.
    if (!secondFound
        || (m_dimensionNames[1] == m_dimensionNames[0] && m_dimensionLevels[1] == m_dimensionLevels[0])) {
        m_dimensionNames[1] = CString();
        m_dimensionLevels[1] = 0;
    }
}

// Looks up each condition's member by name in the given view and hands the object to the
// condition. buildQueryLayout reads these objects, so this has to run before it. The first failure
// ends the loop, and conditions already handled keep their new objects.
uint32_t RDOlapValueGridDefinition::applyConditions(IUnknown* query)
{
    ComPtr<IOlapView> view = query ? ComPtr<IOlapView>::query(query, IID_IOlapView) : ComPtr<IOlapView>();
    if (!view)
        return ReportError(OlapStatus::MetaDataFailed);
    for (int32_t i = 0; i < m_conditions.getSize(); ++i) {
        RDOlapGridQualifyDimCondition* condition = m_conditions.condition(i);
        if (!condition)
            return ReportError(Status::NotSupported);
        ComPtr<IOlapDimension> dimension;
        if (uint32_t status = FindOlapViewDimension(*view, condition->getDimensionFirstName(), dimension))
            return status;
        ComPtr<IOlapMemberCollection> members;
        ComPtr<IOlapMember> member;
        // A successful search does not by itself prove that a dimension was found, so the pointer
        // is tested too. An unknown dimension and an unknown member give the same error.
        if (!dimension || FAILED(dimension->getMembers(members.out())) || !members
            || FAILED(members->getMember(condition->getMemberName().GetString(), member.out())) || !member)
            return ReportError(OlapStatus::MetaDataFailed);
        condition->setMemberObject(member.get());
    }
    return 0;
}

// The query is built on the first request and reused afterwards. The caller gets its own reference
// and must release it. A return of 0 with a null `query` is possible: it means that there was no
// cube to open.
uint32_t RDOlapValueGridDefinition::getQuery(IUnknown*& query)
{
    query = nullptr;
    if (!m_query)
        if (uint32_t status = createQuery())
            return status;
    if (m_query) {
        m_query->AddRef();
        query = m_query;
    }
    return 0;
}

// The order matters: the view needs its cube before its axes can be read, the conditions need the
// attached view, and the layout needs the members which the conditions found.
uint32_t RDOlapValueGridDefinition::createQuery()
{
    auto* grid = dynamic_cast<RDOlapGridObject*>(getGridObject());
    const RDOlapGridDefinition* definition = grid ? grid->getOlapGridDefinition() : nullptr;
    if (!definition)
        return ReportError(Status::NotSupported);
    IUnknown* opened = nullptr;
    if (definition->getCubeInfo())
        definition->getCubeInfo()->getCube(&opened);
    // From here the smart pointer owns the reference in `opened` and gives it up on every way out.
    const ComPtr<IUnknown> cube = ComPtr<IUnknown>::adopt(opened);
    // A missing cube is no error here; no query is stored, and getQuery passes back null.
    if (!cube)
        return 0;
    ComPtr<IOlapView> view;
    if (uint32_t status = CreateOlapQueryView(view))
        return status;
    if (uint32_t status = AttachOlapViewSource(cube.get(), view.get()))
        return status;
    // arrangeQueryAxes reads the view from m_query instead of taking it as an argument, so the
    // view is stored before the layout work starts.
    setQuery(view.get());
    // Selections are emptied on the rows (2) and the columns (1) only; dimensions off these axes
    // are not touched.
    for (LONG axis : {2, 1}) {
        std::vector<ComPtr<IOlapDimension>> dimensions;
        if (uint32_t status = GetOlapAxisDimensions(view.get(), axis, dimensions))
            return status;
        for (ComPtr<IOlapDimension>& dimension : dimensions) {
            ComPtr<IOlapSelection> selection;
            if (FAILED(dimension->getSelection(selection.out())) || !selection || FAILED(selection->clear()))
                return ReportError(OlapStatus::MetaDataFailed);
        }
    }
    if (uint32_t status = applyConditions(view.get()))
        return status;
    // A kept query gets its conditions but not the layout of the two charted names, so its axes
    // stay as the view has them.
    if (m_keepQuery)
        return 0;
    if (uint32_t status = buildQueryLayout(*view))
        return status;
    return arrangeQueryAxes();
}

// Opens charted dimensions where they stand, sends the others off the axes, then fetches charted
// ones that were on neither axis. With Time and Store charted, Product and Time on the rows and
// Store off the axes, Product leaves, Time is opened in place and Store comes onto the columns.
uint32_t RDOlapValueGridDefinition::buildQueryLayout(IOlapView& view)
{
    m_dimensionNames.resize(2);
    m_dimensionLevels.resize(2, 0);
    // Marks the slots already settled on an axis, so that the closing loop fetches only the rest.
    bool placed[2] = {false, false};
    for (LONG axis : {2, 1}) {
        std::vector<ComPtr<IOlapDimension>> dimensions;
        if (uint32_t status = GetOlapAxisDimensions(&view, axis, dimensions))
            return status;
        // The list was taken before any move, so moving dimensions off the axis does not disturb
        // this walk.
        for (auto at = dimensions.rbegin(); at != dimensions.rend(); ++at) {
            CString name;
            if (uint32_t status = GetOlapObjectText1(at->get(), name))
                return status;
            // The second charted dimension first: one dimension charted at
            // two levels opens to the second.
            const int charted = !m_dimensionNames[1].IsEmpty() && name == m_dimensionNames[1] && m_dimensionLevels[1]
                ? 1
                : (!m_dimensionNames[0].IsEmpty() && name == m_dimensionNames[0] && m_dimensionLevels[0] ? 0 : -1);
            if (charted >= 0) {
                if (uint32_t status = openToLevel(at->get(), m_dimensionLevels[size_t(charted)]))
                    return status;
                placed[charted] = true;
                // One dimension in both slots settles both: Time charted at 1 and 2 is opened
                // once, to 2, and the closing loop must not look for slot 0 again.
                if (name == m_dimensionNames[0])
                    placed[0] = true;
                continue;
            }
            RDOlapGridQualifyDimCondition* condition = nullptr;
            // The condition's member becomes the current one before the dimension leaves its axis.
            // Without a condition, or without a member object in it, the current member stays as
            // the view has it.
            if (m_conditions.findByDimensionName(name, condition) && condition->peekMemberObject()) {
                ComPtr<IOlapMember> member =
                    ComPtr<IOlapMember>::query(condition->peekMemberObject(), IID_IOlapMember);
                if (!member || FAILED((*at)->setCurrentMember(member.get())))
                    return ReportError(OlapStatus::MetaDataFailed);
            }
            // The stand-in lays a dimension on an axis with every member it
            // is opened to: a dimension the chart does not plot leaves the
            // axes.
            if (uint32_t status = moveDimension(view, at->get(), 3, -1))
                return status;
        }
    }
    // A charted dimension the server keeps off the axes is brought on: the
    // first to the rows, the second to the columns.
    for (size_t i = 0; i < 2; ++i) {
        if (placed[i] || m_dimensionNames[i].IsEmpty() || !m_dimensionLevels[i])
            continue;
        ComPtr<IOlapDimension> dimension;
        if (uint32_t status = FindOlapViewDimension(view, m_dimensionNames[i], dimension, 3, 3))
            return status;
        // A charted name that is not found is passed over without an error; arrangeQueryAxes
        // accepts an axis left empty.
        if (!dimension)
            continue;
        if (uint32_t status = openToLevel(dimension.get(), m_dimensionLevels[i]))
            return status;
        if (uint32_t status = moveDimension(view, dimension.get(), i == 0 ? 2 : 1, 1))
            return status;
    }
    return 0;
}

// Replaces the conditions with a list rebuilt from the server's view, passing the old list along
// and naming the charted dimensions to leave out. From the point where the old list is emptied,
// any failure leaves the chart with no conditions and no texts.
uint32_t RDOlapValueGridDefinition::rebuildConditions(RDFieldManager& manager, RDOlapCubeInfo* cubeInfo,
    IUnknown* query)
{
    // Conditions read with keepQuery are the chart's own: a grid change
    // must not throw them away.
    if (m_keepQuery)
        return 0;
    ComPtr<IOlapView> view = query ? ComPtr<IOlapView>::query(query, IID_IOlapView) : ComPtr<IOlapView>();
    if (!view)
        return ReportError(OlapStatus::MetaDataFailed);
    // The copy has condition objects of its own, which is why both lists are destroyed separately
    // and `previous` is emptied on each path below.
    RDOlapGridQualifyDimConditionList previous;
    const bool copied = RDOlapGridQualifyDimConditionList::copyList(previous, m_conditions);
    m_conditions.destroyAll();
    m_conditionTexts.clear();
    if (!copied) {
        previous.destroyAll();
        return ReportError(Status::MemoryFull);
    }
    m_dimensionNames.resize(2);
    // An empty name charts nothing and so leaves no dimension out.
    const CString* charted[2] = {};
    // These pointers lead into m_dimensionNames, so that list must not be resized before the
    // rebuild returns.
    for (size_t i = 0; i < 2; ++i)
        charted[i] = m_dimensionNames[i].IsEmpty() ? nullptr : &m_dimensionNames[i];
    const uint32_t status = RDOlapGridQualifyDimConditionList::rebuildFromServer(m_conditions, manager, cubeInfo,
        view.get(), previous, charted[0], charted[1], true);
    previous.destroyAll();
    // A failed rebuild may have filled part of the list; emptying it avoids conditions that have
    // no matching texts.
    if (status) {
        m_conditions.destroyAll();
        return status;
    }
    for (int32_t i = 0; i < m_conditions.getSize(); ++i) {
        const RDOlapGridQualifyDimCondition* condition = m_conditions.condition(i);
        // Each condition adds one text, an empty one if its member or caption cannot be had, so
        // text i always belongs to condition i.
        ComPtr<IOlapMember> member = condition && condition->peekMemberObject()
            ? ComPtr<IOlapMember>::query(condition->peekMemberObject(), IID_IOlapMember)
            : ComPtr<IOlapMember>();
        BSTR caption = nullptr;
        CString text;
        if (member && SUCCEEDED(member->getCaption(&caption)))
            text = CString(caption ? caption : u"");
        // SysFreeString accepts null, so this also covers a caption that was never fetched.
        SysFreeString(caption);
        m_conditionTexts.push_back(text);
    }
    return 0;
}

// Index 0 asks for the first charted dimension, 1 for the second. A return of 0 with a null
// `dimension` means that the slot is empty or the grid no longer has the name. `levelCount` is the
// number of levels in the grid, not the level charted.
uint32_t RDOlapValueGridDefinition::findChartedDimension(int32_t index,
    const RDOlapDimensionFieldDefinition*& dimension, uint32_t& levelCount) const
{
    dimension = nullptr;
    levelCount = 0;
    auto* grid = dynamic_cast<RDOlapGridObject*>(getGridObject());
    const RDOlapGridDefinition* definition = grid ? grid->getOlapGridDefinition() : nullptr;
    if (!definition || index < 0 || index > 1)
        return ReportError(Status::NotSupported);
    // This const method cannot resize the list as others do, so a slot that does not exist yet is
    // read as an empty name.
    const CString name = static_cast<size_t>(index) < m_dimensionNames.size() ? m_dimensionNames[size_t(index)]
                                                                               : CString();
    bool complete = true;
    const std::vector<GridDimension> dimensions = gridDimensions(*definition, &complete);
    // Tested before the empty name, so a grid with an unnamed grouping is an error even for a slot
    // that charts nothing.
    if (!complete)
        return ReportError(OlapStatus::MetaDataFailed);
    if (name.IsEmpty())
        return 0;
    for (const GridDimension& each : dimensions)
        if (each.dimension->getDimensionName() == name) {
            dimension = each.dimension;
            levelCount = each.levels;
            return 0;
        }
    return 0;
}

// Aims at one dimension on each axis with the first charted one on the columns. With Time and
// Store both on the rows and Time charted first, Store moves to the columns; the columns' name
// then differs from Time, so the two are exchanged and Time ends on the columns, Store on the
// rows.
uint32_t RDOlapValueGridDefinition::arrangeQueryAxes()
{
    ComPtr<IOlapView> view = m_query ? ComPtr<IOlapView>::query(m_query, IID_IOlapView) : ComPtr<IOlapView>();
    if (!view)
        return ReportError(Status::NotSupported);
    std::vector<ComPtr<IOlapDimension>> rows;
    std::vector<ComPtr<IOlapDimension>> columns;
    if (uint32_t status = GetOlapAxisDimensions(view.get(), 2, rows))
        return status;
    if (uint32_t status = GetOlapAxisDimensions(view.get(), 1, columns))
        return status;
    if (rows.size() == 2)
        if (uint32_t status = moveDimension(*view, rows[1].get(), 1, 2))
            return status;
    // `columns` was read before the move above, so a dimension that has just arrived from the rows
    // is not counted here.
    if (columns.size() == 2)
        if (uint32_t status = moveDimension(*view, columns[1].get(), 3, -1))
            return status;
    // The moves have made both lists stale, so the axes are read again before their front
    // dimensions are compared.
    rows.clear();
    columns.clear();
    if (uint32_t status = GetOlapAxisDimensions(view.get(), 2, rows))
        return status;
    if (uint32_t status = GetOlapAxisDimensions(view.get(), 1, columns))
        return status;
    // An exchange needs a dimension on each side; with one axis empty the layout stays as it is.
    if (rows.empty() || columns.empty())
        return 0;
    CString name;
    if (uint32_t status = GetOlapObjectText1(columns.front().get(), name))
        return status;
    const CString first = m_dimensionNames.empty() ? CString() : m_dimensionNames[0];
    if (name == first)
        return 0;
    // Both VARIANTs borrow pointers held by `rows` and `columns`, which must stay filled until the
    // exchange returns. Clearing the VARIANTs would release references they never took.
    VARIANT one;
    VariantInit(&one);
    one.vt = VT_UNKNOWN;
    one.punkVal = rows.front().get();
    VARIANT other;
    VariantInit(&other);
    other.vt = VT_UNKNOWN;
    other.punkVal = columns.front().get();
    return FAILED(view->exchangeDimensions(one, other)) ? ReportError(OlapStatus::MetaDataFailed) : 0;
}
