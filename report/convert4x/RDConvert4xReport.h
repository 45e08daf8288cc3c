#pragma once
// The converter of a 4.x report: reads the flat item stream of the old
// file, from the header to the trailing items, into a new report
// definition. It lives on the stack of one conversion.
#include "foundation/object/CSObject.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"
#include "report/convert4x/Convert4xDrawingItems.h"
#include "report/convert4x/Convert4xGraphicItems.h"
#include "report/convert4x/Convert4xHeader.h"
#include "report/convert4x/Convert4xLayoutItems.h"
#include "report/convert4x/Convert4xSavedData.h"
#include "report/objects/RDReportObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class LogicalFont;
class Printer;
class RDArea;
class RDAreaPair;
class RDFieldDefinitionInterface;
class RDGroupOptions;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSection;
class TLVDescriptor;
struct IStorage;

namespace convert4x {
struct Convert4xCrossTab;
struct Convert4xGroupCondition;
}

class RDConvert4xReport : public CSObject {
public:
    // `storage` is the compound file's root, none for a plain file; it is
    // held for the converter's lifetime.
    RDConvert4xReport(RDReportDocument& document, IStorage* storage);
    ~RDConvert4xReport() override;
    RDConvert4xReport(const RDConvert4xReport&) = delete;
    RDConvert4xReport& operator=(const RDConvert4xReport&) = delete;

    // Reads the whole item stream; the first failure is the result.
    [[nodiscard]] uint32_t convert(TLVDescriptor& items, uint32_t fileLength, bool discardSavedData);

    // One field reference (a reference item and a kind item): `field` is
    // the field it names, none for a text (then in `text`) or a kind that
    // is not read.
    [[nodiscard]] uint32_t readFieldReference(TLVDescriptor& items, RDFieldDefinitionInterface*& field, CString& text);
    // The formula list with the formulas' definitions and the parameters.
    [[nodiscard]] uint32_t readFormulaDefinitions(TLVDescriptor& items);
    [[nodiscard]] uint32_t readSortFields(TLVDescriptor& items, uint16_t count, bool isRecordSort);
    // `count` field references resolved for their effects only; failures
    // are ignored.
    void readFieldList(TLVDescriptor& items, uint16_t count);
    // One group's options from its group item and the items after it.
    [[nodiscard]] uint32_t readGroupOptions(TLVDescriptor& items, RDGroupOptions& options);

