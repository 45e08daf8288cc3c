// Binary query files into their model: the layout's order, the extended
// items, the places where the reader searches, and the faults that make a
// file unreadable, never read beyond its bytes.
#include "database/queryfiles/CQueryFileReader.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "tests/database/queryfiles/QueryFileSample.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using namespace QueryFileWriting;
using namespace QueryFileTags;

class CQueryFileReaderTest : public ::testing::Test {
protected:
    void TearDown() override { ClearCurrentError(); }
    // Loads and reads in one step. One test calls it twice on the same reader, so the second read
    // must not depend on what the first left.
    bool readBytes(const std::vector<uint8_t>& bytes)
    {
        m_reader.setBytes(bytes, u"/data/sample.qry");
        return m_reader.read();
    }

    // Declared before the reader, so it is constructed first and destroyed last.
    TestModule m_module;
    CQueryFileReader m_reader;
};

// The least file: a header and a query record without tables.
Writer leastQueryFile(uint16_t major = 1, uint16_t minor = 0, char letter = 'A')
{
    // The last header argument is 0 here; the files below that go on to a dictionary pass 1.
    Writer file;
    file.header(major, minor, letter, 0).query(0, 0);
    return file;
}

TEST_F(CQueryFileReaderTest, TheSampleFileReadsIntoTheModel)
{
    ASSERT_TRUE(readBytes(sampleQueryFile().bytes())) << m_reader.getFailure();
    EXPECT_TRUE(m_reader.isExtendedLayout());
    EXPECT_TRUE(m_reader.hasDataMarker());
    EXPECT_EQ(m_reader.getQueryName(), CString(u"Big customers"));
    EXPECT_EQ(m_reader.getQueryOption(), 1);
    EXPECT_FALSE(m_reader.isDictionaryBoard());

    const PreQECatalog& catalog = m_reader.getCatalog();
    ASSERT_EQ(catalog.tables.size(), 2u) << "only the 0x5006 tables are kept";
    const PreQETable* customers = catalog.findTable(10);
    const PreQETable* orders = catalog.findTable(20);
    ASSERT_TRUE(customers && orders);
    EXPECT_EQ(customers->alias, CString(u"Cust"));
    EXPECT_EQ(customers->qualifier, CString(u"dbo"));
    EXPECT_EQ(orders->alias, CString(u"Orders")) << "an empty alias takes the table name";
    // Field 302 belongs to the table without an alias, and it too gets the name that took the
    // alias's place.
    EXPECT_EQ(catalog.findField(302)->tableAlias, CString(u"Orders"));
    EXPECT_EQ(catalog.findField(101)->description, CString(u"The customer's name"));
    EXPECT_EQ(catalog.findField(102)->nativeType, 61);
    // The key fields stay in the order of the file, 302 before 301; they are not sorted by id.
    EXPECT_EQ(catalog.findIndex(402)->keyFieldIds, (std::vector<uint16_t>{302, 301}));
    ASSERT_EQ(customers->items.count(7), 1u);
    EXPECT_EQ(customers->items.at(7).number, -2);

    ASSERT_NE(m_reader.getLogon(), nullptr);
    EXPECT_EQ(*m_reader.getLogon()->server.getServerType(), CString(u"Microsoft SQL Server"));
    EXPECT_EQ(*m_reader.getLogon()->server.getUserId(), CString(u"reader"));
    EXPECT_EQ(m_reader.getLogon()->serverLibrary, CString(u"QDSSQL.DLL"));

    const PreQEQuery& query = m_reader.getMainQuery();
    EXPECT_EQ(query.queryTables.size(), 2u);
    ASSERT_EQ(query.dictionaryTables.size(), 3u);
    EXPECT_EQ(query.dictionaryTables.at(3)->table, nullptr) << "a table the catalog lacks stays in the model";
    // The list compared below is in key order, so the negative key of the renumbered column comes
    // first wherever the column stood in the file.
    std::vector<int32_t> keys;
    for (const auto& [key, column] : query.dictionaryTables.at(1)->columns)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<int32_t>{-2, 1, 5, 6})) << "the later formula column with key 1 takes -entry";
    EXPECT_EQ(query.dictionaryTables.at(1)->columns.at(-2)->formulaText(), CString(u"2 + 2"));
    EXPECT_TRUE(query.dictionaryTables.at(1)->columns.at(1)->isSQLFormula());
    EXPECT_EQ(query.dictionaryTables.at(2)->columns.at(7)->summaryOperation, 1);

    ASSERT_EQ(query.links.size(), 2u) << "the query record's links are dropped";
    const PreQELink& link = query.links.at(1);
    EXPECT_EQ(link.fromFields.size(), 3u) << "the id 0 is passed over";
    EXPECT_EQ(link.toIndexes.size(), 2u);
    EXPECT_EQ(query.links.at(-1).joinCode, 6) << "the second link with key 1 takes -index";
    ASSERT_EQ(query.sorts.size(), 3u);
    EXPECT_EQ(query.sorts.at(2).order, 1);
    EXPECT_EQ(query.sorts.at(3).column->name, CString(u"Region"));
    ASSERT_EQ(query.selections.size(), 2u);
    // {?Region} is kept as the text it is; reading does not put in the value of the prompt of that
    // name.
    EXPECT_EQ(query.selections.at(2).values, (std::vector<CString>{u"East", u"{?Region}"}));

    ASSERT_NE(m_reader.getSecondQuery(), nullptr);
    EXPECT_EQ(m_reader.getSecondQuery()->queryTables.count(4), 1u);

    ASSERT_EQ(m_reader.getPromptValues().size(), 2u);
    const QueryFilePromptValue& region = m_reader.getPromptValues()[0];
    EXPECT_EQ(region.name, CString(u"Region"));
    EXPECT_EQ(region.promptText, CString(u"Which region?"));
    EXPECT_EQ(region.defaultText, CString(u"East"));
    EXPECT_EQ(m_reader.getPromptValues()[1].valueType, 9);
    // The default value is kept as its 256 raw bytes, next to the text form checked for the first
    // prompt.
    ASSERT_EQ(m_reader.getPromptValues()[1].defaultValue.size(), 256u);

    ASSERT_EQ(m_reader.getResultColumns().size(), 3u) << "found after the prompt values";
    EXPECT_EQ(m_reader.getResultColumns()[0].length, 20);
    EXPECT_EQ(m_reader.getResultColumns()[1].length, 1) << "a type 0 column holds one byte";
    EXPECT_EQ(m_reader.getResultColumns()[2].length, 8);
    // The look-up answers a pointer into the reader's own list, so it is no longer good once that
    // list changes.
    EXPECT_EQ(m_reader.findResultColumnByName(u"Tiny"), &m_reader.getResultColumns()[1]);
    EXPECT_EQ(m_reader.findResultColumnByName(u"tiny"), nullptr) << "names are compared with case";
}

