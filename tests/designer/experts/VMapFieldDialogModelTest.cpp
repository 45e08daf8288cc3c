// The map fields dialog's rules: the automatic matching of names and types,
// the database fields offered by hand, Map and Unmap, and the three lists
// the caller reads back.
#include "designer/experts/VMapFieldDialogModel.h"

#include "database/verify/DBFieldMappingHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t MapNumber = 6;
constexpr int32_t MapString = 11;
constexpr int32_t MapMemo = 12;
constexpr int32_t MapBlob = 14;

// The second name comes last here so that it can be left out, but it is the second member of the
// field, hence the changed order below.
VMapField mapField(const char16_t* name, int32_t type, const char16_t* secondName = u"")
{
    return {CString(name), CString(secondName), type};
}

// The database field the report field maps to automatically, by name.
CString autoMappedColumn(const VMapField& reportField, const std::vector<VMapField>& columns, bool matchType = true)
{
    // With a single report field the mapped lists hold one entry at most, so the first entry is
    // the whole answer.
    VMapFieldDialogModel model({reportField}, columns, matchType);
    EXPECT_EQ(model.autoMapFields(), 0u);
    if (model.getMappedDatabaseFields().empty())
        return CString(u"(none)");
    // The model answers with positions in the column list, not with names.
    return columns[static_cast<size_t>(model.getMappedDatabaseFields()[0])].name;
}

