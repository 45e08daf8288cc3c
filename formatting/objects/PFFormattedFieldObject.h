#pragma once
// The printed instance of a field object in one section instance: the
// field's value for the record, the resolved field format and font, the
// value as text, and how much of it the following pages still print.
// PFFormattedFieldObjectBase holds what both kinds share; the other kind
// (numbers, currency, booleans, dates, times) prints a formatted value of
// one font, the string kind (PFFormattedStringFieldObject.h) a text
// definition laid out by the complex-script layout. Each has a variant that
// stands in a cell or label of a grid.
//
// The report field object makes them through the formatting context and
// hands them the effective field format and the value
// (PFFormattedFieldObject of report/objects/PFFormattingInterfaces.h).
#include "formatting/pages/PFFormattedReportObject.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "report/objects/PFFormattingInterfaces.h"

#include <cstdint>
#include <vector>

class CSRecordArchive;
class LogicalFont;
class RDFieldDefinitionInterface;
class RDFieldFormat;
class RDFieldObject;
class RDFontColourInstance;
class RDUseCountedFormat;

// A copy of the field's value for the record, in the layout the value
// source reads (PFFieldValueSource::read).
class PFFieldValueCopy {
public:
    // Copies the value of `valueType`; a type without a known layout, or
    // none, leaves it null. False when memory runs short.
    bool assign(int32_t valueType, const void* value);
    void clear() { m_bytes.clear(), m_present = false; }
    bool isNull() const { return !m_present; }
    const void* data() const { return !m_present ? nullptr : m_inPlace ? m_small : m_bytes.data(); }
    int32_t valueType() const { return m_valueType; }

private:
    // Numbers, dates and short texts are kept in the object itself: a
    // field object is made for every record it prints.
    static constexpr size_t SmallValueBytes = 16;
    alignas(16) uint8_t m_small[SmallValueBytes] = {};
    bool m_inPlace = false;
    std::vector<uint8_t> m_bytes;
    int32_t m_valueType = -1;
    bool m_present = false;
};

// A formatted value shared by the object, its copies and its page states.
class PFSharedFieldValue : public PFFormattedFieldValue {
public:
    PFSharedFieldValue() = default;
    // The options of `other`, unused and not yet formatted.
    PFSharedFieldValue(const PFSharedFieldValue& other) : PFFormattedFieldValue(other) {}
    PFSharedFieldValue& operator=(const PFSharedFieldValue&) = delete;
    void addUse() { ++m_uses; }
    // Deletes the value at its last use.
    void release()
    {
        if (--m_uses <= 0)
            delete this;
    }
    // Where the lines of this page begin, counted in the whole value.
    uint16_t startCharIndex = 0;
    uint16_t firstLineNumber = 0;
    int32_t heightShown = 0;
    // Not all lines fitted into the space of the page.
    uint16_t linesTruncated = 0;

private:
    int32_t m_uses = 0;
};

class PFFormattedFieldObjectState : public PFFormattedReportObjectState {
public:
    using PFFormattedReportObjectState::PFFormattedReportObjectState;
    // 1: laid out afresh on the next page from the saved position; 0: the
    // continuation shows the earlier layout below heightShown.
    uint16_t restart = 1;
};

class PFFormattedOtherFieldObjectState : public PFFormattedFieldObjectState {
public:
    PFFormattedOtherFieldObjectState(RDReportObject* object, int32_t shown, uint16_t startAt, uint16_t lineAt)
        : PFFormattedFieldObjectState(object, shown), start(startAt), line(lineAt)
    {
    }
    uint16_t start;
    uint16_t line;
};

class PFFormattedFieldObjectBase : public PFFormattedReportObjectBase, public PFFormattedFieldObject {
public:
    static constexpr uint32_t FieldNotFormatted = 29807;
    static constexpr uint32_t StateNotKept = 29804;
    static constexpr uint16_t FieldRecord = 48;
    static constexpr uint16_t FieldInGridRecord = 58;

    PFFormattedFieldObjectBase(RDReportObject* object, PFFormattedSection* section);
    PFFormattedFieldObjectBase(const PFFormattedFieldObjectBase& other);
    ~PFFormattedFieldObjectBase() override;

    // ---- what the report field object hands over ----
    void setEffectiveFormat(RDUseCountedFormat* format) override;
    void setValue(int32_t valueType, const void* value) override;