TEST_F(CQueryFileReaderTest, VersionsUpToOneOneBAreRead)
{
    // Among these versions the letter matters only at 1.1: 1.0 reads with Z, while 1.1 reads with
    // A and B but not C. The extended layout starts at 1.1 as well.
    const struct {
        uint16_t major;
        uint16_t minor;
        char letter;
        bool readable;
        bool extended;
    } cases[] = {
        {0, 0, 'A', true, false},
        {1, 0, 'Z', true, false},
        {1, 1, 'A', true, true},
        {1, 1, 'B', true, true},
        {1, 1, 'C', false, false},
        {1, 2, 'A', false, false},
        {2, 0, 'A', false, false},
    };
    for (const auto& test : cases) {
        CQueryFileReader reader;
        reader.setBytes(leastQueryFile(test.major, test.minor, test.letter).bytes());
        EXPECT_EQ(reader.read(), test.readable) << test.major << "." << test.minor << test.letter;
        if (test.readable) {
            EXPECT_EQ(reader.isExtendedLayout(), test.extended) << test.major << "." << test.minor;
        }
    }
}

TEST_F(CQueryFileReaderTest, TheMarkerBeforeTheHeaderMustStartWithZero)
{
    Writer zero;
    // Both files are whole but for the marker, so the value 1 is the one thing that can make the
    // second unreadable.
    zero.marker(0).header(1, 0, 'A', 0).query(0, 0);
    EXPECT_TRUE(readBytes(zero.bytes())) << m_reader.getFailure();
    Writer other;
    other.marker(1).header(1, 0, 'A', 0).query(0, 0);
    EXPECT_FALSE(readBytes(other.bytes()));
}

