// The record formats' own parts: the report table read into areas,
// sections and objects (bounded, every damage refused with its reason),
// a line of separated values and a line of text.
#include "engines/exportlibs/ExportLibraryText.h"
#include "engines/exportlibs/ExportRecordBytes.h"
#include "engines/exportlibs/csv/SeparatedValues.h"
#include "engines/exportlibs/records/RecordExportLibrary.h"
#include "engines/exportlibs/text/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using exportlibs::TableBuilder;

// A report of a page header (a text), a group header of group 1 (one
// field) and the details (a field at 1440, a text at 0, a line, a field
// at 3000, a cross-tab of one grouping each way and two summaries, a
// currency and a 32-bit count, an on-demand subreport at 7200 and an
// in-place one at 4800 whose report has details of one field), each one
// section.
struct ReportTableMaker {
    TableBuilder table;
    uint32_t report = 0;
    uint32_t detailSection = 0;
    uint32_t groupRecord = 0;
    uint32_t inPlace = 0;
    uint32_t inPlaceRecord = 0;
    uint32_t subreportSection = 0;
    uint32_t subreportField = 0;
    uint32_t gridRecord = 0;
    std::vector<uint32_t> summaries;
    std::vector<uint32_t> objects;

    uint32_t object(uint16_t kind, int32_t left)
    {
        const uint32_t handle = table.addRecord(XR_OBJECT_SIZE);
        table.set(handle, XR_ExportObjectRecord_kind, 2, kind);
        table.set(handle, XR_ExportObjectRecord_left, 4, static_cast<uint32_t>(left));
        table.set(handle, XR_ExportObjectRecord_width, 4, 1000);
        objects.push_back(handle);
        return handle;
    }
    uint32_t grid()
    {
        for (const uint16_t type : {7, 4}) {
            summaries.push_back(table.addRecord(XR_FIELD_DEFINITION_SIZE));
            table.set(summaries.back(), XR_FieldDefinition_valueType, 2, type);
        }
        gridRecord = table.addRecord(XR_GRID_OBJECT_SIZE);
        table.set(gridRecord, XR_ExportGridObjectRecord_rowHeadingCount, 2, 2);
        table.set(gridRecord, XR_ExportGridObjectRecord_columnHeadingCount, 2, 2);
        table.set(gridRecord, XR_ExportGridObjectRecord_summaryCount, 2, 2);
        table.set(gridRecord, XR_ExportGridObjectRecord_summaries, 4, table.addHandleArray(summaries));
        const uint32_t handle = object(lmxfrecords::GridObjectKind, 200);
        table.set(handle, XR_ExportObjectRecord_kindRecord, 4, gridRecord);
        return handle;
    }
    // A subreport object at `left` whose report has one detail section of
    // one field (none: the subreport record only, its report record 0).
    uint32_t subreport(int32_t left, bool onDemand, uint32_t* report = nullptr)
    {
        const uint32_t record = table.addRecord(XR_SUBREPORT_SIZE);
        table.set(record, XR_Subreport_onDemand, 4, onDemand ? 1 : 0);
        if (report) {
            subreportField = object(0, 0);
            subreportSection = section({subreportField});
            *report = table.addRecord(XR_REPORT_SIZE);
            table.set(*report, XR_ExportReportRecord_areaCount, 2, 1);
            table.set(*report, XR_ExportReportRecord_areas, 4,
                table.addHandleArray({area(lmxfrecords::DetailArea, subreportSection)}));
            table.set(record, XR_Subreport_report, 4, *report);
        }
        const uint32_t handle = object(lmxfrecords::SubreportObjectKind, left);
        table.set(handle, XR_ExportObjectRecord_kindRecord, 4, record);
        if (report)
            inPlaceRecord = record;
        return handle;
    }
    uint32_t section(const std::vector<uint32_t>& members)
    {
        const uint32_t handle = table.addRecord(XR_SECTION_SIZE);
        table.set(handle, XR_ExportSectionRecord_objectCount, 2, static_cast<uint32_t>(members.size()));
        table.set(handle, XR_ExportSectionRecord_objects, 4, table.addHandleArray(members));
        return handle;
    }
    uint32_t area(uint16_t kind, uint32_t section, uint32_t kindRecord = 0)
    {
        const uint32_t handle = table.addRecord(XR_AREA_SIZE);
        table.set(handle, XR_ExportAreaRecord_kind, 2, kind);
        table.set(handle, XR_ExportAreaRecord_kindRecord, 4, kindRecord);
        table.set(handle, XR_ExportAreaRecord_sectionCount, 2, 1);
        table.set(handle, XR_ExportAreaRecord_sections, 4, table.addHandleArray({section}));
        return handle;
    }
    ReportTableMaker()
    {
        const uint32_t pageHeader = area(lmxfrecords::PageHeaderArea, section({object(2, 0)}));
        groupRecord = table.addRecord(XR_GROUP_SIZE);
        table.set(groupRecord, XR_Group_number, 2, 1);
        const uint32_t groupHeader = area(lmxfrecords::GroupHeaderArea, section({object(0, 0)}), groupRecord);
        uint32_t subreportReport = 0;
        detailSection = section({object(0, 1440), object(2, 0), object(3, 500), object(0, 3000), grid(),
            subreport(7200, true), subreport(4800, false, &subreportReport)});
        inPlace = objects[objects.size() - 1];
        const uint32_t details = area(lmxfrecords::DetailArea, detailSection);
        report = table.addRecord(XR_REPORT_SIZE);
        table.set(report, XR_ExportReportRecord_areaCount, 2, 3);
        table.set(report, XR_ExportReportRecord_areas, 4, table.addHandleArray({pageHeader, groupHeader, details}));
    }
};

