#pragma once
// The cells of a formatted grid part: each holds the formatted summary
// values of one value-grid cell, entry i belonging to summary object i of
// the definition cell (a missing value, object or one that does not fit
// leaves a null entry). A cross-tab cell keeps its objects in a small field
// grid laid out like the definition cell's summaries; an OLAP cell holds
// one value.
#include "formatting/grid/PFFormattedGridLists.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSPort;
class CSRecordArchive;

class DSGridCell;
class FormulaDataSource;
class PFFormattedGridObject;
class PFFormattedReportObjectBase;
class PFFormattedReportObjectList;
class RDGridCell;
class RDFieldDefinition;


// What cells, labels and section-heading rows share: a rectangle in the
// grid, the objects that match the current text search and at most one
// formatted object of their own, which they delete.
class PFFormattedGridEntity : public CSObject {
public:
    PFFormattedGridEntity() = default;
    ~PFFormattedGridEntity() override;
    PFFormattedGridEntity(const PFFormattedGridEntity&) = delete;
    PFFormattedGridEntity& operator=(const PFFormattedGridEntity&) = delete;

    virtual int32_t getHeight() const { return height; }
    virtual void setHeight(int32_t value) { height = value; }
    // Empties `matches`, then lists each object once per occurrence of
    // `text`; whether any was found.
    virtual uint16_t collectFindMatches(const CString& text, uint16_t forward, int32_t a, int32_t b) = 0;
    // The x of the grid part holding the entity.
    virtual int32_t getGridLeft() const = 0;
    // Appends `object` to `matches` (made on first use); nothing when
    // memory is short.
    void addMatch(PFFormattedReportObjectBase* object);
    void clearMatches();
    const PFFormattedReportObjectList* getMatches() const { return matches; }
    PFFormattedReportObjectBase* getFormattedObject() const { return formattedObject; }
    // Deletes the owned object, if any, and forgets it; a formatting pass
    // starts with it so that a second pass leaves no stale object behind.
    void deleteFormattedObject();
    // Takes `object` (none allowed) in place of the owned one, which goes.
    void setFormattedObject(PFFormattedReportObjectBase* object);

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

protected:
    // Every occurrence of `text` in `object` from position 0 on.
    void collectObjectMatches(PFFormattedReportObjectBase* object, const CString& text, uint16_t forward, int32_t a,
        int32_t b);

private:
    PFFormattedReportObjectList* matches = nullptr;
    PFFormattedReportObjectBase* formattedObject = nullptr;
};

class PFFormattedGridCell : public PFFormattedGridEntity {
public:
    explicit PFFormattedGridCell(PFFormattedGridObject* owner) : grid(owner) {}

    uint16_t collectFindMatches(const CString& text, uint16_t forward, int32_t a, int32_t b) override;
    int32_t getGridLeft() const override;
    // Every object with its border, shifted by the offset and the cell's
    // place; the first failure.
    [[nodiscard]] virtual uint32_t drawObjects(CSPort& port, const RECT* band, int32_t xOffset, int32_t yOffset,
        uint16_t throughImage);
    // The objects' in-grid records at the cell's table place; empty places
    // write nothing.
    [[nodiscard]] virtual uint32_t storeObjects(CSRecordArchive& archive, uint32_t tableRow, uint32_t tableColumn,
        int32_t xOffset, int32_t yOffset);
    virtual uint16_t getObjectCount() const = 0;
    virtual PFFormattedReportObjectBase* getObject(uint16_t index) const = 0;
    // Takes `object` (none allowed: a null entry); 14594 when it cannot.
    [[nodiscard]] virtual uint32_t addObject(PFFormattedReportObjectBase* object) = 0;
    // One formatted object per summary object of `definition`, from the
    // values of `values`; 29785 with the cause when one cannot be
    // formatted, 14594 when memory runs out.
    [[nodiscard]] virtual uint32_t fill(FormulaDataSource* context, CSPort* port, RDGridCell* definition,
        DSGridCell* values);
    // The value of summary `index` of `definition` that `values` holds, in
    // the layout of its field's value type; none when it has none.
    virtual bool makeValue(RDGridCell* definition, DSGridCell* values, uint16_t index, const void*& value) = 0;

    PFFormattedGridObject* grid;
    uint16_t rowIndex = 0;
    uint16_t columnIndex = 0;
};

// A cell's objects in rows of `columnCount`; it owns them.
class PFFormattedFieldGrid : public CSObject {
public:
    PFFormattedFieldGrid() = default;
    ~PFFormattedFieldGrid() override;
    PFFormattedFieldGrid(const PFFormattedFieldGrid&) = delete;
    PFFormattedFieldGrid& operator=(const PFFormattedFieldGrid&) = delete;

    // Appends, growing by a row of capacity when full; 14594.
    [[nodiscard]] uint32_t add(PFFormattedReportObjectBase* object);
    PFFormattedReportObjectBase* get(uint16_t index) const { return index < count ? items[index] : nullptr; }

    uint16_t count = 0;
    uint16_t columnCount = 1;
    uint16_t rowCount = 1;
    PFFormattedReportObjectBase** items = nullptr;

private:
    uint32_t capacity = 0;
};

class PFFormattedCrossTabCell : public PFFormattedGridCell {
public:
    // The field grid takes the definition cell's summary layout.
    PFFormattedCrossTabCell(PFFormattedGridObject* owner, RDGridCell* definition);

    uint16_t getObjectCount() const override { return summaries.count; }
    PFFormattedReportObjectBase* getObject(uint16_t index) const override { return summaries.get(index); }
    [[nodiscard]] uint32_t addObject(PFFormattedReportObjectBase* object) override { return summaries.add(object); }
    bool makeValue(RDGridCell* definition, DSGridCell* values, uint16_t index, const void*& value) override;

    PFFormattedFieldGrid summaries;
};

// An OLAP cell's one value is the entity's formatted object.
class PFFormattedOLAPGridCell : public PFFormattedGridCell {
public:
    using PFFormattedGridCell::PFFormattedGridCell;

    uint16_t getObjectCount() const override { return 1; }
    PFFormattedReportObjectBase* getObject(uint16_t) const override { return getFormattedObject(); }
    // Replaces the value object.
    [[nodiscard]] uint32_t addObject(PFFormattedReportObjectBase* object) override;
    // The scratch cell holds no value.
    bool makeValue(RDGridCell* definition, DSGridCell* values, uint16_t index, const void*& value) override;
};