TEST_F(CQueryFileReaderTest, InTheOlderLayoutTheExtendedItemsAreNoPartOfTheirRecords)
{
    // The count item after the query record ends it, so neither trailing
    // section stands where it is looked for.
    ASSERT_TRUE(readBytes(sampleQueryFile(0).bytes())) << m_reader.getFailure();
    EXPECT_FALSE(m_reader.isExtendedLayout());
    // The dictionary and the second query are read only in their place and are lost here, while
    // the prompt values and result columns are found by searching and survive in the same file.
    EXPECT_TRUE(m_reader.getMainQuery().dictionaryTables.empty());
    EXPECT_EQ(m_reader.getSecondQuery(), nullptr);
    EXPECT_EQ(m_reader.getPromptValues().size(), 2u) << "the prompt values are searched for";
    EXPECT_EQ(m_reader.getResultColumns().size(), 3u);
}

TEST_F(CQueryFileReaderTest, AFileWithoutADictionaryAndWithoutLogonItemsReads)
{
    Writer file;
    // The table record counts the fields and indexes that follow it: 1 and 0 here, matched by the
    // single field record.
    file.header(1, 0, 'A', 0).table(1, 1, 0, 0, "QDSORA7.DLL", "", "T").field(1, 11, 5, "F");
    file.query(1, 0).queryTable(1, 1, 0);
    ASSERT_TRUE(readBytes(file.bytes())) << m_reader.getFailure();
    ASSERT_NE(m_reader.getLogon(), nullptr) << "the first table makes a logon of empty texts";
    EXPECT_EQ(*m_reader.getLogon()->server.getServerType(), CString());
    EXPECT_EQ(m_reader.getLogon()->serverLibrary, CString(u"QDSORA7.DLL"));
    EXPECT_TRUE(m_reader.getMainQuery().dictionaryTables.empty());
    EXPECT_TRUE(m_reader.getMainQuery().links.empty());
    EXPECT_TRUE(m_reader.getResultColumns().empty());
    EXPECT_TRUE(m_reader.getPromptValues().empty());
}

TEST_F(CQueryFileReaderTest, TheDictionarysLogonReplacesTheTablesAndTheNamesListIsKept)
{
    Writer file;
    // The table's logon carries four texts and a library name, the dictionary's only two texts.
    // The later one replaces the whole logon and is not merged into it, so the library ends up
    // empty although the table had named QDSORA7.DLL.
    file.header(1, 1, 'A', 1).table(1, 0, 0, 0, "QDSORA7.DLL", "A", "T").logon({"x", "y", "z", "w"});
    file.query(0, 0).dictionary(0, 0, 0, 0, 0, 0, "q", "VistaBoard").text(SqlText, "select 1");
    // The item after BoardPair goes with it and is passed over, so the list of names behind the
    // two is still reached.
    file.logon({"Oracle Server", "srv"}).item(BoardPair, {}).text(0x7000, "paired");
    file.text(ResultColumnNames, "a\nb");
    ASSERT_TRUE(readBytes(file.bytes())) << m_reader.getFailure();
    EXPECT_TRUE(m_reader.isDictionaryBoard()) << "the section name compares ignoring case";
    EXPECT_EQ(m_reader.getSqlText(), CString(u"select 1"));
    EXPECT_EQ(*m_reader.getLogon()->server.getServerType(), CString(u"Oracle Server"));
    EXPECT_EQ(*m_reader.getLogon()->server.getDatabaseName(), CString()) << "missing texts are empty";
    EXPECT_EQ(m_reader.getLogon()->serverLibrary, CString());
    EXPECT_EQ(m_reader.getResultColumnNames(), CString(u"a\nb"));
    EXPECT_FALSE(m_reader.hasDataMarker());
}

TEST_F(CQueryFileReaderTest, TwoPlainColumnsWithOneKeyShareIt)
{
    Writer file;
    file.header(1, 0, 'A', 1).table(1, 1, 0, 0, "QDSODBC.DLL", "A", "T").field(1, 11, 5, "F");
    file.query(0, 0).dictionary(1, 0, 0, 0, 0, 0, "q", "s");
    // The query table counts two columns and both are read; the second is stored over the first. A
    // formula column whose key is already taken gets a key of its own instead, as the sample file
    // shows.
    file.queryTable(1, 1, 2).fieldColumn(1, 1, "first").fieldColumn(1, 1, "second");
    ASSERT_TRUE(readBytes(file.bytes())) << m_reader.getFailure();
    const auto& columns = m_reader.getMainQuery().dictionaryTables.at(1)->columns;
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns.at(1)->name, CString(u"second"));
}

