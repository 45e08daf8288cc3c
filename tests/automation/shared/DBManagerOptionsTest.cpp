/*
 * Checks how the database options group moves between the registry, its members in memory and the
 * database layer's static settings. A typical test seeds values through the fixture, calls
 * getInstance to have them read, changes members, then calls shutDown and looks at what was
 * stored. Seeding comes before getInstance because the values are read as the group is created; a
 * later getInstance after shutDown reads the store afresh. Expectations therefore cover both
 * directions: the number a stored text becomes, and the text or number a member is written back
 * as.
 */
#include "automation/shared/DBManagerOptions.h"

#include "tests/automation/shared/OptionGroupsFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Adds a listing of value names to the fixture, so that a test can prove which values are absent
// as well as which are present.
class DBManagerOptionsTest : public OptionGroupsFixture {
protected:
    // The names of the values under the user's key of `subkey`.
    static std::set<std::u16string> userValueNames(const char16_t* subkey)
    {
        std::set<std::u16string> names;
        HKEY key = nullptr;
        // A key that does not exist gives an empty set, the same result as a key without values.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, userPath(subkey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return names;
        for (DWORD index = 0;; ++index) {
            char16_t name[256];
            // The call overwrites the length with that of the name it found, so it is set back to
            // the full buffer size on every pass. Left at a short name's length, it would make the
            // next longer name fail and end the loop early.
            DWORD length = 256;
            // Running past the last index is the normal way out. The null arguments skip type and
            // data, as just the names are compared.
            if (RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            // On success the length excludes the terminating null, so it is exactly the name's
            // character count.
            names.emplace(name, length);
        }
        RegCloseKey(key);
        return names;
    }
};

TEST_F(DBManagerOptionsTest, WithoutIndexSpeedGroupingOnTheServerIsOffAndWrittenOff)
{
    struct Case {
        const char16_t* indexSpeed;
        int16_t grouping;
        const char16_t* written;
    };
    const Case cases[] = {{u"No", 0, u"No"}, {u"Yes", 1, u"Yes"}, {nullptr, 1, u"Yes"}};
    for (const Case& each : cases) {
        if (each.indexSpeed)
            setUserText(u"DatabaseOptions", u"IndexSpeed", each.indexSpeed);
        // Grouping is requested in every round, so a "No" read or written back can come only from
        // IndexSpeed.
        setUserText(u"DatabaseOptions", u"GroupingOnServer", u"Yes");
        DBManagerOptions* options = DBManagerOptions::getInstance();
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->groupingOnServer, each.grouping);
        shutDown();
        EXPECT_EQ(userText(u"DatabaseOptions", u"GroupingOnServer"), each.written);
    }
    // Turned off in memory, grouping on the server goes off with it.
    setUserText(u"DatabaseOptions", u"IndexSpeed", u"Yes");
    // The last round left GroupingOnServer stored as "Yes", so the "No" expected below must have
    // been written by this shut-down.
    DBManagerOptions::getInstance()->indexSpeed = 0;
    shutDown();
    EXPECT_EQ(userText(u"DatabaseOptions", u"IndexSpeed"), u"No");
    EXPECT_EQ(userText(u"DatabaseOptions", u"GroupingOnServer"), u"No");
}

