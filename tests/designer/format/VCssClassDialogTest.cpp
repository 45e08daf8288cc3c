// The CSS class dialog chosen and typed into as a person would, and what
// OK gives the report's sections and objects.
#include "designer/format/VCssClassDialog.h"

#include "automation/designer/CssClasses.h"

#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"

namespace {

using namespace formatcommandstest;
using namespace formatdialogtest;

// The dialog works on the whole document, so the fixture places objects in the report header, the
// details and the report footer. A scope that reaches too far or not far enough then shows in the
// class names.
class VCssClassDialogTest : public FormatCommandsTest {
protected:
    static std::u16string cssClassOf(const RDReportObject& object)
    {
        // The class name belongs to RDReportObjectFormat, hence the cast from the type
        // getObjectFormat returns.
        return dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat())->getCssClass().GetString();
    }
    static std::u16string cssClassOf(const RDSection& section)
    {
        return section.getSectionOptions().cssClass.GetString();
    }

    FormatDialogResources resources;
    // These initialisers run after the base fixture is built, so the report they place objects in
    // already exists.
    RDTextObject* headerText = placeText(reportHeader(), RECT{0, 0, 1440, 240}, u"Title");
    RDFieldObject* detailField = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"quantity");
    RDTextObject* detailText = placeText(report.detail(), RECT{2000, 0, 3440, 240}, u"each");
    RDTextObject* footerText = placeText(reportFooter(), RECT{0, 0, 1440, 240}, u"End");
};

TEST_F(VCssClassDialogTest, TheObjectsInDetailSectionsScopeChangesOnlyTheObjectsOfTheDetails)
{
    VCssClassDialog dialog(nullptr, *document);
    const std::string steps = "pick 17181 All ReportObjects in Detail Sections\nclick 17191\ntype line-item\nclick 1\n";
    ASSERT_EQ(RunFormatDialog(dialog, steps), IDOK);
    EXPECT_EQ(dialog.scopeIndex(), 13);
    EXPECT_EQ(cssClassOf(*detailField), u"line-item");
    EXPECT_EQ(cssClassOf(*detailText), u"line-item");
    // The dialog's change must stop at the details: objects in the other sections keep their empty
    // class.
    EXPECT_EQ(cssClassOf(*headerText), u"");
    EXPECT_EQ(cssClassOf(*footerText), u"");
    EXPECT_EQ(cssClassOf(*report.detail()), u"") << "the section itself keeps its class";
}

TEST_F(VCssClassDialogTest, TheDefaultScopeWithAnEmptyNameGivesEverySectionAnEmptyClass)
{
    // Gives the sections a class first; otherwise they would be empty from the start and the check
    // at the end would prove nothing.
    applyCssClass(*document, 0, u"old");
    VCssClassDialog dialog(nullptr, *document);
    ASSERT_EQ(RunFormatDialog(dialog, "click 1\n"), IDOK);
    EXPECT_EQ(dialog.scopeIndex(), 0);
    const RDSectionList& sections = report.definition().getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s)
        EXPECT_EQ(cssClassOf(*sections.section(s)), u"") << s;
}

TEST_F(VCssClassDialogTest, CancelChangesNothingAndAnyTextIsAppliedAsTyped)
{
    VCssClassDialog cancelled(nullptr, *document);
    // The name is typed and the scope chosen before "click 2", which is IDCANCEL, so there is
    // something to discard.
    EXPECT_EQ(RunFormatDialog(cancelled, "pick 17181 All ReportObjects\nclick 17191\ntype x\nclick 2\n"), IDCANCEL);
    EXPECT_EQ(cssClassOf(*headerText), u"");
    VCssClassDialog applied(nullptr, *document);
    // The text starts with a digit and holds spaces and an exclamation mark, none of which a plain
    // CSS class name may have, yet it is stored unchanged.
    ASSERT_EQ(RunFormatDialog(applied, "pick 17181 All ReportObjects\nclick 17191\ntype 9 not a class!\nclick 1\n"),
        IDOK);
    // The casts give the braced list one element type; it can't be deduced from text and field
    // pointers mixed.
    for (const RDReportObject* object : {static_cast<RDReportObject*>(headerText),
             static_cast<RDReportObject*>(detailField), static_cast<RDReportObject*>(footerText)})
        EXPECT_EQ(cssClassOf(*object), u"9 not a class!");
}

} // namespace