    // ---- the family's operations ----
    bool isVisible() const override;
    bool isSuppressed() const override;
    [[nodiscard]] uint32_t draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
        uint16_t throughImage, uint16_t contentOnly) override;
    [[nodiscard]] uint32_t format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort, uint32_t passOn,
        void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders) override;
    uint16_t applyTightHorizontal(uint32_t) override;
    bool canDrillDown() const override;
    bool isFieldObject() const override { return true; }
    [[nodiscard]] uint32_t writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset) override;
    // The base registrations' part for fields: the font colour and the field
    // format, through the page's indexes.
    virtual void registerSharedInstances();

    [[nodiscard]] virtual uint32_t saveState(PFPageStartInfo* nextPage, uint16_t start, uint16_t line,
        int32_t heightShown) = 0;
    virtual CString getText() const = 0;
    virtual bool hasContent() const { return false; }
    virtual void measureContent(CSPort& port, const RECT& rect, RECT& ink) = 0;
    virtual void drawContent(CSPort& port, const RECT& rect) = 0;
    virtual int32_t getLineCount(bool& noLines) const = 0;
    [[nodiscard]] virtual uint32_t layoutContent(PFFormattedFieldObjectState* state, CSPort* port, int32_t rightEdge,
        int32_t space, RECT& contentBox, FormulaDataSource* context, PFPageStartInfo* nextPage) = 0;
    virtual void setSize(int32_t newWidth, int32_t newHeight)
    {
        width = newWidth;
        height = newHeight;
    }
    [[nodiscard]] virtual uint32_t writeValueParts(CSRecordArchive& archive);
    [[nodiscard]] virtual uint32_t writeLines(CSRecordArchive& archive) = 0;
    virtual uint8_t computeRecordFlags(bool valuesIncluded) const = 0;
    // Record 58 with the grid's row and column.
    [[nodiscard]] virtual uint32_t writeInGridRecord(CSRecordArchive& archive, uint32_t row, uint32_t column,
        int32_t xOffset, int32_t yOffset);

    // ---- what the grid sets ----
    virtual void setOwnerGridObject(PFFormattedReportObjectBase*) {}
    virtual PFFormattedReportObjectBase* getGridObject() const { return nullptr; }

    // The field format resolved for the record: the effective one when it
    // is a whole holder, else the field object's own.
    RDFieldFormat* getFieldFormat() const;
    // The sub-formats the value is shown with: the effective ones the
    // field format's formulas resolved for the record over `holder`'s
    // (getFieldFormat's).
    PFShownFieldFormat getShownFormat(const RDFieldFormat& holder) const;
    RDFontColourInstance* getFontColour() const { return fontColour; }
    // The field object's font colour resolved for the record; 29807 with
    // the cause.
    [[nodiscard]] uint32_t evaluateFontColour(FormulaDataSource* context);
    LogicalFont* getFont() const;
    RDFieldObject* getFieldObject() const;
    RDFieldDefinitionInterface* getField() const;
    int32_t getValueType() const;
    const PFFieldValueCopy& getValueCopy() const { return valueHolder; }

    uint16_t textRotation = 0;

protected:
    // The value's twips per line: the font's height and external leading.
    int32_t lineHeight() const;
    // The state of this object in the page's start record; none.
    PFFormattedFieldObjectState* stateIn(PFPageStartInfo* page) const;
    // The record 48 or 58 written the common way; `gridPlace` carries the
    // row and column of record 58, `switchCheck` the 0x20 handling.
    [[nodiscard]] uint32_t writeFieldRecord(CSRecordArchive& archive, uint16_t tag, const uint32_t* gridPlace,
        int32_t xOffset, int32_t yOffset, bool switchCheck);
    [[nodiscard]] uint32_t writeCommonPart(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset);
    // The keep-together rule: an object that must stay whole and is cut is
    // made taller than the page so that it moves.
    void applyKeepTogether(uint16_t mustSplit, int32_t bottomLimit);

    PFFieldValueCopy valueHolder;
    RDFontColourInstance* fontColour = nullptr;
    RDUseCountedFormat* fieldFormat = nullptr;
    uint16_t cloneWordA = 0;
    uint16_t cloneWordB = 0;
    // The port of the last format, for the tight-horizontal measure.
    CSPort* m_measuringPort = nullptr;
};

class PFFormattedOtherFieldObject : public PFFormattedFieldObjectBase {
public:
    using PFFormattedFieldObjectBase::PFFormattedFieldObjectBase;
    PFFormattedOtherFieldObject(const PFFormattedOtherFieldObject& other);
    ~PFFormattedOtherFieldObject() override;

    bool isOtherFieldObject() const override { return true; }
    [[nodiscard]] uint32_t fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort* measuringPort) override;
    bool findText(const CString& request, uint32_t& found, uint16_t forward, int32_t, int32_t) override;
    PFFormattedReportObjectBase* clone() const override;
    void setHorizontalPageNumber(uint32_t number, uint32_t count, uint32_t) override;

    [[nodiscard]] uint32_t saveState(PFPageStartInfo* nextPage, uint16_t start, uint16_t line,
        int32_t heightShown) override;
    [[nodiscard]] uint32_t saveStateWithFlag(PFPageStartInfo* nextPage, uint16_t start, uint16_t line,
        int32_t heightShown, uint16_t restart);
    // The value's text with each no-break space as a space.
    CString getText() const override;
    bool hasContent() const override { return formattedValue != nullptr; }
    void measureContent(CSPort& port, const RECT& rect, RECT& ink) override;
    void drawContent(CSPort& port, const RECT& rect) override;
    int32_t getLineCount(bool& noLines) const override;
    [[nodiscard]] uint32_t layoutContent(PFFormattedFieldObjectState* state, CSPort* port, int32_t rightEdge,
        int32_t space, RECT& contentBox, FormulaDataSource* context, PFPageStartInfo* nextPage) override;
    [[nodiscard]] uint32_t writeValueParts(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t writeLines(CSRecordArchive& archive) override;
    uint8_t computeRecordFlags(bool valuesIncluded) const override;
    // Record 48's lines: each line of the value stacked in the object.
    bool addToPageModel(PFPageModelBuilder& builder) override;

    PFSharedFieldValue* getFormattedValue() const { return formattedValue; }
    // Replaces the shared value (a use of the new, the old released).
    void setFormattedValue(PFSharedFieldValue* value);

private:
    PFSharedFieldValue* formattedValue = nullptr;
};

// The other kind in a cell or label of a grid: placed relative to its grid
// object, never copied, never drilled into.
class PFFormattedOtherFieldObjectInGrid : public PFFormattedOtherFieldObject {
public:
    using PFFormattedOtherFieldObject::PFFormattedOtherFieldObject;
    bool isFieldObjectInGrid() const override { return true; }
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
    [[nodiscard]] uint32_t writeInGridRecord(CSRecordArchive& archive, uint32_t row, uint32_t column,
        int32_t xOffset, int32_t yOffset) override;

    POINT offset{0, 0};
    PFFormattedReportObjectBase* gridObject = nullptr;
};