TEST_F(CQueryFileReaderTest, DamagedOrForbiddenItemsMakeTheFileUnreadable)
{
    // Writes a whole file up to the query record, with field 1 and index 2 in its catalog, and
    // lets `body` add the fault. The links below that name 9 therefore fail on that id alone.
    const auto withDictionary = [](const std::function<void(Writer&)>& body) {
        Writer file;
        file.header(1, 0, 'A', 1).table(1, 1, 1, 0, "QDSODBC.DLL", "A", "T").field(1, 11, 5, "F").index(2, {1});
        file.query(0, 0);
        body(file);
        return file.bytes();
    };
    const struct {
        const char* why;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no header", [] {
             Writer file;
             file.query(0, 0);
             return file.bytes();
         }()},
        {"empty file", {}},
        {"no query record", [] {
             Writer file;
             file.header(1, 0, 'A', 0);
             return file.bytes();
         }()},
        {"a required text of an older table is missing", [] {
             Writer file;
             file.header(1, 0, 'A', 0).item(TableB, Record(12)).text(ServerLibrary, "x").text(TableName, "y");
             file.query(0, 0);
             return file.bytes();
         }()},
        {"a counted field record is another item", [] {
             Writer file;
             // The table counts two fields and one follows, so the query record stands where the
             // second field is expected.
             file.header(1, 0, 'A', 0).table(1, 2, 0, 0, "x", "a", "t").field(1, 11, 1, "f");
             file.query(0, 0);
             return file.bytes();
         }()},
        {"an index counts 17 keys", [] {
             Writer file;
             // The 17 is written as the key count although the list has one key; the count itself
             // is what is refused.
             file.header(1, 0, 'A', 0).table(1, 0, 1, 0, "x", "a", "t").index(1, {1}, 17);
             file.query(0, 0);
             return file.bytes();
         }()},
        {"a field record shorter than its layout", [] {
             Writer file;
             // A record of ten bytes, too short for the fixed part of a field.
             file.header(1, 0, 'A', 0).table(1, 1, 0, 0, "x", "a", "t").item(Field, Record(10));
             file.query(0, 0);
             return file.bytes();
         }()},
        {"a link counts 11 fields",
            withDictionary([](Writer& file) { file.dictionary(0, 1, 0, 0, 0, 0, "q", "s").link(1, 1, 1, {1}, {2}, 0, 11); })},
        {"a link names a field no table holds",
            withDictionary([](Writer& file) { file.dictionary(0, 1, 0, 0, 0, 0, "q", "s").link(1, 1, 1, {9}, {2}, 0); })},
        {"a link names an index no table holds",
            withDictionary([](Writer& file) { file.dictionary(0, 1, 0, 0, 0, 0, "q", "s").link(1, 1, 1, {1}, {9}, 0); })},
        {"a sort names no column",
            withDictionary([](Writer& file) { file.dictionary(0, 0, 1, 0, 0, 0, "q", "s").sort(1, 3, 0); })},
        {"a board file with trailing items", withDictionary([](Writer& file) {
             file.dictionary(0, 0, 0, 0, 0, 0, "q", "VISTADICT").count(TrailingSkipped, 1).text(0x7000, "x");
         })},
        {"an item 0x402C after the sections",
            withDictionary([](Writer& file) { file.dictionary(0, 0, 0, 0, 0, 0, "q", "s").item(Unreadable, {}); })},
        {"a result-column record in its place is cut short", withDictionary([](Writer& file) {
             // The list stands right behind the dictionary, its proper place, so a column record
             // of 6 bytes is a fault. Found elsewhere, as in the next test, a short record just
             // ends the list.
             file.dictionary(0, 0, 0, 0, 0, 0, "q", "s").item(ResultColumns, Record(4).word(0, 1)).item(ResultColumn, Record(6));
         })},
        {"a prompt value record longer than 1030 bytes", withDictionary([](Writer& file) {
             // One byte over the limit. A record may be shorter: the last prompt test reads one of
             // 300 bytes.
             file.dictionary(0, 0, 0, 0, 0, 0, "q", "s").prompt("p", "t", 11, false, {}, 1031);
         })},
        {"selections counting values the file lacks", withDictionary([](Writer& file) {
             // Three selections promise 3 * 65535 = 196605 values and the file has none. A count
             // in the file proves nothing about the items behind it, so the read has to end in a
             // failure, not in a model of empty values.
             file.dictionary(0, 0, 0, 3, 0, 0, "q", "s");
             for (uint32_t key = 1; key <= 3; ++key)
                 file.item(Selection, Record(QueryFileSizes::Selection).dword(0, key).word(14, 0xFFFF));
         })},
        {"query tables counting columns the file lacks", withDictionary([](Writer& file) {
             file.dictionary(3, 0, 0, 0, 0, 0, "q", "s").queryTable(1, 1, 0xFFFF).queryTable(2, 1, 0xFFFF);
             file.queryTable(3, 1, 0xFFFF);
         })},
        {"a skipped run cut short",
            withDictionary([](Writer& file) { file.dictionary(0, 0, 0, 0, 0, 0, "q", "s").count(SkippedPairs, 2).text(1, "x"); })},
        {"a payload past the end of the file", [] {
             // The changed byte lies in the length of the first item, which then claims more bytes
             // than the file holds.
             std::vector<uint8_t> bytes = leastQueryFile().bytes();
             bytes[2] = 0xFF;
             return bytes;
         }()},
    };
    for (const auto& test : cases) {
        // A new reader for each case, so a failure text left by an earlier file cannot pass for
        // this one's.
        CQueryFileReader reader;
        reader.setBytes(test.bytes);
        EXPECT_FALSE(reader.read()) << test.why;
        EXPECT_FALSE(reader.getFailure().empty()) << test.why;
    }
}

