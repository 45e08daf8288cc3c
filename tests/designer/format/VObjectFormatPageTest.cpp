// The format page base: a condition formula edited through the formula
// workshop (which answers Cancel until one is installed), and the Read-only
// state it reads from the sample over a selection.
#include "designer/format/VObjectFormatPage.h"

#include "designer/format/FormulaButtonBitmap.h"
#include "designer/format/FormatFormulaRequest.h"
#include "designer/format/ReportObjectSample.h"
#include "designer/format/VObjectPropertySheet.h"
#include "fields/formulas/ConditionFormulas.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <memory>

namespace {

using namespace formateditortest;

// Used both when a test formula is made and when the page is asked to edit it, so the attribute id
// the workshop sees can be compared with the one passed in.
constexpr int32_t FormatPageFontColourId = 69;

// What the installed workshop saw and what it leaves.
struct FormatPageWorkshop {
    // The runner is installed as a plain function pointer and carries no context, so what it sees
    // and answers has to be static. The values outlive a test: set result, and answer where result
    // is 1, before each edit.
    static inline FormatFormulaRequest seen;
    static inline RDFormulaFieldDefinition* answer = nullptr;
    static inline int result = 0;
    static int run(FormatFormulaRequest& request)
    {
        seen = request;
        // Only a nonzero result hands the answer over. With 0 the request keeps the formula it
        // arrived with, which is how a cancelled workshop looks to the page.
        if (result)
            request.formula = answer;
        return result;
    }
};

class FormatPageWorkshopInstalled {
public:
    // The runner is global to the program. The constructor keeps the one it displaces and the
    // destructor puts it back, so a test that stops at an ASSERT still leaves no workshop behind
    // for the next one. A copy would restore it a second time, hence the deleted copy operations.
    FormatPageWorkshopInstalled() : m_previous(SetFormulaWorkshopRunner(&FormatPageWorkshop::run)) {}
    ~FormatPageWorkshopInstalled() { SetFormulaWorkshopRunner(m_previous); }
    FormatPageWorkshopInstalled(const FormatPageWorkshopInstalled&) = delete;
    FormatPageWorkshopInstalled& operator=(const FormatPageWorkshopInstalled&) = delete;

private:
    FormulaWorkshopRunner m_previous;
};

class VObjectFormatPageTest : public FormatEditorTest {
protected:
    // The caller holds a use of the returned field and gives it back with releaseUse. The check is
    // an EXPECT because a fatal assertion cannot be used in a function that returns a value; if
    // creation fails without setting made, the result is null.
    RDFormulaFieldDefinition* formula(const char16_t* text)
    {
        RDFormulaFieldDefinition* made = nullptr;
        EXPECT_EQ(CreateConditionFormulaField(report.report.fields, CString(text), 0, FormatPageFontColourId, nullptr,
                      made),
            Status::Ok);
        return made;
    }
    VObjectFormatPage page{VCommonFieldFormatPage::TemplateId};
};

TEST_F(VObjectFormatPageTest, WithoutAWorkshopTheFormulaStaysAsItWas)
{
    RDFormulaFieldDefinition* own = formula(u"crRed");
    RDFormulaFieldDefinition* edited = own;
    // A cancelled edit also returns true, so the return value does not tell whether the formula
    // changed. Compare the pointer, as the next check does.
    EXPECT_TRUE(page.editConditionFormula(edited, 2, FormatPageFontColourId));
    EXPECT_EQ(edited, own);
    own->releaseUse();
}

TEST_F(VObjectFormatPageTest, TheWorkshopsFormulaReplacesThePagesAndAnEmptyOneIsLetGo)
{
    FormatPageWorkshopInstalled installed;
    RDFieldObject* field = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"Coloured");
    // The object and field set here, with the field manager given to setSample, come back in the
    // request the workshop receives. The sample itself is null: the edit needs none.
    page.setTargetObject(field);
    page.setFieldDefinition(field->getField());
    ASSERT_TRUE(page.setSample(nullptr, report.report.fields));

