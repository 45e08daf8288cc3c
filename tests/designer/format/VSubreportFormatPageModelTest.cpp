// The Subreport page's values without a window: what it reads from a
// subreport, when it counts as changed, what it hands the command, the
// direct apply, and the on-demand look of the sample.
#include "designer/format/VSubreportFormatPageModel.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/fonts/CSFontDescription.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/objects/RDSubreportObject.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"

#include <functional>
#include <string>

namespace {

using namespace formatcommandstest;

// The fixture sets up a subreport "Orders": a child document that carries the name and the
// re-import settings, and an object in the detail section that refers to it. Tests load a page
// model from the object, edit the model's fields and then compare, read out or apply them.
// Captions are use-counted formulas, so a test that puts one into a model takes a use for it
// first.
class VSubreportFormatPageModelTest : public FormatCommandsTest {
protected:
    void SetUp() override
    {
        child = new RDReportDocument(document, 0);
        child->setReportDefinition(new RDReportDefinition(child));
        child->setSubreportName(u"Orders");
        // Manual 1 means the subreport is not re-imported, so a freshly loaded model has reimport
        // off.
        child->getReimportInfo().setManual(1);
        // The object is tied to its document by number, so the child has to exist before it.
        subreport = new RDSubreportObject(report.detail(), child->getNumber(), newFont(report.detail()));
        report.detail()->addObject(subreport);
        subreport->setBounds(RECT{0, 0, 2880, 720});
    }
    // Adds a report formula and returns it without a use for the caller. Call addUse before
    // handing it to a model.
    RDFormulaFieldDefinition* caption(const char16_t* name, const char16_t* text)
    {
        return report.report.addFormula(name, text);
    }

