// Reads arbitrary bytes as the legacy archive of a cross-tab's grid: the
// grid object, whose contents are its definition's lists of cells, rows and
// columns, each element an object the archive makes or a reference back to
// one it made (a cell refers to its grid object, a group to its cells).
// Every input must end with a status, never a crash, a leak or a double
// delete; the cells a group lists are the definition's own, and a cell's
// row and column are the definition's.
#include "analysis/crosstab/RDCrossTabCell.h"
#include "analysis/crosstab/RDCrossTabColumn.h"
#include "analysis/crosstab/RDCrossTabRow.h"
#include "analysis/crosstab/RDCrossTabStyle.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/grid/RDGridOwner.h"
#include "foundation/object/CSArchive.h"
#include "platform/mfc/files/CFile.h"
#include "report/objects/RDReportObject.h"
#include "tests/foundation/module/TestModule.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class FuzzLegacyDefinition : public RDGridObjectDefinition {
public:
    FuzzLegacyDefinition() { m_style.addUse(); }
    RDGridStyle* getStyle() const override { return const_cast<RDCrossTabStyle*>(&m_style); }

private:
    RDCrossTabStyle m_style;
};

template <typename Group>
bool listsOnlyOwnCells(const FuzzLegacyDefinition& definition, const Group* group)
{
    for (int32_t i = 0; i < group->getCells().getSize(); ++i) {
        const RDGridCell* cell = group->getCells().cell(i);
        bool own = false;
        for (int32_t c = 0; c < definition.getCellCount() && !own; ++c)
            own = definition.getCellAt(c) == cell;
        if (!own)
            return false;
    }
    return true;
}

bool holdsTogether(const FuzzLegacyDefinition& definition)
{
    for (int32_t r = 0; r < definition.getRowGroupingCount(); ++r)
        if (!listsOnlyOwnCells(definition, definition.getRowGrouping(r)))
            return false;
    for (int32_t c = 0; c < definition.getColumnGroupingCount(); ++c)
        if (!listsOnlyOwnCells(definition, definition.getColumnGrouping(c)))
            return false;
    for (int32_t i = 0; i < definition.getCellCount(); ++i) {
        const RDGridCell* cell = definition.getCellAt(i);
        bool rowFound = cell->getRow() == nullptr;
        for (int32_t r = 0; r < definition.getRowGroupingCount() && !rowFound; ++r)
            rowFound = definition.getRowGrouping(r) == cell->getRow();
        bool columnFound = cell->getColumn() == nullptr;
        for (int32_t c = 0; c < definition.getColumnGroupingCount() && !columnFound; ++c)
            columnFound = definition.getColumnGrouping(c) == cell->getColumn();
        if (!rowFound || !columnFound)
            return false;
    }
    return true;
}

} // namespace

// The grid object of the stream: its contents are the definition's lists.
class FuzzLegacyGrid : public CSObject, public RDGridOwner {
    DECLARE_SERIAL(FuzzLegacyGrid)
public:
    FuzzLegacyGrid() { m_definition.setOwner(this); }
    uint32_t serialize(CSArchive& archive) override { return m_definition.loadListsLegacy(archive); }

    int32_t getGridLineWidth(int32_t) const override { return 0; }
    uint32_t updateLayout() override { return 0; }
    void equaliseCellSizes() override {}
    bool hasReportDefinition() const override { return false; }
    int32_t getNewObjectFontHeight(int32_t) const override { return 200; }
    uint32_t makeTotalLabel(const ObjectInGridFmtOptions*, RDReportObject*& label) override
    {
        label = nullptr;
        return 14596;
    }
    uint32_t makeFieldObject(RDFieldDefinition*, const ObjectInGridFmtOptions*, RDReportObject*& object) override
    {
        object = nullptr;
        return 14596;
    }
    uint32_t loadFieldObject(CSRecordArchive&, RDReportObject*& object) override
    {
        object = nullptr;
        return 14596;
    }
    uint32_t loadTotalLabel(CSRecordArchive&, RDReportObject*& label) override
    {
        label = nullptr;
        return 14596;
    }
    RDGridObjectDefinition* getGridDefinition() const override
    {
        return const_cast<FuzzLegacyDefinition*>(&m_definition);
    }
    const FuzzLegacyDefinition& definition() const { return m_definition; }

private:
    FuzzLegacyDefinition m_definition;
};
IMPLEMENT_SERIAL(FuzzLegacyGrid, CSObject, 0)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestModule module;
    if (size > (1u << 20))
        return 0;
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    CSArchive archive(&file, CArchive::load);
    CObject* read = nullptr;
    const uint32_t status = archive.readOwnedObjectSafe(RUNTIME_CLASS(FuzzLegacyGrid), read);
    if (!status && read && !holdsTogether(static_cast<FuzzLegacyGrid*>(read)->definition()))
        std::abort();
    delete read;
    archive.Abort();
    return 0;
}
