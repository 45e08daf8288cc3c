// The wizard state file of lumora new --wizard: what a state reads as, the
// faults it is refused for (keeping nothing), and that what the writer
// prints reads back as the same state.
#include "tools/lumora/report/WizardStateFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads JSON texts with ReadWizardStateFile, checks the records it fills, and sends them through
// WriteWizardStateFile and back. The round trips compare whole printed texts and also single
// members, because two texts that both lack a member would still be equal. Refused texts are
// checked by a fragment of the error and by a state filled beforehand that has to come through
// unchanged. Each test builds its own states, so the tests can run in any order.
TEST(WizardStateFileTest, AFullStateReadsIntoItsRecords)
{
    // showDetails 0, sort 1 and grandTotal 0 differ from the defaults 1, 2 and 1 that
    // LeftOutMembersKeepTheirDefaults expects, so a reader that skipped one of them would fail the
    // checks below.
    const std::string text = R"({
      "kind": 7, "style": 3, "showDetails": 0,
      "tables": [{"file": "sample.sqlite", "table": "orders"}],
      "links": [{"from": "orders.customer_id", "to": "customers.customer_id"}],
      "fields": ["orders.order_id", "orders.freight"],
      "groups": [{"field": "orders.ship_country", "direction": 1, "showSections": 0,
                  "summaries": [{"field": "orders.freight", "operation": 12, "secondField": "orders.order_id",
                                 "parameter": 0, "sort": 1, "grandTotal": 0}]}],
      "label": {"width": 3000, "height": 720, "horizontalGap": 100, "verticalGap": 20, "direction": 0}
    })";
    WizardStateFile state;
    std::string error;
    // An ASSERT ends the test here when the read fails, since the checks below index into lists
    // that would then be empty.
    ASSERT_TRUE(ReadWizardStateFile(text, state, error)) << error;
    EXPECT_EQ(state.kind, 7);
    EXPECT_EQ(state.style, 3);
    EXPECT_EQ(state.showDetails, 0);
    // The size is asserted before the element is used, because operator[] on an empty vector is
    // undefined behaviour. The same holds for the other lists.
    ASSERT_EQ(state.tables.size(), 1u);
    EXPECT_EQ(state.tables[0].table, "orders");
    ASSERT_EQ(state.links.size(), 1u);
    EXPECT_EQ(state.links[0].to, "customers.customer_id");
    EXPECT_EQ(state.fields, (std::vector<std::string>{"orders.order_id", "orders.freight"}));
    ASSERT_EQ(state.groups.size(), 1u);
    EXPECT_EQ(state.groups[0].direction, 1);
    EXPECT_EQ(state.groups[0].showSections, 0);
    ASSERT_EQ(state.groups[0].summaries.size(), 1u);
    const WizardStateSummary& summary = state.groups[0].summaries[0];
    EXPECT_EQ(summary.operation, 12);
    EXPECT_EQ(summary.secondField, "orders.order_id");
    EXPECT_EQ(summary.sort, 1);
    EXPECT_EQ(summary.grandTotal, 0);
    // hasLabel records that the text had a label object at all; the text { } leaves it false.
    EXPECT_TRUE(state.hasLabel);
    EXPECT_EQ(state.label.height, 720);
    EXPECT_EQ(state.label.direction, 0);

    // A second, fresh state takes the printed text, so nothing from the first read can stand in
    // for a member the writer left out.
    WizardStateFile again;
    ASSERT_TRUE(ReadWizardStateFile(WriteWizardStateFile(state), again, error)) << error;
    // Comparing the printed texts also covers printed members that have no check of their own
    // here, such as the label's width and the summary's parameter.
    EXPECT_EQ(WriteWizardStateFile(again), WriteWizardStateFile(state));
    // Had the writer dropped secondField, both printed texts would lack it and still be equal.
    // Looking at the member itself catches that.
    EXPECT_EQ(again.groups[0].summaries[0].secondField, "orders.order_id");
}

