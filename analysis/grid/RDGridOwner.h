#pragma once
// What the grid model asks of the grid object that owns its definition:
// the effective widths of its grid lines, its layout, its report's fonts
// and the making of the objects that stand in its groups and cells. The
// grid object installs itself; tests give a double of fixed metrics.
#include "foundation/errors/StatusCodes.h"
#include "platform/base/WinTypes.h"

#include <cstdint>

class CSPort;
class CString;
class ObjectInGridFmtOptions;
class RDFieldDefinition;
class RDGridObjectDefinition;
class RDReportDefinition;
class RDReportObject;
class RDSection;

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

    // The definition of the grid object; a legacy group or cell finds its
    // definition through the grid object its archive refers to.
    virtual RDGridObjectDefinition* getGridDefinition() const { return nullptr; }
    // The report the grid object stands in, and its number among the grid
    // objects of its kind; none and 0 for a grid of no report.
    virtual RDReportDefinition* getReportDefinition() const { return nullptr; }
    virtual int32_t getGridNumber() const { return 0; }
    // A summary label of the grid in the grid's section: a text object
    // showing `text` in `format` (null for the defaults). 14596 from a grid
    // of no report.
    [[nodiscard]] virtual uint32_t makeSummaryLabel(const CString& text, const ObjectInGridFmtOptions* format,
        RDReportObject*& label)
    {
        (void)text;
        (void)format;
        label = nullptr;
        return Status::NotSupported;
    }
    // An object read into the grid belongs to the grid object from now on.
    virtual void bindToGrid(RDReportObject* object) { (void)object; }
    // The average character width, in twips, of the report's font for new
    // objects of `kind`.
    virtual int32_t getNewObjectFontAverageWidth(int32_t kind) const
    {
        (void)kind;
        return 0;
    }
    // The report's field manager renames the formula references of one
    // group alias; then the grid object hears of the new alias.
    // An owner without a report has neither formulas nor formats to keep
    // in step, hence the empty defaults.
    virtual void renameFormulaReferences(const CString& from, const CString& to)
    {
        (void)from;
        (void)to;
    }
    virtual void groupAliasChanged(const CString& from, const CString& to)
    {
        (void)from;
        (void)to;
    }
    // A field object's field-format refresh: non-zero when something
    // changed.
    virtual int32_t refreshFieldFormat(RDReportObject*) { return 0; }
    // A heading, summary or label object refreshes its default formats.
    virtual void refreshDefaultFormats(RDReportObject*) {}
    // A text object lays its text out again.
    virtual void relayoutText(RDReportObject*) {}
    // The height of one line of the font an object's format gives; false
    // when the format has no font.
    virtual bool getFontLineHeight(const RDReportObject* object, int32_t& height) const
    {
        (void)object;
        (void)height;
        return false;
    }
    // `existing` takes over the object format, field format, border, font,
    // highlighting and extent of `read`, an object of a plain archive.
    [[nodiscard]] virtual uint32_t adoptFormats(RDReportObject* existing, RDReportObject* read)
    {
        (void)existing;
        (void)read;
        return 0;
    }
    // Whether the grid is a cross-tab, whose display position 0 holds the
    // grand totals.
    virtual bool isCrossTabGrid() const { return false; }
    // Whether the cells show their margins, and showing or hiding them.
    virtual bool areCellMarginsShown() const { return true; }
    virtual void setCellMarginsShown(bool show) { (void)show; }
    // The grid object's dependants hear `hint`: the grid changed in a way
    // a formula or a format may care about.
    virtual void notifyGridChanged(int32_t hint) { (void)hint; }
    // What the document fetched for the grid no longer fits it: the grid
    // manager drops it.
    virtual void dropFetchedData() {}
    // The highlighting of the grid's objects follows new group types.
    virtual void updateGroupTypesInHighlighting() {}
    // An object draws itself in the design view at (x, y), in its own
    // colours or, with `override`, in the grid's.
    [[nodiscard]] virtual uint32_t drawDesignObject(RDReportObject* object, CSPort& port, int32_t x, int32_t y,
        bool override)
    {
        (void)object;
        (void)port;
        (void)x;
        (void)y;
        (void)override;
        return 0;
    }
};
