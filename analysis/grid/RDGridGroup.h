#pragma once
// A row or a column of a grid: one grouping level or the grand total. It
// references its cells (a row's in column order, a column's in row order;
// the definition owns them) and owns its condition, its heading (the field
// object showing the group's value) and its total label. Positions and
// sizes are twips in the grid object's space. Records: 205 (row) or 204
// (column) around the group body 203.
#include "foundation/containers/CSObArray.h"
#include "foundation/object/CSObject.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSPort;

class CSArchive;
class CSRecordArchive;
class DSDataValue;
class RDFieldReferenceVisitor;
class RDGroupOptions;
class RDSection;
class ObjectInGridFmtOptions;
class RDFieldDefinition;
class RDGridCell;
class RDGridGroup;
class RDGridObjectDefinition;
class RDGridOwner;
class RDReportObject;

struct RDGridRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool isEmpty() const { return width == 0 && height == 0 && left == 0 && top == 0; }
    bool operator==(const RDGridRect&) const = default;
};

// Names an object of a grid by where it stands: a row of 16-bit words of
// which word 2 is a row index, word 3 a column index, word 4 a summary
// index within a cell and word 5 the object's role within its row or
// column (0 total label, 1 heading, 2 and up the kinds' own objects).
// Callers fill it with Unset before asking.
struct RDGridObjectRole {
    static constexpr uint16_t Unset = 0xFFFF;
    static constexpr int32_t RowWord = 2;
    static constexpr int32_t ColumnWord = 3;
    static constexpr int32_t SummaryWord = 4;
    static constexpr int32_t RoleWord = 5;
    static constexpr uint16_t TotalLabelRole = 0;
    static constexpr uint16_t HeadingRole = 1;
    uint16_t words[8] = {Unset, Unset, Unset, Unset, Unset, Unset, Unset, Unset};
};

// References cells; destroying it deletes nothing.
class RDGridCellList : public CSObjectArray {
public:
    RDGridCell* cell(int32_t index) const;
};

// What a group groups on; the kinds hold the real data.
class RDGridGroupCondition : public CSObject {
public:
    [[nodiscard]] uint32_t store(CSRecordArchive&) override { return 0; }
    virtual RDFieldDefinition* getField() const = 0;
    virtual RDFieldDefinition* getHeadingField() const = 0;
    virtual void attachToGroup(RDGridGroup*) {}
    // Binds the heading object to the field it shows; the base shows the
    // heading field.
    // What assignHeadingField answers when the heading keeps the group-name
    // field it shows: an answer, not a failure.
    static constexpr uint32_t HeadingFieldKept = 1;
    [[nodiscard]] virtual uint32_t assignHeadingField(RDReportObject& heading);
    virtual bool isSubtotalSuppressed() const { return false; }
    virtual bool isLabelSuppressed() const { return false; }
    [[nodiscard]] virtual uint32_t loadRecord(CSRecordArchive&) { return 0; }
    virtual int32_t isSpecifiedOrder() const { return 0; }
    // Passes the visitor over the fields the condition refers to.
    virtual void visitGroupFields(RDFieldReferenceVisitor&, int32_t) {}
    [[nodiscard]] virtual uint32_t writeLayout(CSArchive&) { return 0; }
    [[nodiscard]] virtual uint32_t readLayout(CSArchive&, RDGridGroup*) { return 0; }
};

class RDGridGroup : public CSObject {
    DECLARE_DYNAMIC(RDGridGroup)
public:
    static constexpr uint16_t BodyRecordTag = 203;
    static constexpr uint32_t NoColour = 0xFFFFFFFF;
    static constexpr int32_t DefaultMargin = 100;

    RDGridGroup() = default;
    RDGridGroup(RDGridObjectDefinition* definition, uint8_t index) : m_definition(definition), m_index(index) {}
    ~RDGridGroup() override;
    RDGridGroup(const RDGridGroup&) = delete;
    RDGridGroup& operator=(const RDGridGroup&) = delete;

    // ---- kind ----
    bool hasCondition() const { return m_condition != nullptr; }
    virtual bool isRow() const { return false; }
    virtual bool isColumn() const { return false; }
    // The first cell of this group that the other group also holds; null
    // for a null argument or when none does.
    virtual RDGridCell* findCellFor(const RDGridGroup* other) const = 0;
    virtual RDGridGroup* getNext() const = 0;

