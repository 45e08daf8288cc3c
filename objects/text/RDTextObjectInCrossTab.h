#pragma once
// A text object standing in a cell or heading of a cross-tab or grid
// object, which owns it: it neither moves, grows nor takes the format
// painter, and resizes only as the grid allows. Records: 167 (holding
// record 165), the placement and paragraph records, 168.
#include "objects/text/RDTextObject.h"

class RDTextObjectInCrossTab : public RDTextObject {
    DECLARE_SERIAL(RDTextObjectInCrossTab)
public:
    static constexpr uint16_t CrossTabRecordTag = 167;
    static constexpr uint16_t CrossTabEndRecordTag = 168;

    RDTextObjectInCrossTab() = default;
    // `gridObject` (not owned) owns the cell.
    RDTextObjectInCrossTab(RDSection* section, RDReportObject* gridObject);

    uint16_t getObjectTypeCode() const override { return 13; }
    bool isTextObjectInCrossTab() const override { return true; }
    bool supportsCanGrow() const override { return false; }
    bool isFreeStanding() const override { return false; }
    bool usesFormatPainter() const override { return false; }
    bool canMove() const override { return false; }
    // False in a locked section or report, else true unless the grid
    // object's format locks its size.
    bool canResize() const override;
    RDReportObject* getContainingGrid() const override { return m_gridObject; }
    RDReportObject* getGridObject() const { return m_gridObject; }
    void setGridObject(RDReportObject* gridObject) { m_gridObject = gridObject; }

    // Records 167 (holding 165), placement, paragraphs, 168.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds record 167 and reads the object to its record 168 for
    // `section`.
    [[nodiscard]] uint32_t loadCrossTabRecord(CSRecordArchive& archive, RDSection* section);
    // The text object's legacy form, a version word 0x500, the grid object
    // (an object reference).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    RDReportObject* m_gridObject = nullptr;
};