TEST(RecordExportLayoutTest, TheReportTableGivesItsAreasSectionsAndValueObjectsByTheirLeftEdge)
{
    ReportTableMaker made;
    lmxfrecords::ReportLayout layout;
    std::string why;
    ASSERT_TRUE(lmxfrecords::ReadReportLayout(made.table.table(), made.report, layout, why)) << why;
    EXPECT_TRUE(why.empty());
    ASSERT_EQ(layout.areas.size(), 3u);
    EXPECT_EQ(layout.groups, 1);
    const uint16_t kinds[] = {lmxfrecords::PageHeaderArea, lmxfrecords::GroupHeaderArea, lmxfrecords::DetailArea};
    const uint16_t groups[] = {0, 1, 0};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layout.areas[i].kind, kinds[i]);
        EXPECT_EQ(layout.areas[i].group, groups[i]);
        ASSERT_EQ(layout.areas[i].sections.size(), 1u);
    }
    const lmxfrecords::ReportSection& details = layout.areas[2].sections[0];
    EXPECT_EQ(details.handle, made.detailSection);
    // The line (kind 3) shows no value; the text at 0 comes first.
    ASSERT_EQ(details.objects.size(), 3u);
    const uint32_t expected[] = {made.objects[3], made.objects[2], made.objects[5]};
    const int32_t lefts[] = {0, 1440, 3000};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(details.objects[i].handle, expected[i]);
        EXPECT_EQ(details.objects[i].left, lefts[i]);
    }
    // The cross-tab by its grid object record.
    ASSERT_EQ(details.grids.size(), 1u);
    EXPECT_EQ(details.grids[0].handle, made.gridRecord);
    EXPECT_EQ(details.grids[0].rowGroupings, 1);
    EXPECT_EQ(details.grids[0].columnGroupings, 1);
    EXPECT_EQ(details.grids[0].summaryTypes, (std::vector<uint16_t>{7, 4}));
    // The in-place subreport with its own report's layout; the on-demand
    // one shows only its caption and is not exported.
    ASSERT_EQ(details.subreports.size(), 1u);
    EXPECT_EQ(details.subreports[0].handle, made.inPlace);
    EXPECT_EQ(details.subreports[0].left, 4800);
    ASSERT_NE(details.subreports[0].layout, nullptr);
    const lmxfrecords::ReportLayout& nested = *details.subreports[0].layout;
    ASSERT_EQ(nested.areas.size(), 1u);
    EXPECT_EQ(nested.areas[0].kind, lmxfrecords::DetailArea);
    ASSERT_EQ(nested.areas[0].sections.size(), 1u);
    EXPECT_EQ(nested.areas[0].sections[0].handle, made.subreportSection);
    ASSERT_EQ(nested.areas[0].sections[0].objects.size(), 1u);
    EXPECT_EQ(nested.areas[0].sections[0].objects[0].handle, made.subreportField);
    const std::vector<const lmxfrecords::ReportSubreport*> listed
        = lmxfrecords::JobServices::subreportsOf(layout.areas[2]);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], &details.subreports[0]);
    EXPECT_TRUE(lmxfrecords::JobServices::subreportsOf(layout.areas[1]).empty());
}