    RDReportDocument* child = nullptr;
    RDSubreportObject* subreport = nullptr;
};

TEST_F(VSubreportFormatPageModelTest, ItReadsTheOptionsTheNameAndDuplicatesOfTheCaptions)
{
    RDFormulaFieldDefinition* onDemand = caption(u"OnDemandCaption", u"\"Click\"");
    subreport->setOnDemand(true);
    subreport->setSuppressBlankSubreport(true);
    subreport->setOnDemandCaptionFormula(onDemand);
    // A source path makes re-import available, and manual 0 turns it on. The second half of the
    // test takes both away again.
    child->getReimportInfo().setSource(u"/reports/orders.rpt");
    child->getReimportInfo().setManual(0);
    VSubreportFormatPageModel model;
    model.load(*subreport);
    EXPECT_TRUE(model.onDemand);
    EXPECT_TRUE(model.suppressBlank);
    EXPECT_TRUE(model.reimport);
    EXPECT_TRUE(model.reimportAvailable);
    EXPECT_EQ(model.getName(), CString(u"Orders"));
    // Loading fills in the name without counting as typing, which matters because an edited name
    // is a change even if the text is the same.
    EXPECT_FALSE(model.isNameEdited());
    ASSERT_NE(model.onDemandCaption(), nullptr);
    EXPECT_EQ(model.onDemandCaption()->getFormulaText(), CString(u"\"Click\""));
    EXPECT_EQ(model.previewCaption(), nullptr);
    // A model just loaded must compare equal to its object, otherwise pressing OK on an untouched
    // page would count as a change.
    EXPECT_FALSE(model.isChanged(*subreport));

    VSubreportFormatPageModel plain;
    child->getReimportInfo().setSource(CString());
    child->getReimportInfo().setManual(1);
    plain.load(*subreport);
    EXPECT_FALSE(plain.reimport);
    EXPECT_FALSE(plain.reimportAvailable) << "not imported from a file";
}

// Captions of either kind: a condition formula is duplicated, a report
// formula shared by name comes back as itself; letting go of the model's
// captions leaves the object's uses as they were.
TEST_F(VSubreportFormatPageModelTest, LettingGoOfTheCaptionsLeavesTheObjectsUsesAlone)
{
    RDFormulaFieldDefinition* condition = nullptr;
    // 23 and 70 are the value kind and attribute that the subreport sheet also asks for when its
    // on-demand caption button is pressed.
    ASSERT_EQ(CreateConditionFormulaField(report.report.fields, CString(u"\"Show\""), 23, 70, nullptr, condition),
        0u);
    subreport->setOnDemandCaptionFormula(condition);
    // The object holds its own use by now, so the test gives up the one it got from creating the
    // formula.
    condition->releaseUse();
    RDFormulaFieldDefinition* shared = caption(u"TabCaption", u"\"Orders\"");
    subreport->setPreviewCaptionFormula(shared);
    // Something else of the report uses the shared formula too.
    shared->addUse();
    // The counts are taken once all the setup is done, so a later difference can only come from
    // the model.
    const uint16_t conditionUses = condition->getUseCount();
    const uint16_t sharedUses = shared->getUseCount();
    // A second round would show a use lost or left over by the first load and release.
    for (int round = 0; round < 2; ++round) {
        VSubreportFormatPageModel model;
        model.load(*subreport);
        ASSERT_NE(model.onDemandCaption(), nullptr);
        EXPECT_NE(model.onDemandCaption(), condition) << "a condition formula is duplicated";
        model.releaseCaptions();
        EXPECT_EQ(condition->getUseCount(), conditionUses);
        EXPECT_EQ(shared->getUseCount(), sharedUses);
    }
    EXPECT_EQ(subreport->getOnDemandCaptionFormula(), condition);
    EXPECT_EQ(subreport->getPreviewCaptionFormula(), shared);
    shared->releaseUse();
}

TEST_F(VSubreportFormatPageModelTest, EachEditCountsAsAChange)
{
    struct Case {
        const char* what;
        std::function<void(VSubreportFormatPageModel&)> edit;
    };
    RDFormulaFieldDefinition* made = caption(u"Made", u"\"Tab\"");
    // "name typed" sets the name the subreport already has and still counts, because typing marks
    // it as edited. The captions count because the object has none to begin with.
    const Case cases[] = {
        {"name typed", [](VSubreportFormatPageModel& m) { m.setName(u"Orders"); }},
        {"on demand", [](VSubreportFormatPageModel& m) { m.onDemand = true; }},
        {"suppress blank", [](VSubreportFormatPageModel& m) { m.suppressBlank = true; }},
        {"re-import", [](VSubreportFormatPageModel& m) { m.reimport = true; }},
        {"tab caption made", [made](VSubreportFormatPageModel& m) {
             // The model lets go of a use for each caption it holds, so it is given one of its own
             // here.
             made->addUse();
             m.previewCaption() = made;
         }},
        {"on-demand caption made", [made](VSubreportFormatPageModel& m) {
             made->addUse();
             m.onDemandCaption() = made;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VSubreportFormatPageModel model;
        model.load(*subreport);
        // The model is unchanged before the edit, so the edit alone must account for the result.
        // Each case loads a new model to keep the edits apart.
        ASSERT_FALSE(model.isChanged(*subreport));
        c.edit(model);
        EXPECT_TRUE(model.isChanged(*subreport));
    }
}

TEST_F(VSubreportFormatPageModelTest, ACaptionCountsAsChangedByItsTextNotByItsIdentity)
{
    subreport->setPreviewCaptionFormula(caption(u"Tab", u"\"Orders\""));
    struct Case {
        const char16_t* name;
        const char16_t* text;
        bool changed;
    };
    // Both replacements are different formula objects from the one on the subreport. Only the one
    // with different text may count as a change.
    for (const Case& c : {Case{u"SameText", u"\"Orders\"", false}, Case{u"OtherText", u"\"Lines\"", true}}) {
        SCOPED_TRACE(std::u16string(c.name).size());
        VSubreportFormatPageModel model;
        model.load(*subreport);
        ASSERT_FALSE(model.isChanged(*subreport));
        RDFormulaFieldDefinition* replacement = caption(c.name, c.text);
        replacement->addUse();
        // The model's present caption is released before its slot is overwritten, because
        // afterwards nothing would point to that use any more.
        model.releaseCaptions();
        model.previewCaption() = replacement;
        EXPECT_EQ(model.isChanged(*subreport), c.changed);
    }
}

TEST_F(VSubreportFormatPageModelTest, TheResultsGiveDoNotReimportAsTheOppositeOfReimport)
{
    VSubreportFormatPageModel model;
    model.load(*subreport);
    for (bool reimport : {true, false}) {
        model.reimport = reimport;
        // On demand runs opposite to re-import and suppress blank runs with it, so results handed
        // out in the wrong places would show up in one of the rounds.
        model.onDemand = !reimport;
        model.suppressBlank = reimport;
        model.setName(u"Lines");
        CString name;
        // 9 is neither of the two expected values, so an output that was never written fails the
        // check.
        uint16_t onDemand = 9;
        uint32_t doNotReimport = 9;
        RDFormulaFieldDefinition* onDemandCaption = nullptr;
        RDFormulaFieldDefinition* previewCaption = nullptr;
        uint16_t suppressBlank = 9;
        model.getResults(name, onDemand, doNotReimport, onDemandCaption, previewCaption, suppressBlank);
        EXPECT_EQ(name, CString(u"Lines"));
        EXPECT_EQ(doNotReimport, reimport ? 0u : 1u);
        EXPECT_EQ(onDemand, reimport ? 0 : 1);
        EXPECT_EQ(suppressBlank, reimport ? 1 : 0);
    }
}

TEST_F(VSubreportFormatPageModelTest, ApplyingWritesTheOptionsTheCaptionsAndTheNameAndLetsGoOfTheCaptions)
{
    VSubreportFormatPageModel model;
    model.load(*subreport);
    RDFormulaFieldDefinition* tab = caption(u"Tab", u"\"Orders\"");
    // This use is for the model, which gives it up when it applies.
    tab->addUse();
    model.previewCaption() = tab;
    model.onDemand = true;
    model.suppressBlank = true;
    model.reimport = true;
    model.setName(u"Order lines");
    // Writes straight to the subreport, with no command in between. The options and captions go to
    // the object, while the name and the re-import setting go to its child document.
    model.applyToSubreport(document, subreport);
    EXPECT_TRUE(subreport->isOnDemand());
    EXPECT_TRUE(subreport->suppressesBlankSubreport());
    // Re-import ticked is stored as manual 0, the reverse of the box.
    EXPECT_EQ(child->getReimportInfo().getManual(), 0u);
    EXPECT_EQ(subreport->getPreviewCaptionFormula(), tab);
    EXPECT_EQ(child->getSubreportName(), CString(u"Order lines"));
    EXPECT_EQ(model.previewCaption(), nullptr) << "the model holds nothing more";
}

TEST_F(VSubreportFormatPageModelTest, AnEmptyOrUntypedNameIsNotWrittenByTheDirectApply)
{
    // One round types an empty name, which is an edit but no usable name, and the other types
    // nothing. Both must leave "Orders" in place.
    for (bool typedEmpty : {true, false}) {
        VSubreportFormatPageModel model;
        model.load(*subreport);
        if (typedEmpty)
            model.setName(CString());
        model.applyToSubreport(document, subreport);
        EXPECT_EQ(child->getSubreportName(), CString(u"Orders"));
    }
}

TEST_F(VSubreportFormatPageModelTest, TheCaptionButtonNeedsOnDemandAndAnObjectThatIsNotReadOnly)
{
    struct Case {
        bool onDemand;
        int32_t readOnlyState;
        bool enabled;
    };
    // State 0 is the only one that allows the button. 1 and 2 both count as read-only, and without
    // on demand even 0 is not enough.
    for (const Case& c : {Case{true, 0, true}, Case{true, 1, false}, Case{true, 2, false}, Case{false, 0, false}}) {
        VSubreportFormatPageModel model;
        // Nothing is loaded into this model, which shows that the answer rests on this flag and
        // the state passed in.
        model.onDemand = c.onDemand;
        EXPECT_EQ(model.isCaptionEnabled(c.readOnlyState), c.enabled) << c.onDemand << " " << c.readOnlyState;
    }
}

TEST_F(VSubreportFormatPageModelTest, TheOnDemandLookHasNoBorderAndABlueUnderlinedFont)
{
    struct Case {
        bool onDemand;
        int32_t line;
        uint32_t colour;
        bool underline;
    };
    for (const Case& c : {Case{true, RDAdornmentTypeInstance::NoLine, 0xFF0000, true},
             Case{false, RDAdornmentTypeInstance::SingleLine, 0, false}}) {
        SCOPED_TRACE(c.onDemand);
        RDAdornmentType border;
        // After both passes the left and bottom lines stand at NoLine, so the in-place look has to
        // put single lines back.
        for (int32_t style : {RDAdornmentTypeInstance::SingleLine, RDAdornmentTypeInstance::NoLine}) {
            border.setLeftLineStyle(style);
            border.setBottomLineStyle(style);
        }
        CSFontDescription font;
        // The underline starts as the opposite of what is expected, and the colour below starts at
        // a value neither look uses, so each has to be really written.
        font.effects = c.onDemand ? 0 : CSFontDescription::EffectUnderline;
        uint32_t colour = 0x123456;
        VSubreportFormatPageModel::showOnDemandLook(c.onDemand, border, font, colour);
        for (int32_t style : {border.getLeftLineStyle(), border.getRightLineStyle(), border.getTopLineStyle(),
                 border.getBottomLineStyle()})
            EXPECT_EQ(style, c.line);
        // The colour has blue in its high byte, as in a COLORREF, so 0xFF0000 is blue and 0 is
        // black.
        EXPECT_EQ(colour, c.colour);
        // Underline here says that the description states an underline setting, and the effect bit
        // says whether it is on. Both looks must state it, so that the in-place look actively
        // removes an underline.
        EXPECT_TRUE(font.has(CSFontDescription::Underline));
        EXPECT_EQ((font.effects & CSFontDescription::EffectUnderline) != 0, c.underline);
    }
}

} // namespace