// Kind 16 is the highest kind the reader accepts. The three conditions use one form each: a
// member, a list of fields, and a parameter name.
TEST(WizardStateFileTest, AnOlapStateReadsItsCubeLayoutAndConditionsAndIsWrittenBack)
{
    const std::string text = R"({"kind": 16, "olap": {"cube": "cubes/sales.xml", "database": "database/sample.sqlite",
      "name": "Sales", "rows": ["Time"], "columns": ["Geography", "Product"],
      "conditions": [{"dimension": "Product", "member": "[Beverages]"},
                     {"dimension": "Geography", "fields": ["customers.country", "customers.city"]},
                     {"dimension": "Time", "parameter": "Year"}]}})";
    WizardStateFile state;
    std::string error;
    ASSERT_TRUE(ReadWizardStateFile(text, state, error)) << error;
    ASSERT_TRUE(state.hasOlap);
    EXPECT_EQ(state.olap.cube, "cubes/sales.xml");
    EXPECT_EQ(state.olap.database, "database/sample.sqlite");
    EXPECT_EQ(state.olap.name, "Sales");
    EXPECT_EQ(state.olap.rows, std::vector<std::string>{"Time"});
    EXPECT_EQ(state.olap.columns, (std::vector<std::string>{"Geography", "Product"}));
    // The conditions keep the order of the text, so each index below belongs to one form of
    // condition. An order change in the reader would show up as an empty member, fields or
    // parameter.
    ASSERT_EQ(state.olap.conditions.size(), 3u);
    EXPECT_EQ(state.olap.conditions[0].member, "[Beverages]");
    EXPECT_EQ(state.olap.conditions[1].fields, (std::vector<std::string>{"customers.country", "customers.city"}));
    EXPECT_EQ(state.olap.conditions[2].parameter, "Year");

    WizardStateFile again;
    ASSERT_TRUE(ReadWizardStateFile(WriteWizardStateFile(state), again, error)) << error;
    EXPECT_EQ(WriteWizardStateFile(again), WriteWizardStateFile(state));
    // This is another vector than the one checked above, so its size needs its own assertion
    // before it is indexed.
    ASSERT_EQ(again.olap.conditions.size(), 3u);
    EXPECT_EQ(again.olap.conditions[1].fields, state.olap.conditions[1].fields);
    EXPECT_EQ(again.olap.conditions[2].parameter, "Year");
    EXPECT_EQ(again.olap.columns, state.olap.columns);
}

