/*
 * Replaces the surroundings of the grid model with small classes whose answers are constants or
 * public members that a test sets. Calls that would reach the report are written to public vectors
 * and counters, so a test acts on the model and then reads what arrived at the owner, the
 * condition or the cell. StackedDefinition ties these together: it holds its own style and owner
 * and fills the grid with StackedCell objects. The two functions at the end carry records through
 * memory, one turning a writing function into bytes and the other opening a reader on them.
 */
#pragma once
// What the grid-model tests share: report objects of a given size standing
// for headings, total labels and summaries; a grid owner of fixed metrics
// (font heights by kind, grid-line widths from a style) that counts its
// layout updates; a condition; a cell whose summaries are test objects
// stacked one per summary row; and a definition kind that makes those cells
// and pivots by handing cells and objects from one group to the other.
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/grid/RDGridOwner.h"
#include "analysis/grid/RDGridStyle.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/objects/RDReportObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace gridtest {

using Bytes = std::vector<uint8_t>;

// The section pointer passed to the base is null but cast to its type, so that the compiler picks
// the constructor that takes a section. The field is only borrowed and is not deleted here.
class SizedObject : public RDReportObject {
public:
    // Placed in no section, at (0, 0) of the grid.
    SizedObject(int32_t width, int32_t height, RDFieldDefinitionInterface* field = nullptr)
        : RDReportObject(static_cast<RDSection*>(nullptr)), m_field(field)
    {
        setWidth(width);
        setHeight(height);
    }
    RDFieldDefinitionInterface* getFieldDefinition() const override { return m_field; }
    uint32_t showField(RDFieldDefinitionInterface* field) override
    {
        m_field = field;
        return 0;
    }
    // Fills `size` even when it answers false, so a caller has to go by the result and not by the
    // value.
    bool getNaturalSize(SIZE& size) const override
    {
        size = natural;
        return hasNatural;
    }
    // Records the move only: these objects stand in no section.
    void setSection(RDSection* section) override { movedTo = section; }

    // Takes effect only together with hasNatural; by default the object reports that it has no
    // natural size.
    SIZE natural{};
    bool hasNatural = false;
    RDSection* movedTo = nullptr;

private:
    RDFieldDefinitionInterface* m_field;
};

// The least summary field object: a fixed size, saved as an empty record
// 161 and its empty closing record 162.
class SummaryStandIn : public SizedObject {
public:
    static constexpr uint16_t RecordTag = 161;
    static constexpr uint16_t EndRecordTag = 162;
    static constexpr int32_t Width = 900;
    static constexpr int32_t Height = 220;

    SummaryStandIn() : SizedObject(Width, Height) {}
    // Writes the two records in the order in which `load` looks for them. Width and height are not
    // saved, since each object of this class has the same ones.
    uint32_t store(CSRecordArchive& archive) override
    {
        uint32_t status = archive.beginRecord(RecordTag, 0x700, 4);
        status = status ? status : archive.endRecord();
        status = status ? status : archive.beginRecord(EndRecordTag, 0x700, 0);
        return status ? status : archive.endRecord();
    }
    // The object is made only after both records have been found and closed. On failure the caller
    // gets the status and a null pointer, with nothing to delete.
    static uint32_t load(CSRecordArchive& archive, RDReportObject*& object)
    {
        object = nullptr;
        for (uint16_t tag : {RecordTag, EndRecordTag}) {
            // Set again for each record, so that the second search does not start with what the
            // first may have left.
            uint16_t version = 0x700;
            uint32_t length = 0;
            if (uint32_t status = archive.findRecord(tag, version, 101, length))
                return status;
            if (uint32_t status = archive.endRecordRead())
                return status;
        }
        object = new SummaryStandIn;
        return 0;
    }
};

class FixedMetricsOwner : public RDGridOwner {
public:
    // The font height of a kind: 200 twips and 10 more per kind.
    static int32_t fontHeight(int32_t kind) { return 200 + 10 * kind; }
    static constexpr int32_t HeadingWidth = 1000;
    static constexpr int32_t HeadingHeight = 250;

    explicit FixedMetricsOwner(const RDGridStyle* style = nullptr) : m_style(style) {}