TEST_F(DBManagerOptionsTest, ChoicesAreStoredAsExactTexts)
{
    struct Case {
        const char16_t* name;
        const char16_t* stored;
        int16_t DBManagerValues::*member;
        int16_t read;
    };
    // Matching is case-sensitive and unknown text falls back to the default: "name" reads as 0,
    // just like an empty text, and "linkbykey" reads as 2, just like no value. The null row stores
    // nothing, so it has to precede the other LinkMethod rows, whose text would still be there.
    const Case cases[] = {
        {u"DisplayDBFieldBy", u"name", &DBManagerValues::displayDBFieldBy, 0},
        {u"DisplayDBFieldBy", u"Description", &DBManagerValues::displayDBFieldBy, 1},
        {u"DisplayDBFieldBy", u"NameAndDescription", &DBManagerValues::displayDBFieldBy, 2},
        {u"DisplayDBFieldBy", u"", &DBManagerValues::displayDBFieldBy, 0},
        {u"LinkMethod", nullptr, &DBManagerValues::linkMethod, 2},
        {u"LinkMethod", u"LinkByName", &DBManagerValues::linkMethod, 0},
        {u"LinkMethod", u"LinkByKey", &DBManagerValues::linkMethod, 1},
        {u"LinkMethod", u"linkbykey", &DBManagerValues::linkMethod, 2},
    };
    for (const Case& each : cases) {
        if (each.stored)
            setUserText(u"DatabaseOptions", each.name, each.stored);
        DBManagerOptions* options = DBManagerOptions::getInstance();
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->*each.member, each.read) << CString(each.stored).ToUtf8();
        // Dropping the groups makes the next round's getInstance read the newly stored text.
        GetOptionGroups().deleteAllGroups();
    }
    // A number outside the known choices, here 7, is written as the default text.
    const std::pair<int16_t, const char16_t*> links[] = {{0, u"LinkByName"}, {1, u"LinkByKey"}, {7, u"LinkByKeyThenName"}};
    for (const auto& [method, text] : links) {
        // The stored text must differ from the expected one, or a missing write would go
        // unnoticed: methods 0 and 7 start from LinkByKey, method 1 from LinkByName.
        setUserText(u"DatabaseOptions", u"LinkMethod", u"LinkByKey");
        if (method == 1)
            setUserText(u"DatabaseOptions", u"LinkMethod", u"LinkByName");
        DBManagerOptions::getInstance()->linkMethod = method;
        shutDown();
        EXPECT_EQ(userText(u"DatabaseOptions", u"LinkMethod"), text);
    }
}

TEST_F(DBManagerOptionsTest, TheDatabaseLayerTakesWhatTheGroupRead)
{
    setUserText(u"DatabaseOptions", u"DisplayDBFieldBy", u"Description");
    setUserText(u"DatabaseOptions", u"SortFieldNames", u"Yes");
    setMachineText(u"DatabaseOptions", u"MapFieldsByOrdinalForAttachedRecordset", u"Yes");
    DBManagerOptions* options = DBManagerOptions::getInstance();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(DBDatabaseOptions::getDisplayDBFieldBy(), 1);
    EXPECT_TRUE(DBDatabaseOptions::getSortFieldNames());
    EXPECT_TRUE(DBDatabaseOptions::getMapFieldsByOrdinalForAttachedRecordset());
    // The setter reaches the database layer and the registry at once; both are checked before any
    // shut-down.
    options->setDisplayDBFieldBy(2);
    EXPECT_EQ(DBDatabaseOptions::getDisplayDBFieldBy(), 2);
    EXPECT_EQ(userText(u"DatabaseOptions", u"DisplayDBFieldBy"), u"NameAndDescription");
    // Changed in memory only, it is written at shut-down.
    options->displayDBFieldBy = 1;
    shutDown();
    EXPECT_EQ(userText(u"DatabaseOptions", u"DisplayDBFieldBy"), u"Description");
}

TEST_F(DBManagerOptionsTest, TheBrowseTimeoutIsStoredInSeconds)
{
    DBManagerOptions* options = DBManagerOptions::getInstance();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->browseTimeout, 5000);
    shutDown();
    // A default that was never changed leaves no value behind.
    EXPECT_FALSE(userHas(u"DatabaseServer", u"BrowseTimeout"));

    setUserNumber(u"DatabaseServer", u"BrowseTimeout", 7);
    options = DBManagerOptions::getInstance();
    EXPECT_EQ(options->browseTimeout, 7000);
    // Whole seconds are stored and the rest is dropped: 9500 / 1000 gives 9.
    options->browseTimeout = 9500;
    shutDown();
    EXPECT_EQ(userNumber(u"DatabaseServer", u"BrowseTimeout"), 9u);

    // A number of seconds beyond what milliseconds can hold stops at the limit.
    setUserNumber(u"DatabaseServer", u"BrowseTimeout", 3000000);
    // 3000000 seconds would be 3000000000 milliseconds, above the 2147483647 an int32_t can hold.
    EXPECT_EQ(DBManagerOptions::getInstance()->browseTimeout, INT32_MAX);
}