    RDFormulaFieldDefinition* own = formula(u"crRed");
    // A second pointer is needed because the edit overwrites the one it is given. The first is
    // still wanted to check what the workshop was shown.
    RDFormulaFieldDefinition* edited = own;
    FormatPageWorkshop::result = 1;
    FormatPageWorkshop::answer = formula(u"crBlue");
    EXPECT_TRUE(page.editConditionFormula(edited, 2, FormatPageFontColourId));
    EXPECT_EQ(edited, FormatPageWorkshop::answer);
    EXPECT_EQ(FormatPageWorkshop::seen.formula, own);
    EXPECT_EQ(FormatPageWorkshop::seen.attributeId, FormatPageFontColourId);
    EXPECT_EQ(FormatPageWorkshop::seen.valueKind, 2);
    EXPECT_EQ(FormatPageWorkshop::seen.object, field);
    EXPECT_EQ(FormatPageWorkshop::seen.field, field->getField());
    EXPECT_EQ(FormatPageWorkshop::seen.fieldManager, report.report.fields);
    EXPECT_FALSE(FormatPageWorkshop::seen.multiple) << "a page outside a format editor sheet";

    // Cancel keeps the page's formula.
    FormatPageWorkshop::result = 0;
    EXPECT_TRUE(page.editConditionFormula(edited, 2, FormatPageFontColourId));
    EXPECT_EQ(edited, FormatPageWorkshop::answer);
    edited->releaseUse();

    FormatPageWorkshop::result = 1;
    // This is a field without text, not a null pointer. The page turns it into null and lets the
    // field go, so the test does not touch the answer after the call.
    FormatPageWorkshop::answer = formula(u"");
    EXPECT_TRUE(page.editConditionFormula(edited, 2, FormatPageFontColourId));
    EXPECT_EQ(edited, nullptr);
    own->releaseUse();
}

TEST_F(VObjectFormatPageTest, TheFormulaButtonsPictureSaysWhatTheOptionHas)
{
    RDFormulaFieldDefinition* written = formula(u"crRed");
    RDFormulaFieldDefinition* empty = formula(u"");
    // The second argument wins over the formula: with true, even a null formula gives the mixed
    // picture. With false, a formula without text counts as none at all.
    EXPECT_EQ(CString(FormulaButtonBitmapName(nullptr, false)), CString(u"FFNEWFORMULA"));
    EXPECT_EQ(CString(FormulaButtonBitmapName(empty, false)), CString(u"FFNEWFORMULA"));
    EXPECT_EQ(CString(FormulaButtonBitmapName(written, false)), CString(u"FFEDITFORMULA"));
    EXPECT_EQ(CString(FormulaButtonBitmapName(written, true)), CString(u"FFMIXEDFORMULA"));
    EXPECT_EQ(CString(FormulaButtonBitmapName(nullptr, true)), CString(u"FFMIXEDFORMULA"));
    written->releaseUse();
    empty->releaseUse();
}

TEST_F(VObjectFormatPageTest, TheReadOnlyStateIsMixedWhereTheSelectionDiffers)
{
    EXPECT_EQ(page.getReadOnlyState(), 0) << "no sample";
    RDFieldObject* locked = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"Locked");
    VObjectPropertySheet sheet(VObjectPropertySheet::CaptionId, nullptr, locked, 0, false);
    ASSERT_TRUE(sheet.prepare(false));
    ReportObjectSample* sample = sheet.getSample();
    ASSERT_TRUE(page.setSample(sample, report.report.fields));
    // A reference into the sample's own format. The page works out its state at each call, so the
    // changes in the loop reach it without another setSample.
    RDReportObjectFormat& format = *sample->getObjectFormat();
    struct Case {
        bool uniform;
        uint16_t locked;
        int32_t state;
    };
    // With the uniform bit set the state is the locked flag itself, 0 or 1. With it clear the
    // state is 2 whatever the flag holds, so {false, 0} gives 2 just as {false, 1} does.
    const Case cases[] = {{true, 0, 0}, {true, 1, 1}, {false, 1, 2}, {false, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uniform << " " << c.locked);
        format.setRepositoryLockedFlag(c.locked);
        const uint32_t bit = VObjectPropertySheet::ReadOnlyUniformBit;
        // Only the one bit is switched; the others in the mask stay as prepare left them.
        format.setSetMask(c.uniform ? format.getSetMask() | bit : format.getSetMask() & ~bit);
        EXPECT_EQ(page.getReadOnlyState(), c.state);
    }
}

} // namespace