    const Convert4xHeader& getHeader() const { return m_header; }
    // The saved data the conversion kept, for the caller to attach; none
    // without.
    std::unique_ptr<convert4x::SavedDataReceiver> takeSavedData() { return std::move(m_savedData); }
    uint16_t getFormulaCount() const { return m_formulaCount; }

private:
    [[nodiscard]] uint32_t readSummaryInformation(TLVDescriptor& items);
    [[nodiscard]] uint32_t readDatabase(TLVDescriptor& items);
    // The printer the report takes; none for a subreport.
    [[nodiscard]] uint32_t readPrinter(TLVDescriptor& items, std::unique_ptr<Printer>& printer);
    [[nodiscard]] uint32_t readMargins(TLVDescriptor& items);
    [[nodiscard]] uint32_t readFormula(TLVDescriptor& items);
    [[nodiscard]] uint32_t readLayout(TLVDescriptor& items);
    [[nodiscard]] uint32_t createGroupAreaPairs();
    [[nodiscard]] uint32_t readArea(TLVDescriptor& items);
    // ---- cross-tab (RDConvert4xReportCrossTab.cpp) ----
    // The cross-tab area: a report footer section of its own holding the
    // cross-tab object.
    [[nodiscard]] uint32_t readCrossTabArea(TLVDescriptor& items);
    // The long form's summarised field and group fields.
    [[nodiscard]] uint32_t readLongFormGroups(TLVDescriptor& items, const convert4x::Bytes& item,
        convert4x::Convert4xCrossTab& crossTab);
    // The short form's cells into the cross-tab section; `summarized`
    // receives the first summary a cell shows.
    [[nodiscard]] uint32_t readCrossTabCells(TLVDescriptor& items, RDFieldDefinitionInterface*& summarized);
    // One row or column group item with its condition field.
    [[nodiscard]] uint32_t readCrossTabGroup(TLVDescriptor& items, RDFieldDefinitionInterface*& field,
        convert4x::Convert4xGroupCondition& condition);
    // Each cross-tab moves into a new section at the head of the innermost
    // footer, in the order of their areas, with the old cells' margins.
    [[nodiscard]] uint32_t placeCrossTabs();
    // The cross-tab of `from` into a new section of the innermost footer at
    // `number`; `placed` is the cross-tab, none when there was nothing to
    // place.
    [[nodiscard]] uint32_t placeCrossTab(RDSection* from, int32_t number, RDReportObject*& placed);
    [[nodiscard]] uint32_t readGroup(TLVDescriptor& items, uint16_t groupIndex);
    [[nodiscard]] uint32_t readGroupArea(TLVDescriptor& items, RDAreaPair& pair, bool header);
    [[nodiscard]] uint32_t readSplitArea(TLVDescriptor& items, const convert4x::Convert4xArea& area,
        RDAreaPair& pair, bool header, RDSection* first);
    // `count` graphic objects into `section`, ahead of its other objects;
    // the section grows to the lowest.
    [[nodiscard]] uint32_t readGraphicObjects(TLVDescriptor& items, uint16_t count, RDSection& section);
    // A chart's items after its graphic item, and its object.
    [[nodiscard]] uint32_t readChart(TLVDescriptor& items, const convert4x::Convert4xGraphic& graphic,
        RDSection& section, RDReportObject*& object);
    [[nodiscard]] uint32_t newSection(RDAreaPair& pair, bool header, uint16_t number, RDSection*& section);
    // The lines of `section` stacked from its top; the section's height
    // becomes at least their extent. With `mayGrowSplit` a line holding an
    // object that grows ends its section and the lines after it go into a
    // new next one (`split` tells whether that happened).
    [[nodiscard]] uint32_t readLines(TLVDescriptor& items, RDSection& section, uint16_t count, bool mayGrowSplit,
        bool& split);
    // Whether an object of `section` from `firstObject` on grows.
    bool lineGrows(const RDSection& section, int32_t firstObject) const;
    // A new section of the same kind numbered after `section`, with its
    // options.
    [[nodiscard]] uint32_t newSectionAfter(RDSection& section, RDSection*& next);
    // One line at `y`; `height` receives its height.
    [[nodiscard]] uint32_t readLine(TLVDescriptor& items, RDSection& section, int32_t y, int32_t& height);
    [[nodiscard]] uint32_t readRuns(TLVDescriptor& items, RDSection& section, int32_t y,
        const convert4x::Convert4xLine& line, convert4x::LineMeasure& measure, std::vector<RDReportObject*>& made);
    // One element's object into `section`; `field` (when given) receives
    // the field it shows.
    [[nodiscard]] uint32_t readElement(TLVDescriptor& items, RDSection& section, int32_t y,
        convert4x::LineMeasure& measure, RDReportObject*& made, bool inCrossTabCell = false,
        RDFieldDefinitionInterface** field = nullptr);
    [[nodiscard]] uint32_t readFont(TLVDescriptor& items, LogicalFont*& font);
    [[nodiscard]] uint32_t runWidth(const CString& text, LogicalFont* font, bool tab, int32_t& width);
    [[nodiscard]] uint32_t placeOnGuideline(RDSection& section, int32_t y, const convert4x::Convert4xLine& line,
        convert4x::LineMeasure& measure, const std::vector<RDReportObject*>& made, int32_t& height);
    void adjustSectionOptions();
    // Where the lines of a section start, the end of the last one after
    // them, and, when its lines were split at growing lines, how many
    // sections on from it each line went; a later record of the same
    // section replaces an earlier one.
    void recordLineOffsets(RDSection& section, std::vector<int32_t> offsets,
        std::vector<uint16_t> splitsBefore = {});
    [[nodiscard]] uint32_t readDrawing(TLVDescriptor& items, bool box);
    // The section and y of a point through its old section number and the
    // line offsets; `reachesBottom` for the foot of an area's last line.
    [[nodiscard]] uint32_t placePoint(const convert4x::Convert4xDrawingPoint& point, RDSection*& section,
        POINT& at, bool& reachesBottom);
    RDSection* sectionOfOldArea(uint16_t number) const;
    // Every object kept inside its section.
    void cleanUpGeometry();
    [[nodiscard]] uint32_t readTrailingItems(TLVDescriptor& items);
    [[nodiscard]] uint32_t readMultiColumn(TLVDescriptor& items);
    [[nodiscard]] uint32_t finishCharts();
    [[nodiscard]] uint32_t regroupGroupSortFields();
    // The summary item `summary` and the summarised field's reference.
    // The parameter field of the parameter item `parameter`.
    [[nodiscard]] uint32_t readParameter(const convert4x::Bytes& parameter, RDFieldDefinitionInterface*& field);
    [[nodiscard]] uint32_t readSummary(TLVDescriptor& items, const convert4x::Bytes& summary,
        RDFieldDefinitionInterface*& field);
    RDAreaPair* areaPairOf(const convert4x::OldArea& area) const;
    [[nodiscard]] uint32_t resolveDatabaseField(const CString& qualifiedName, RDFieldDefinitionInterface*& field);
    // ---- saved data (RDConvert4xReportSavedData.cpp) ----
    // Whether the saved data is kept: the header describes some, it is not
    // to be discarded, the implode library loads and a receiver is made.
    [[nodiscard]] uint32_t decideSavedData(bool discardSavedData);
    // The saved blocks expanded into temporary files and handed over;
    // 14595 when one does not expand.
    [[nodiscard]] uint32_t readSavedData(TLVDescriptor& items);
    // A resolved reference's field registered with kept saved data: a
    // database field, or a formula not evaluated while printing.
    [[nodiscard]] uint32_t registerSavedField(RDFieldDefinitionInterface* field, uint16_t kindTag,
        const convert4x::Bytes& reference);

    RDReportDocument& m_document;
    RDReportDefinition* m_definition;
    Convert4xHeader m_header;
    ComPtr<IStorage> m_storage;
    uint16_t m_formulaCount = 0;
    // The report footer's section count when the second report footer area
    // came, and whether a report footer area came before it.
    uint16_t m_reportFooterSectionIndex = 0;
    bool m_seenArea6000 = false;
    struct LineOffset {
        RDSection* section = nullptr;
        std::vector<int32_t> offsets;
        // Empty when the lines stayed in one section.
        std::vector<uint16_t> splitsBefore;
    };
    std::vector<LineOffset> m_lineOffsets;
    // The charts made, which finish loading once the conversion is done;
    // their sections own them.
    RDReportObjectList m_charts;
    std::array<int32_t, 4> m_margins {};
    std::unique_ptr<convert4x::SavedDataReceiver> m_savedData;
    // The section that received the latest cross-tab area, and the sections
    // of all of them in the order read, until the placement.
    RDSection* m_crossTabSection = nullptr;
    std::vector<RDSection*> m_crossTabSections;
};