    // ---- records ----
    // The row or column record around the body.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The version-5 form of the legacy archive; loading only. The
    // condition, which the kinds create first, reads its own part.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The version-5 form the cross-tab kinds wrote: the condition's group
    // options in place of the condition, which are then marked attached;
    // no total-label size nor counted word (the label's size is taken); an
    // empty alias becomes the condition field's formula name.
    [[nodiscard]] static uint32_t loadLegacyGroup(CSArchive& archive, RDGridGroup& group, RDGroupOptions& options);
    [[nodiscard]] virtual uint32_t loadRecord(CSRecordArchive& archive, uint32_t& byteCount);
    [[nodiscard]] uint32_t storeBody(CSRecordArchive& archive);
    [[nodiscard]] uint32_t loadBody(CSRecordArchive& archive, uint32_t& byteCount);
    // The plain form: colour, band, the condition's part, the heading and
    // the total label each behind a presence flag with their place and
    // size, the total-label area's size, counted and the alias. A read
    // heading or label replaces the group's own.
    [[nodiscard]] virtual uint32_t writeLayout(CSArchive& archive);
    [[nodiscard]] virtual uint32_t readLayout(CSArchive& archive, RDSection* section);
    // An object of the plain form: its clipboard form (its class first),
    // its left-top and its size; read into `section`. Only the report
    // object kinds and the classes allowed here are made from it.
    [[nodiscard]] static uint32_t writePlacedObject(CSArchive& archive, RDReportObject& object);
    [[nodiscard]] static uint32_t readPlacedObject(CSArchive& archive, RDSection* section, RDReportObject*& object);
    [[nodiscard]] static uint32_t writeClipboardObject(CSArchive& archive, RDReportObject& object);
    [[nodiscard]] static uint32_t readClipboardObject(CSArchive& archive, RDSection* section, RDReportObject*& object);
    static void allowObjectClass(const CRuntimeClass* runtimeClass);
    // The condition, then the heading and the total label when present.
    [[nodiscard]] uint32_t storeParts(CSRecordArchive& archive);
    [[nodiscard]] uint32_t loadParts(CSRecordArchive& archive);

    // ---- band ----
    virtual void setX(int32_t x) { m_x = x; }
    virtual void setY(int32_t y) { m_y = y; }
    virtual void computeSize() = 0;
    // Places the heading and the total label from the band's corner: (right,
    // top) for a row, (left, bottom) for a column.
    virtual void placeObjects(int32_t a, int32_t b) = 0;
    // The total label fits the band across, the heading takes `extent`.
    virtual void fitObjectsToBand(int32_t extent) = 0;
    int32_t getX() const { return m_x; }
    int32_t getY() const { return m_y; }
    int32_t getWidth() const { return m_width; }
    int32_t getHeight() const { return m_height; }
    void setWidth(int32_t width) { m_width = width; }
    void setHeight(int32_t height) { m_height = height; }

    // ---- summaries ----
    // The first cell holding `object` sizes it; then the summary row (of a
    // row's cells) or summary column (of a column's) takes the same
    // extent in every cell of the group. 0 when no cell holds it.
    int32_t resizeSummaryObject(RDReportObject* object, const RDGridRect& rect);
    // The largest text height of the summary row of `object` without it,
    // over the group's cells; 0 when no cell holds it.
    int32_t getMaxSummaryTextHeight(const RDReportObject* object, int32_t& value) const;

    // ---- objects ----
    // Replaces the total label with a new one of the report's kind-3 font
    // height and 1440 wide.
    [[nodiscard]] virtual uint32_t createTotalLabel(const ObjectInGridFmtOptions* format);
    // Replaces the heading with a field object of the condition's heading
    // field; nothing without one.
    [[nodiscard]] virtual uint32_t createHeadingObject(const ObjectInGridFmtOptions* format);
    virtual bool showsTotalLabel() const { return true; }
    virtual bool ownsObject(const RDReportObject* object) const
    {
        return object && (object == m_heading || object == m_totalLabel);
    }
    // The role word of the heading or the total label; false (the record
    // untouched) for any other object.
    virtual bool getObjectRole(const RDReportObject* object, RDGridObjectRole& role) const;
    virtual RDReportObject* getObjectForRole(const RDGridObjectRole& role) const;
    // The heading's field-format refresh through the owner: non-zero when
    // something changed; 0 without heading.
    virtual int32_t refreshHeadingFormat();
    // The heading and the total label move to `section`.
    [[nodiscard]] virtual uint32_t setSection(RDSection* section);
    // The total label lays its text out again.
    virtual void updateTotalLabelText();
    // The heading and the total label refresh their default formats.
    virtual void refreshObjectFormats();
    // The value a cell of this group shows for `value`; the base shows it
    // as it is.
    virtual DSDataValue* mapCellValue(DSDataValue* value, const DSDataValue* first, const DSDataValue* second,
        const DSDataValue* groupName) const
    {
        (void)first;
        (void)second;
        (void)groupName;
        return value;
    }
    void visitGroupFields(RDFieldReferenceVisitor& visitor, int32_t flag);
    // Renames the formula references from the old alias to `alias`, takes
    // it and tells the grid object; nothing without a report.
    void setName(const CString& alias);
    RDReportObject* getHeading() const { return m_heading; }
    RDReportObject* getTotalLabel() const { return m_totalLabel; }
    // The group takes ownership.
    void setHeading(RDReportObject* heading);
    void setTotalLabel(RDReportObject* label);
    void fitObjectsToPreferredSize();
    // Lets go of the condition, the heading and the total label without
    // deleting them: a group that takes this one over on a pivot owns them.
    void releaseObjects()
    {
        m_condition = nullptr;
        m_heading = nullptr;
        m_totalLabel = nullptr;
    }
    // The heading shows the condition's heading field.
    [[nodiscard]] uint32_t assignHeadingField();