TEST_F(DBManagerOptionsTest, TheFetchOptionsAreTheirOwnKeyAndThePatternsHold128Characters)
{
    setUserText(u"FetchOptions", u"IncludeView", u"No");
    setUserText(u"FetchOptions", u"IncludeSystemTable", u"Yes");
    setUserNumber(u"FetchOptions", u"NTablesMax", 40);
    setUserText(u"FetchOptions", u"TableNameLike", std::u16string(200, u'T').c_str());
    setUserText(u"FetchOptions", u"OwnerNameLike", u"dbo%");
    // The key below the group's own subkey is not where they live.
    setUserText(u"DatabaseOptions\\FetchOptions", u"IncludeBaseTable", u"No");
    DBManagerOptions* options = DBManagerOptions::getInstance();
    ASSERT_NE(options, nullptr);
    const TableFetchOptions& fetch = options->tableFetchOptions;
    // Still the default of 1, although "No" is stored under the nested key.
    EXPECT_EQ(fetch.includeBaseTable, 1);
    EXPECT_EQ(fetch.includeView, 0);
    EXPECT_EQ(fetch.includeSystemTable, 1);
    EXPECT_EQ(fetch.nTablesMax, 40);
    // Of the 200 characters stored, the first 128 are kept.
    EXPECT_EQ(std::u16string(fetch.tableNameLike), std::u16string(128, u'T'));
    EXPECT_EQ(std::u16string(fetch.ownerNameLike), u"dbo%");
    shutDown();
    // Nothing changed: the stored long text is kept, not replaced by the cut one.
    EXPECT_EQ(userText(u"FetchOptions", u"TableNameLike"), std::u16string(200, u'T'));
}

TEST_F(DBManagerOptionsTest, ServerDefaultsHoldNoPasswordAndTheDriverOrderIsNeverWritten)
{
    setUserText(u"DatabaseOptions", u"DataExplorerDatabaseOrder", u"a.dll;b.dll");
    DBManagerOptions* options = DBManagerOptions::getInstance();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->dataExplorerDatabaseOrder, u"a.dll;b.dll");
    EXPECT_EQ(options->convertDateTimeOption, 2);
    EXPECT_EQ(options->nRecordsThreshold, 500);
    EXPECT_EQ(options->maxNBrowseValues, 500);
    options->dataExplorerDatabaseOrder = u"c.dll";
    options->serverType = u"ODBC";
    options->serverName = u"server";
    options->databaseName = u"sales";
    options->userID = u"reader";
    options->dataFile = u"/srv/sales.db";
    options->convertDateTimeOption = 1;
    options->nRecordsThreshold = 10;
    options->maxNBrowseValues = 20;
    options->browseTimeout = 1000;
    shutDown();
    // Comparing the whole set makes any extra value, such as a password, fail the test. Each
    // member was given a new value above, since unchanged ones may not be written at all.
    EXPECT_EQ(userValueNames(u"DatabaseServer"),
              (std::set<std::u16string>{u"ServerType", u"ServerName", u"DatabaseName", u"UserID", u"DataFile",
                                        u"ConvertDateTimeOption", u"NRecordsThreshold", u"MaxNBrowseValues",
                                        u"BrowseTimeout"}));
    // The member was changed to "c.dll", yet the stored order stays as seeded.
    EXPECT_EQ(userText(u"DatabaseOptions", u"DataExplorerDatabaseOrder"), u"a.dll;b.dll");
    options = DBManagerOptions::getInstance();
    EXPECT_EQ(options->userID, u"reader");
    EXPECT_EQ(options->nRecordsThreshold, 10);
}

TEST_F(DBManagerOptionsTest, MaxRecordsToReadStartsFromNothingStoredAsZero)
{
    DBManagerOptions* options = DBManagerOptions::getInstance();
    ASSERT_NE(options, nullptr);
    // Any value other than 0 would do; it shows that the reload really resets the member.
    options->maxRecordsToRead = 12;
    // A reload reads over 0, not over what the member holds.
    options->load();
    EXPECT_EQ(options->maxRecordsToRead, 0);
    // The same instance picks up the machine-wide value on load, without a shut-down in between.
    setMachineNumber(u"DatabaseOptions", u"MaxRecordsToRead", 300);
    options->load();
    EXPECT_EQ(options->maxRecordsToRead, 300);
}

} // namespace
