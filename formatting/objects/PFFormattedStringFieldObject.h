#pragma once
// The string and memo kind of formatted field object: the value becomes a
// text definition (plain, or imported when the string format reads it as
// RTF or HTML), laid out by the complex-script layout in the object's
// width; the object grows with its text, shrinks to it when textual
// objects may shrink, stops at the string format's line limit, and splits
// across pages at line boundaries of that layout. The definition and the
// layout travel with the page states, so that a continuation shows the
// same lines from where the page before stopped.
//
// Positions are those of the layout: a paragraph index in the low 16 bits
// and a line within it in the high 16 bits; charCount counts the lines
// this object shows from startPosition.
#include "formatting/objects/PFFormattedFieldObject.h"

#include <cstdint>

class RDTextDefinition;
class RDUniscribeTextLayout;

class PFFormattedStringFieldObjectState : public PFFormattedFieldObjectState {
public:
    // Takes a use of both (none allowed).
    PFFormattedStringFieldObjectState(RDReportObject* object, int32_t shown, uint32_t at,
        RDTextDefinition* definition, RDUniscribeTextLayout* layout);
    ~PFFormattedStringFieldObjectState() override;
    PFFormattedStringFieldObjectState(const PFFormattedStringFieldObjectState&) = delete;
    PFFormattedStringFieldObjectState& operator=(const PFFormattedStringFieldObjectState&) = delete;

    uint32_t position;
    RDTextDefinition* textDefinition;
    RDUniscribeTextLayout* textLayout;
};

class PFFormattedStringFieldObject : public PFFormattedFieldObjectBase {
public:
    static constexpr uint16_t ComplexStringRecord = 49;
    static constexpr uint16_t ComplexStringEndRecord = 50;
    static constexpr uint16_t ComplexStringInGridRecord = 59;
    static constexpr uint16_t ComplexStringInGridEndRecord = 60;

    using PFFormattedFieldObjectBase::PFFormattedFieldObjectBase;
    PFFormattedStringFieldObject(const PFFormattedStringFieldObject& other);
    ~PFFormattedStringFieldObject() override;

    bool isStringFieldObject() const override { return true; }
    [[nodiscard]] uint32_t fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort* measuringPort) override;
    bool findText(const CString& request, uint32_t& found, uint16_t forward, int32_t, int32_t) override;
    PFFormattedReportObjectBase* clone() const override;
    [[nodiscard]] uint32_t writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset) override;
    bool addToPageModel(PFPageModelBuilder& builder) override;
    [[nodiscard]] uint32_t writeInGridRecord(CSRecordArchive& archive, uint32_t row, uint32_t column,
        int32_t xOffset, int32_t yOffset) override;
    // With complex formatting allowed, the font colour of every element.
    void registerSharedInstances() override;

    [[nodiscard]] uint32_t saveState(PFPageStartInfo* nextPage, uint16_t start, uint16_t line,
        int32_t heightShown) override;
    // The definition's plain text, paragraphs joined by "\r\n".
    CString getText() const override;
    bool hasContent() const override { return textDefinition != nullptr; }
    void measureContent(CSPort& port, const RECT& rect, RECT& ink) override;
    // The lines of this page from startPosition.
    void drawContent(CSPort& port, const RECT& rect) override;
    int32_t getLineCount(bool& noLines) const override;
    [[nodiscard]] uint32_t layoutContent(PFFormattedFieldObjectState* state, CSPort* port, int32_t rightEdge,
        int32_t space, RECT& contentBox, FormulaDataSource* context, PFPageStartInfo* nextPage) override;
    [[nodiscard]] uint32_t writeLines(CSRecordArchive& archive) override;
    uint8_t computeRecordFlags(bool valuesIncluded) const override;

    // The value as paragraphs; 14594 when memory runs short.
    [[nodiscard]] uint32_t buildTextDefinition();
    // The layout of the definition for the object's width (its height when
    // rotated) on `port`; 14596 without a port or definition.
    [[nodiscard]] uint32_t buildLayout(CSPort* port);

    RDTextDefinition* getTextDefinition() const { return textDefinition; }
    RDUniscribeTextLayout* getTextLayout() const { return textLayout; }

    uint32_t startPosition = 0;
    int32_t charCount = 0;

protected:
    // A state sharing the definition and layout; 14594 when it cannot be
    // made or kept.
    [[nodiscard]] uint32_t addState(PFPageStartInfo* nextPage, uint32_t position, int32_t shown, uint16_t restart);
    // The layout's line number of a position; 0 for none.
    int32_t lineNumberOf(uint32_t position) const;
    // The record 49 or 59 and the lines' records, then the closing record.
    [[nodiscard]] uint32_t writeComplexRecord(CSRecordArchive& archive, uint16_t tag, uint16_t endTag,
        const uint32_t* gridPlace, int32_t xOffset, int32_t yOffset);
    // Whether the layout is one run in the field's own font and colour.
    bool isUniformInFieldFont() const;
    void setShared(RDTextDefinition* definition, RDUniscribeTextLayout* layout);

    RDTextDefinition* textDefinition = nullptr;
    RDUniscribeTextLayout* textLayout = nullptr;
};

class PFFormattedStringFieldObjectInGrid : public PFFormattedStringFieldObject {
public:
    using PFFormattedStringFieldObject::PFFormattedStringFieldObject;
    bool isFieldObjectInGrid() const override { return true; }
    bool isStringFieldObjectInGrid() const override { return true; }
    PFFormattedReportObjectBase* clone() const override { return nullptr; }
    bool canDrillDown() const override { return false; }
    PFFormattedSection* getFormattedSection() const override;
    // The bounds inside the border at the grid position (the page-side
    // geometry keeps to the object's own x and y).
    RECT getGridContentRect() const;
    void setOwnerGridObject(PFFormattedReportObjectBase* grid) override { gridObject = grid; }
    PFFormattedReportObjectBase* getGridObject() const override { return gridObject; }
    // The grid's position plus the offset.
    POINT getGridPosition() const;

    POINT offset{0, 0};
    PFFormattedReportObjectBase* gridObject = nullptr;
};

// The formatted object of `kind` for the field object `object` in
// `section`, as a formatting context makes it; none when memory runs
// short.
PFFormattedFieldObject* MakeFormattedFieldObject(PFFormattedFieldObject::Kind kind, RDReportObject& object,
    PFFormattedSection* section);
