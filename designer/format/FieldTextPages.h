#pragma once
// The Font and Paragraph pages of the field format sheets, made here so
// that the sheets need not know the text pages' classes. A page that edits
// what the sheet hands it also derives from the access class of its kind,
// through which the sheet gives it its values and reads them back; a page
// without it is shown and leaves the values as they were.
#include "foundation/fonts/CSFontDescription.h"
#include "objects/text/FormatAttributeSet.h"
#include "widgets/sheets/CSPropertyPage.h"

#include <cstdint>
#include <memory>

class RDFieldDefinition;
class RDFieldManager;
class RDFormulaFieldDefinition;
class RDReportObject;
class ReportObjectSample;

// What the Font page shows: colour 0xFF000000 and spacing 0x80000000 are
// not set.
struct FieldFontValues {
    static constexpr uint32_t NotSetColour = 0xFF000000;
    static constexpr int32_t NotSetSpacing = static_cast<int32_t>(0x80000000);

    CSFontDescription font;
    uint32_t colour = NotSetColour;
    int32_t characterSpacing = NotSetSpacing;
};

class FieldFontPageAccess {
public:
    virtual ~FieldFontPageAccess() = default;
    // Before the page is shown: the edited field and object, and the values.
    virtual void setFieldFontValues(RDFieldDefinition* field, RDReportObject* object,
        const FieldFontValues& values) = 0;
    // The values as the user left them.
    virtual FieldFontValues readFieldFontValues() const = 0;
};

// What the Paragraph page edits for a string field: the line spacing and
// indent groups of the attribute set, the text interpretation and the
// reading order (-1 none), with their condition formulas (not owned; the
// page hands back the ones the user left).
struct FieldParagraphValues {
    FormatAttributeSet attributes;
    bool hasTextInterpretation = false;
    int32_t textInterpretation = 0;
    int32_t readingOrder = -1;
    RDFormulaFieldDefinition* readingOrderFormula = nullptr;
    RDFormulaFieldDefinition* textInterpretationFormula = nullptr;
    bool readingOrderFormulaMixed = false;
    bool textInterpretationFormulaMixed = false;
    // The largest the text may be (twips); 0 none.
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
};

class FieldParagraphPageAccess {
public:
    virtual ~FieldParagraphPageAccess() = default;
    // Before the page is shown: the report's fields (none in the defaults
    // sheet), field mode, the values and the sample.
    virtual void setFieldParagraphValues(RDFieldManager* fields, RDReportObject* object,
        const FieldParagraphValues& values, ReportObjectSample* sample) = 0;
    virtual FieldParagraphValues readFieldParagraphValues() const = 0;
};

std::unique_ptr<CSPropertyPage> MakeFieldFontPage();
std::unique_ptr<CSPropertyPage> MakeFieldParagraphPage();
