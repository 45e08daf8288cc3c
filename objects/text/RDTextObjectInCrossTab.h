#pragma once
// A text object standing in a cell or heading of a cross-tab or grid
// object, which owns it: it neither moves, grows nor takes the format
// painter, and resizes only as the grid allows. Records: 167 (holding
// record 165), the placement and paragraph records, 168.
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"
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

// The format a grid gives the text objects it makes: the font (a face name,
// a size in twips and a weight), the colour, the paragraph alignment (0
// meaning left) and the fourteen border values.
struct TextObjectInGridFormat {
    CString fontName;
    int32_t fontSize = 0;
    uint16_t fontWeight = 400;
    uint32_t colour = 0;
    int32_t alignment = 0;
    BorderAttributes border;
};

// A new text object of `gridObject` in `section` showing `text`. With a
// format it takes the font the report's font manager gives for it, its
// colour, its alignment for the first paragraph and its border values;
// without one the designer's font for new text and colour 0. 14594 when
// the object or its font cannot be had; on another failure nothing is made.
[[nodiscard]] uint32_t CreateTextObjectInCrossTab(RDTextObjectInCrossTab*& out, RDSection* section,
    const CString& text, RDReportObject* gridObject, const TextObjectInGridFormat* format);
