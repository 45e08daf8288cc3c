/*
 * Answers a grid's sizing and layout calls with constants or no action, so that a grid can be read
 * without a report definition; only the two load methods use the archive.
 */
#pragma once
// The grid owner of the grid fuzz targets: it makes no objects, and reads
// each field object or label as an empty record 161 and its closing 162.
#include "analysis/grid/RDGridOwner.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/objects/RDReportObject.h"

#include <cstdint>

namespace fuzzgrid {

class FuzzOwner : public RDGridOwner {
public:
    int32_t getGridLineWidth(int32_t) const override { return 0; }
    uint32_t updateLayout() override { return 0; }
    void equaliseCellSizes() override {}
    bool hasReportDefinition() const override { return false; }
    int32_t getNewObjectFontHeight(int32_t) const override { return 200; }
    uint32_t makeTotalLabel(const ObjectInGridFmtOptions*, RDReportObject*& label) override
    {
        label = nullptr;
        // Non-zero tells the caller that no label was made, and the pointer is already null.
        return 14596;
    }
    uint32_t makeFieldObject(RDFieldDefinition*, const ObjectInGridFmtOptions*, RDReportObject*& object) override
    {
        object = nullptr;
        return 14596;
    }
    uint32_t loadFieldObject(CSRecordArchive& archive, RDReportObject*& object) override
    {
        // Cleared first, so that a failure at either record leaves null and no stale pointer.
        object = nullptr;
        for (uint16_t tag : {uint16_t{161}, uint16_t{162}}) {
            uint16_t version = 0x700;
            uint32_t length = 0;
            if (uint32_t status = archive.findRecord(tag, version, 101, length))
                return status;
            if (uint32_t status = archive.endRecordRead())
                return status;
        }
        // Made only after both records have ended, so the early returns have nothing to free. No
        // pointer is kept here: the object passes to the caller.
        object = new RDReportObject(static_cast<RDSection*>(nullptr));
        return 0;
    }
    uint32_t loadTotalLabel(CSRecordArchive& archive, RDReportObject*& label) override
    {
        return loadFieldObject(archive, label);
    }
};

} // namespace fuzzgrid
