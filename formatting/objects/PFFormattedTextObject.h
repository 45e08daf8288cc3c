#pragma once
// The printed instance of a text object in one section instance: the text
// of this record (embedded fields replaced by their values, formatted as
// the field element says; an RTF or HTML value imported into paragraphs of
// its own), laid out by the complex-script layout in the object's width,
// grown or shrunk to it, split at the page end line by line, and drawn as
// the lines of this page. A horizontal page number embedded in the text is
// held between two tag elements so that each horizontal page can rewrite
// it.
#include "formatting/pages/PFFormattedReportObject.h"

#include <cstdint>

class LogicalFont;
class PFFormattingContext;
class RDParagraph;
class RDTextDefinition;
class RDTextObject;
class RDUniscribeTextLayout;

// What the report text object overrides for its instance: 0x01 the text
// is given as a plain string, 0x02 the font, 0x04 the colour, 0x08 the
// paragraphs' alignment.
struct PFTextOptions {
    static constexpr uint32_t PlainText = 0x01;
    static constexpr uint32_t Font = 0x02;
    static constexpr uint32_t Colour = 0x04;
    static constexpr uint32_t Alignment = 0x08;

    uint32_t flags = 0;
    CString text;
    LogicalFont* font = nullptr;
    uint32_t colour = 0;
    int32_t alignment = 0;

    // The overrides the text object holds.
    static PFTextOptions of(const RDTextObject& object);
};

class PFFormattedTextObjectState : public PFFormattedReportObjectState {
public:
    // Takes a use of both (none allowed).
    PFFormattedTextObjectState(RDReportObject* object, int32_t shown, uint32_t at, uint16_t restartWord,
        RDTextDefinition* definition, RDUniscribeTextLayout* layout);
    ~PFFormattedTextObjectState() override;
    PFFormattedTextObjectState(const PFFormattedTextObjectState&) = delete;
    PFFormattedTextObjectState& operator=(const PFFormattedTextObjectState&) = delete;

    uint32_t position;
    // 0: the text is done; the continuation prints nothing.
    uint16_t restart;
    RDTextDefinition* textDefinition;
    RDUniscribeTextLayout* textLayout;
};

class PFFormattedTextObject : public PFFormattedReportObjectBase {
public:
    static constexpr uint32_t FormatsNotResolved = 29789;
    static constexpr uint32_t EmbeddedFieldNotFormatted = 29792;
    static constexpr uint32_t StateNotKept = 29804;
    static constexpr uint16_t FieldTextRecord = 49;
    static constexpr uint16_t FieldTextEndRecord = 50;
    static constexpr uint16_t PlainTextRecord = 51;
    static constexpr uint16_t InGridRecord = 59;
    static constexpr uint16_t InGridEndRecord = 60;
    static constexpr uint16_t PlainInGridRecord = 61;

    PFFormattedTextObject(RDReportObject* object, PFFormattedSection* section);
    PFFormattedTextObject(const PFFormattedTextObject& other);
    ~PFFormattedTextObject() override;

    // Where embedded fields read their values for the record; none: they
    // print empty.
    void setFormattingContext(PFFormattingContext* context) { formattingContext = context; }

    bool isVisible() const override;
    [[nodiscard]] uint32_t draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
        uint16_t throughImage, uint16_t contentOnly) override;
    [[nodiscard]] uint32_t format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort, uint32_t passOn,
        void* processingContext, uint16_t mustSplit, uint16_t allowPlaceholders) override;
    [[nodiscard]] uint32_t fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort* measuringPort) override;
    bool findText(const CString& request, uint32_t& found, uint16_t forward, int32_t, int32_t) override;
    [[nodiscard]] uint32_t writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset) override;
    bool addToPageModel(PFPageModelBuilder& builder) override;
    // Record 59 with the row and column, the lines' records and record 60
    // (a section-heading label).
    [[nodiscard]] virtual uint32_t writeInGridRecord(CSRecordArchive& archive, uint32_t row, uint32_t column,
        int32_t xOffset, int32_t yOffset);
    // The font colour of every element that is not a tag.
    virtual void registerSharedInstances();
    PFFormattedReportObjectBase* clone() const override;
    void setHorizontalPageNumber(uint32_t number, uint32_t count, uint32_t) override;

    // The text of the record: the report text itself when it embeds no
    // field, else a copy with each field's value. 29792 with the cause
    // when a field cannot be formatted, 14594 when memory runs short.
    [[nodiscard]] uint32_t prepareText(const PFTextOptions& options, const RDTextDefinition* source,
        bool dropEmptyFieldLines, RDTextDefinition*& prepared);
    // The layout of `definition` on `port` in `extent` twips; 14596
    // without a port.
    [[nodiscard]] uint32_t createLayout(CSPort* port, RDTextDefinition* definition, int32_t extent);

    RDTextDefinition* getTextDefinition() const { return textDefinition; }
    RDUniscribeTextLayout* getTextLayout() const { return textLayout; }
    RDTextObject* getTextObject() const;
    bool holdsHorizontalPageNumber() const { return horizontalPageNumber != 0; }

    uint16_t printable = 1;
    uint16_t hasContent = 1;
    uint32_t startPosition = 0;
    int32_t lineCount = 0;
    uint16_t hasFieldText = 0;

protected:
    void setShared(RDTextDefinition* definition, RDUniscribeTextLayout* layout);
    int32_t lineNumberOf(uint32_t position) const;
    int32_t rotation() const;
    // The report object's insets across and down.
    int32_t insetsAcross() const;
    int32_t insetsDown() const;
    [[nodiscard]] uint32_t addState(PFPageStartInfo* nextPage, uint32_t position, int32_t shown, uint16_t restart);
    [[nodiscard]] uint32_t writeTextRecord(CSRecordArchive& archive, uint16_t tag, uint16_t endTag,
        const uint32_t* gridPlace, int32_t xOffset, int32_t yOffset);
    // Appends the value of the field element to `paragraph` (or, imported,
    // as paragraphs of `target`); whether its text was empty.
    [[nodiscard]] uint32_t appendFieldValue(RDTextDefinition& target, RDParagraph*& paragraph,
        const class RDFieldElement& element, const PFTextOptions& options, bool& empty);

    RDTextDefinition* textDefinition = nullptr;
    RDUniscribeTextLayout* textLayout = nullptr;
    PFFormattingContext* formattingContext = nullptr;
    CSPort* measuringPort = nullptr;
    uint16_t horizontalPageNumber = 0;
};

// A text object in a cell of a grid or cross-tab: placed by its offsets in
// the cell, never copied.
class PFFormattedTextObjectInGrid : public PFFormattedTextObject {
public:
    using PFFormattedTextObject::PFFormattedTextObject;
    bool isTextObjectInGrid() const override { return true; }
    PFFormattedReportObjectBase* clone() const override { return nullptr; }
    PFFormattedSection* getFormattedSection() const override;
    POINT getSectionOrigin() const override;
    // The bounds inside the border at the grid position (the page-side
    // geometry keeps to the object's own x and y).
    RECT getGridContentRect() const;
    // The cell's position plus the offsets.
    POINT getCellPosition() const;
    // Record 59 when the report text embeds fields (then its lines and
    // record 60), else 61.
    [[nodiscard]] uint32_t writeCellRecord(CSRecordArchive& archive, uint32_t row, uint32_t column,
        int32_t xOffset, int32_t yOffset);

    int32_t cellOffsetX = 0;
    int32_t cellOffsetY = 0;
    // The grid cell's formatted object that holds it; not owned.
    PFFormattedReportObjectBase* cell = nullptr;
};