TEST_F(CQueryFileReaderTest, ASectionOfResultColumnsOutOfPlaceIsTakenAsFarAsItReads)
{
    Writer file;
    // The item before the list takes its proper place, so the list is found by searching and
    // damage in it does not make the file unreadable.
    file.header(1, 0, 'A', 0).query(0, 0).text(0x7000, "before");
    // The list counts two columns, but the second record has 3 bytes instead of 12. The first
    // column is kept, and the read still succeeds.
    file.item(ResultColumns, Record(4).word(0, 2)).item(ResultColumn, Record(12).word(0, 2).word(6, 9));
    file.text(ResultColumnName, "Short").item(ResultColumn, Record(3));
    ASSERT_TRUE(readBytes(file.bytes())) << m_reader.getFailure();
    ASSERT_EQ(m_reader.getResultColumns().size(), 1u);
    EXPECT_EQ(m_reader.getResultColumns()[0].length, 2);
    EXPECT_EQ(m_reader.getResultColumns()[0].name, CString(u"Short"));
}

TEST_F(CQueryFileReaderTest, APromptValuesTextsStopAtTheirFirstZeroOrTheEndOfTheRecord)
{
    Writer file;
    // The name fills all its 256 bytes with no zero to end it, so it must stop at its own width
    // and not run into the prompt text. The record is cut at 300 bytes, before the default value
    // begins.
    file.header(1, 0, 'A', 0).query(0, 0).prompt(std::string(256, 'n'), "p", 11, true, textBytes("value"), 300);
    ASSERT_TRUE(readBytes(file.bytes())) << m_reader.getFailure();
    ASSERT_EQ(m_reader.getPromptValues().size(), 1u);
    EXPECT_EQ(m_reader.getPromptValues()[0].name.GetLength(), 256);
    EXPECT_EQ(m_reader.getPromptValues()[0].promptText, CString(u"p"));
    EXPECT_EQ(m_reader.getPromptValues()[0].defaultText, CString()) << "the record ends before the value";
}

class CQueryFileOpenTest : public CQueryFileReaderTest {
protected:
    // Writes the same readable bytes under each name, so what open answers depends on the name
    // alone. The stream closes when the function returns, before a caller opens the file.
    CString write(const char* name)
    {
        std::ofstream out(m_folder.path() / name, std::ios::binary);
        const std::vector<uint8_t> bytes = leastQueryFile().bytes();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return CString(FromUtf8((m_folder.path() / name).string()));
    }
    TemporaryFolder m_folder;
};

TEST_F(CQueryFileOpenTest, OnlyQueryAndTemporaryFileNamesOpen)
{
    // The ending is compared ignoring case, as b.QRY and c.Tmp show.
    for (const char* name : {"a.qry", "b.QRY", "c.Tmp", "d.tmp"}) {
        CQueryFileReader reader;
        EXPECT_EQ(reader.open(write(name)), Status::Ok) << name;
        EXPECT_TRUE(reader.read()) << name;
    }
    CQueryFileReader reader;
    // The file exists and its content is readable, so the refusal comes from its ending. For
    // missing.qry the ending is fine and the absent file is what is reported.
    EXPECT_EQ(reader.open(write("e.dct")), Status::NotImplemented);
    EXPECT_EQ(reader.open(CString(FromUtf8((m_folder.path() / "missing.qry").string()))), Status::FileNotFound);
}

} // namespace
