#pragma once
// The page image of an OLAP grid's section heading: one formatted row per
// row of the heading's model, each with the formatted labels of that row,
// their texts worked out for the current record. The formatted OLAP grid
// makes it, formats it from the heading row its saved state names, lets
// it split at the page end, draws it before the grid body, asks it for
// hits and text matches, and has it write records 85 and 86.
#include "formatting/grid/PFFormattedGridCell.h"
#include "formatting/objects/PFFormattedTextObject.h"

#include <cstdint>

class PFFormattedOLAPGridObject;
class PFFormattedOlapSectHeadObject;
class RDOlapGridSectionHeadingObject;
class RDSectHeadElement;
struct RDSectHeadRow;

// A heading label: a text object showing its element's member for the
// record, never copied onto further horizontal pages.
class PFFormattedTextObjectInSectHead : public PFFormattedTextObject {
public:
    explicit PFFormattedTextObjectInSectHead(RDReportObject* object);

    bool isTextObjectInSectHead() const override { return true; }
    PFFormattedReportObjectBase* clone() const override { return nullptr; }
    // The next match of `text` in the page text from `found` (clamped to
    // its length); the direction is not used.
    bool findText(const CString& text, uint32_t& found, uint16_t forward, int32_t a, int32_t b) override;

    // The text for the record put into the report text object, the own
    // text kept; with `showDimensionName` the dimension's text, " = " and
    // the value. 14596 without an element.
    [[nodiscard]] uint32_t computeLabelText(FormulaDataSource* context, uint16_t showDimensionName);
    // The page text (own text) into the report text object, when the
    // member comes from fields or the flag is set.
    void applyPageText(uint16_t showDimensionName);
    void restoreOwnText(uint16_t showDimensionName);
    // The heading's entry for the label's report object, whose member the
    // label shows.
    void setObjectEntry(RDSectHeadElement* entry) { element = entry; }

    RDSectHeadElement* element = nullptr;
    CString ownText;
    CString pageText;
    PFFormattedOlapSectHeadObject* heading = nullptr;

private:
    bool takesMemberFromFields() const;
    // The first non-empty value text of the element's fields for the
    // record; empty when none gives one.
    [[nodiscard]] uint32_t valueFromFields(FormulaDataSource* context, CString& value);
    // The label's own text, or the named parameter's value for the
    // record; with the grid's fetch option, the server's name of the
    // member so named (the parameter's own value without a server
    // dimension). It becomes the condition's parameter value.
    [[nodiscard]] uint32_t valueFromParameter(FormulaDataSource* context, CString& value);
    // The condition's server dimension's text (its first name when the
    // server gives none); the element's caption without a server
    // dimension.
    CString dimensionText() const;
    void showText(const CString& text);
};

class PFFormattedTextObjectInSectHeadList : public PFFormattedGridList<PFFormattedTextObjectInSectHead> {};

// One formatted row of the heading; it owns its labels.
class PFFormattedSectHeadRow : public PFFormattedGridEntity {
public:
    PFFormattedSectHeadRow(PFFormattedOlapSectHeadObject* owner, const RDSectHeadRow* definition, int32_t height,
        int32_t left, int32_t top);
    ~PFFormattedSectHeadRow() override;

    int32_t getHeight() const override { return rowHeight; }
    void setHeight(int32_t value) override { rowHeight = value; }
    uint16_t collectFindMatches(const CString& text, uint16_t forward, int32_t a, int32_t b) override;
    // The x of the heading's grid.
    int32_t getGridLeft() const override;

    PFFormattedTextObjectInSectHead* getObject(uint16_t index) const;
    int32_t getObjectCount() const { return objects.getSize(); }
    // Appends `label` (taken only when it returns true).
    bool addObject(PFFormattedTextObjectInSectHead* label);
    // The labels' saved states go from `nextPage`.
    void removeObjectStates(PFPageStartInfo* thisPage, PFPageStartInfo* nextPage);
    // Cuts the row at `limit.y`, label by label from the last; `rowKept` 0
    // when the row must start afresh on the next page. 14596 when the
    // running top passes the limit.
    [[nodiscard]] uint32_t cutRow(uint16_t& rowKept, POINT limit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort* measuringPort);
    // The index of the model row among the heading's rows; -1.
    int32_t getDefinitionIndex() const;

