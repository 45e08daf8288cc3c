// The sections collection as a host uses it, in the report's scope and in
// an area's: items by position and by name, enumeration, and an area's
// Add and Delete, checked on the report's sections.
#include "automation/areas/CMSections.h"

#include "automation/areas/SectionNames.h"
#include "automation/sections/SectionsAutomation.h"
#include "tests/automation/sections/SectionAutomationFixture.h"
#include "tests/platform/storage/ExternalTools.h"

#include <cstdlib>
#include <sstream>

namespace {

// Each test drives the collection through its COM interface and then compares the outcome with the
// report's own model: a section handed back as an interface is mapped to its RDSection and
// compared by address, so an equal-looking section in the wrong place still fails.
class CMSectionsTest : public SectionAutomationFixture {
protected:
    // The section a text names in `sections`, or none with the result.
    RDSection* sectionNamed(ISections& sections, const char16_t* name, HRESULT& result)
    {
        // The name travels as a VARIANT that must be cleared after the call, whether or not the
        // lookup succeeded; clearing is done here so that the tests need not repeat it.
        VARIANT index = AreasName(name);
        ComPtr<ISection> found;
        result = sections.get_Item(index, found.out());
        VariantClear(&index);
        // A failed lookup leaves `found` empty and gives null, so callers can tell "no such
        // section" from `result` and pointer together. The returned pointer carries no reference
        // of its own.
        return found ? SectionOfInterface(found.get()) : nullptr;
    }
    // The getter hands over a reference, which adopt takes without adding another. If the getter
    // fails, the expectation is recorded and the result is an empty pointer.
    ComPtr<ISections> areaSections(const char16_t* shortName)
    {
        ISections* made = nullptr;
        EXPECT_EQ(area(shortName)->get_Sections(&made), S_OK);
        return ComPtr<ISections>::adopt(made);
    }
    // Group numbers count from one here, as in the names, while the definition counts its pairs
    // from zero: groupHeader(1) is pair 0, the area named GH1.
    RDArea* groupHeader(int32_t group) const { return definition->getGroupAreaPair(group - 1)->getHeaderArea(); }
};

TEST_F(CMSectionsTest, FullNamesInTheReportScopeNameTheirSectionsOrNone)
{
    // Two groups, so that GF2 names a section while GH3 is the first group number without one.
    initialise(2);
    RDSection* reportHeader = definition->getReportAreaPair()->getHeaderArea()->getSection(0);
    RDSection* pageHeader = definition->getPageAreaPair()->getHeaderArea()->getSection(0);
    RDSection* pageFooter = definition->getPageAreaPair()->getFooterArea()->getSection(0);
    RDSection* firstGroup = groupHeader(1)->getSection(0);
    RDSection* secondFooter = definition->getGroupAreaPair(1)->getFooterArea()->getSection(0);
    RDSection* detail = detailSection();
    RDSection* reportFooter = definition->getReportAreaPair()->getFooterArea()->getSection(0);
    struct NameCase {
        const char16_t* name;
        RDSection* expected;
    };
    // The expected rules: a missing group number means group 1 and missing letters mean the first
    // section, so GH, GH1 and GH1a are one section. Area codes must be upper case and section
    // letters lower case, which refuses rh and GH2A. The two very long names check that an
    // oversized number or letter run is refused and does not wrap round to an existing section.
    const NameCase cases[] = {
        {u"RH", reportHeader}, {u"RHa", reportHeader}, {u"PH", pageHeader}, {u"PFa", pageFooter},
        {u"GH", firstGroup}, {u"GH1", firstGroup}, {u"GH1a", firstGroup}, {u"GF2", secondFooter},
        {u"D", detail}, {u"Da", detail}, {u"RF", reportFooter}, {u"rh", nullptr}, {u"RHb", nullptr},
        {u"GH0", nullptr}, {u"GH3", nullptr}, {u"GH2A", nullptr}, {u"Db", nullptr}, {u"", nullptr},
        {u"XY", nullptr}, {u"RH-", nullptr}, {u"GH99999999999999", nullptr}, {u"Dzzzzzzzzzzzzzzz", nullptr},
    };
    ComPtr<ISections> sections = reportSections();
    for (const NameCase& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        // Starts from a failure code that neither outcome expects, so a result that was never
        // written cannot pass.
        HRESULT result = E_FAIL;
        EXPECT_EQ(sectionNamed(*sections, c.name, result), c.expected);
        EXPECT_EQ(result, c.expected ? S_OK : DISP_E_BADINDEX);
    }
}

TEST_F(CMSectionsTest, AUserNameIsFoundExactlyInTheReportScopeAndWithoutCaseInItsArea)
{
    initialise(1);
    RDSection* section = groupHeader(1)->getSection(0);
    // The name has mixed case, so an exact match and a match without case give different answers
    // below.
    ASSERT_TRUE(section->setName(u"Totals"));
    HRESULT result = E_FAIL;
    EXPECT_EQ(sectionNamed(*reportSections(), u"Totals", result), section);
    EXPECT_EQ(sectionNamed(*reportSections(), u"TOTALS", result), nullptr);
    EXPECT_EQ(result, DISP_E_BADINDEX);
    EXPECT_EQ(sectionNamed(*reportSections(), u"totals", result), nullptr) << "lower case: letters, none here";
    EXPECT_EQ(result, DISP_E_BADINDEX);
    EXPECT_EQ(sectionNamed(*areaSections(u"GH1"), u"TOTALS", result), section);
    // In the area's scope "totals" could also be read as section letters, yet the section with
    // that user name is found.
    EXPECT_EQ(sectionNamed(*areaSections(u"GH1"), u"totals", result), section);
}

TEST_F(CMSectionsTest, PositionsCountFromOneAndOtherVariantsDoNotIndex)
{
    initialise(0);
    ComPtr<ISections> sections = reportSections();
    const RDSectionList& list = definition->getSections();
    // Runs one step past both ends: with n sections, positions 0 and n + 1 must fail and 1 to n
    // must succeed, position 1 being list index 0.
    for (LONG position = 0; position <= list.getSize() + 1; ++position) {
        ComPtr<ISection> found;
        VARIANT shortIndex;
        VariantInit(&shortIndex);
        shortIndex.vt = VT_I2;
        shortIndex.iVal = static_cast<SHORT>(position);
        const bool inside = position >= 1 && position <= list.getSize();
        EXPECT_EQ(sections->get_Item(shortIndex, found.out()), inside ? S_OK : DISP_E_BADINDEX) << position;
        EXPECT_EQ(SectionOfInterface(found.get()), inside ? list.section(position - 1) : nullptr);
    }
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_R8;
    // The value 1 would be a valid position as an integer, so the refusal can only come from the
    // variant's type.
    number.dblVal = 1;
    ISection* untouched = nullptr;
    EXPECT_EQ(sections->get_Item(number, &untouched), DISP_E_TYPEMISMATCH);
    VARIANT empty;
    VariantInit(&empty);
    EXPECT_EQ(sections->get_Item(empty, &untouched), DISP_E_TYPEMISMATCH) << "missing is no position";
    // Neither refused call may have written a section into the output.
    EXPECT_EQ(untouched, nullptr);
}

TEST_F(CMSectionsTest, ThePageAreasHaveNoFullNamesInASubreport)
{
    initialise(0);
    auto* subreport = new RDReportDocument(document, 0);
    ASSERT_TRUE(subreport->OnNewDocument());
    RDReportDefinition* inner = subreport->getReportDefinition();
    ASSERT_NE(inner, nullptr);
    // Without a page area the names would fail for want of a target. Creating the default pairs
    // makes sure that the refusals below come from the report being a subreport.
    if (!inner->getPageAreaPair()) {
        ASSERT_EQ(inner->createDefaultAreaPairs(), Status::Ok);
    }
    ASSERT_NE(inner->getPageAreaPair(), nullptr) << "a page area the names could reach";
    IReport* face = nullptr;
    ASSERT_EQ(subreport->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
    ComPtr<IReport> report = ComPtr<IReport>::adopt(face);
    ComPtr<ISections> sections;
    ASSERT_EQ(report->get_Sections(sections.out()), S_OK);
    HRESULT result = E_FAIL;
    for (const char16_t* name : {u"PH", u"PHa", u"PF"}) {
        EXPECT_EQ(sectionNamed(*sections, name, result), nullptr);
        EXPECT_EQ(result, DISP_E_BADINDEX) << CString(name).ToUtf8();
    }
    // Other full names still work in the subreport and resolve to its own sections, not to those
    // of the main report.
    EXPECT_EQ(sectionNamed(*sections, u"RH", result), inner->getReportAreaPair()->getHeaderArea()->getSection(0));
    EXPECT_EQ(sectionNamed(*reportSections(), u"PH", result),
        definition->getPageAreaPair()->getHeaderArea()->getSection(0)) << "the main report has them";
}

TEST_F(CMSectionsTest, AnAreaAddsWhereItsArgumentSaysAndReadsLettersOfItsOwn)
{
    initialise(0);
    ComPtr<ISections> sections = areaSections(u"D");
    RDArea* detail = definition->getDetailArea()->getHeaderArea();
    RDSection* original = detail->getSection(0);
    VARIANT missing;
    VariantInit(&missing);
    // VT_ERROR is how a COM host passes an optional argument that was left out. It is a different
    // case from VT_EMPTY.
    missing.vt = VT_ERROR;
    ComPtr<ISection> second;
    settle();
    ASSERT_EQ(sections->Add(missing, second.out()), S_OK);
    ASSERT_EQ(detail->getSectionCount(), 2);
    EXPECT_EQ(SectionOfInterface(second.get()), detail->getSection(1)) << "after the last";
    // The new section must also follow directly in the report-wide list, not just within its area.
    EXPECT_EQ(definition->getSectionIndex(detail->getSection(1)), definition->getSectionIndex(original) + 1);
    // An automation Add marks the document as modified but is expected to leave no undo step.
    EXPECT_FALSE(hasUndo());
    EXPECT_TRUE(document->IsModified());

    ComPtr<ISection> first;
    // The number is the section to add after, so 0 puts the new one in front and the original
    // moves to index 1.
    ASSERT_EQ(sections->Add(AreasIndex(0), first.out()), S_OK);
    EXPECT_EQ(SectionOfInterface(first.get()), detail->getSection(0)) << "0 puts it first";
    EXPECT_EQ(detail->getSection(1), original);
    ISection* refused = nullptr;
    // With three sections 0 to 3 are places to add after, so 4 is the first number too high. On
    // the low side -1 is accepted, as the loop below uses it, and -2 is the first refused.
    EXPECT_EQ(sections->Add(AreasIndex(4), &refused), E_INVALIDARG);
    EXPECT_EQ(sections->Add(AreasIndex(-2), &refused), E_INVALIDARG);
    EXPECT_EQ(detail->getSectionCount(), 3);

    // Up to 27 sections, so that "aa" names one.
    while (detail->getSectionCount() < 27) {
        ComPtr<ISection> more;
        ASSERT_EQ(sections->Add(AreasIndex(-1), more.out()), S_OK);
    }
    HRESULT result = E_FAIL;
    // Letters count from a = 1, and the index is one less: b is 2 and gives index 1, z is 26 and
    // gives 25, aa is 27 and gives 26. With 27 sections ab, which is 28, names nothing.
    EXPECT_EQ(sectionNamed(*sections, u"b", result), detail->getSection(1));
    EXPECT_EQ(sectionNamed(*sections, u"z", result), detail->getSection(25));
    EXPECT_EQ(sectionNamed(*sections, u"aa", result), detail->getSection(26));
    EXPECT_EQ(sectionNamed(*sections, u"ab", result), nullptr);
    EXPECT_EQ(result, DISP_E_BADINDEX);
    EXPECT_EQ(sectionNamed(*sections, u"Dc", result), detail->getSection(2)) << "its own full name";
    EXPECT_EQ(sectionNamed(*sections, u"RH", result), nullptr) << "another area's";
    EXPECT_EQ(result, DISP_E_BADINDEX);
    EXPECT_EQ(sectionNamed(*reportSections(), u"b", result), nullptr) << "letters alone name no report section";

    // Add after a section named by its letters.
    ComPtr<ISection> third;
    VARIANT letters = AreasName(u"b");
    ASSERT_EQ(sections->Add(letters, third.out()), S_OK);
    VariantClear(&letters);
    // The letter b is index 1, so the section added after it is at index 2.
    EXPECT_EQ(SectionOfInterface(third.get()), detail->getSection(2));
    // Neither a name nor letters: after the last.
    for (const char16_t* text : {u"a1", u"", u"Nowhere"}) {
        ComPtr<ISection> last;
        VARIANT unread = AreasName(text);
        // Unlike a number out of range, a text that cannot be read is not an error for Add: it
        // behaves like a missing argument.
        ASSERT_EQ(sections->Add(unread, last.out()), S_OK) << CString(text).ToUtf8();
        VariantClear(&unread);
        EXPECT_EQ(SectionOfInterface(last.get()), detail->getSection(detail->getSectionCount() - 1));
    }
    ComPtr<ISection> none;
    EXPECT_EQ(reportSections()->Add(missing, none.out()), E_INVALIDARG) << "the report scope adds nothing";
}

TEST_F(CMSectionsTest, DeletingTheLastSectionOfAnAreaFailsAndChangesNothing)
{
    initialise(1);
    ComPtr<ISections> sections = areaSections(u"GH1");
    const int32_t before = definition->getSections().getSize();
    settle();
    // Clears what earlier calls left, so the error text read below belongs to this Delete.
    ClearCurrentError();
    EXPECT_EQ(sections->Delete(AreasIndex(1)), MakeHResult(0x800478D4u));
    GUID guid{};
    EXPECT_NE(AreasErrorText(&guid).find("Invalid section."), std::string::npos);
    EXPECT_EQ(guid, IID_ISections);
    // The rule holds through the report's collection too: the detail area's only section is
    // refused although the report has many others.
    EXPECT_EQ(reportSections()->Delete(AreasIndex(positionOf(detailSection()))), MakeHResult(0x800478D4u));
    EXPECT_EQ(definition->getSections().getSize(), before);
    expectUntouched();

    // Position 2 does not exist in an area of one section. That is a bad argument, with another
    // code than the refusal to delete the last section.
    EXPECT_EQ(sections->Delete(AreasIndex(2)), E_INVALIDARG);
    // As letters zz is 26 * 26 + 26 = 702, far beyond the area's single section.
    VARIANT name = AreasName(u"zz");
    EXPECT_EQ(sections->Delete(name), E_INVALIDARG);
    VariantClear(&name);

    ComPtr<ISection> added;
    ASSERT_EQ(sections->Add(AreasIndex(1), added.out()), S_OK);
    RDSection* kept = groupHeader(1)->getSection(0);
    settle();
    // The report's collection wants a position in the whole report, so the section's place is
    // looked up first. The area has two sections now, so the same kind of call succeeds.
    ASSERT_EQ(reportSections()->Delete(AreasIndex(positionOf(SectionOfInterface(added.get())))), S_OK);
    EXPECT_EQ(groupHeader(1)->getSectionCount(), 1);
    EXPECT_EQ(groupHeader(1)->getSection(0), kept);
    EXPECT_EQ(definition->getSections().getSize(), before);
    EXPECT_FALSE(hasUndo());
}

TEST_F(CMSectionsTest, AddAndDeleteWaitWhileTheReportPrints)
{
    initialise(0);
    ComPtr<ISections> sections = areaSections(u"D");
    document->beginPrinting();
    ComPtr<ISection> added;
    EXPECT_EQ(sections->Add(AreasIndex(1), added.out()), E_ACCESSDENIED);
    // The area's only section could not be deleted anyway, but the code expected is the printing
    // one, so printing is checked first.
    EXPECT_EQ(sections->Delete(AreasIndex(1)), E_ACCESSDENIED);
    document->endPrinting();
    // The same Add succeeds once printing ends, which shows that nothing but the printing state
    // refused it.
    EXPECT_EQ(sections->Add(AreasIndex(1), added.out()), S_OK);
}

TEST_F(CMSectionsTest, TheEnumeratorHandsOutEverySectionInTheScopesOrder)
{
    initialise(2);
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(reportSections()->get__NewEnum(unknown.out()), S_OK);
    ComPtr<IEnumVARIANT> items;
    ASSERT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(items.out())), S_OK);
    std::vector<RDSection*> seen;
    VARIANT item;
    VariantInit(&item);
    ULONG fetched = 0;
    // Asks for one item at a time, and stops when Next no longer returns S_OK with one item
    // fetched.
    while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) {
        EXPECT_EQ(item.vt, VT_DISPATCH);
        seen.push_back(SectionOfInterface(reinterpret_cast<ISection*>(item.pdispVal)));
        // Releases the item's reference and empties the variant before Next fills it again.
        VariantClear(&item);
    }
    const RDSectionList& list = definition->getSections();
    // Must stop the test on a mismatch, since the loop below indexes `seen` by the list's size.
    ASSERT_EQ(seen.size(), static_cast<size_t>(list.getSize()));
    for (int32_t i = 0; i < list.getSize(); ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)], list.section(i));
    ComPtr<IDispatch> parent;
    ASSERT_EQ(reportSections()->get_Parent(parent.out()), S_OK);
    EXPECT_EQ(parent.get(), document->GetInterface(IID_IDispatch));
}