    // ---- drawing in the design view (RDGridGroupDrawing.cpp) ----
    // A colour that asks for none.
    static constexpr uint32_t NoOverride = 0xFFFFFFFF;
    // The band, closed against the lines that follow it: hatched while the
    // group is suppressed in the view, else in the group's colour unless it
    // has none or an override is given. Nothing for a group not counted.
    virtual void fillBand(CSPort& port, int32_t dx, int32_t dy, bool overrideGiven) const;
    // The total-label and heading areas filled (or hatched), then the
    // total label and the heading draw themselves.
    virtual void drawLabels(CSPort& port, int32_t dx, int32_t dy, uint32_t override) const;
    // The lines between the label areas in their widths and colours, in
    // the standard, totals-first or (rows) indented form.
    virtual void drawLabelLines(CSPort& port, int32_t dx, int32_t dy, uint32_t override) const;
    // The cells' line between this band and the previous one.
    void drawCellSeparator(CSPort& port, int32_t dx, int32_t dy, uint32_t override) const;
    // Where a dragged grouping would be dropped: the heading area's leading
    // edge (its trailing one `atEnd`), in the port's pen.
    void drawInsertMark(CSPort& port, int32_t dx, int32_t dy, bool atEnd) const;
    // A suppressed subtotal, or the grand total the style hides.
    bool isSuppressedInView() const;
    // Display position 1 in a cross-tab (0 holds the grand totals), else 0.
    bool isFirstDisplayedGrouping() const;

    // ---- numbering ----
    virtual void setIndex(int32_t index);
    uint8_t getIndex() const { return m_index; }
    int32_t isSpecifiedOrder() const;

    // ---- margins and extents ----
    int32_t getVerticalMargin() const;
    int32_t getHorizontalMargin() const;
    int32_t getVerticalExtra() const;
    int32_t getHorizontalExtra() const;
    // Margin plus extra.
    int32_t verticalInset() const { return getVerticalMargin() + getVerticalExtra(); }
    int32_t horizontalInset() const { return getHorizontalMargin() + getHorizontalExtra(); }
    int32_t getTotalLabelAreaWidth() const { return m_totalLabelWidth + 2 * horizontalInset(); }
    int32_t getTotalLabelAreaHeight() const { return m_totalLabelHeight + 2 * verticalInset(); }
    int32_t getHeadingAreaWidth() const;
    int32_t getHeadingAreaHeight() const;
    int32_t getLabelObjectAreaWidth() const;
    int32_t getLabelObjectAreaHeight() const;
    void setTotalLabelAreaWidth(int32_t w) { m_totalLabelWidth = w - 2 * horizontalInset(); }
    void setTotalLabelAreaHeight(int32_t d) { m_totalLabelHeight = d - 2 * verticalInset(); }
    void setTotalLabelObjectWidth(int32_t w);
    void setTotalLabelObjectHeight(int32_t d);
    RDGridRect getTotalLabelRect() const;
    RDGridRect getHeadingRect() const;
    void setCellsVerticalExtra(int32_t v);
    void setCellsHorizontalExtra(int32_t v);
    RDGridCell* findTallestCell() const;
    RDGridCell* findWidestCell() const;

    // ---- cells ----
    RDGridCellList& getCells() { return m_cells; }
    const RDGridCellList& getCells() const { return m_cells; }
    void swapCells(int32_t i, int32_t j);
    void attachCellsAsRow();
    void attachCellsAsColumn();