// Pictures come in at three levels here: on a group, by section under pictures, and as the
// separate pageHeaderPicture. Each has to land in its own member and survive the round trip.
TEST(WizardStateFileTest, PicturesCrossTabAndChartReadIntoTheirRecordsAndAreWrittenBack)
{
    const std::string text = R"({"kind": 6,
      "groups": [{"field": "a.country", "picture": "flags.png"}],
      "pictures": {"reportHeader": "title.png", "details": "row.emf"}, "pageHeaderPicture": "logo.bmp",
      "crossTab": {"rows": [{"field": "a.country", "direction": 1}], "columns": [{"field": "a.year"}],
                   "summaries": [{"field": "a.amount", "operation": 4}]},
      "chart": {"data": "crossTab", "type": 3, "title": "Amounts", "placementGroup": 1, "inHeader": 0,
                "summaryIndex": 2, "layout": 2, "subdivide": 1}})";
    WizardStateFile state;
    std::string error;
    ASSERT_TRUE(ReadWizardStateFile(text, state, error)) << error;
    ASSERT_EQ(state.groups.size(), 1u);
    EXPECT_EQ(state.groups[0].picture, "flags.png");
    EXPECT_EQ(state.pictures.reportHeader, "title.png");
    // The text gives pageHeaderPicture but no pageHeader under pictures. The two are separate
    // members, and this one has to stay empty although the other reads "logo.bmp".
    EXPECT_EQ(state.pictures.pageHeader, "");
    EXPECT_EQ(state.pictures.details, "row.emf");
    EXPECT_EQ(state.pageHeaderPicture, "logo.bmp");
    ASSERT_TRUE(state.hasCrossTab);
    ASSERT_EQ(state.crossTab.rows.size(), 1u);
    EXPECT_EQ(state.crossTab.rows[0].direction, 1);
    ASSERT_EQ(state.crossTab.columns.size(), 1u);
    EXPECT_EQ(state.crossTab.columns[0].field, "a.year");
    // The column leaves out direction and gets 0, while the row above keeps the 1 it was given.
    EXPECT_EQ(state.crossTab.columns[0].direction, 0);
    ASSERT_EQ(state.crossTab.summaries.size(), 1u);
    EXPECT_EQ(state.crossTab.summaries[0].operation, 4);
    ASSERT_TRUE(state.hasChart);
    EXPECT_EQ(state.chart.data, "crossTab");
    EXPECT_EQ(state.chart.type, 3);
    EXPECT_EQ(state.chart.title, "Amounts");
    EXPECT_EQ(state.chart.placementGroup, 1);
    EXPECT_EQ(state.chart.inHeader, 0);
    EXPECT_EQ(state.chart.summaryIndex, 2);
    EXPECT_EQ(state.chart.layout, 2);
    EXPECT_EQ(state.chart.subdivide, 1);

    WizardStateFile again;
    ASSERT_TRUE(ReadWizardStateFile(WriteWizardStateFile(state), again, error)) << error;
    EXPECT_EQ(WriteWizardStateFile(again), WriteWizardStateFile(state));
    // These repeat some of the checks on the second state, as equal printed texts alone do not
    // show that a member was printed.
    EXPECT_EQ(again.groups[0].picture, "flags.png");
    EXPECT_EQ(again.pictures.details, "row.emf");
    EXPECT_EQ(again.pageHeaderPicture, "logo.bmp");
    EXPECT_EQ(again.crossTab.rows[0].field, "a.country");
    EXPECT_EQ(again.chart.title, "Amounts");
    EXPECT_EQ(again.chart.subdivide, 1);

    // A state without them writes none of them.
    WizardStateFile plain;
    // A default state is printed and read back. Because a crossTab or chart object in the text
    // would set its flag, as it did above, false flags show that neither was printed.
    ASSERT_TRUE(ReadWizardStateFile(WriteWizardStateFile(WizardStateFile()), plain, error)) << error;
    EXPECT_FALSE(plain.hasCrossTab);
    EXPECT_FALSE(plain.hasChart);
    EXPECT_EQ(plain.pageHeaderPicture, "");
}

