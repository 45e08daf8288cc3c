#pragma once
// What the grid model asks of the grid object that owns its definition:
// the effective widths of its grid lines, its layout, its report's fonts
// and the making of the objects that stand in its groups and cells. The
// grid object installs itself; tests give a double of fixed metrics.
#include <cstdint>

class ObjectInGridFmtOptions;
class RDFieldDefinition;
class RDReportObject;

class RDGridOwner {
public:
    virtual ~RDGridOwner() = default;

    // 0 while the grid style hides the grid lines, else the line's
    // effective width.
    virtual int32_t getGridLineWidth(int32_t line) const = 0;
    [[nodiscard]] virtual uint32_t updateLayout() = 0;
    virtual void equaliseCellSizes() = 0;
    virtual bool hasReportDefinition() const = 0;
    // Whether list position 0 holds the grand totals.
    virtual bool reservesGrandTotalPosition() const { return true; }
    // The height, in twips, of the report's font for new objects of `kind`.
    virtual int32_t getNewObjectFontHeight(int32_t kind) const = 0;
    // A text object of the grid in the grid's section, showing "Total" in
    // `format` (null for the defaults), its cross-tab option word cleared.
    [[nodiscard]] virtual uint32_t makeTotalLabel(const ObjectInGridFmtOptions* format, RDReportObject*& label) = 0;
    // A field object of the grid showing `field` in `format`, at its
    // preferred size; null (with 0) when the designer's defaults give none.
    [[nodiscard]] virtual uint32_t makeFieldObject(RDFieldDefinition* field, const ObjectInGridFmtOptions* format,
        RDReportObject*& object) = 0;
    // Loads a field object (record 161) or a total label (record 167).
    [[nodiscard]] virtual uint32_t loadFieldObject(class CSRecordArchive& archive, RDReportObject*& object) = 0;
    [[nodiscard]] virtual uint32_t loadTotalLabel(class CSRecordArchive& archive, RDReportObject*& label) = 0;
};