// What the detail objects' records tell of their fields, for headings and
// for cells of the values' types: a field by its formula form without
// braces and sign, a text by its own name; a record that is missing tells
// nothing, and the object still shows its value as a text.
TEST(RecordExportLayoutTest, DetailObjectsGiveTheirFieldsNamesTypesAndNumberFormats)
{
    TableBuilder table;
    struct Field {
        const char16_t* form;
        uint16_t valueType;
        // The number format's decimals, currency symbol type, position and
        // symbol; no number record when decimals is -1.
        int decimals;
        uint32_t symbolType;
        uint32_t position;
        const char16_t* symbol;
        // An object format with a display string formula.
        bool displayString;
    };
    const Field fields[] = {
        {u"{@Amount}", 7, 3, 1, 2, u"\u20ac", false},
        {u"{orders.order_id}", 4, 0, 0, 0, u"$", true},
        {u"{?Year}", 6, -1, 0, 0, u"", false},
        {u"PrintDate", 9, -1, 0, 0, u"", false},
        {u"{#Balance}", 6, 2, 2, 0, u"kr", false},
    };
    std::vector<uint32_t> members;
    int32_t left = 0;
    for (const Field& field : fields) {
        const uint32_t definition = table.addRecord(XR_FIELD_DEFINITION_SIZE);
        table.set(definition, XR_FieldDefinition_name, 4, table.addWideString(field.form));
        table.set(definition, XR_FieldDefinition_valueType, 2, field.valueType);
        const uint32_t format = table.addRecord(XR_FIELD_FORMAT_SIZE);
        if (field.decimals >= 0) {
            const uint32_t number = table.addRecord(XR_NUMBER_FORMAT_SIZE);
            table.set(number, XR_NumberFormat_decimalPlaces, 2, static_cast<uint32_t>(field.decimals));
            table.set(number, XR_NumberFormat_currencySymbolType, 2, field.symbolType);
            table.set(number, XR_NumberFormat_currencyPositionType, 2, field.position);
            table.set(number, XR_NumberFormat_currencySymbol, 4, table.addWideString(field.symbol));
            table.set(format, XR_ExportFieldFormatRecord_number, 4, number);
        }
        const uint32_t info = table.addRecord(XR_FIELD_FORMAT_INFO_SIZE);
        table.set(info, XR_FieldFormatInfo_definition, 4, definition);
        table.set(info, XR_FieldFormatInfo_format, 4, format);
        const uint32_t object = table.addRecord(XR_OBJECT_SIZE);
        table.set(object, XR_ExportObjectRecord_kind, 2, lmxfrecords::FieldObjectKind);
        table.set(object, XR_ExportObjectRecord_kindRecord, 4, info);
        table.set(object, XR_ExportObjectRecord_left, 4, static_cast<uint32_t>(left));
        if (field.displayString) {
            const uint32_t objectFormat = table.addRecord(XR_OBJECT_FORMAT_SIZE);
            table.set(objectFormat, XR_ObjectFormat_displayStringFormula, 4, table.addWideString(u"\"id\""));
            table.set(object, XR_ExportObjectRecord_format, 4, objectFormat);
        }
        members.push_back(object);
        left += 1000;
    }
    const uint32_t text = table.addRecord(XR_OBJECT_SIZE);
    table.set(text, XR_ExportObjectRecord_kind, 2, lmxfrecords::TextObjectKind);
    table.set(text, XR_ExportObjectRecord_name, 4, table.addWideString(u"Text1"));
    table.set(text, XR_ExportObjectRecord_left, 4, static_cast<uint32_t>(left));
    const uint32_t bare = table.addRecord(XR_OBJECT_SIZE);
    table.set(bare, XR_ExportObjectRecord_kind, 2, lmxfrecords::FieldObjectKind);
    table.set(bare, XR_ExportObjectRecord_left, 4, static_cast<uint32_t>(left + 1000));
    members.push_back(text);
    members.push_back(bare);
    const uint32_t section = table.addRecord(XR_SECTION_SIZE);
    table.set(section, XR_ExportSectionRecord_objectCount, 2, static_cast<uint32_t>(members.size()));
    table.set(section, XR_ExportSectionRecord_objects, 4, table.addHandleArray(members));
    const uint32_t area = table.addRecord(XR_AREA_SIZE);
    table.set(area, XR_ExportAreaRecord_kind, 2, lmxfrecords::DetailArea);
    table.set(area, XR_ExportAreaRecord_sectionCount, 2, 1);
    table.set(area, XR_ExportAreaRecord_sections, 4, table.addHandleArray({section}));
    const uint32_t report = table.addRecord(XR_REPORT_SIZE);
    table.set(report, XR_ExportReportRecord_areaCount, 2, 1);
    table.set(report, XR_ExportReportRecord_areas, 4, table.addHandleArray({area}));

    lmxfrecords::ReportLayout layout;
    std::string why;
    ASSERT_TRUE(lmxfrecords::ReadReportLayout(table.table(), report, layout, why)) << why;
    const std::vector<const lmxfrecords::ReportObject*> objects = lmxfrecords::DetailObjects(layout);
    struct Expected {
        std::u16string name;
        uint16_t valueType;
        bool shownAsText;
        uint16_t decimals;
        std::u16string symbol;
        bool leading;
    };
    const Expected expected[] = {
        {u"Amount", 7, false, 3, u"\u20ac", false},
        {u"orders.order_id", 4, true, 0, u"", true},
        {u"Year", 6, false, 2, u"", true},
        {u"PrintDate", 9, false, 2, u"", true},
        {u"Balance", 6, false, 2, u"kr", true},
        {u"Text1", lmxfrecords::ExportValueType::String, false, 2, u"", true},
        {u"", lmxfrecords::ExportValueType::String, false, 2, u"", true},
    };
    ASSERT_EQ(objects.size(), std::size(expected));
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(objects[i]->handle, members[i]);
        EXPECT_EQ(objects[i]->name, expected[i].name);
        EXPECT_EQ(objects[i]->valueType, expected[i].valueType);
        EXPECT_EQ(objects[i]->shownAsText, expected[i].shownAsText);
        EXPECT_EQ(objects[i]->number.decimalPlaces, expected[i].decimals);
        EXPECT_EQ(objects[i]->number.currencySymbol, expected[i].symbol);
        EXPECT_EQ(objects[i]->number.currencyLeading, expected[i].leading);
    }
}