    // ---- fields ----
    RDGridGroupCondition* getCondition() const { return m_condition; }
    // The group takes ownership; the old condition is deleted.
    void setCondition(RDGridGroupCondition* condition);
    RDGridObjectDefinition* getDefinition() const { return m_definition; }
    void setDefinition(RDGridObjectDefinition* definition) { m_definition = definition; }
    RDGridOwner* getOwner() const;
    bool isCounted() const { return m_counted != 0; }
    void setCounted(bool counted) { m_counted = counted ? 1 : 0; }
    const CString& getAlias() const { return m_alias; }
    void setAlias(const CString& alias) { m_alias = alias; }
    uint32_t getColour() const { return m_colour; }
    void setColour(uint32_t colour) { m_colour = colour; }
    uint16_t getDisplayPosition() const { return m_displayPosition; }
    void setDisplayPosition(uint16_t position) { m_displayPosition = position; }
    int32_t getTotalLabelWidth() const { return m_totalLabelWidth; }
    int32_t getTotalLabelHeight() const { return m_totalLabelHeight; }
    void setTotalLabelSize(int32_t width, int32_t height)
    {
        m_totalLabelWidth = width;
        m_totalLabelHeight = height;
    }
    bool hasHeadingFlag() const { return m_hasHeading != 0; }
    bool hasTotalLabelFlag() const { return m_hasTotalLabel != 0; }

protected:
    // Takes over `other`'s condition, cells, place and size, heading,
    // total label and its size, counted word, definition, alias, colour
    // and index (a pivot turns a row into a column and back); `other`
    // lets go of its condition, heading and total label and of its cells.
    void takeOverFrom(RDGridGroup& other);
    // Takes over `other`, the group of the other axis a pivot turns into
    // this one, then points its cells at this group along this group's axis
    // and attaches the condition to it.
    void takeOverOtherAxisFrom(RDGridGroup& other);
    // The cell the margins come from: the first of this group, else of the
    // next group that has cells.
    RDGridCell* marginCell() const;
    // The effective width of grid line `line` of the owner; 0 without one.
    int32_t gridLineWidth(int32_t line) const;
    [[nodiscard]] uint32_t storeWrapped(CSRecordArchive& archive, uint16_t tag);
    // The legacy opening up to the heading, and the closing from the grid
    // object's reference, which both legacy forms share.
    [[nodiscard]] uint32_t loadLegacyBand(CSArchive& archive);
    [[nodiscard]] uint32_t loadLegacyOwner(CSArchive& archive);
    [[nodiscard]] uint32_t loadWrapped(CSRecordArchive& archive, uint16_t tag, uint32_t& byteCount);

    RDGridGroupCondition* m_condition = nullptr;
    RDGridCellList m_cells;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    RDReportObject* m_heading = nullptr;
    RDReportObject* m_totalLabel = nullptr;
    int32_t m_totalLabelWidth = 0;
    int32_t m_totalLabelHeight = 0;
    uint16_t m_counted = 1;
    RDGridObjectDefinition* m_definition = nullptr;
    CString m_alias;
    uint32_t m_colour = NoColour;
    uint8_t m_index = 0;
    uint16_t m_displayPosition = 0;
    uint16_t m_hasHeading = 0;
    uint16_t m_hasTotalLabel = 0;
};

class RDGridRow : public RDGridGroup {
    DECLARE_DYNAMIC(RDGridRow)
public:
    static constexpr uint16_t RecordTag = 205;
    using RDGridGroup::RDGridGroup;

    bool isRow() const override { return true; }
    RDGridCell* findCellFor(const RDGridGroup* column) const override;
    RDGridGroup* getNext() const override;
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override { return storeWrapped(archive, RecordTag); }
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint32_t& byteCount) override
    {
        return loadWrapped(archive, RecordTag, byteCount);
    }
    void setY(int32_t y) override;
    // Widths of the cells with the cells' vertical grid lines between; the
    // first non-zero cell height.
    void computeSize() override;
    void placeObjects(int32_t right, int32_t top) override;
    void fitObjectsToBand(int32_t extent) override;
    // The row heading's width by the row's height.
    virtual SIZE getLabelArea() const;
};

class RDGridColumn : public RDGridGroup {
    DECLARE_DYNAMIC(RDGridColumn)
public:
    static constexpr uint16_t RecordTag = 204;
    using RDGridGroup::RDGridGroup;

    bool isColumn() const override { return true; }
    RDGridCell* findCellFor(const RDGridGroup* row) const override;
    RDGridGroup* getNext() const override;
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override { return storeWrapped(archive, RecordTag); }
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint32_t& byteCount) override
    {
        return loadWrapped(archive, RecordTag, byteCount);
    }
    void setX(int32_t x) override;
    void computeSize() override;
    void placeObjects(int32_t left, int32_t bottom) override;
    void fitObjectsToBand(int32_t extent) override;
};
