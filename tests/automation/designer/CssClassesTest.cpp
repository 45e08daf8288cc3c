// The CSS class names the CSS class dialog gives sections and report
// objects, by kind of target.
#include "automation/designer/CssClasses.h"
#include "foundation/commands/CSCommand.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace cssclassestest {

using namespace formatcommandstest;

// An undoable step, so that the history has something to lose.
class KeptStep final : public CSCommand {
public:
    using CSCommand::CSCommand;
    BOOL isUndoable() const override { return TRUE; }
    uint32_t perform() override { return Status::Ok; }
    uint32_t undo() override { return Status::Ok; }
};

// Places one object of each sort the kinds tell apart: texts in the report header and group
// footer, a plain field in the details, and a summary field in the group footer. The placing
// happens in member initialisers, which run in order of declaration once the base fixture is
// constructed.
class CssClassesTest : public FormatCommandsTest {
protected:
    static std::u16string classOf(const RDReportObject& object)
    {
        // Works only for objects whose format is an RDReportObjectFormat, since the result of the
        // cast is used directly.
        return dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat())->getCssClass().GetString();
    }
    static std::u16string classOf(const RDSection& section)
    {
        return section.getSectionOptions().cssClass.GetString();
    }
    RDSection* groupHeader() { return report.section(RDAreaPairCode::GroupKind, true, 0); }
    RDSection* groupFooter() { return report.section(RDAreaPairCode::GroupKind, false, 0); }
    RDSection* pageFooter() { return report.section(RDAreaPairCode::PageKind, false); }

    RDTextObject* headerText = placeText(reportHeader(), RECT{0, 0, 1440, 240}, u"Title");
    RDFieldObject* detailField = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"quantity");
    // Must stay above footerSummary, whose initialiser uses it.
    RDSummaryFieldDefinition* summary = addSummary(report);
    RDFieldObject* footerSummary = placeField(groupFooter(), RECT{0, 0, 1440, 240}, summary);
    RDTextObject* footerText = placeText(groupFooter(), RECT{2000, 0, 3440, 240}, u"Total");
};

TEST_F(CssClassesTest, SectionsAreNumberedByAreaKindWithPageFooterSixAndReportFooterSeven)
{
    const struct {
        RDSection* section;
        int32_t kind;
    } cases[] = {{reportHeader(), 1}, {pageHeader(), 2}, {groupHeader(), 3}, {report.detail(), 4},
        {groupFooter(), 5}, {pageFooter(), 6}, {reportFooter(), 7}};
    for (const auto& entry : cases)
        EXPECT_EQ(CssClassAreaKind(*entry.section), entry.kind) << entry.kind;
}

TEST_F(CssClassesTest, KindFourNamesEveryDetailsSectionAndNothingElseAndLeavesTheHistoryAlone)
{
    // Puts one step into the history first; without it the closing check on the undo name could
    // not tell a kept history from an empty one.
    ASSERT_EQ(document->executeCommand(new KeptStep(document)), Status::Ok);
    applyCssClass(*document, 4, u"lines");
    const RDSectionList& sections = report.definition().getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        const RDSection& section = *sections.section(s);
        // Sections outside the details are checked too and must still have an empty class.
        EXPECT_EQ(classOf(section), CssClassAreaKind(section) == 4 ? u"lines" : u"") << s;
    }
    EXPECT_EQ(classOf(*detailField), u"");
    EXPECT_FALSE(undoName().empty());
}

TEST_F(CssClassesTest, KindEightNamesOnlyFieldObjectsShowingSummaries)
{
    // The group footer holds both a summary field and a text, so it shows that kind 8 goes by what
    // an object displays and not by where it stands.
    applyCssClass(*document, 8, u"total");
    EXPECT_EQ(classOf(*footerSummary), u"total");
    EXPECT_EQ(classOf(*footerText), u"");
    EXPECT_EQ(classOf(*detailField), u"");
    EXPECT_EQ(classOf(*groupFooter()), u"");
}

TEST_F(CssClassesTest, ObjectKindsNameTheObjectsOfTheirSectionsAndNotTheSections)
{
    // An area kind plus 9 means the objects in that area: 5 + 9 = 14 reaches both objects of the
    // group footer, while the title in the report header, area 1, stays unnamed.
    applyCssClass(*document, 5 + 9, u"footer");
    EXPECT_EQ(classOf(*footerSummary), u"footer");
    EXPECT_EQ(classOf(*footerText), u"footer");
    EXPECT_EQ(classOf(*groupFooter()), u"");
    EXPECT_EQ(classOf(*headerText), u"");

    // Plain 9 is the same sum with area 0 and is not tied to one area: it reaches the report
    // header and the details alike.
    applyCssClass(*document, 9, u"every");
    EXPECT_EQ(classOf(*headerText), u"every");
    EXPECT_EQ(classOf(*detailField), u"every");
    EXPECT_EQ(classOf(*reportHeader()), u"");

    // Kind 0 is the counterpart for sections: each section takes the name, and the title keeps the
    // class given to it just before.
    applyCssClass(*document, 0, u"band");
    const RDSectionList& sections = report.definition().getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s)
        EXPECT_EQ(classOf(*sections.section(s)), u"band") << s;
    EXPECT_EQ(classOf(*headerText), u"every");
}

} // namespace cssclassestest