TEST(RecordExportLayoutTest, DamagedTablesAreRefusedWithTheirReason)
{
    struct Case {
        const char* name;
        std::function<void(ReportTableMaker&)> damage;
        const char* reason;
        lmxfrecords::ReportLayoutLimits limits;
    };
    const lmxfrecords::ReportLayoutLimits small{2, 1024, 4096};
    const lmxfrecords::ReportLayoutLimits fewObjects{1024, 1024, 3};
    const lmxfrecords::ReportLayoutLimits oneSummary{1024, 1024, 4096, 100, 1};
    const lmxfrecords::ReportLayoutLimits noSubreports{1024, 1024, 4096, 100, 100, 8, 0};
    const Case cases[] = {
        {"no report", [](ReportTableMaker& m) { m.report = 0; }, "the report record is missing or short", {}},
        {"short report", [](ReportTableMaker& m) { m.table.replace(m.report, std::vector<uint8_t>(20, 0)); },
            "the report record is missing or short", {}},
        {"areas past their list",
            [](ReportTableMaker& m) { m.table.set(m.report, XR_ExportReportRecord_areaCount, 2, 9); },
            "the report's area list is missing or short", {}},
        {"too many areas", [](ReportTableMaker&) {}, "the report holds more areas than the library takes", small},
        {"short object", [](ReportTableMaker& m) { m.table.replace(m.objects[0], {}); },
            "an object record is missing or short", {}},
        {"group without number", [](ReportTableMaker& m) { m.table.set(m.groupRecord, XR_Group_number, 2, 0); },
            "a group area's group record is missing or short", {}},
        {"objects past their list",
            [](ReportTableMaker& m) { m.table.set(m.detailSection, XR_ExportSectionRecord_objectCount, 2, 40); },
            "a section's object list is missing or short", {}},
        {"too many objects", [](ReportTableMaker&) {}, "a section holds more objects than the library takes",
            fewObjects},
        {"section that is not one",
            [](ReportTableMaker& m) {
                m.table.replace(m.detailSection, {1, 0});
            },
            "a section record is missing or short", {}},
        {"short grid object record",
            [](ReportTableMaker& m) { m.table.replace(m.gridRecord, std::vector<uint8_t>(40, 0)); },
            "a grid object record is missing or short", {}},
        {"grid without its grand total",
            [](ReportTableMaker& m) { m.table.set(m.gridRecord, XR_ExportGridObjectRecord_rowHeadingCount, 2, 0); },
            "a grid object record holds more groupings or summaries than the library takes", {}},
        {"too many summaries", [](ReportTableMaker&) {},
            "a grid object record holds more groupings or summaries than the library takes", oneSummary},
        {"summaries past their list",
            [](ReportTableMaker& m) { m.table.set(m.gridRecord, XR_ExportGridObjectRecord_summaryCount, 2, 5); },
            "a grid's summary list is missing or short", {}},
        {"short summary definition",
            [](ReportTableMaker& m) {
                m.table.replace(m.summaries[1], {4, 0});
            },
            "a grid summary's field definition is missing or short", {}},
        {"short subreport record",
            [](ReportTableMaker& m) {
                m.table.replace(m.inPlaceRecord, {8, 0});
            },
            "a subreport record is missing or short", {}},
        {"subreport without its report",
            [](ReportTableMaker& m) { m.table.set(m.inPlaceRecord, XR_Subreport_report, 4, 0); },
            "the report record is missing or short", {}},
        // A subreport whose report holds the subreport itself would be
        // read without end.
        {"subreport within itself",
            [](ReportTableMaker& m) {
                m.table.set(m.subreportSection, XR_ExportSectionRecord_objects, 4,
                    m.table.addHandleArray({m.subreportField, m.inPlace}));
                m.table.set(m.subreportSection, XR_ExportSectionRecord_objectCount, 2, 2);
            },
            "subreports are nested deeper than the library takes", {}},
        {"too many subreports", [](ReportTableMaker&) {}, "the report holds more subreports than the library takes",
            noSubreports},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportTableMaker made;
        c.damage(made);
        lmxfrecords::ReportLayout layout;
        std::string why;
        EXPECT_FALSE(lmxfrecords::ReadReportLayout(made.table.table(), made.report, layout, why, c.limits));
        EXPECT_EQ(why, c.reason);
        EXPECT_TRUE(layout.areas.empty());
    }
}

