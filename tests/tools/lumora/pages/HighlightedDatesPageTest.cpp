// A date field's highlighting on the printed page: the orders-by-country
// sample's order dates between 1 March and 30 April 2021 are highlighted in
// red, and the page lumora html-page writes shows exactly those dates red,
// every other one in the field's own colour.
#include "fields/objects/HighlightingItemList.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/document/CSDoc.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/pages/OrdersYearReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Member order matters here: m_registry and m_report are built from m_folder.path(), so the folder
// must be declared first. Destruction runs the other way, so the environment override ends before
// the folder goes.
class HighlightedDatesPageTest : public ::testing::Test {
protected:
    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "orders.rpt";
};

// The detail's field object of a date or date-time field.
RDFieldObject* highlightedDatesField(RDReportDefinition& definition)
{
    // A missing section leaves detail null; the loop condition then fails at once and the function
    // returns null, which the test asserts against.
    RDSection* detail = definition.getSection(RDAreaPairCode::DetailKind, 0, 0, true);
    for (int32_t i = 0; detail && i < detail->getObjectCount(); ++i) {
        // Objects that are not fields give null from the cast and are passed over, as are field
        // objects without a definition.
        auto* object = dynamic_cast<RDFieldObject*>(detail->getObject(i));
        const RDFieldDefinitionInterface* field = object ? object->getFieldDefinition() : nullptr;
        if (field && (field->getValueType() == RDFieldDefinitionInterface::DateType
                || field->getValueType() == RDFieldDefinitionInterface::DateTimeType))
            return object;
    }
    return nullptr;
}

TEST_F(HighlightedDatesPageTest, TheDatesInsideTheRangeArePrintedInTheHighlightColour)
{
    // A fatal failure inside the helper returns from the helper alone; the macro ends this test as
    // well.
    ASSERT_NO_FATAL_FAILURE(WriteOrdersYearReport(m_report));
    {
        // The document lives in an inner scope, so it is destroyed after the save and before the
        // command opens the same file.
        RDReportDocument document;
        ASSERT_EQ(document.openDocument(CString::FromUtf8(m_report.string()), CSDoc::OpenReadWrite, FALSE), 0u);
        RDFieldObject* dates = highlightedDatesField(*document.getReportDefinition());
        ASSERT_NE(dates, nullptr);
        const int32_t valueType = dates->getFieldDefinition()->getValueType();
        // Each bound is a day number and a second of the day. The upper one ends at 23 * 3600 + 59
        // * 60 + 59 = 86399, the last second of 30 April, so a date-time late on that day still
        // lies inside.
        const uint32_t words[2][2] = {
            {static_cast<uint32_t>(DateToDayNumber(2021, 3, 1)), 0},
            {static_cast<uint32_t>(DateToDayNumber(2021, 4, 30)), 23 * 3600 + 59 * 60 + 59},
        };
        auto* item = new CurrentFieldHighlightingItem;
        item->operatorCode = 6;
        item->setFirstValue(createHighlightingValue(valueType, words[0], false, false));
        item->setSecondValue(createHighlightingValue(valueType, words[1], false, false));
        // Red sits in the low byte: 0x0000FF here is expected as #ff0000 in the page.
        item->fontColour = 0x0000FF;
        ASSERT_EQ(dates->addHighlightingItem(item), 0u);
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(m_report.string())));
    }
    const fs::path page = m_folder.path() / "page.html";
    const CommandLineRun run =
        RunCommandLineCaptured({"lumora", "html-page", m_report.string(), page.string(), "--page", "1"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(page);
    std::stringstream html;
    html << in.rdbuf();
    // Each shown date (27 Mar 2021) with the colour of its text.
    const std::regex shown(R"(color:(#[0-9a-fA-F]{6});">(\d{1,2}) ([A-Z][a-z]{2}) (\d{4})</span>)");
    // A name's position plus one is its month: "Mar" at index 2 gives 3. An unknown name gives 13
    // and so counts as outside the range.
    const std::string months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::map<std::string, int> colours;
    int inRange = 0;
    const std::string text = html.str();
    for (auto match = std::sregex_iterator(text.begin(), text.end(), shown); match != std::sregex_iterator(); ++match) {
        const std::string colour = (*match)[1];
        const auto month = std::find(std::begin(months), std::end(months), (*match)[3].str()) - std::begin(months) + 1;
        // The range covers two whole months, so year and month decide and the day need not be
        // looked at.
        const bool highlighted = (*match)[4] == "2021" && (month == 3 || month == 4);
        inRange += highlighted ? 1 : 0;
        SCOPED_TRACE((*match)[0].str());
        if (highlighted)
            EXPECT_TRUE(colour == "#ff0000" || colour == "#FF0000");
        else
            ++colours[colour];
    }
    // Without this a page with no matching date would pass, since the loop would check nothing.
    EXPECT_GT(inRange, 0) << "the first page shows dates of March and April";
    // The map holds the colours of dates outside the range alone, so a red entry in either letter
    // case is a date wrongly highlighted.
    EXPECT_EQ(colours.count("#ff0000") + colours.count("#FF0000"), 0u) << "no date outside the range is red";
    // A colour never met reads as 0 here, so at least one date outside the range must have been
    // printed in black.
    EXPECT_GT(colours["#000000"], 0);
}

} // namespace
