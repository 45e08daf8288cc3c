// The designer's search for a text in a report's objects: reading order,
// what text each kind of object offers, whole words over letters and digits
// of several scripts, the dialog-less step's results and marking all.
#include "automation/designer/ReportTextSearcher.h"

#include "automation/shared/ReportViewOptions.h"
#include "fields/objects/RDFieldObject.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDTextObject.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/editing/RDChangeSelectionData.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using reporttest::EditedReport;

class ReportTextSearcherTest : public ::testing::Test {
protected:
    ReportTextSearcherTest() : report(0)
    {
        report.view.inspect = [this](int32_t hint, CObject* record) {
            auto* chosen = dynamic_cast<RDChangeSelectionObjects*>(record);
            if (hint != ReportTextSearcher::SelectObjectsHint || !chosen)
                return;
            std::vector<RDReportObject*> objects;
            for (int32_t i = 0; i < chosen->getObjects().getSize(); ++i)
                objects.push_back(dynamic_cast<RDReportObject*>(chosen->getObjects().getAt(i)));
            selections.push_back(objects);
        };
    }

    RDTextObject* place(RDSection* section, int32_t left, int32_t top, const char16_t* text)
    {
        RDTextObject* object = nullptr;
        EXPECT_EQ(CreateTextObject(object, section, CString(text),
                      NewObjectFonts::getFont(&report.definition(), NewObjectFonts::TextKind), 0),
            0u);
        EXPECT_EQ(report.definition().insertReportObject(object, section, RECT{left, top, left + 900, top + 200},
                      RDReportDefinition::AppendObjectIndex),
            0u);
        return object;
    }
    RDSection* section(uint32_t kind, bool header) { return report.section(kind, header); }
    RDReportDocument& document() { return *report.report.document; }

    EditedReport report;
    std::vector<std::vector<RDReportObject*>> selections;
};

TEST_F(ReportTextSearcherTest, ObjectsReadBySectionThenTopThenLeftThenTheirPlace)
{
    RDSection* details = report.detail();
    RDTextObject* lowRight = place(details, 3000, 400, u"d");
    RDTextObject* topRight = place(details, 2000, 0, u"b");
    RDTextObject* topLeft = place(details, 0, 0, u"a");
    RDTextObject* sameAsTopLeft = place(details, 0, 0, u"a2");
    RDTextObject* lowLeft = place(details, 100, 400, u"c");
    RDTextObject* header = place(section(RDAreaPairCode::PageKind, true), 5000, 900, u"h");
    RDTextObject* footer = place(section(RDAreaPairCode::ReportKind, false), 0, 0, u"f");
    ReportTextSearcher searcher(document(), nullptr);
    const std::vector<RDReportObject*> wanted{header, topLeft, sameAsTopLeft, topRight, lowLeft, lowRight, footer};
    EXPECT_EQ(searcher.getObjectsInReadingOrder(), wanted);
}