// The letters of 1 to 18278 ("a" to "zzz") against the column letters of
// openpyxl, which counts the same way in upper case.
TEST(SectionLettersTest, LettersRoundTripAsSpreadsheetColumnsDo)
{
    const std::optional<std::string> columns = storagetest::RunCommand(
        "/usr/bin/python3 -c 'from openpyxl.utils import get_column_letter as g\n"
        "for i in range(1, 18279): print(g(i))'");
    // Without the Python package there is nothing to compare with: the test fails when CI is
    // "true" and is skipped elsewhere.
    if (!columns) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL() << "python3-openpyxl is missing";
        GTEST_SKIP() << "python3-openpyxl is missing";
    }
    std::istringstream lines(*columns);
    int32_t number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::u16string lower;
        for (char c : line)
            lower += static_cast<char16_t>(c - 'A' + 'a');
        // Both directions are checked for each number: 28 must give "ab", and "ab" must give 28.
        ASSERT_EQ(MakeSectionLetters(number), lower) << number;
        ASSERT_EQ(ReadSectionLetters(lower), number) << line;
    }
    // There are 26 + 676 + 17576 = 18278 names of one to three letters. The count shows that the
    // output was complete, as a short or empty one would pass the loop.
    EXPECT_EQ(number, 18278);
    EXPECT_EQ(ReadSectionLetters(u""), 1) << "none means the first";
    // 0 is the answer for text that is not all lower-case letters. It is no section number, since
    // numbers start at 1.
    EXPECT_EQ(ReadSectionLetters(u"aB"), 0);
    EXPECT_EQ(ReadSectionLetters(u"a1"), 0);
    // The two functions are not inverses at the empty string: 0 makes no letters, but no letters
    // read as 1.
    EXPECT_EQ(MakeSectionLetters(0), u"");
}

} // namespace
