#pragma once
// A field object standing in a cell or heading of a cross-tab or grid
// object, which owns it: it neither moves, grows, takes the format painter
// nor is formatted on its own (the grid formats it), and a new size goes
// through the grid, which keeps its bands in step.
//
// Records: 161 (two-byte length) holds record 159; then the field
// object's placement; then an empty record 162. The legacy form is the
// field object's, then a version word 0x500 and the grid object as an
// archived object reference.
#include "fields/objects/RDFieldObject.h"
#include "report/formulas/FLFormulaInterface.h"

class FormulaDataSource;
class PFFieldValueSource;

// What a field object in a grid, or a group-name field of a grid group,
// asks of the grid object that holds it; the grid object implements it
// (the fields cannot see the grid kinds).
class RDFieldObjectGridHost {
public:
    virtual ~RDFieldObjectGridHost() = default;
    // The value type of the group of alias `alias`; false for none.
    virtual bool getGroupValueTypeByAlias(const CString& alias, int32_t& valueType) const = 0;
    // The field the row (`row`) or column grouping at `index` groups on;
    // none past the groupings.
    virtual RDFieldDefinition* getGroupingField(bool row, int32_t index) const = 0;
    // The object was resized to `rectangle` by the designer; the grid
    // answers whether it handled (or refused) the request.
    virtual int32_t resizeContainedObject(RDReportObject* object, const RECT& rectangle) = 0;
    // The value type of a group changed: the highlighting of every object
    // of the grid follows.
    virtual void updateGroupTypesInHighlighting() = 0;
};

// Its format formulas name the groups of its grid, whose value types they
// take when they compile.
class RDFieldObjectInCrossTab : public RDFieldObject, public FormulaObjectQueries {
    DECLARE_SERIAL(RDFieldObjectInCrossTab)
public:
    static constexpr uint16_t CrossTabRecordTag = 161;
    static constexpr uint16_t CrossTabEndRecordTag = 162;
    static constexpr uint16_t CrossTabTypeCode = 11;

    RDFieldObjectInCrossTab() = default;
    // `gridObject` (not owned) owns the cell; the name is made when needed.
    RDFieldObjectInCrossTab(RDSection* section, RDFieldDefinition* field, LogicalFont* font, uint32_t colour,
        RDReportObject* gridObject);
    RDFieldObjectInCrossTab(RDSection* section, RDFieldDefinition* field, int32_t left, int32_t top,
        const RDFieldFormatInterface* format, LogicalFont* font, uint32_t colour, RDReportObject* gridObject);

    // A default object reads itself from record 161 for the grid object;
    // null and the status when reading fails, 14594 when none can be made.
    [[nodiscard]] static uint32_t createFromRecord(CSRecordArchive& archive, RDReportObject* gridObject,
        RDFieldObjectInCrossTab*& out);

    uint16_t getObjectTypeCode() const override { return CrossTabTypeCode; }
    bool isFieldObjectInCrossTab() const override { return true; }
    bool supportsCanGrow() const override { return false; }
    bool isFreeStanding() const override { return false; }
    bool usesFormatPainter() const override { return false; }
    bool canMove() const override { return false; }
    // False in a locked section or report, else whether the grid object's
    // format leaves its size free.
    bool canResize() const override;
    void getBaseName(CSString& baseName) const override { baseName.Empty(); }
    RDReportObject* getContainingGrid() const override { return m_gridObject; }
    RDReportObject* getGridObject() const { return m_gridObject; }
    void setGridObject(RDReportObject* gridObject) { m_gridObject = gridObject; }
    // The rectangle at the current top-left with the new size goes to the
    // grid; without a grid the object takes the size itself.
    void setSize(const SIZE& size) override;

    bool hasGridDefinition() const override { return host() != nullptr; }
    // The grid's answer for the group of that alias.
    bool getGridGroupValueType(const CString& group, int32_t& valueType) override;

    // Hint 2 of its field takes the whole grid object out of the report;
    // hint 4 first brings the grid's highlighting up to date.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // Never formatted on its own: null and 0.
    [[nodiscard]] uint32_t createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context) override;
    // The formatted object of a grid cell with the value `source` gives
    // (none: no value). Its format formulas read `formulas`, the data
    // source of the cell (none: the context's).
    [[nodiscard]] uint32_t createFormattedObjectInGrid(PFFormattedReportObject*& out, PFFormattingContext& context,
        PFFieldValueSource* source, FormulaDataSource* formulas = nullptr);

    // Records 161 (holding 159), placement, 162.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t storeAfterPlacement(CSRecordArchive& archive) override;
    // Finds record 161, reads the field object in it and its placement for
    // the grid object's section, clears can grow, closes record 162 and
    // drops the name so that it is made again.
    [[nodiscard]] uint32_t readCrossTabRecord(CSRecordArchive& archive, RDReportObject* gridObject);
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    RDFieldObjectGridHost* host() const { return dynamic_cast<RDFieldObjectGridHost*>(m_gridObject); }

    RDReportObject* m_gridObject = nullptr;
};