    // Without a style, or with grid lines switched off, each line is 0 wide; otherwise the width
    // comes from the style's formatting options at the time of the call, so later style changes
    // count.
    int32_t getGridLineWidth(int32_t line) const override
    {
        if (!m_style || !m_style->showGridLines)
            return 0;
        return m_style->formattingOptions.getEffectiveWidth(line);
    }
    uint32_t updateLayout() override
    {
        // Only counts; no layout takes place, so sizes change only through what the model itself
        // does.
        ++layoutUpdates;
        return 0;
    }
    void equaliseCellSizes() override { ++equalisations; }
    bool hasReportDefinition() const override { return withReport; }
    int32_t getNewObjectFontHeight(int32_t kind) const override { return fontHeight(kind); }
    uint32_t makeTotalLabel(const ObjectInGridFmtOptions* format, RDReportObject*& label) override
    {
        // The failure comes before anything is recorded: `label` stays as the caller passed it,
        // and labelFormats holds one entry for each label really made.
        if (failTotalLabel)
            return Status::MemoryFull;
        labelFormats.push_back(format);
        label = new SizedObject(1, 1);
        return 0;
    }
    // The object is 1000 by 250 whatever the field or format. The format pointer is recorded, so a
    // test can check which one the model chose.
    uint32_t makeFieldObject(RDFieldDefinition* field, const ObjectInGridFmtOptions* format,
        RDReportObject*& object) override
    {
        fieldFormats.push_back(format);
        object = new SizedObject(HeadingWidth, HeadingHeight, field);
        return 0;
    }
    uint32_t loadFieldObject(CSRecordArchive& archive, RDReportObject*& object) override
    {
        return SummaryStandIn::load(archive, object);
    }
    // Reads nothing from the archive. The label is 1440 wide and as high as the font of kind 3,
    // 200 + 10 * 3 = 230.
    uint32_t loadTotalLabel(CSRecordArchive&, RDReportObject*& label) override
    {
        label = new SizedObject(1440, fontHeight(3));
        return 0;
    }
    RDGridObjectDefinition* getGridDefinition() const override { return gridDefinition; }
    void renameFormulaReferences(const CString& from, const CString& to) override
    {
        renames.push_back({from, to});
    }
    void groupAliasChanged(const CString& from, const CString& to) override { aliasChanges.push_back({from, to}); }
    int32_t refreshFieldFormat(RDReportObject* object) override
    {
        // Records the object and gives the answer set in fieldFormatAnswer, so a test decides what
        // the model is told.
        formatRefreshes.push_back(object);
        return fieldFormatAnswer;
    }
    void refreshDefaultFormats(RDReportObject* object) override { defaultRefreshes.push_back(object); }
    void relayoutText(RDReportObject* object) override { relayouts.push_back(object); }
    // An object's line height is its own height over 2; an object listed
    // in `fontless` has no font.
    bool getFontLineHeight(const RDReportObject* object, int32_t& height) const override
    {
        // For an object without a font, `height` is left untouched. Otherwise the halving is
        // integer division: a height of 220 gives 110, and 225 gives 112.
        for (const RDReportObject* without : fontless)
            if (without == object)
                return false;
        height = object->getHeight() / 2;
        return true;
    }
    // Answers the number of the draw, from 1.
    uint32_t drawDesignObject(RDReportObject* object, CSPort&, int32_t x, int32_t y, bool override) override
    {
        draws.push_back({object, x, y, override});
        return static_cast<uint32_t>(draws.size());
    }
    struct Draw {
        RDReportObject* object;
        int32_t x;
        int32_t y;
        bool override;
    };
    std::vector<const RDReportObject*> fontless;
    std::vector<Draw> draws;

    // Borrowed, and may be null; whoever passes a style must keep it alive as long as the owner is
    // asked for line widths.
    const RDGridStyle* m_style;
    bool withReport = true;
    bool failTotalLabel = false;
    int32_t layoutUpdates = 0;
    int32_t equalisations = 0;
    std::vector<const ObjectInGridFmtOptions*> labelFormats;
    std::vector<const ObjectInGridFmtOptions*> fieldFormats;
    // Null until a test sets it. The legacy form tests put their definition here, so that a
    // reference to the grid object leads to it.
    RDGridObjectDefinition* gridDefinition = nullptr;
    std::vector<std::pair<CString, CString>> renames;
    std::vector<std::pair<CString, CString>> aliasChanges;
    int32_t fieldFormatAnswer = 0;
    std::vector<RDReportObject*> formatRefreshes;
    std::vector<RDReportObject*> defaultRefreshes;
    std::vector<RDReportObject*> relayouts;
};

// The fields are borrowed. A condition without a heading field of its own answers its group field
// for both questions.
class FieldCondition : public RDGridGroupCondition {
public:
    explicit FieldCondition(RDFieldDefinition* field = nullptr, RDFieldDefinition* heading = nullptr)
        : field(field), heading(heading)
    {
    }
    RDFieldDefinition* getField() const override { return field; }
    RDFieldDefinition* getHeadingField() const override { return heading ? heading : field; }
    void attachToGroup(RDGridGroup* group) override { attached = group; }
    // Answered as the full 32-bit number, so a test can give a value such as 0x10000, whose lower
    // 16 bits are zero.
    int32_t isSpecifiedOrder() const override { return specifiedOrder; }
    void visitGroupFields(RDFieldReferenceVisitor& visitor, int32_t flag) override
    {
        // Notes the visitor and the flag without visiting a field, which shows that the call
        // arrived but not what a real condition would report.
        visitors.push_back({&visitor, flag});
    }
    // The legacy part of a condition: one word.
    uint32_t serialize(CSArchive& archive) override { return archive.readWordSafe(legacyWord); }