// A value's text as the job's table holds it: its little-endian units and
// terminator, `shift` bytes into its storage.
class ValueBlock {
public:
    ValueBlock(const std::u16string& text, size_t shift) : m_shift(shift), m_units(text.size())
    {
        m_bytes.assign(shift, 0xEE);
        for (const char16_t unit : text) {
            m_bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
            m_bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        m_bytes.push_back(0);
        m_bytes.push_back(0);
    }
    exportlibs::WideTextView view() const
    {
        return {m_bytes.data() + m_shift, static_cast<uint32_t>(m_units)};
    }
    // What the next value handed out writes over it.
    void spoil() { std::fill(m_bytes.begin(), m_bytes.end(), uint8_t{'#'}); }

private:
    size_t m_shift;
    size_t m_units;
    std::vector<uint8_t> m_bytes;
};

TEST(SeparatedValuesTest, ValuesAreQuotedOnlyWhenTheyMustBe)
{
    struct Case {
        std::vector<std::u16string> values;
        lmxfcsv::SeparatedValueRules rules;
        std::u16string line;
    };
    const lmxfcsv::SeparatedValueRules comma;
    const lmxfcsv::SeparatedValueRules semicolon{u';', u'\'', false};
    const lmxfcsv::SeparatedValueRules always{u',', u'"', true};
    // A separator above the letters, and one below the line ends.
    const lmxfcsv::SeparatedValueRules bar{u'|', u'"', false};
    const lmxfcsv::SeparatedValueRules tab{u'\t', u'"', false};
    const Case cases[] = {
        {{u"1", u"Blue Cheese", u"22.00"}, comma, u"1,Blue Cheese,22.00\r\n"},
        {{u"1,678.00", u"say \"hi\"", u"two\nlines", u"cr\r"}, comma,
            u"\"1,678.00\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\"\r\n"},
        {{u"", u"", u""}, comma, u",,\r\n"},
        {{}, comma, u"\r\n"},
        {{u"a;b", u"it's", u"1,5"}, semicolon, u"'a;b';'it''s';1,5\r\n"},
        {{u"x", u""}, always, u"\"x\",\"\"\r\n"},
        {{u"a|b", u"z{}~", u"say \"x\"", u"1,5"}, bar, u"\"a|b\"|z{}~|\"say \"\"x\"\"\"|1,5\r\n"},
        {{u"a\tb", u"c d", u"e\u00e9"}, tab, u"\"a\tb\"\tc d\te\u00e9\r\n"},
        // Values beyond ASCII, plain and quoted, before and after ASCII
        // ones long enough to need more room than a plain line.
        {{u"caf\u00e9", u"\"\"\"\"\"\"\"\"", u"\u20ac 1,5", u"\"\"\"\"\"\"", u"x"}, comma,
            u"caf\u00e9,\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\",\"\u20ac 1,5\",\"\"\"\"\"\"\"\"\"\"\"\"\"\",x\r\n"},
        {{u"\U0001F600", u"\U0001F600\"", u"\xD83D", u"\xDE00", u"\xDE00\xD83D"}, comma,
            u"\U0001F600,\"\U0001F600\"\"\",\xD83D,\xDE00,\xDE00\xD83D\r\n"},
        {{u"\u00e9", u"", u"a,b"}, always, u"\"\u00e9\",\"\",\"a,b\"\r\n"},
        // A separator and a quote beyond ASCII; a separator that is a low
        // surrogate pairs with the high one ending the value before it.
        {{u"a\u00a7b", u"\u00ab", u"c"}, {u'\u00a7', u'\u00ab', false}, u"\u00aba\u00a7b\u00ab\u00a7\u00ab\u00ab\u00ab\u00ab\u00a7c\r\n"},
        {{u"a\xD83D", u"b"}, {u'\xDE00', u'"', false}, u"a\xD83D\xDE00" u"b\r\n"},
    };
    for (const Case& c : cases) {
        // The line's UTF-8 built from the values where they lie in their
        // blocks, at even and odd addresses, each block overwritten once
        // read as the job's table does; each line after a longer one, to
        // show that nothing of it is left.
        const std::string expected = exportlibs::Utf16ToUtf8(c.line);
        bool anyShown = false;
        for (const std::u16string& value : c.values)
            anyShown = anyShown || !value.empty();
        for (const size_t shift : {size_t{0}, size_t{1}}) {
            lmxfcsv::SeparatedUtf8Line line(c.rules);
            for (const std::u16string& before : {std::u16string(40, u'"'), std::u16string()}) {
                line.begin();
                line.add(ValueBlock(before, shift).view());
                line.end();
                for (int round = 0; round < 2; ++round) {
                    line.begin();
                    for (const std::u16string& value : c.values) {
                        ValueBlock block(value, shift);
                        line.add(block.view());
                        block.spoil();
                    }
                    EXPECT_EQ(line.showsAnyValue(), anyShown) << expected << " +" << shift;
                    line.end();
                    EXPECT_EQ(line.bytes(), expected) << "+" << shift << " after " << before.size();
                }
            }
        }
        // The same values of the caller's own, as a heading line has them,
        // after a line of the job's values.
        lmxfcsv::SeparatedUtf8Line own(c.rules);
        own.begin();
        own.add(ValueBlock(std::u16string(40, u'"'), 0).view());
        own.end();
        own.begin();
        for (const std::u16string& value : c.values)
            own.add(value);
        own.end();
        EXPECT_EQ(own.bytes(), expected) << "values of the caller's own";
    }
}

// A value of `length` units, letters but `unit` at `at`.
std::u16string LettersWithUnitAt(size_t length, size_t at, char16_t unit)
{
    std::u16string value(length, u'k');
    value[at] = unit;
    return value;
}

// The value as the line shows it: quoted when it holds the separator, the
// quote or a line end, or always, its quotes doubled.
std::u16string SeparatedValueAsShown(const std::u16string& value, const lmxfcsv::SeparatedValueRules& rules)
{
    const bool quoted = rules.quoteAll || value.find_first_of({rules.separator, rules.quote, u'\r', u'\n'})
        != std::u16string::npos;
    if (!quoted)
        return value;
    std::u16string shown(1, rules.quote);
    for (const char16_t unit : value) {
        if (unit == rules.quote)
            shown += rules.quote;
        shown += unit;
    }
    return shown + rules.quote;
}

TEST(SeparatedValuesTest, EveryUnitCountsWhereverItLiesInItsValue)
{
    // Units are read several at a time: each that asks for quotes, or is
    // beyond ASCII, must count at every place of short and long values.
    // Some are beyond ASCII with a low byte that is a special unit or a
    // letter, or a high byte that is one.
    const char16_t units[] = {u',', u'"', u'\r', u'\n', u' ', u'~', u'\x7F', u'\x80', u'\u00e9', u'\u012C',
        u'\u0122', u'\u010A', u'\u016B', u'\u2C6B', u'\xD83D'};
    const lmxfcsv::SeparatedValueRules rulesOf[] = {{}, {u'|', u'\'', false}, {u',', u'"', true}};
    for (const lmxfcsv::SeparatedValueRules& rules : rulesOf) {
        lmxfcsv::SeparatedUtf8Line line(rules);
        for (const char16_t unit : units) {
            for (size_t length = 1; length <= 13; ++length) {
                for (size_t at = 0; at < length; ++at) {
                    const std::u16string value = LettersWithUnitAt(length, at, unit);
                    // Beside a plain value of the same length, at both
                    // parities of address.
                    const std::u16string plain(length, u'q');
                    const std::u16string expected = SeparatedValueAsShown(plain, rules) + rules.separator
                        + SeparatedValueAsShown(value, rules) + u"\r\n";
                    for (const size_t shift : {size_t{0}, size_t{1}}) {
                        line.begin();
                        for (const std::u16string& each : {plain, value}) {
                            ValueBlock block(each, shift);
                            line.add(block.view());
                            block.spoil();
                        }
                        line.end();
                        EXPECT_EQ(line.bytes(), exportlibs::Utf16ToUtf8(expected))
                            << "unit " << static_cast<int>(unit) << " at " << at << " of " << length << " +" << shift;
                    }
                }
            }
        }
    }
}

TEST(TextLinesTest, EachValueHasAFixedColumnFromItsObjectsLeftEdge)
{
    struct Case {
        const char* name;
        std::vector<int32_t> lefts;
        // Each column's start and room (0: to the line's end).
        std::vector<lmxftext::TextColumn> columns;
    };
    const Case cases[] = {
        {"a column every 120 twips", {0, 1560, 3120}, {{0, 12}, {13, 12}, {26, 0}}},
        {"an edge between two columns", {360, 1000}, {{3, 4}, {8, 0}}},
        {"left of the margin", {-240, 600}, {{0, 4}, {5, 0}}},
        // Each value keeps a character and a space, even where its object
        // overlaps the next one.
        {"edges on one column", {0, 0, 60, 1200}, {{0, 1}, {2, 1}, {4, 5}, {10, 0}}},
        {"one value", {4800}, {{40, 0}}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<lmxftext::TextColumn> columns(5);
        lmxftext::PlaceTextColumns(c.lefts, columns);
        ASSERT_EQ(columns.size(), c.columns.size()) << c.name;
        for (size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(columns[i].start, c.columns[i].start) << c.name << ", value " << i;
            EXPECT_EQ(columns[i].room, c.columns[i].room) << c.name << ", value " << i;
        }
    }
}

TEST(TextLinesTest, ValuesStartAtTheirColumnsWhateverTheValuesBeforeThemHold)
{
    struct PlacedText {
        int32_t left;
        std::u16string text;
        bool number = false;
    };
    struct Case {
        std::vector<PlacedText> values;
        std::u16string line;
    };
    const Case cases[] = {
        {{{0, u"Austria"}}, u"Austria"},
        {{{360, u"Copper Kettle"}}, u"   Copper Kettle"},
        {{{0, u"1,678.00"}, {1560, u"21-03-27"}, {3120, u"Blue Cheese"}}, u"1,678.00     21-03-27     Blue Cheese"},
        // A text longer than its room is cut where the next column begins,
        // which stays where it is; a number fills its room with "#".
        {{{0, u"1,678.00"}, {1560, u"21-03-27"}, {3120, u"Sparkling Lemonade"}, {4680, u"24.00"}},
            u"1,678.00     21-03-27     Sparkling Le 24.00"},
        {{{0, u"a long value here"}, {600, u"next"}}, u"a lo next"},
        {{{0, u"123,456.00", true}, {600, u"next"}}, u"#### next"},
        {{{0, u"12.00", true}, {720, u"next"}}, u"12.00 next"},
        {{{0, u"two\r\nlines"}, {2400, u""}}, u"two  lines"},
        {{{-240, u"left of the margin"}}, u"left of the margin"},
        {{{1200, u""}}, u""},
        // An empty value leaves its column blank.
        {{{0, u""}, {600, u"x"}}, u"     x"},
        // Columns count characters, whatever their bytes: a surrogate pair
        // is one, and a cut never parts it.
        {{{0, u"caf\u00e9"}, {720, u"x"}}, u"caf\u00e9  x"},
        {{{0, u"\u20ac\U0001F600"}, {720, u"y"}}, u"\u20ac\U0001F600    y"},
        {{{0, u"\U0001F600\U0001F600\U0001F600"}, {360, u"y"}}, u"\U0001F600\U0001F600 y"},
        // A lone surrogate ending one value and one starting the next stay
        // apart.
        {{{0, u"a\xD83D"}, {360, u"\xDE00" u"b"}}, u"a\xD83D \xDE00" u"b"},
        {{{0, u"end "}, {600, u"next"}, {1200, u"  "}}, u"end  next"},
    };
    for (const Case& c : cases) {
        const std::string expected = exportlibs::Utf16ToUtf8(c.line);
        std::vector<int32_t> lefts;
        for (const PlacedText& value : c.values)
            lefts.push_back(value.left);
        std::vector<lmxftext::TextColumn> columns;
        lmxftext::PlaceTextColumns(lefts, columns);
        for (const size_t shift : {size_t{0}, size_t{1}}) {
            lmxftext::PlacedTextLine line;
            // Each line after a longer one, to show that nothing of it is
            // left.
            for (int round = 0; round < 2; ++round) {
                line.begin();
                line.add({round == 0 ? 40u : 0u, 0}, ValueBlock(std::u16string(30, u'#'), shift).view());
                line.begin();
                for (size_t i = 0; i < c.values.size(); ++i) {
                    ValueBlock block(c.values[i].text, shift);
                    line.add(columns[i], block.view(), c.values[i].number);
                    block.spoil();
                }
                EXPECT_EQ(line.bytes(), expected) << "+" << shift;
            }
        }
    }
}

} // namespace