TEST(VMapFieldDialogModel, NamesMatchByTheirRules)
{
    const std::vector<VMapField> columns = {mapField(u"Country", MapString), mapField(u"expressionTotal", MapNumber),
        mapField(u"City", MapString, u"Town")};
    // Case is ignored, and a matching pair of brackets, double quotes or backquotes is taken off;
    // an unmatched pair is not, and empty brackets match nothing. The prefix (expression) stands
    // for a column name beginning with expression, but only in small letters. A second name may
    // match too, as TOWN finds City. A name that fits still needs a compatible type.
    const struct {
        const char16_t* name;
        int32_t type;
        const char16_t* secondName;
        const char16_t* column;
    } cases[] = {
        {u"country", MapString, u"", u"Country"},
        {u"[COUNTRY]", MapString, u"", u"Country"},
        {u"\"country\"", MapString, u"", u"Country"},
        {u"`country`", MapString, u"", u"Country"},
        {u"[country\"", MapString, u"", u"(none)"},
        {u"[]", MapString, u"", u"(none)"},
        {u"(expression)total", MapNumber, u"", u"expressionTotal"},
        {u"(Expression)total", MapNumber, u"", u"(none)"},
        {u"(expression)other", MapNumber, u"", u"(none)"},
        {u"Place", MapString, u"TOWN", u"City"},
        {u"Place", MapNumber, u"Town", u"(none)"},
        {u"[country]", MapNumber, u"", u"(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(autoMappedColumn(mapField(c.name, c.type, c.secondName), columns), CString(c.column))
            << CString(c.name).ToUtf8();
}

TEST(VMapFieldDialogModel, TypesAreComparedByTheMatchTypeFlag)
{
    // The order of the types matters: with the flag set, a memo field accepts a string column but
    // a string field refuses a memo column. With it clear, numbers, strings and memos may cross
    // over to a number or string column, while a memo column is closed to a number, and a blob
    // goes with a blob alone.
    const struct {
        bool matchType;
        int32_t reportType;
        int32_t databaseType;
        bool compatible;
    } cases[] = {
        {true, MapMemo, MapString, true}, {true, MapString, MapMemo, false}, {true, 12, 13, true},
        {true, 0, 7, true}, {true, MapNumber, MapString, false}, {true, MapString, MapBlob, false},
        {false, MapNumber, MapString, true}, {false, MapNumber, MapMemo, false}, {false, MapNumber, MapBlob, false},
        {false, MapMemo, MapNumber, true}, {false, MapMemo, MapBlob, false}, {false, MapBlob, MapBlob, true},
        {false, MapString, MapBlob, false}, {false, MapBlob, MapString, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VMapFieldDialogModel::areTypesCompatible(c.matchType, c.reportType, c.databaseType), c.compatible)
            << c.matchType << " " << c.reportType << " " << c.databaseType;
    }
    // The same one-way rule seen through the automatic mapping, where the names already agree
    // apart from case.
    EXPECT_EQ(autoMappedColumn(mapField(u"notes", MapMemo), {mapField(u"NOTES", MapString)}), CString(u"NOTES"));
    EXPECT_EQ(autoMappedColumn(mapField(u"notes", MapString), {mapField(u"NOTES", MapMemo)}), CString(u"(none)"));
    // Clearing the flag does not open a blob column to a string field, even under an identical
    // name.
    for (const bool matchType : {true, false})
        EXPECT_EQ(autoMappedColumn(mapField(u"photo", MapString), {mapField(u"photo", MapBlob)}, matchType),
            CString(u"(none)"));
}

TEST(VMapFieldDialogModel, TwoReportFieldsMayTakeOneColumnAndTheFirstMatchWins)
{
    // Both [id] and ID fit the columns at positions 1 and 2. Each takes position 1, the first that
    // fits, so the automatic mapping does not reserve a column once it is used.
    VMapFieldDialogModel model({mapField(u"[id]", MapNumber), mapField(u"ID", MapNumber), mapField(u"gone", MapNumber)},
        {mapField(u"name", MapString), mapField(u"id", MapNumber), mapField(u"Id", MapNumber)}, true);
    ASSERT_EQ(model.autoMapFields(), 0u);
    EXPECT_TRUE(model.hasAutoMapped());
    // The two mapped lists run in parallel: entry n of one is paired with entry n of the other.
    EXPECT_EQ(model.getMappedReportFields(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(model.getMappedDatabaseFields(), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(model.getUnmappedReportFields(), (std::vector<int32_t>{2}));
    EXPECT_TRUE(model.needsUserMapping());
}

TEST(VMapFieldDialogModel, MapAndUnmapByHand)
{
    // No report field shares a name with a column, so the automatic mapping leaves both fields for
    // the calls below.
    VMapFieldDialogModel model({mapField(u"amount", MapNumber), mapField(u"label", MapString)},
        {mapField(u"total", MapNumber), mapField(u"caption", MapString), mapField(u"memo", MapMemo),
            mapField(u"photo", MapBlob)},
        false);
    ASSERT_EQ(model.autoMapFields(), 0u);
    EXPECT_EQ(model.getUnmappedReportFields(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(model.getOfferedDatabaseFields(MapNumber), (std::vector<int32_t>{0, 1}))
        << "a number by hand to a string, never to a memo or blob";
    // The arguments are positions in the report fields and in the columns. Positions 2 and 3 are
    // the memo and the blob, which a number may not take even with the flag clear.
    EXPECT_FALSE(model.map(0, 2));
    EXPECT_FALSE(model.map(0, 3));
    EXPECT_TRUE(model.map(0, 1));
    EXPECT_FALSE(model.map(0, 0)) << "mapped already";
    // Mapping by hand does reserve a column: caption went to the number, so the string field is
    // left with total alone.
    EXPECT_EQ(model.getOfferedDatabaseFields(MapString), (std::vector<int32_t>{0})) << "caption is taken";
    EXPECT_TRUE(model.map(1, 0));
    EXPECT_FALSE(model.needsUserMapping());
    EXPECT_EQ(model.getMappedReportFields(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(model.getMappedDatabaseFields(), (std::vector<int32_t>{1, 0}));

    // The arguments of unmap are positions in the mapped lists, not in the fields, and must name
    // the same pair.
    EXPECT_FALSE(model.unmap(0, 1)) << "different positions";
    EXPECT_EQ(model.getMappedReportFields().size(), 2u);
    // Takes away the first pair, amount with caption. The pair of label with total moves up to
    // position 0 in both lists.
    EXPECT_TRUE(model.unmap(0, 0));
    EXPECT_EQ(model.getMappedReportFields(), (std::vector<int32_t>{1}));
    EXPECT_EQ(model.getMappedDatabaseFields(), (std::vector<int32_t>{0}));
    EXPECT_EQ(model.getUnmappedReportFields(), (std::vector<int32_t>{0}));
    // A position past the end is refused, even though both arguments agree.
    EXPECT_FALSE(model.unmap(3, 3));
}

TEST(VMapFieldDialogModel, NoTypeSelectedOffersNothingWithMatchType)
{
    VMapFieldDialogModel model({}, {mapField(u"a", MapNumber), mapField(u"b", MapString), mapField(u"c", MapMemo)},
        true);
    // Without a selected type no column can be of the same type, so the offer is empty.
    EXPECT_TRUE(model.getOfferedDatabaseFields(VMapFieldDialogModel::NoValueType).empty());
    model.setMatchType(false);
    // With the flag clear the number and the string are offered, but the memo is still held back.
    EXPECT_EQ(model.getOfferedDatabaseFields(VMapFieldDialogModel::NoValueType), (std::vector<int32_t>{0, 1}));
}

TEST(VMapFieldDialogModel, AHostsQuestionKeepsItsMappingAndGainsTheRest)
{
    DBFieldMappingQuestion question;
    question.columns = {{CString(u"Country"), MapString, CString()}, {CString(u"total"), MapNumber, CString()},
        {CString(u"notes"), MapString, CString()}};
    // A mappedTo of -1 marks a field without a column. The first field arrives mapped and must
    // stay so; the next two can be matched, one by its bracketed name and one as a memo to a
    // string; the last has no match.
    question.fields = {{CString(u"country"), MapString, 0, CString()}, {CString(u"[Total]"), MapNumber, -1, CString()},
        {CString(u"notes"), MapMemo, -1, CString()}, {CString(u"lost"), MapNumber, -1, CString()}};
    // False means that some field is still without a column. The matches found are written into
    // the question all the same.
    EXPECT_FALSE(VMapFieldDialogModel::autoMapQuestion(question));
    EXPECT_EQ(question.fields[0].mappedTo, 0);
    EXPECT_EQ(question.fields[1].mappedTo, 1);
    EXPECT_EQ(question.fields[2].mappedTo, 2);
    EXPECT_EQ(question.fields[3].mappedTo, -1);
    // Without the field that has no match, everything left is mapped, so a second run reports the
    // question complete.
    question.fields.pop_back();
    EXPECT_TRUE(VMapFieldDialogModel::autoMapQuestion(question));
}

} // namespace
