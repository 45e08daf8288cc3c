// A data environment design read from its text, and the look-ups that turn
// a report's data members into table aliases, grouping levels and fields.
#include "database/designimport/DataEnvironmentInfo.h"

#include "database/designimport/DSRParser.h"
#include "tests/database/designimport/DesignFixtureTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the text through the same parser as a design file, but from memory. The info starts out
// default-constructed, so a property the text leaves out shows its default in the checks.
DataEnvironmentInfo environmentFrom(const std::string& text)
{
    DSRParser parser;
    parser.openBytes(std::vector<uint8_t>(text.begin(), text.end()));
    DataEnvironmentInfo info;
    ReadDataEnvironment(info, parser);
    return info;
}

TEST(DataEnvironmentFile, ReadsConnectionsRecordsetsAndTheirBlocks)
{
    const DataEnvironmentInfo info = environmentFrom(designfixture::environmentText());
    EXPECT_EQ(info.name, u"DataEnvironment1");
    EXPECT_DOUBLE_EQ(info.VERSION, 5.0);
    EXPECT_EQ(info.ClientHeight, 6000);
    EXPECT_EQ(info.FolderFlags, 7);
    EXPECT_EQ(info.TypeLibGuid.Data1, 0xA1B2C3D4u);
    ASSERT_EQ(info.connections.size(), 1u);
    EXPECT_EQ(info.connections[0].ConnectionName, u"Connection1");
    EXPECT_EQ(info.connections[0].ConnectionSource, u"Provider=SQLite;Data Source=sample.sqlite");
    EXPECT_EQ(info.connections[0].SourceOfData, 3);
    EXPECT_EQ(info.connections[0].QuoteChar, 96);
    EXPECT_TRUE(info.connections[0].Expanded);
    ASSERT_EQ(info.recordsets.size(), 2u);
    const DERecordset& orders = info.recordsets[0];
    EXPECT_EQ(orders.CommandName, u"Command1");
    EXPECT_EQ(orders.CommandType, 2);
    EXPECT_TRUE(orders.Grouping);
    EXPECT_EQ(orders.GroupingName, u"Command1_Grouping");
    // The count the text states and the number of blocks made from it are held separately and must
    // agree. Both are asserted, so that the test stops before fields[3] is read from a shorter
    // list.
    ASSERT_EQ(orders.NumFields, 4);
    ASSERT_EQ(orders.fields.size(), 4u);
    EXPECT_EQ(orders.fields[0].Name, u"order_id");
    EXPECT_EQ(orders.fields[0].Caption, u"Order");
    EXPECT_EQ(orders.fields[3].Name, u"freight");
    ASSERT_EQ(orders.groupingFields.size(), 1u);
    EXPECT_EQ(orders.groupingFields[0].Name, u"customer_id");
    EXPECT_EQ(orders.groupingFields[0].Size, 4);
    ASSERT_EQ(orders.aggregates.size(), 1u);
    EXPECT_EQ(orders.aggregates[0].AggFunction, 0);
    // The last byte of the GUID is checked because it is right only if the text of the GUID was
    // read to its end.
    EXPECT_EQ(orders.aggregates[0].ControlGUID.Data4[7], 0x46);
    ASSERT_EQ(orders.parameters.size(), 1u);
    EXPECT_EQ(orders.parameters[0].Precision, 10);
    EXPECT_EQ(orders.parameters[0].Name, u"Param1");
    ASSERT_EQ(orders.relations.size(), 1u);
    EXPECT_EQ(orders.relations[0].ParentType, 3);
    // Without a CommandType line the default stays.
    EXPECT_EQ(info.recordsets[1].CommandType, 8);
    EXPECT_EQ(info.recordsets[1].CommandText, u"customers");
}

TEST(DataEnvironmentFile, DropsBlocksOutsideTheirCounts)
{
    // Blocks are numbered from 1 and judged by the count read so far. Recordset1 comes while the
    // count is still 0 and is dropped; after NumRecordsets = 1, the numbers 0 and 2 both lie
    // outside 1 to 1.
    const DataEnvironmentInfo info = environmentFrom("BeginProperty Recordset1\n"
                                                     "   CommandName = \"Early\"\n"
                                                     "EndProperty\n"
                                                     "NumRecordsets = 1\n"
                                                     "BeginProperty Recordset0\n"
                                                     "   CommandName = \"Zero\"\n"
                                                     "EndProperty\n"
                                                     "BeginProperty Recordset2\n"
                                                     "   CommandName = \"Beyond\"\n"
                                                     "EndProperty\n"
                                                     "NumConnections = -4\n"
                                                     "NumConnections = 999999\n"
                                                     "End\n");
    // The count by itself makes the one recordset. Its name is still empty, since none of the
    // three blocks was let in to fill it.
    ASSERT_EQ(info.recordsets.size(), 1u);
    EXPECT_EQ(info.recordsets[0].CommandName, u"");
    EXPECT_TRUE(info.connections.empty()) << "a count below 0 or past the limit makes nothing";
}

