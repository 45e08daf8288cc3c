// The attributes the new formatting formula dialog offers, by the class of
// its target: the order of a date-time field's, what a text object and a
// subreport leave out, the page breaks of the report's sole header and
// footer sections, and the titles that already have a formula.
#include "designer/formula/RVReportTreeItemInfo.h"
#include "designer/formula/VNewFmtFormulaDialogModel.h"
#include "foundation/containers/CSStringArray.h"
#include "formula/names/FormatFormulaAttributes.h"
#include "tests/designer/formula/ReportStructureTreeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace structuretreetest;

namespace {

using Model = VNewFmtFormulaDialogModel;

// Builds a target descriptor around an object placed in the fixture's report, asks the static
// getAttributes for its list, and looks for numeric attribute ids in it by order or by presence.
// The last test goes on to construct the model itself, which turns that list into titled entries
// minus the titles passed in. A commit takes an index into those entries, and the getters then
// give back the chosen attribute, its value kind and the expert flag.
class NewFmtFormulaDialogModelTest : public ReportStructureTreeTest {
protected:
    // The object travels as an untyped pointer, so `kind` must match what it really points to: a
    // section goes with SectionKind, its area with AreaKind. The descriptor is a local, and the
    // list comes back by value so that it outlives it.
    static std::vector<uint32_t> attributesOf(const void* object, int32_t kind)
    {
        const RVReportTreeItemInfo target(CString(u"target"), const_cast<void*>(object), kind);
        return Model::getAttributes(&target);
    }
    static bool contains(const std::vector<uint32_t>& list, uint32_t id)
    {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    // The positions of `ids` in `list`; -1 for one missing.
    static std::vector<long> positions(const std::vector<uint32_t>& list, std::vector<uint32_t> ids)
    {
        std::vector<long> found;
        for (uint32_t id : ids) {
            const auto at = std::find(list.begin(), list.end(), id);
            // The first match counts. For the list {14, 7, 6} and the ids {7, 99} the result is
            // {1, -1}.
            found.push_back(at == list.end() ? -1 : at - list.begin());
        }
        return found;
    }
    RDSection* detail() { return report.section(RDAreaPairCode::DetailKind, true); }
};

TEST_F(NewFmtFormulaDialogModelTest, ADateTimeFieldOffersTheTimeThenTheDateThenTheDateTimeAttributes)
{
    RDFieldObject* stamp = fieldOfType(detail(), u"stamp", RDFieldDefinition::DateTimeType);
    const std::vector<uint32_t> list = attributesOf(stamp, RVReportTreeItemInfo::ObjectKind);
    const std::vector<uint32_t> time = {26, 32, 33, 30, 27, 31, 28, 29, 25};
    const std::vector<uint32_t> date = {78, 21, 17, 22, 74, 16, 73, 75, 24, 23, 72, 19, 20, 71, 18};
    // The run is compared whole, 9 time ids, 15 date ids and the two date-time ids, 26 in all. The
    // order is the one offered, which is not numeric.
    std::vector<uint32_t> expected = time;
    expected.insert(expected.end(), date.begin(), date.end());
    expected.push_back(34);
    expected.push_back(35);
    // Id 26 opens the time group, and everything from there to the end of the list is compared, so
    // an attribute added after 35 fails the test as well as one moved or lost.
    const auto start = std::find(list.begin(), list.end(), 26u);
    ASSERT_NE(start, list.end());
    EXPECT_EQ(std::vector<uint32_t>(start, list.end()), expected);
    EXPECT_EQ(std::vector<uint32_t>(list.begin(), list.begin() + 5), (std::vector<uint32_t>{85, 81, 84, 82, 83}));
    EXPECT_TRUE(contains(list, 1)) << "Suppress If Duplicated";
    EXPECT_TRUE(contains(list, 89)) << "Display String";
    EXPECT_FALSE(contains(list, 6)) << "no number attributes";
}

TEST_F(NewFmtFormulaDialogModelTest, EachKindOfObjectOffersItsOwnAttributes)
{
    RDFieldObject* amount = fieldOfType(detail(), u"amount", RDFieldDefinition::CurrencyType);
    RDFieldObject* name = fieldOfType(detail(), u"name", RDFieldDefinition::StringType);
    RDFieldObject* flag = fieldOfType(detail(), u"flag", RDFieldDefinition::BooleanType);
    RDTextObject* text = placeText(detail(), RECT{0, 0, 1000, 200}, u"Title");
    RDBoxObject* box = placeBox(detail(), RECT{0, 0, 500, 500});
    // Each id under `absent` is one that another row, or the date-time field above, does offer.
    // Its absence therefore tells the kinds apart: 57 belongs to the string field and the text
    // object but not to the currency field.
    const struct {
        const char* name;
        const RDReportObject* object;
        std::vector<uint32_t> offered;
        std::vector<uint32_t> absent;
    } cases[] = {
        {"currency field", amount, {14, 7, 6, 10, 13, 8, 9, 53, 1, 45}, {15, 90, 26, 57}},
        {"string field", name, {77, 90, 57, 1}, {6, 15}},
        {"boolean field", flag, {15, 1}, {6, 90, 77}},
        {"text object", text, {76, 57, 52, 58}, {85, 69, 45, 53, 1, 89, 77}},
        {"box", box, {69, 76, 52, 45, 55}, {57, 53, 1, 89}},
    };
    for (const auto& c : cases) {
        const std::vector<uint32_t> list = attributesOf(c.object, RVReportTreeItemInfo::ObjectKind);
        for (uint32_t id : c.offered)
            EXPECT_TRUE(contains(list, id)) << c.name << " offers " << id;
        for (uint32_t id : c.absent)
            EXPECT_FALSE(contains(list, id)) << c.name << " leaves out " << id;
    }
    const std::vector<uint32_t> currency = attributesOf(amount, RVReportTreeItemInfo::ObjectKind);
    // The number attributes in their order, the currency ones after them.
    const std::vector<long> at = positions(currency, {14, 7, 12, 6, 3, 2, 11, 5, 79, 4, 10, 13, 8, 9});
    // Only the relative order is checked, so other attributes may stand between these. A missing
    // id has position -1 and fails against the one before it; the first, 14, has no predecessor
    // but was already looked for in the table.
    for (size_t index = 1; index < at.size(); ++index)
        EXPECT_LT(at[index - 1], at[index]) << index;
}

TEST_F(NewFmtFormulaDialogModelTest, TheSoleReportFooterSectionOffersNoNewPageBeforeAndTheSoleHeaderNoNewPageAfter)
{
    RDSection* footer = report.section(RDAreaPairCode::ReportKind, false);
    RDSection* header = report.section(RDAreaPairCode::ReportKind, true);
    const std::vector<uint32_t> footerList = attributesOf(footer, RVReportTreeItemInfo::SectionKind);
    const std::vector<uint32_t> headerList = attributesOf(header, RVReportTreeItemInfo::SectionKind);
    EXPECT_FALSE(contains(footerList, 61));
    EXPECT_TRUE(contains(footerList, 62));
    EXPECT_TRUE(contains(headerList, 61));
    EXPECT_FALSE(contains(headerList, 62));
    EXPECT_TRUE(contains(footerList, 68)) << "a section's own background colour";
    // The area is passed with its own kind; the section's descriptor could not be reused for it.
    EXPECT_FALSE(contains(attributesOf(footer->getArea(), RVReportTreeItemInfo::AreaKind), 68))
        << "no area has a background colour";

    RDAreaPair* pair = footer->getAreaPair();
    // A second footer section ends the "sole section" case. The lists are computed afresh on each
    // call, so the first footer, refused 61 above, must now offer it just as the new one does.
    RDSection* second = pair->createSection(false, 1);
    ASSERT_EQ(report.definition().insertSection(second), Status::Ok);
    for (RDSection* section : {footer, second})
        EXPECT_TRUE(contains(attributesOf(section, RVReportTreeItemInfo::SectionKind), 61));
}

TEST_F(NewFmtFormulaDialogModelTest, TitlesThatHaveAFormulaAreLeftOutWhateverTheirCaseAndCommitTakesTheChoice)
{
    RDFieldObject* amount = fieldOfType(detail(), u"amount", RDFieldDefinition::NumberType);
    const RVReportTreeItemInfo target(CString(u"amount"), amount, RVReportTreeItemInfo::ObjectKind);
    CSStringArray existing;
    CString shouting = GetFormatFormulaTitle(52);
    // The title is stored in upper case to show that the comparison with existing titles ignores
    // case; the second title is added as it is.
    shouting.MakeUpper();
    ASSERT_TRUE(existing.add(shouting));
    ASSERT_TRUE(existing.add(GetFormatFormulaTitle(6)));
    Model model(&target, existing);
    // The unfiltered count is the baseline: two existing titles must take away exactly two
    // entries.
    const size_t all = Model::getAttributes(&target).size();
    ASSERT_EQ(model.getEntries().size(), all - 2);
    for (const Model::Entry& entry : model.getEntries()) {
        EXPECT_NE(entry.attribute, 52u);
        EXPECT_NE(entry.attribute, 6u);
        EXPECT_EQ(entry.title, GetFormatFormulaTitle(entry.attribute));
    }
    EXPECT_FALSE(model.commit(-1, false));
    // `all` is the length of the unfiltered list and the model holds two entries fewer, so this
    // index lies past its end, as -1 lies before its start.
    EXPECT_FALSE(model.commit(static_cast<int32_t>(all), false));
    // The index for commit has to be found among the model's own entries. The entries left out
    // shift the positions, so an index from getAttributes could name another attribute.
    const auto decimals = std::find_if(model.getEntries().begin(), model.getEntries().end(),
        [](const Model::Entry& entry) { return entry.attribute == 7; });
    ASSERT_NE(decimals, model.getEntries().end());
    ASSERT_TRUE(model.commit(static_cast<int32_t>(decimals - model.getEntries().begin()), true));
    EXPECT_EQ(model.getAttribute(), 7u);
    EXPECT_EQ(model.getValueChoice(), 24u) << "Rounding's value kind";
    EXPECT_TRUE(model.getUseExpert());
}

} // namespace