    RDFieldDefinition* field;
    std::vector<std::pair<RDFieldReferenceVisitor*, int32_t>> visitors;
    uint16_t legacyWord = 0;
    RDFieldDefinition* heading;
    RDGridGroup* attached = nullptr;
    int32_t specifiedOrder = 0;
};

// Summaries stacked in one summary column; the cell's content is the
// widest summary by the sum of their heights.
class StackedCell : public RDGridCell {
public:
    using RDGridCell::RDGridCell;
    // The cell owns its summary objects; the fields and formats in the other two lists are
    // borrowed and left alone.
    ~StackedCell() override
    {
        for (RDReportObject* object : summaries)
            delete object;
    }
    static constexpr int32_t SummaryWidth = 900;
    static constexpr int32_t SummaryHeight = 220;

    // The index is not checked, here or in getSummaryField and removeSummaryAt, so callers must
    // stay below getSummaryCount.
    RDReportObject* getSummaryObject(int32_t i) const override { return summaries[static_cast<size_t>(i)]; }
    int16_t getSummaryCount() const override { return static_cast<int16_t>(summaries.size()); }
    RDFieldDefinition* getSummaryField(int32_t i) const override { return fields[static_cast<size_t>(i)]; }
    uint32_t addSummary(RDFieldDefinition* field, const ObjectInGridFmtOptions* format) override
    {
        // Fails before any list has grown, so `summaries` and `fields` keep the same length and a
        // refused summary leaves no trace.
        if (failAddSummary)
            return Status::MemoryFull;
        formats.push_back(format);
        fields.push_back(field);
        summaries.push_back(new SizedObject(SummaryWidth, SummaryHeight));
        return 0;
    }
    uint32_t removeSummaryAt(int32_t i) override
    {
        // Deleted while the list still holds the pointer, then dropped from both parallel lists.
        // `formats` is a log of additions and keeps its entry.
        delete summaries[static_cast<size_t>(i)];
        summaries.erase(summaries.begin() + i);
        fields.erase(fields.begin() + i);
        return 0;
    }
    bool containsSummaryObject(const RDReportObject* object) const override
    {
        for (const RDReportObject* summary : summaries)
            if (summary == object)
                return true;
        return false;
    }
    // The position in the list is the row, and the column is 0. For an object that is not in the
    // cell, `row` and `column` stay as they were.
    bool findSummaryPosition(const RDReportObject* object, int32_t& row, int32_t& column) const override
    {
        for (size_t i = 0; i < summaries.size(); ++i)
            if (summaries[i] == object) {
                row = static_cast<int32_t>(i);
                column = 0;
                return true;
            }
        return false;
    }
    void getLineTextHeight(const RDReportObject*, int32_t&, int32_t) const override {}
    void setSummaryBandExtent(const RDGridRect&, int32_t, int32_t, bool) override {}
    int32_t resizeSummaryObject(RDReportObject*, const RDGridRect&, int32_t&, int32_t&) override { return 0; }
    void recalcSize() override
    {
        // Lets a test give the cell a size that a recalculation will not overwrite.
        if (fixedSize)
            return;
        // Margins and extras count on both sides. Two summaries with a horizontal margin of 60, a
        // vertical one of -5 and no extras give a width of 900 + 120 = 1020 and a height of 440 -
        // 10 = 430. An empty cell is left with margins and extras alone.
        const int32_t content = static_cast<int32_t>(summaries.size()) * SummaryHeight;
        m_width = (summaries.empty() ? 0 : SummaryWidth) + 2 * (m_horizontalMargin + horizontalExtra);
        m_height = content + 2 * (m_verticalMargin + verticalExtra);
    }
    int32_t getVerticalExtra() const override { return verticalExtra; }
    int32_t getHorizontalExtra() const override { return horizontalExtra; }
    void setVerticalExtra(int32_t v) override { verticalExtra = v; }
    void setHorizontalExtra(int32_t v) override { horizontalExtra = v; }

    std::vector<RDReportObject*> summaries;
    std::vector<RDFieldDefinition*> fields;
    std::vector<const ObjectInGridFmtOptions*> formats;
    int32_t verticalExtra = 0;
    int32_t horizontalExtra = 0;
    bool fixedSize = false;
    bool failAddSummary = false;
};

