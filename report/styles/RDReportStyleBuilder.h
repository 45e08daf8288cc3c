#pragma once
// The steps of applyReportStyle on one report definition: what it draws
// (RDReportStyleDrawing.cpp) and what it places and formats
// (RDReportStyleObjects.cpp). Every change goes through the definition's
// editing operations, so the views hear each one.
#include "platform/base/WinTypes.h"
#include "report/styles/RDReportStyle.h"
#include "report/styles/RDReportStyleLooks.h"

#include <cstdint>
#include <vector>

class LogicalFont;
class RDArea;
class RDFieldDefinitionInterface;
class RDGuideline;
class RDReportDefinition;
class RDReportObject;
class RDSection;

namespace RDReportStyle {

// How a line or box the style draws looks.
struct DrawingLook {
    int32_t width = LineWidth;
    uint32_t colour = 0;
    bool extendToBottom = false;
};

RDSection* firstSection(RDArea* area);
RDSection* lastSection(RDArea* area);
bool isSummaryObject(const RDReportObject& object);
bool isTextLike(const RDReportObject& object);
// The objects connected to a guideline, in connection order.
std::vector<RDReportObject*> connectedObjects(const RDGuideline* guideline);
// The guideline holding the most text objects, the lower of two with as
// many; none when no guideline holds one.
RDGuideline* guidelineWithMostTexts(const RDSection* section);

class Builder {
public:
    Builder(RDReportDefinition& definition, int32_t style) : m_definition(definition), m_style(style) {}

    // ---- drawing (RDReportStyleDrawing.cpp) ----
    // Deletes the lines (then the boxes) of every section, last found first.
    [[nodiscard]] uint32_t removeDrawingObjects(bool lines);
    // The table styles' column lines and boxes.
    [[nodiscard]] uint32_t decorateTable();
    // Each page header section with static pictures beside its text: the
    // text's guideline goes down below the lowest picture.
    [[nodiscard]] uint32_t clearPageHeaderPictures();
    // The separator lines of the styles that break between their parts.
    [[nodiscard]] uint32_t drawSeparators();
    // An area of one section prints exactly when the section holds objects.
    [[nodiscard]] uint32_t printWhenFilled(RDArea* area);

    // ---- fields, labels and looks (RDReportStyleObjects.cpp) ----
    // The report title and print date of the page header, the page number
    // of the page footer and the report footer's "Grand Total:" label.
    [[nodiscard]] uint32_t placeStandardFields();
    // For every group: its name fields and the look of its sections; then
    // the look of the report footer.
    [[nodiscard]] uint32_t styleGroupsAndFooter();

private:
    // A new line or box of `section` (RDNewObjects.h) in the look, appended
    // to the section: across `bounds`, respectively from `start` to `end`
    // of `endSection`.
    [[nodiscard]] uint32_t addDrawingObject(bool box, RDSection* section, const RECT& bounds,
        const DrawingLook& look);
    [[nodiscard]] uint32_t addSpanningObject(bool box, RDSection* section, const POINT& start,
        RDSection* endSection, const POINT& end, const DrawingLook& look);
    // Lines between the columns of the most connected guideline of
    // `columns` and a box around them, from `top` of `section` down to
    // `bottom` of `endSection`; `box` gets the box's edges.
    [[nodiscard]] uint32_t drawColumns(RDSection* columns, RDSection* section, int32_t top, RDSection* endSection,
        int32_t bottom, RECT& box, const DrawingLook& lines);
    // The top and bottom of the table's column lines: from the page
    // header's text down to the page footer's first guideline.
    int32_t tableTop(RDSection* pageHeader);
    static int32_t tableBottom(RDSection* pageFooter);
    [[nodiscard]] uint32_t addSeparator(RDSection* section, int32_t y, const DrawingLook& look);
    [[nodiscard]] uint32_t separateSummaries(RDSection* footer, const DrawingLook& look);
    int32_t defaultLineHeight() const;

    [[nodiscard]] uint32_t placeReportTitle(RDSection* header);
    [[nodiscard]] uint32_t placePrintDate(RDSection* header);
    [[nodiscard]] uint32_t placePageNumber(RDSection* footer);
    [[nodiscard]] uint32_t placeTotalLabel(RDSection* footer);
    // The section's field object for the special field of `kind`; none.
    RDReportObject* findSpecialField(const RDSection* section, uint32_t kind) const;
    // A new field object of `section` for `field`, at `x` on the guideline;
    // none (and 0) when the guideline lies too high for it.
    [[nodiscard]] uint32_t placeNewField(RDFieldDefinitionInterface* field, RDSection* section, RDGuideline* guideline,
        int32_t x, RDReportObject*& made);
    // The special field of `kind` at the left edge of the guideline:
    // `object` when the section holds one, else a new one (none when it
    // does not fit above the guideline).
    [[nodiscard]] uint32_t putSpecialField(uint32_t kind, RDSection* section, RDGuideline* guideline,
        RDReportObject*& object);
    // Connects an object to the guideline and moves it to (x, on the line).
    [[nodiscard]] uint32_t moveOntoGuideline(RDReportObject* object, RDGuideline* guideline, int32_t x);
    [[nodiscard]] uint32_t placeGroupName(int32_t group, RDSection* section, int32_t& nextX);
    [[nodiscard]] uint32_t styleSection(RDSection* section, bool firstGroup, bool header, bool reportFooter);
    // The object's text in bold, not underlined, `height` twips high when
    // not 0, in the look's colour, and its border as the look sets it.
    [[nodiscard]] uint32_t applyLook(RDReportObject* object, const ObjectLook& look, int32_t height = 0);
    // The colour of the object's text (hint 1020); nothing for an object
    // whose text takes no colour.
    [[nodiscard]] uint32_t setTextColour(RDReportObject* object, uint32_t colour);
    LogicalFont* styledFont(const LogicalFont* font, int32_t height) const;
    [[nodiscard]] uint32_t setAlignment(RDReportObject* object, int32_t alignment);

    RDReportDefinition& m_definition;
    int32_t m_style;
};

} // namespace RDReportStyle
