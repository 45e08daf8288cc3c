// Every editing operation of the definition tells the views its hint with
// the change record of its kind, and marks the document modified.
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "report/editing/RDEditHints.h"
#include "report/editing/RDFontChange.h"
#include "report/sections/RDGuideline.h"
#include "tests/report/ObjectFormatsDouble.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <functional>
#include <string>

using namespace reporttest;

namespace {

// A hint without a record reaches the views with the document's plain one.
const CRuntimeClass* const noRecord = RUNTIME_CLASS(CSChangeData);

// One update that a view is expected to get. The class is compared by the address of its runtime
// class, so a record of a derived class does not pass for its base.
struct Heard {
    int32_t hint;
    const CRuntimeClass* record;
};

// One row of the big test: an edit, and the updates it must cause in exactly this order.
struct EditCase {
    const char* name;
    // Prepares the report and then edits it. An ASSERT in here leaves only this function, so the
    // comparison of updates still follows.
    std::function<void(EditedReport&)> edit;
    std::vector<Heard> expected;
};

// Creates a section of the detail area but leaves inserting it to the caller. Creating one tells
// the views nothing, as the insert case shows: it clears nothing and expects a single hint.
RDSection* newDetailSection(EditedReport& report, uint16_t number)
{
    RDAreaPair* detail = report.definition().getDetailArea();
    return detail->createSection(true, number);
}

// The object is 500 wide (600 - 100) and 100 high (120 - 20); the cases below choose their sizes
// and moves to suit this.
TestObject* placedObject(EditedReport& report)
{
    return place(report.detail(), RECT{100, 20, 600, 120}, TestObject::Kind::text);
}

// Starts with the text "2", so that the formula text case, which sets "3", really changes
// something.
RDFieldDefinitionInterface* formulaNamed(EditedReport& report, const char16_t* name)
{
    return report.report.addFormula(name, u"2");
}

class EditHintsTest : public ReportTest {};

// Runs each row on a fresh report: it clears the modified flag, performs the edit, drops the field
// manager's hints and compares the rest by position.
TEST_F(EditHintsTest, EachEditTellsTheViewsItsHintAndRecord)
{
    using namespace RDEditHints;
    // Where a row needs preparation that may cause hints of its own, it clears the view's list
    // just before the edit. Only what comes after the last clearing is compared.
    const std::vector<EditCase> cases = {
        {"section height", [](EditedReport& r) { r.definition().changeSectionHeight(r.detail(), 1500, true); },
            {{SectionHeight, RUNTIME_CLASS(RDChangeSectionHeightData)}}},
        {"insert section",
            [](EditedReport& r) { ASSERT_EQ(r.definition().insertSection(newDetailSection(r, 1)), Status::Ok); },
            {{SectionInserted, noRecord}}},
        {"remove section",
            [](EditedReport& r) {
                RDSection* section = newDetailSection(r, 1);
                ASSERT_EQ(r.definition().insertSection(section), Status::Ok);
                // With an object inside, removing the section must first announce the object's
                // removal and then the section's, which is the order expected below.
                place(section, RECT{0, 0, 100, 100});
                // The insertion above was itself an edit and has left its hint, which does not
                // belong to the removal.
                r.view.heard.clear();
                ASSERT_EQ(r.definition().removeSection(section, true), Status::Ok);
            },
            {{ObjectRemoved, RUNTIME_CLASS(RDClearObjectData)}, {SectionRemoved, RUNTIME_CLASS(RDRemoveSectionData)}}},
        {"show or hide section", [](EditedReport& r) { ASSERT_EQ(r.definition().showHideSection(r.detail()), 0u); },
            {{SectionShownOrHidden, RUNTIME_CLASS(RDRemoveSectionData)}, {SectionInserted, noRecord}}},
        {"show or hide area",
            [](EditedReport& r) {
                ASSERT_EQ(r.definition().showHideArea(r.definition().getGroupAreaPair(0)->getHeaderArea()), 0u);
            },
            {{AreaShownOrHidden, RUNTIME_CLASS(RDHideAreaData)}, {GroupAreaPairs, noRecord}}},
        {"insert group",
            [](EditedReport& r) {
                ASSERT_TRUE(r.definition().insertGroupAreaPair(new RDGroupAreaPair(2, &r.definition()), true));
            },
            {{GroupAreaPairs, noRecord}}},
        {"delete group",
            [](EditedReport& r) {
                ASSERT_EQ(r.definition().deleteGroupAreaPair(r.definition().getGroupAreaPair(0)), Status::Ok);
            },
            {{GroupAreaPairRemoved, RUNTIME_CLASS(RDRemoveGroupAreaData)}, {GroupAreaPairs, noRecord}}},
        {"reorder groups",
            [](EditedReport& r) {
                // Names the first two groups in reverse. The result is one hint without a record
                // for the whole new order, not one for each group.
                ASSERT_EQ(r.definition().reorderGroups(
                              {r.definition().getGroupAreaPair(1), r.definition().getGroupAreaPair(0)}),
                    Status::Ok);
            },
            {{GroupAreaPairs, noRecord}}},
        {"insert object",
            [](EditedReport& r) {
                // The object begins with no section and an empty rectangle; the section and the
                // bounds come with the insert call.
                auto* object = new TestObject(nullptr, RECT{}, TestObject::Kind::text);
                ASSERT_EQ(r.definition().insertReportObject(object, r.detail(), RECT{0, 0, 200, 100}, 0xFFFF), 0u);
            },
            {{ObjectInserted, RUNTIME_CLASS(RDInsertObjectData)}}},
        {"move object",
            [](EditedReport& r) {
                TestObject* object = placedObject(r);
                RDSection* header = r.section(RDAreaPairCode::ReportKind, true);
                // Gives the header enough room: placed at 50, the object ends at 50 + 100 = 150,
                // well within 1000. Otherwise a height change could mix with the expected hints.
                r.definition().changeSectionHeight(header, 1000, true);
                // Removes the section height hint that enlarging the header has just caused.
                r.view.heard.clear();
                // A move to another section is told in two steps: the old bounds first, then an
                // insertion in the new section.
                ASSERT_EQ(r.definition().moveReportObject(object, header, 50, 50, 0xFFFF, 0), 0u);
            },
            {{ObjectBounds, RUNTIME_CLASS(RDChangeObjectBoundsData)}, {ObjectInserted, RUNTIME_CLASS(RDInsertObjectData)}}},
        {"object order",
            [](EditedReport& r) {
                TestObject* object = placedObject(r);
                // A second object in the same section gives the first one something to change
                // places with.
                placedObject(r);
                r.view.heard.clear();
                EXPECT_EQ(r.definition().moveObjectOrder(object, 1), 1);
            },
            {{ObjectInserted, RUNTIME_CLASS(RDInsertObjectData)}}},
        {"object bounds",
            [](EditedReport& r) {
                TestObject* object = placedObject(r);
                r.view.heard.clear();
                // Shifts the object by 100 to the right and keeps its size. With the old rectangle
                // there would be no hint at all.
                ASSERT_EQ(r.definition().changeObjectBounds(object, RECT{200, 20, 700, 120}, 0), 0u);
            },
            {{ObjectBounds, RUNTIME_CLASS(RDChangeObjectBoundsData)}}},
        {"place object on a guideline",
            [](EditedReport& r) {
                // The guideline lies 500 below the section's end, so placing the object has to
                // enlarge the section, and that height change is told before the insertion.
                // Nothing is cleared here, so the row also shows that adding the guideline is
                // silent.
                RDGuideline* guideline = r.detail()->addGuideline(r.detail()->getHeight() + 500);
                auto* object = new TestObject(nullptr, RECT{0, 0, 200, 100}, TestObject::Kind::text, 80);
                ASSERT_EQ(r.definition().placeObjectOnGuideline(object, r.detail(), guideline, 0), 0u);
            },
            {{SectionHeight, RUNTIME_CLASS(RDChangeSectionHeightData)}, {ObjectInserted, RUNTIME_CLASS(RDInsertObjectData)}}},
        {"remove object",
            [](EditedReport& r) {
                TestObject* object = placedObject(r);
                r.view.heard.clear();
                // Clearing the list beforehand leaves the removal's own hint as the one entry to
                // compare.
                ASSERT_EQ(r.definition().removeReportObject(object, false), 0u);
            },
            {{ObjectRemoved, RUNTIME_CLASS(RDClearObjectData)}}},
        {"object format",
            [](EditedReport& r) {
                TestObject* object = placedObject(r);
                ObjectFormatDouble format;
                // Gives the new format a value of its own to carry over.
                format.toolTip = u"changed";
                r.view.heard.clear();
                ASSERT_EQ(r.definition().changeObjectFormat(object, format), 0u);
            },
            {{ObjectFormat, RUNTIME_CLASS(RDChangeObjectFormatData)}}},
        {"object border",
            [](EditedReport& r) {
                TestObject* object = placedObject(r);
                BorderDouble border;
                border.background = 0x00FF00;
                r.view.heard.clear();
                ASSERT_EQ(r.definition().changeObjectBorder(object, border), 0u);
                // Shows that the colour really arrived. The border has no hint of its own; the
                // change is told as an object format change with the same record class.
                EXPECT_EQ(object->getAdornmentType()->getBackgroundColour(), 0x00FF00u);
            },
            {{ObjectFormat, RUNTIME_CLASS(RDChangeObjectFormatData)}}},
        {"object content changes of the kinds",
            [](EditedReport& r) {
                TestObject* object = placedObject(r);
                int32_t changes = 0;
                // Counts its calls and reports success: the counter reads 1 to 4 after the calls,
                // so the result is 0 each time.
                auto change = [&changes]() -> uint32_t { return ++changes > 0 ? 0u : 1u; };
                r.view.heard.clear();
                // The four operations take the actual change as a callback and surround it with
                // the hint and the record of their kind.
                ASSERT_EQ(r.definition().changeFieldFormat(object, nullptr, change), 0u);
                ASSERT_EQ(r.definition().changeFieldFontColour(object, change), 0u);
                ASSERT_EQ(r.definition().changeTextAlignment(object, change), 0u);
                ASSERT_EQ(r.definition().changePictureFormat(object, change), 0u);
                // Four operations and four calls: the callbacks ran. The refused one below is a
                // separate lambda and does not count here.
                EXPECT_EQ(changes, 4);
                // A picture format the object refuses tells nobody.
                EXPECT_EQ(r.definition().changePictureFormat(object, [] { return Status::NotSupported; }),
                    Status::NotSupported);
            },
            {{FieldFormat, RUNTIME_CLASS(RDChangeFieldFormatData)}, {FieldFontColour, RUNTIME_CLASS(RDChangeObjectData)},
                {TextAlignment, RUNTIME_CLASS(RDChangeObjectData)},
                {PictureFormat, RUNTIME_CLASS(RDChangeObjectContentsData)}}},
        {"formula text",
            [](EditedReport& r) {
                // The row looks only at the hint and the record; whether the new text is accepted
                // is not checked.
                RDFieldDefinitionInterface* formula = formulaNamed(r, u"Total");
                r.view.heard.clear();
                (void)r.definition().changeFormulaText(formula, u"3", 0);
            },
            {{FormulaText, RUNTIME_CLASS(RDChangeFormulaTextData)}}},
        {"formula name",
            [](EditedReport& r) {
                RDFieldDefinitionInterface* formula = formulaNamed(r, u"Total");
                r.view.heard.clear();
                // The same rename call serves formulas, parameters, running totals, SQL
                // expressions and custom functions. The kind of field decides the hint and the
                // record class, so each kind has its own row.
                ASSERT_EQ(r.definition().renameNamedField(formula, u"Sum"), 0u);
            },
            {{FormulaName, RUNTIME_CLASS(RDChangeFormulaNameData)}}},
        {"parameter field name",
            [](EditedReport& r) {
                auto* parameter = new RDPromptingVarFieldDefinition(r.report.fields, u"Region", 0,
                    RDFieldDefinitionInterface::StringType);
                // The field has to belong to the report before it is renamed. A refusal ends the
                // row here.
                ASSERT_TRUE(r.report.fields->addField(parameter));
                r.view.heard.clear();
                ASSERT_EQ(r.definition().renameNamedField(parameter, u"Area"), 0u);
            },
            {{ParameterFieldName, RUNTIME_CLASS(RDChangePromptVarNameData)}}},
        {"running total name",
            [](EditedReport& r) {
                RDRunningTotalFieldDefinition* total = nullptr;
                // The running total needs a field to sum, so a database field is added in the same
                // call; the new field comes back through the last argument.
                ASSERT_EQ(r.report.fields->createRunningTotalField(r.report.addDatabaseField(u"Orders", u"Amount", 7), 0,
                              nullptr, 0, u"Running", nullptr, nullptr, 0, total),
                    Status::Ok);
                r.view.heard.clear();
                ASSERT_EQ(r.definition().renameNamedField(total, u"Cumulative"), 0u);
                // The rename must have reached the field itself and not just the views.
                EXPECT_EQ(total->getName(), CString(u"Cumulative"));
            },
            {{RunningTotalName, RUNTIME_CLASS(RDChangeRunningTotalNameData)}}},
        {"SQL expression text and name",
            [](EditedReport& r) {
                RDSQLExpressionFieldDefinition* expression = nullptr;
                ASSERT_EQ(r.report.fields->createSQLExpressionField(u"Upper", expression), Status::Ok);
                r.view.heard.clear();
                // Two edits in one row: the views must get the text's hint before the name's, each
                // with its own record class.
                ASSERT_EQ(r.definition().changeSQLExpressionText(expression, u"UPPER(name)"), 0u);
                ASSERT_EQ(r.definition().renameNamedField(expression, u"Capitals"), 0u);
            },
            {{SQLExpressionText, RUNTIME_CLASS(RDChangeSQLExpressionTextData)},
                {SQLExpressionName, RUNTIME_CLASS(RDChangeSQLExpressionNameData)}}},
        {"custom function text and name",
            [](EditedReport& r) {
                RDCustomFunctionFieldDefinition* function = nullptr;
                ASSERT_EQ(r.report.fields->createCustomFunctionField(u"Twice", function), Status::Ok);
                r.view.heard.clear();
                (void)r.definition().changeCustomFunctionText(function, u"Function (x) x * 2", 0);
                // The text change before it is also expected, so the row compares two updates
                // although only this result is checked.
                ASSERT_EQ(r.definition().renameNamedField(function, u"Double"), 0u);
            },
            {{CustomFunctionText, RUNTIME_CLASS(RDChangeCustomFunctionTextData)},
                {CustomFunctionName, RUNTIME_CLASS(RDChangeCustomFunctionNameData)}}},
        {"vertical guidelines",
            [](EditedReport& r) {
                // No clearing in this row: adding and removing each cause the same hint without a
                // record, which gives the two expected entries.
                RDGuideline* guideline = r.definition().addVerticalGuideline(720);
                ASSERT_NE(guideline, nullptr);
                EXPECT_EQ(r.definition().getVerticalGuidelineIndex(guideline), 0);
                ASSERT_TRUE(r.definition().removeVerticalGuideline(guideline));
                // With its only guideline gone, the ruler is gone too, so callers must be ready
                // for null.
                EXPECT_EQ(r.definition().getHorizontalRuler(), nullptr);
            },
            {{VerticalGuidelines, noRecord}, {VerticalGuidelines, noRecord}}},
        {"font size of several objects",
            [](EditedReport& r) {
                FontManager* fonts = r.definition().getFontManager();
                ASSERT_NE(fonts, nullptr);
                // The starting font has size 160, clearly different from the 400 set below.
                LogicalFont* small = fonts->getFont(CString(u"Arial"), 0x20, 2, 160, 0, 0, 0, 400);
                TestObject* text = placedObject(r);
                ASSERT_EQ(text->changeTextFont(small), 0u);
                // An object without text in the same selection: it must neither make the call fail
                // nor receive a font notice.
                TestObject* line = place(r.detail(), RECT{0, 300, 900, 300}, TestObject::Kind::line);
                r.view.heard.clear();
                ASSERT_EQ(r.definition().changeObjectFonts({text, line}, RDFontChange::size(400)), 0u);
                ASSERT_NE(text->getTextFont(), small);
                EXPECT_EQ(text->getTextFont()->getSize(), 400);
                EXPECT_EQ(text->getTextFont()->getFace(), small->getFace());
                // The object was 100 high and must grow to hold the larger font. The updates of
                // this first call are not compared, because the list is cleared again further
                // down.
                EXPECT_GE(text->getHeight(), 400);
                EXPECT_EQ(text->fontNotices, 1);
                EXPECT_EQ(line->fontNotices, 0);
                // The same size again changes nothing.
                r.view.heard.clear();
                // Applying the present size must leave the notice count at 1 and the view's list
                // empty.
                ASSERT_EQ(r.definition().changeObjectFonts({text}, RDFontChange::size(400)), 0u);
                EXPECT_TRUE(r.view.heard.empty());
                EXPECT_EQ(text->fontNotices, 1);
                // A larger one grows the object, and the section under it.
                r.view.heard.clear();
                // Asks for a font as large as the section is high. With its top at 20, an object
                // that holds such a font ends below the section, so the section must grow first
                // and the object's bounds follow.
                ASSERT_EQ(r.definition().changeObjectFonts({text}, RDFontChange::size(r.detail()->getHeight())), 0u);
            },
            {{FieldFontColour, RUNTIME_CLASS(RDChangeObjectData)},
                {SectionHeight, RUNTIME_CLASS(RDChangeSectionHeightData)},
                {ObjectBounds, RUNTIME_CLASS(RDChangeObjectBoundsData)}}},
        {"move a horizontal guideline with its object",
            [](EditedReport& r) {
                // At 900 the section has room for the guideline at 500, so no further height
                // change appears among the expected hints.
                r.definition().changeSectionHeight(r.detail(), 900, true);
                RDGuideline* guideline = r.detail()->addGuideline(300);
                // The bottom edge lies at 300, exactly on the guideline that the object is
                // attached to next.
                TestObject* object = place(r.detail(), RECT{0, 100, 500, 300}, TestObject::Kind::text);
                ASSERT_TRUE(object->attachToGuideline(guideline));
                r.view.heard.clear();
                ASSERT_EQ(r.definition().moveHorizontalGuideline(guideline, 500), 0u);
                EXPECT_EQ(guideline->getPosition(), 500);
                // The guideline went from 300 to 500 and took the bottom edge along. The views
                // hear of the object's bounds first and then get a guideline hint, which has the
                // same number as for vertical guidelines.
                EXPECT_EQ(object->getBounds().bottom, 500);
            },
            {{ObjectBounds, RUNTIME_CLASS(RDChangeObjectBoundsData)}, {VerticalGuidelines, noRecord}}},
    };
    for (const EditCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        EditedReport report;
        // Building the report may already have marked the document. Without this reset, the check
        // at the end of the loop could pass without the edit doing anything.
        report.report.document->SetModifiedFlag(FALSE);
        entry.edit(report);
        // Fields that gain their first use or lose their last tell the views
        // on their own; those hints are the field manager's, not the edit's.
        std::erase_if(report.view.heard, [](const HeardChange& change) {
            return change.hint == RDFieldDefinition::FieldInsertedChange
                || change.hint == RDFieldDefinition::FieldClearedChange;
        });
        // Both lists are indexed together below, so unequal lengths must stop here. This ends the
        // whole test, and the message lists the hints that did arrive.
        ASSERT_EQ(report.view.heard.size(), entry.expected.size()) << ::testing::PrintToString(report.view.hints());
        for (size_t i = 0; i < entry.expected.size(); ++i) {
            EXPECT_EQ(report.view.heard[i].hint, entry.expected[i].hint) << "update " << i;
            EXPECT_EQ(report.view.heard[i].record, entry.expected[i].record)
                << "update " << i << ": " << report.view.heard[i].record->m_lpszClassName;
        }
        EXPECT_TRUE(report.report.document->IsModified());
    }
}

// Catches each record while the view is being told and compares it with the state noted before the
// edit. A record filled after the change would show the new values instead.
TEST_F(EditHintsTest, RecordsDescribeTheStateBeforeTheChange)
{
    EditedReport report;
    RDSection* detail = report.detail();
    int32_t before = detail->getHeight();
    // No section has a height of -1, so this value would show that no height record came.
    int32_t recordedHeight = -1;
    RDSection* recordedSection = nullptr;
    RECT recordedBounds{};
    CString recordedName;
    // Copies the values out instead of keeping the record. A null record matches none of the casts
    // and is passed over.
    report.view.inspect = [&](int32_t, CObject* record) {
        if (auto* height = dynamic_cast<RDChangeSectionHeightData*>(record)) {
            recordedSection = height->getSection();
            recordedHeight = height->getOldHeight();
        } else if (auto* bounds = dynamic_cast<RDChangeObjectBoundsData*>(record)) {
            recordedSection = bounds->getSection();
            recordedBounds = bounds->getOldBounds();
        } else if (auto* name = dynamic_cast<RDChangeFormulaNameData*>(record)) {
            recordedName = name->getOldName();
        }
    };
    report.definition().changeSectionHeight(detail, before + 700, true);
    EXPECT_EQ(recordedSection, detail);
    // The section is now 700 higher, so only a record made before the change can still hold the
    // old height.
    EXPECT_EQ(recordedHeight, before);

    TestObject* object = place(detail, RECT{100, 20, 600, 120});
    // Reset so that the next check cannot succeed with the section left over from the height
    // record.
    recordedSection = nullptr;
    ASSERT_EQ(report.definition().changeObjectBounds(object, RECT{300, 40, 800, 140}, 0), 0u);
    EXPECT_EQ(recordedSection, detail);
    // The object now starts at 300 and ends at 800, while the record must still say 100 and 600.
    EXPECT_EQ(recordedBounds.left, 100);
    EXPECT_EQ(recordedBounds.right, 600);

    RDFormulaFieldDefinition* formula = report.report.addFormula(u"Price", u"10");
    ASSERT_EQ(report.definition().renameNamedField(formula, u"Cost"), 0u);
    // The two names are told apart here: the record keeps "Price" and the field itself already
    // answers "Cost".
    EXPECT_EQ(recordedName, CString(u"Price"));
    EXPECT_EQ(formula->getName(), CString(u"Cost"));
}

// An edit that asks for the present state still succeeds but announces nothing. The list is never
// cleared here, so the placing of the object must be silent too.
TEST_F(EditHintsTest, AnUnchangedHeightOrPlaceTellsNobody)
{
    EditedReport report;
    RDSection* detail = report.detail();
    report.definition().changeSectionHeight(detail, detail->getHeight(), true);
    TestObject* object = place(detail, RECT{100, 20, 600, 120});
    // The same rectangle as at placing: 0 reports success even though there was nothing to do.
    ASSERT_EQ(report.definition().changeObjectBounds(object, RECT{100, 20, 600, 120}, 0), 0u);
    EXPECT_TRUE(report.view.heard.empty());
}

} // namespace