    PFFormattedTextObjectInSectHeadList objects;
    int32_t rowHeight;
    PFFormattedOlapSectHeadObject* heading;
    const RDSectHeadRow* rowDefinition;
};

class PFFormattedSectHeadRows : public PFFormattedGridList<PFFormattedSectHeadRow> {};

class PFFormattedOlapSectHeadObject : public PFFormattedReportObjectBase {
public:
    static constexpr uint16_t HeadingRecord = 85;
    static constexpr uint16_t HeadingEndRecord = 86;
    static constexpr uint16_t PageRecordVersion = 0x550;

    explicit PFFormattedOlapSectHeadObject(RDOlapGridSectionHeadingObject* heading);
    // Every row goes, with its labels.
    ~PFFormattedOlapSectHeadObject() override;

    // Every label of every row with its border; the last draw's status.
    [[nodiscard]] uint32_t draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
        uint16_t throughImage, uint16_t contentOnly) override;
    // The rows of the model from `startRow` that begin above `bottomLimit`;
    // where the next page resumes in `resumeRow` and `resumeRowStarted`.
    [[nodiscard]] uint32_t formatHeading(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
        PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
        uint32_t passOn, void* processingContext, uint16_t atTopOfPage, uint16_t startRow);
    // One row's labels: `more` when the row does not end on this page,
    // `discard` when it shows nothing.
    [[nodiscard]] uint32_t formatRow(PFFormattedSectHeadRow& row, uint16_t& discard, int32_t rightEdge,
        int32_t bottomLimit, PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context,
        CSPort* measuringPort, uint32_t passOn, void* processingContext, uint16_t atTopOfPage, uint16_t isFirstRow,
        uint16_t continued, uint16_t& more, PFFormattedSection* section, uint16_t fullFormat);
    // Cuts the heading at `limit.y` between rows or inside one; the resume
    // point goes into the grid's state in `nextPage`.
    [[nodiscard]] uint32_t fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort* measuringPort) override;
    // Record 85, each visible label's in-grid record, record 86.
    [[nodiscard]] uint32_t writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset) override;
    // The heading's and the visible labels' objects and formats.
    void registerSharedInstances();
    // 0 outside; 1 inside with the label's count over all rows (or -1 and
    // the heading itself when no label holds the point).
    uint16_t hitTest(int32_t px, int32_t py, int32_t& objectIndex, uint32_t& second,
        PFFormattedReportObjectBase*& object) const;
    PFFormattedReportObjectBase* findObjectFor(const RDReportObject* object);
    // The labels moved as the heading was, against `object`.
    void alignTextObjects(const PFFormattedReportObjectBase* object);
    // The rows holding matches, in reading order; whether any matched.
    uint16_t collectFindEntities(PFFormattedGridEntityList& list, const CString& text, int32_t a, int32_t b);
    // Takes the row out of `rows` and deletes it; a row not in `rows` is
    // left alone. Always true.
    bool removeRow(PFFormattedSectHeadRow* row);
    void deleteRows() { rows.deleteElements(); }

    RDOlapGridSectionHeadingObject* getHeadingObject() const { return headingObject; }
    uint16_t getExtraOption() const;

    PFFormattedOLAPGridObject* grid = nullptr;
    PFFormattedSectHeadRows rows;
    uint16_t resumeRow = 0;
    uint16_t resumeRowStarted = 1;
    // The context the grid formats with; its labels are made through it.
    PFFormattingContext* formattingContext = nullptr;

private:
    RDOlapGridSectionHeadingObject* headingObject;
};