// One table and one link carry the optional members and the other of each leaves them out, so
// given values and defaults are checked side by side.
TEST(WizardStateFileTest, TableAliasesLinkOptionsAndTextsReadIntoTheirRecordsAndAreWrittenBack)
{
    // In the raw string the \r\n and \" stay as backslash sequences, so it is the reader that has
    // to decode them. The expected values below are ordinary literals and hold the real carriage
    // return, line feed and quotes.
    const std::string text = R"({"kind": 13,
      "tables": [{"file": "data/sample.sqlite", "table": "customers", "alias": "buyers"},
                 {"file": "data/sample.sqlite", "table": "orders"}],
      "links": [{"from": "buyers.customer_id", "to": "orders.customer_id", "comparison": "<=", "join": "fullOuter"},
                {"from": "orders.order_id", "to": "lines.order_id"}],
      "groups": [{"field": "buyers.country", "text": "Country"}],
      "texts": {"reportHeader": "Orders\r\nby country", "details": "\"quoted\""}})";
    WizardStateFile state;
    std::string error;
    ASSERT_TRUE(ReadWizardStateFile(text, state, error)) << error;
    ASSERT_EQ(state.tables.size(), 2u);
    EXPECT_EQ(state.tables[0].alias, "buyers");
    EXPECT_EQ(state.tables[1].alias, "");
    ASSERT_EQ(state.links.size(), 2u);
    EXPECT_EQ(state.links[0].comparison, "<=");
    EXPECT_EQ(state.links[0].join, "fullOuter");
    // The second link names neither comparison nor join and reads as an equality with an inner
    // join. The writer may print or omit these defaults, as long as they read back the same.
    EXPECT_EQ(state.links[1].comparison, "=");
    EXPECT_EQ(state.links[1].join, "inner");
    ASSERT_EQ(state.groups.size(), 1u);
    EXPECT_EQ(state.groups[0].text, "Country");
    EXPECT_EQ(state.texts.reportHeader, "Orders\r\nby country");
    EXPECT_EQ(state.texts.pageHeader, "");
    EXPECT_EQ(state.texts.details, "\"quoted\"");

    const std::string written = WriteWizardStateFile(state);
    WizardStateFile again;
    ASSERT_TRUE(ReadWizardStateFile(written, again, error)) << error;
    EXPECT_EQ(WriteWizardStateFile(again), written);
    EXPECT_EQ(again.tables[0].alias, "buyers");
    EXPECT_EQ(again.links[0].join, "fullOuter");
    EXPECT_EQ(again.links[1].comparison, "=");
    EXPECT_EQ(again.groups[0].text, "Country");
    EXPECT_EQ(again.texts.reportHeader, state.texts.reportHeader);
    EXPECT_EQ(again.texts.details, state.texts.details);
    // An alias that is the table's name is not written.
    state.tables[1].alias = "orders";
    // The pattern has to follow the writer's spacing, one space after the colon, for a miss to
    // mean that the alias was left out.
    EXPECT_EQ(WriteWizardStateFile(state).find("\"alias\": \"orders\""), std::string::npos);
}

TEST(WizardStateFileTest, LeftOutMembersKeepTheirDefaults)
{
    WizardStateFile state;
    std::string error;
    // An empty object is a complete state, and blanks before, inside and after it are accepted.
    ASSERT_TRUE(ReadWizardStateFile(" { } ", state, error)) << error;
    EXPECT_EQ(state.kind, 4);
    EXPECT_EQ(state.showDetails, 1);
    EXPECT_FALSE(state.hasLabel);
    // The same state object is read into again. The summary names only its field, so sort 2 and
    // grandTotal 1 come from the record's own defaults.
    ASSERT_TRUE(ReadWizardStateFile(R"({"groups": [{"field": "a.b", "summaries": [{"field": "a.c"}]}]})", state,
        error));
    EXPECT_EQ(state.groups[0].summaries[0].sort, 2);
    EXPECT_EQ(state.groups[0].summaries[0].grandTotal, 1);
}

