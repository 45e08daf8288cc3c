#pragma once
// What the report style tests share: a report as the designer makes it,
// with the real kinds of object and the real formats, and the few objects
// a test places in it by hand.
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDTextObject.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSectionOptions.h"
#include "report/styles/RDReportStyle.h"
#include "tests/commands/formats/ColumnAlignmentInstalled.h"
#include "tests/objects/drawing/RealFormatsInstalled.h"
#include "tests/report/editing/EditingTestSupport.h"

namespace styletest {

using namespace reporttest;

inline LogicalFont* newFont(RDSection* section)
{
    return NewObjectFonts::getFont(section->getReportDefinition(), NewObjectFonts::TextKind);
}

// A text object of `bounds` in the section, attached to `guideline`
// when given.
inline RDTextObject* placeText(RDSection* section, const RECT& bounds, const char16_t* value,
    RDGuideline* guideline = nullptr)
{
    RDTextObject* object = nullptr;
    EXPECT_EQ(CreateTextObject(object, section, CString(value), newFont(section), 0), Status::Ok);
    section->addObject(object);
    object->setBounds(bounds);
    if (guideline) {
        EXPECT_TRUE(object->attachToGuideline(guideline));
    }
    return object;
}

inline RDFieldObject* placeField(RDSection* section, const RECT& bounds, RDFieldDefinition* field,
    RDGuideline* guideline = nullptr)
{
    auto* object = new RDFieldObject(section, field, newFont(section), 0, true);
    section->addObject(object);
    object->setBounds(bounds);
    if (guideline) {
        EXPECT_TRUE(object->attachToGuideline(guideline));
    }
    return object;
}

inline RDLineObject* placeLine(RDSection* section, const RECT& bounds)
{
    auto* line =
        new RDLineObject(section, bounds.left, bounds.top, section, bounds.right, bounds.bottom, 1, 20, 0, false);
    section->addObject(line);
    return line;
}

inline RDBoxObject* placeBox(RDSection* section, const RECT& bounds)
{
    auto* box = new RDBoxObject(section, bounds.left, bounds.top, section, bounds.right, bounds.bottom, 1, 20, 0,
        false, 0xFFFFFFFF, false, false);
    section->addObject(box);
    return box;
}

// The section snaps its objects to guidelines: a style keeps the empty
// guidelines laid in it, which it drops where objects are placed freely.
inline void snapToGuidelines(RDSection* section)
{
    RDSectionOptions options = section->getSectionOptions();
    options.freeFormPlacement = 0;
    EXPECT_EQ(section->setSectionOptions(options), Status::Ok);
}

// A summary of a number field of the report.
inline RDSummaryFieldDefinition* addSummary(EditedReport& report)
{
    RDFieldDefinition* amount = report.report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    auto* summary = new RDSummaryFieldDefinition(report.report.fields, u"Sum", amount, nullptr);
    EXPECT_TRUE(report.report.fields->addField(summary));
    return summary;
}

inline const RDAdornmentTypeInterface& borderOf(const RDReportObject& object)
{
    return *object.getDesignAdornmentType();
}

// The real formats, and the column alignment that applying a style runs.
class ReportStyleTest : public ReportTest {
protected:
    drawingtest::RealFormatsInstalled m_formats;
    commandstest::ColumnAlignmentInstalled m_columnAlignment;
};

} // namespace styletest