// A definition whose cells are stacked cells, kept column-major like the
// cross-tab kind's, and which pivots by moving cells and objects across.
class StackedDefinition : public RDGridObjectDefinition {
public:
    // The style is a member that lives and dies with the definition, so it is given a use of its
    // own here, before the owner that reads it is set.
    StackedDefinition()
    {
        style.addUse();
        setOwner(&owner);
    }
    RDGridStyle* getStyle() const override { return const_cast<RDGridStyle*>(&style); }
    int32_t countRows() const override { return getRowGroupingCount(); }
    int32_t countColumns() const override { return getColumnGroupingCount(); }
    uint32_t createCell(RDGridRow* row, RDGridColumn* column, RDGridCell*& cell, int32_t rowPosition,
        int32_t columnPosition) override
    {
        // With -1 no cell is refused. With 2, the first two cells are made and the third call
        // returns MemoryFull without touching `cell`.
        if (failCellAfter >= 0 && madeCells >= failCellAfter)
            return Status::MemoryFull;
        ++madeCells;
        cell = new StackedCell(this, row, column);
        // The cell is counted before it is inserted, so madeCells also includes one whose
        // insertion fails; the status of the insertion is what the caller sees.
        return insertCell(cell, row, column, rowPosition, columnPosition);
    }
    // The cells must be moved before they are attached, since attaching works on the new column's
    // own list. The old row is left empty but not deleted, and the caller's pointer to it stays
    // unchanged.
    RDGridColumn* createColumnFrom(RDGridRow*& row) override
    {
        auto* column = new RDGridColumn(this, 0);
        takeOver(*column, *row);
        column->attachCellsAsColumn();
        return column;
    }
    RDGridRow* createRowFrom(RDGridColumn*& column) override
    {
        auto* row = new RDGridRow(this, 0);
        takeOver(*row, *column);
        row->attachCellsAsRow();
        return row;
    }
    // The cell of row r and column c in the column-major list.
    StackedCell* columnMajorCell(int32_t r, int32_t c) const
    {
        // Columns lie one after another, each as long as the number of row groupings: with 2 rows,
        // row 1 of column 2 is entry 2 * 2 + 1 = 5. The cast relies on the list holding only
        // StackedCell objects.
        return static_cast<StackedCell*>(getCellAt(c * getRowGroupingCount() + r));
    }

    RDGridStyle style;
    // Keeps a pointer to the style declared just above, so the style has to stay before the owner:
    // members are built in this order and destroyed in the reverse one.
    FixedMetricsOwner owner{&style};
    int32_t failCellAfter = -1;
    int32_t madeCells = 0;

private:
    // Hands over pointers without copying what they point to, so for a moment both groups name the
    // same condition, heading and label. Emptying the old cell list and releasing the old group's
    // objects ends that double hold.
    static void takeOver(RDGridGroup& to, RDGridGroup& from)
    {
        for (int32_t i = 0; i < from.getCells().getSize(); ++i)
            EXPECT_TRUE(to.getCells().add(from.getCells().getAt(i)));
        from.getCells().setSize(0);
        to.setAlias(from.getAlias());
        to.setColour(from.getColour());
        to.setCondition(from.getCondition());
        to.setHeading(from.getHeading());
        to.setTotalLabel(from.getTotalLabel());
        // The old group lets go of what the new one took.
        from.releaseObjects();
    }
};

// Runs the writing function on a record archive in memory and returns the bytes. The version and
// the short-length setting must match those in readerOf, or the records would not be read the way
// they were written.
inline Bytes writeRecords(const std::function<uint32_t(CSRecordArchive&)>& write)
{
    auto* file = new CSMemFile(1 << 12);
    CSRecordArchive archive(file, 0x700, 0);
    archive.setShortLengthsAllowed(true);
    EXPECT_EQ(write(archive), Status::Ok);
    // Flushed before the data is looked at, so that records still waiting in the archive reach the
    // file.
    EXPECT_EQ(archive.flush(), Status::Ok);
    const BYTE* data = file->data();
    return data ? Bytes(data, data + file->getLength()) : Bytes();
}

// Returns the archive itself, so the caller can go on reading from it; the file beneath it must
// therefore outlive this function and is not deleted here.
inline std::unique_ptr<CSRecordArchive> readerOf(const Bytes& bytes)
{
    auto* file = new CSMemFile(1 << 12);
    // Empty input skips the write and gives a reader on an empty file, with which a test can try a
    // missing record.
    if (!bytes.empty()) {
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    }
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    auto archive = std::make_unique<CSRecordArchive>(file, 0x700, 0);
    archive->setShortLengthsAllowed(true);
    return archive;
}

} // namespace gridtest