TEST(WizardStateFileTest, AMalformedStateIsRefusedAndKeepsNothing)
{
    // The text is a std::string because two cases are put together at run time from the size
    // limits. The fault is only a part of the expected error, so wording around it may change
    // without touching the table.
    struct RefusedCase {
        std::string text;
        const char* fault;
    };
    const RefusedCase cases[] = {
        {"", "a value is missing"},
        {"[]", "state is not an object"},
        {R"({"kind": 4} x)", "text after the state"},
        {R"({"kind": 17})", "state.kind: a whole number from 0 to 16"},
        {R"({"kind": 4, "kind": 6})", "member \"kind\" twice"},
        {R"({"style": 1.5})", "not whole"},
        {R"({"style": 12345678901})", "out of range"},
        {R"({"fields": "orders.id"})", "state.fields: a list is expected"},
        {R"({"fields": [1]})", "item 0: a text is expected"},
        {R"({"fields": ["a\u0041"]})", "an escape the state does not use"},
        {"{\"fields\": [\"a\x01\"]}", "a control character"},
        {R"({"fields": ["open)", "a text without its end"},
        {R"({"fields": ["a", )", "a value is missing"},
        {R"({"colour": 1})", "unknown member \"colour\""},
        {R"({"groups": [{"field": "a.b", "summaries": [{"operation": 20}]}]})",
            "summary.operation: a whole number from 0 to 19"},
        {R"({"groups": [[[[[[[["deep"]]]]]]]]})", "nested too deeply"},
        {R"({"olap": []})", "olap is not an object"},
        {R"({"olap": {"rows": "Time"}})", "olap.rows: a list is expected"},
        {R"({"olap": {"conditions": [{"dimension": "Time", "level": 2}]}})",
            "OLAP condition: unknown member \"level\""},
        {R"({"pictures": {"footer": "a.png"}})", "pictures: unknown member \"footer\""},
        {R"({"pageHeaderPicture": 3})", "pageHeaderPicture: a text is expected"},
        {R"({"groups": [{"picture": ["a.png"]}]})", "group.picture: a text is expected"},
        {R"({"crossTab": {"rows": [{"field": "a.b", "direction": 4}]}})",
            "grouping.direction: a whole number from 0 to 3"},
        {R"({"chart": {"data": "map"}})", "chart.data: \"group\" or \"crossTab\" is expected"},
        {R"({"links": [{"from": "a.b", "to": "c.d", "join": "outer"}]})",
            "link.join: \"inner\", \"leftOuter\", \"rightOuter\", \"fullOuter\", \"lookupParallel\", "
            "\"lookupSeries\" or \"lookupProduct\" is expected"},
        {R"({"links": [{"comparison": 4}]})", "link.comparison: \"=\", \"!=\", \"<\", \"<=\", \">\" or \">=\""},
        {R"({"tables": [{"file": "a", "alias": ["b"]}]})", "table.alias: a text is expected"},
        {R"({"texts": {"groupHeader": "x"}})", "texts: unknown member \"groupHeader\""},
        {R"({"groups": [{"text": 1}]})", "group.text: a text is expected"},
        {R"({"chart": {"type": 0}})", "chart.type: a whole number from 1 to 3"},
        {R"({"chart": {"placementGroup": 32768}})", "chart.placementGroup: a whole number from 0 to 32767"},
        {"{\"fields\": [\"" + std::string(MaximumWizardStateText + 1, 'x') + "\"]}", "a text too long"},
        {std::string(MaximumWizardStateBytes + 1, ' '), "larger than"},
    };
    for (const RefusedCase& c : cases) {
        WizardStateFile state;
        // The seed value is in none of the refused texts, so any write to fields during a failed
        // read is noticed.
        state.fields = {"kept"};
        std::string error;
        // EXPECT instead of ASSERT lets the loop go on to the remaining cases, and the fault
        // printed with each check tells which case failed.
        EXPECT_FALSE(ReadWizardStateFile(c.text, state, error)) << c.fault;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.fault << " / " << error;
        // The state has to be untouched even when the fault comes late. In {"fields": ["a", one
        // item has been read before the text ends, and still the list must hold "kept" and not
        // "a".
        EXPECT_EQ(state.fields, std::vector<std::string>{"kept"}) << c.fault;
    }
}

// The limit itself is not tried here, only the first length above it.
TEST(WizardStateFileTest, AListLongerThanTheLimitIsRefused)
{
    std::string text = "{\"fields\": [";
    // The <= makes one item more than the limit. With a limit of 2 the loop runs for 0, 1 and 2
    // and gives "a","a","a"; the comma is left out before the first item only.
    for (size_t i = 0; i <= MaximumWizardStateItems; ++i)
        text += i ? ",\"a\"" : "\"a\"";
    text += "]}";
    WizardStateFile state;
    std::string error;
    EXPECT_FALSE(ReadWizardStateFile(text, state, error));
    // The error has to name the list. Each further item adds four bytes, so if the item limit is
    // raised far enough the text passes MaximumWizardStateBytes and another fault could be
    // reported instead.
    EXPECT_NE(error.find("a list too long"), std::string::npos) << error;
}

} // namespace