TEST_F(ReportTextSearcherTest, WholeWordsStandBetweenCharactersThatAreNoLetterOrDigitOfAnyScript)
{
    RDTextObject* text = place(report.detail(), 0, 0, u"");
    const struct {
        const char16_t* content;
        const char16_t* wanted;
        bool whole;
        bool matches;
    } cases[] = {
        {u"net total", u"net", true, true},
        {u"(net)", u"net", true, true},
        {u"internet, net", u"net", true, true}, // the first occurrence sits inside a word
        {u"internet", u"net", true, false},
        {u"internet", u"net", false, true},
        {u"net2", u"net", true, false},          // a digit joins the word
        {u"Ωnet", u"net", true, false},          // so does a Greek letter
        {u"日本net", u"net", true, false},         // and a CJK ideograph
        {u"٣net", u"net", true, false},          // and an Arabic-Indic digit
        {u"€net", u"net", true, true},           // a currency sign does not
        {u"Страна мира", u"страна", true, true}, // Cyrillic, lower-cased
        {u"Страна", u"страна", false, true},
        {u"NET", u"net", true, true},
        {u"", u"", false, false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(text->setPlainText(CString(c.content)), 0u);
        EXPECT_EQ(ReportTextSearcher::objectMatches(*text, c.wanted, false, c.whole), c.matches)
            << CString(c.content).ToUtf8() << " / " << CString(c.wanted).ToUtf8();
    }
    ASSERT_EQ(text->setPlainText(CString(u"NET")), 0u);
    EXPECT_FALSE(ReportTextSearcher::objectMatches(*text, u"net", true, false)) << "matching case";
}

TEST_F(ReportTextSearcherTest, ShownNamesAreSearchedInPlaceOfContent)
{
    RDTextObject* text = place(report.detail(), 0, 0, u"Quarterly");
    const CString name = text->getName();
    static RDDesignerOptionsSource namesShown = [](RDDesignerOptions& options) { options.showObjectsNames = 1; };
    const RDDesignerOptionsSource previous = SetDesignerOptionsSource(namesShown);
    EXPECT_TRUE(ReportTextSearcher::objectMatches(*text, name, false, false));
    EXPECT_FALSE(ReportTextSearcher::objectMatches(*text, u"Quarterly", false, false));
    SetDesignerOptionsSource(previous);
    EXPECT_TRUE(ReportTextSearcher::objectMatches(*text, u"Quarterly", false, false));
}

TEST_F(ReportTextSearcherTest, SuppressedSectionsAreSkippedOnlyWhileTheDesignViewHidesThem)
{
    RDSection* header = section(RDAreaPairCode::ReportKind, true);
    RDTextObject* hidden = place(header, 0, 0, u"total");
    RDSectionOptions options = header->getSectionOptions();
    options.visible = 0;
    ASSERT_EQ(header->setSectionOptions(options), 0u);
    ReportViewOptions* view = ReportViewOptions::getInstance();
    ASSERT_NE(view, nullptr);
    const int16_t shown = view->showHiddenSectionInEditWin;
    view->showHiddenSectionInEditWin = 1;
    EXPECT_TRUE(ReportTextSearcher::isSearchable(*hidden));
    view->showHiddenSectionInEditWin = 0;
    EXPECT_FALSE(ReportTextSearcher::isSearchable(*hidden));
    ReportTextSearcher searcher(document(), nullptr);
    EXPECT_EQ(searcher.MarkAll(u"total", 0), 0u);
    view->showHiddenSectionInEditWin = shown;
}

TEST_F(ReportTextSearcherTest, TheDialogStepWrapsPastTheEndAndEndsOnTheCurrentObject)
{
    RDTextObject* first = place(section(RDAreaPairCode::PageKind, true), 0, 0, u"alpha total");
    RDTextObject* second = place(report.detail(), 0, 0, u"beta");
    RDTextObject* third = place(section(RDAreaPairCode::ReportKind, false), 0, 0, u"gamma total");
    ReportTextSearcher searcher(document(), nullptr);
    EXPECT_EQ(searcher.findNextInReport(u"total", true, false, false), ReportTextSearcher::Found);
    EXPECT_EQ(searcher.getCurrentObject(), first);
    EXPECT_EQ(searcher.findNextInReport(u"total", true, false, false), ReportTextSearcher::Found);
    EXPECT_EQ(searcher.getCurrentObject(), third);
    EXPECT_EQ(searcher.findNextInReport(u"total", true, false, false),
        ReportTextSearcher::Found | ReportTextSearcher::PassedEnd);
    EXPECT_EQ(searcher.getCurrentObject(), first);
    EXPECT_EQ(searcher.findNextInReport(u"total", false, false, false),
        ReportTextSearcher::Found | ReportTextSearcher::PassedEnd)
        << "up from the first wraps to the last";
    EXPECT_EQ(searcher.getCurrentObject(), third);
    EXPECT_EQ(searcher.findNextInReport(u"beta", true, false, false),
        ReportTextSearcher::Found | ReportTextSearcher::PassedEnd);
    EXPECT_EQ(searcher.getCurrentObject(), second);
    // Round to the current object, which is tested last.
    EXPECT_EQ(searcher.findNextInReport(u"beta", true, false, false),
        ReportTextSearcher::Found | ReportTextSearcher::PassedEnd);
    EXPECT_EQ(searcher.findNextInReport(u"nowhere", true, false, false), ReportTextSearcher::PassedEnd);
    EXPECT_EQ(searcher.getCurrentObject(), second);
    const std::vector<std::vector<RDReportObject*>> wanted{
        {first}, {third}, {first}, {third}, {second}, {second}};
    EXPECT_EQ(selections, wanted);
    // Without a current object nothing wraps.
    ReportTextSearcher fresh(document(), nullptr);
    EXPECT_EQ(fresh.findNextInReport(u"nowhere", true, false, false), 0u);
    EXPECT_EQ(fresh.findNextInReport(u"nowhere", false, false, false), 0u);
}

TEST_F(ReportTextSearcherTest, TheHostStepReportsCameBackPassedEndAndFound)
{
    RDTextObject* first = place(section(RDAreaPairCode::PageKind, true), 0, 0, u"one");
    RDTextObject* second = place(report.detail(), 0, 0, u"two");
    RDTextObject* third = place(section(RDAreaPairCode::ReportKind, false), 0, 0, u"three");
    const uint32_t up = ReportTextSearcher::Backwards;
    const struct {
        const char* what;
        RDReportObject* current;
        RDReportObject* start;
        bool skipEnd;
        const char16_t* text;
        uint32_t options;
        uint32_t results;
        RDReportObject* selected;
    } cases[] = {
        {"down from nothing, round to the last", nullptr, nullptr, false, u"nowhere", 0, 4, nullptr},
        {"down from nothing, a hit", nullptr, nullptr, false, u"two", 0, 1, second},
        {"down from the last, the first matching past the end", third, nullptr, false, u"one", 0, 3, first},
        {"down from the last, not past the end", third, nullptr, false, u"two", 0, 2, nullptr},
        {"down from the last, once past the end", third, nullptr, true, u"one", 0, 1, first},
        {"down from the last, past the end round to it", third, nullptr, true, u"nowhere", 0, 4, nullptr},
        {"up from the first, not past the end", first, nullptr, false, u"nowhere", up, 2, nullptr},
        {"up from the first, the last matching", first, nullptr, false, u"three", up, 3, third},
        {"back to the given start", first, second, true, u"nowhere", 0, 4, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selections.clear();
        ReportTextSearcher searcher(document(), c.current);
        EXPECT_EQ(searcher.findTextInDesignerInVS(c.start, c.skipEnd, c.text, c.options), c.results);
        if (c.selected)
            EXPECT_EQ(selections, std::vector<std::vector<RDReportObject*>>{{c.selected}});
        else
            EXPECT_TRUE(selections.empty());
    }
}

TEST_F(ReportTextSearcherTest, MarkAllSelectsEveryHitInOneChangeInReadingOrder)
{
    RDTextObject* late = place(report.detail(), 500, 600, u"Total due");
    RDTextObject* early = place(report.detail(), 0, 0, u"total");
    place(report.detail(), 0, 300, u"subtotal");
    ReportTextSearcher searcher(document(), nullptr);
    EXPECT_EQ(searcher.MarkAll(u"total", ReportTextSearcher::WholeWord), 1u);
    EXPECT_EQ(selections, (std::vector<std::vector<RDReportObject*>>{{early, late}}));
    EXPECT_EQ(searcher.MarkAll(u"total", ReportTextSearcher::WholeWord | ReportTextSearcher::MatchCase), 1u);
    EXPECT_EQ(selections.back(), std::vector<RDReportObject*>{early});
    selections.clear();
    EXPECT_EQ(searcher.MarkAll(u"absent", 0), 0u);
    EXPECT_TRUE(selections.empty()) << "nothing found sends no change";
}

} // namespace