TEST(DataEnvironmentFile, CountsGroupingLevelsOverTheRecordsets)
{
    // Filled by hand, without the parser, so that flags and grouping fields can be combined
    // freely. A recordset takes one level, or two if it is grouped and has grouping fields: the
    // grouping first, then the recordset itself. Here Command1 has level 0, Command2 levels 1 and
    // 2, and Command3 level 3.
    DataEnvironmentInfo info;
    info.name = u"Env";
    info.recordsets.resize(3);
    info.recordsets[0].CommandName = u"Command1";
    info.recordsets[1].CommandName = u"Command2";
    info.recordsets[1].Grouping = true;
    info.recordsets[1].GroupingName = u"Command2_Grouping";
    // Two grouping fields still make a single grouping level. Were there one level for each field,
    // Command3 would move from level 3 to level 4.
    info.recordsets[1].NumGroups = 2;
    info.recordsets[1].groupingFields.resize(2);
    // Grouping set but no grouping fields: one level only.
    info.recordsets[2].CommandName = u"Command3";
    info.recordsets[2].Grouping = true;
    struct Level {
        int32_t level;
        const char16_t* command;
        bool grouping;
    };
    for (const Level& expected : {Level{0, u"Command1", false}, Level{1, u"Command2", true},
             Level{2, u"Command2", false}, Level{3, u"Command3", false}}) {
        // Starts as the opposite of what is expected, so that a call which leaves the flag unset
        // is caught.
        bool grouping = !expected.grouping;
        const DERecordset* recordset = info.recordsetForLevel(expected.level, grouping);
        ASSERT_NE(recordset, nullptr) << expected.level;
        EXPECT_EQ(recordset->CommandName, CString(expected.command)) << expected.level;
        EXPECT_EQ(grouping, expected.grouping) << expected.level;
    }
    bool grouping = false;
    // The three recordsets fill levels 0 to 3, so 4 is the first level past the end.
    EXPECT_EQ(info.recordsetForLevel(4, grouping), nullptr);
    EXPECT_EQ(info.recordsetForLevel(-1, grouping), nullptr);
}

TEST(DataEnvironmentFile, ResolvesDataMembersToTableAliases)
{
    // A member may name a command or its grouping, and the flag tells which of the two matched.
    // The comparison minds case, so command1 is not found, and an empty member matches nothing.
    const DataEnvironmentInfo info = environmentFrom(designfixture::environmentText());
    struct Member {
        const char16_t* member;
        bool found;
        bool grouping;
    };
    for (const Member& given : {Member{u"Command1", true, false}, Member{u"Command1_Grouping", true, true},
             Member{u"Command2", true, false}, Member{u"command1", false, false}, Member{u"", false, false}}) {
        bool grouping = !given.grouping;
        CString alias;
        CString field;
        ASSERT_EQ(info.resolveMember(given.member, u"freight", grouping, alias, field), given.found)
            << CString(given.member).ToUtf8();
        if (!given.found)
            continue;
        EXPECT_EQ(grouping, given.grouping);
        // The alias is built from the environment's name and the CommandName, whichever name
        // matched: Command1_Grouping also gives DataEnvironment1_Command1, because the grouping
        // reads from the same table.
        EXPECT_EQ(alias, given.member == CString(u"Command2") ? CString(u"DataEnvironment1_Command2")
                                                              : CString(u"DataEnvironment1_Command1"));
        // The field comes back as it was given and is not looked up: Command2 names no fields in
        // this design, yet freight is returned for it too.
        EXPECT_EQ(field, u"freight");
    }
}

TEST(DataEnvironmentFile, GivesTheFieldsOfALevel)
{
    const DataEnvironmentInfo info = environmentFrom(designfixture::environmentText());
    const DERecordset& orders = info.recordsets[0];
    CString command;
    CString field;
    // The flag picks both the list and the name that goes with it: the grouping fields with
    // GroupingName, or the plain fields with CommandName. The index counts from 0 within that
    // list, so the single grouping field is 0 and 1 is refused, and of the four plain fields 3 is
    // the last.
    ASSERT_TRUE(DataEnvironmentInfo::levelField(orders, true, 0, command, field));
    EXPECT_EQ(command, u"Command1_Grouping");
    EXPECT_EQ(field, u"customer_id");
    EXPECT_FALSE(DataEnvironmentInfo::levelField(orders, true, 1, command, field));
    ASSERT_TRUE(DataEnvironmentInfo::levelField(orders, false, 3, command, field));
    EXPECT_EQ(command, u"Command1");
    EXPECT_EQ(field, u"freight");
    EXPECT_FALSE(DataEnvironmentInfo::levelField(orders, false, 4, command, field));
    EXPECT_FALSE(DataEnvironmentInfo::levelField(orders, false, -1, command, field));
}

TEST(DataEnvironmentFile, ReadsAttributesBeforeItsEnd)
{
    // The flags are given once as a word and once as a number, and both forms are understood. The
    // last attribute stands after End, so only a reader that ran on past End could turn it true.
    const DataEnvironmentInfo info = environmentFrom("Attribute VB_Name = \"Sales\"\n"
                                                     "Attribute VB_Creatable = True\n"
                                                     "Attribute VB_Exposed = 0\n"
                                                     "End\n"
                                                     "Attribute VB_PredeclaredId = True\n");
    EXPECT_EQ(info.VB_Name, u"Sales");
    EXPECT_TRUE(info.VB_Creatable);
    EXPECT_FALSE(info.VB_Exposed);
    EXPECT_FALSE(info.VB_PredeclaredId) << "the reading ends at End";
}

} // namespace
