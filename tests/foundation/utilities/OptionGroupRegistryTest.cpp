/*
 * Exercises the registry of option groups with two small groups that log their calls to a shared
 * event list. A group is made and loaded on the first getInstance() call, which passes the class's
 * static pointer to instanceOf, and stays shared until deleteAllGroups. Accessors installed under
 * a subkey let callers reach values by subkey and name without knowing the class. The event list
 * and the static pointers outlive a single test, so the fixture installs the accessors at the
 * start and undoes everything at the end.
 */
#include "foundation/utilities/OptionGroupRegistry.h"

#include "tests/foundation/utilities/OptionStoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the registry tests' groups did, in order.
std::vector<std::u16string> registryGroupEvents;

// Its load and save log first and then hand on to the base, so the event list shows the order in
// which the registry calls the groups.
class RegistryDatabaseGroup : public LumoraReportsOptions {
public:
    RegistryDatabaseGroup() : LumoraReportsOptions(u"DatabaseOptions", 1)
    {
        // The options are bound to the members by address. Loading fills the members, and a later
        // direct change to a member is what lookups and saving see. The members are already
        // constructed when this body runs.
        addStringOption(u"DataDirectory", &dataDirectory);
        addBooleanOption(u"SortTableNames", &sortTableNames);
    }
    // The static pointer is filled on first use and is null again after deleteAllGroups, so the
    // next call makes and loads a new group. Pointers obtained earlier must not be used after
    // that.
    static RegistryDatabaseGroup* getInstance() { return GetOptionGroups().instanceOf(s_instance, u"DatabaseOptions"); }
    void load() override
    {
        registryGroupEvents.push_back(u"load database");
        LumoraReportsOptions::load();
    }
    void save() override
    {
        registryGroupEvents.push_back(u"save database");
        LumoraReportsOptions::save();
    }
    void prepareShutdown() override { registryGroupEvents.push_back(u"prepare database"); }

    CString dataDirectory;
    int16_t sortTableNames = 1;
    static RegistryDatabaseGroup* s_instance;
};
RegistryDatabaseGroup* RegistryDatabaseGroup::s_instance = nullptr;

// Loads are not logged here, so a load event can come only from the database group.
class RegistryExportGroup : public LumoraReportsOptions {
public:
    RegistryExportGroup() : LumoraReportsOptions(u"Export", 1) { addStringOption(u"ExportDirectory", &directory); }
    static RegistryExportGroup* getInstance() { return GetOptionGroups().instanceOf(s_instance, u"Export"); }
    void save() override
    {
        registryGroupEvents.push_back(u"save export");
        LumoraReportsOptions::save();
    }
    void prepareShutdown() override { registryGroupEvents.push_back(u"prepare export"); }

    CString directory = u"/home/user/Documents";
    static RegistryExportGroup* s_instance;
};
RegistryExportGroup* RegistryExportGroup::s_instance = nullptr;

// Returns the group as its base type, the form in which accessors are installed. Calling it makes
// the group if there is none yet.
LumoraReportsOptions* databaseGroupAccessor()
{
    return RegistryDatabaseGroup::getInstance();
}

LumoraReportsOptions* exportGroupAccessor()
{
    return RegistryExportGroup::getInstance();
}

class OptionGroupRegistryTest : public OptionStoreFixture {
protected:
    OptionGroupRegistryTest()
    {
        registryGroupEvents.clear();
        GetOptionGroups().installGroup(u"DatabaseOptions", databaseGroupAccessor);
        GetOptionGroups().installGroup(u"Export", exportGroupAccessor);
    }
    ~OptionGroupRegistryTest() override
    {
        GetOptionGroups().deleteAllGroups();
        // Installing a null accessor takes the place of removing one.
        GetOptionGroups().installGroup(u"DatabaseOptions", nullptr);
        GetOptionGroups().installGroup(u"Export", nullptr);
        GetOptionGroups().setLastDataDirectory(CString());
    }
};

TEST_F(OptionGroupRegistryTest, AGroupIsMadeAndReadOnceAndSharedUntilDeleted)
{
    // This has to be stored before the first getInstance() call, because the group reads its
    // values once, when it is made.
    setUserText(u"DatabaseOptions", u"SortTableNames", u"No");
    RegistryDatabaseGroup* first = RegistryDatabaseGroup::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sortTableNames, 0);
    EXPECT_EQ(RegistryDatabaseGroup::getInstance(), first);
    EXPECT_EQ(GetOptionGroups().findGroup(u"DatabaseOptions"), first);
    EXPECT_EQ(registryGroupEvents, std::vector<std::u16string>{u"load database"});

    GetOptionGroups().deleteAllGroups();
    EXPECT_EQ(RegistryDatabaseGroup::s_instance, nullptr);
    EXPECT_EQ(GetOptionGroups().findGroup(u"DatabaseOptions"), nullptr);
    ASSERT_NE(RegistryDatabaseGroup::getInstance(), nullptr);
    // The new group was loaded again, which adds a second event to the first.
    EXPECT_EQ(registryGroupEvents.size(), 2u);
}

TEST_F(OptionGroupRegistryTest, ThreadsAskingFirstTogetherGetOneGroup)
{
    // Each thread writes only its own element, so the vector needs no lock. The elements are
    // compared after all threads are joined, and the single load event shows that no second group
    // was made and loaded.
    std::vector<RegistryDatabaseGroup*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = RegistryDatabaseGroup::getInstance(); });
    for (std::thread& thread : threads)
        thread.join();
    for (RegistryDatabaseGroup* each : seen)
        EXPECT_EQ(each, seen[0]);
    EXPECT_EQ(registryGroupEvents, std::vector<std::u16string>{u"load database"});
}

TEST_F(OptionGroupRegistryTest, ValuesAreReachedBySubkeyAndNameThroughTheInstalledGroups)
{
    setMachineText(u"DatabaseOptions", u"SortTableNames", u"No");
    // The member starts at 1 and the default passed is 1, so 0 can come only from the stored No.
    EXPECT_EQ(GetOptionFlag(u"DatabaseOptions", u"SortTableNames", 1), 0);
    // What the group holds in memory, not what is stored.
    RegistryDatabaseGroup::getInstance()->sortTableNames = 1;
    EXPECT_EQ(GetOptionFlag(u"DatabaseOptions", u"SortTableNames", 0), 1);
    // A text is no number: the default.
    EXPECT_EQ(GetOptionLong(u"DatabaseOptions", u"DataDirectory", 7), 7);
    const std::vector<CString> subkeys = GetOptionGroups().installedSubkeys();
    EXPECT_NE(std::find(subkeys.begin(), subkeys.end(), CString(u"Export")), subkeys.end());
}

TEST_F(OptionGroupRegistryTest, WithoutAnInstalledGroupValuesAreReadFromTheRegistry)
{
    // No accessor is installed for this subkey. Flags and colours are stored as text and longs as
    // numbers, and the machine's value serves where the user has none.
    setMachineText(u"Elsewhere", u"Flag", u"No");
    setUserText(u"Elsewhere", u"Colour", u"0x20");
    setUserNumber(u"Elsewhere", u"Long", 9);
    EXPECT_EQ(GetOptionFlag(u"Elsewhere", u"Flag", 1), 0);
    EXPECT_EQ(GetOptionFlag(u"Elsewhere", u"Missing", 1), 1);
    EXPECT_EQ(GetOptionColour(u"Elsewhere", u"Colour", 5), 0x20u);
    EXPECT_EQ(GetOptionColour(u"Elsewhere", u"Missing", 5), 5u);
    EXPECT_EQ(GetOptionLong(u"Elsewhere", u"Long", 3), 9);
    EXPECT_EQ(GetOptionGroups().findGroup(u"Elsewhere"), nullptr);
}

TEST_F(OptionGroupRegistryTest, TheFindOptionsLastUntilTheGroupsAreDeletedAndAreNeverStored)
{
    FindTextOptions* options = GetOptionGroups().getFindTextOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(getFindTextOptions(), options) << "the search's own accessor reaches the same options";
    options->matchCase = 1;
    options->searchDown = 0;
    options->addToHistory(CString(u"Total"));
    EXPECT_EQ(getFindTextOptions()->matchCase, 1);
    // Taken after the options were changed, so that anything the save wrote for them would show as
    // a difference.
    const std::optional<std::string> before = contentsOf(m_folder.path() / "hkcu.reg");
    GetOptionGroups().saveAllGroups();
    EXPECT_EQ(contentsOf(m_folder.path() / "hkcu.reg"), before) << "nothing of them written";

    GetOptionGroups().deleteAllGroups();
    // The options are fetched again because the deletion ended the life of the earlier object; the
    // new one has the starting values.
    const FindTextOptions* fresh = getFindTextOptions();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->historyLimit, 16);
    EXPECT_EQ(fresh->matchCase, 0);
    EXPECT_EQ(fresh->wholeWord, 0);
    EXPECT_EQ(fresh->searchDown, 1);
    EXPECT_TRUE(fresh->history.empty());
}

TEST_F(OptionGroupRegistryTest, TheLastDataDirectoryIsAFolderAndStartsFromTheOption)
{
    setUserText(u"DatabaseOptions", u"DataDirectory", u"/srv/data/");
    EXPECT_EQ(GetOptionGroups().getLastDataDirectory(), u"/srv/data/");
    // The folder keeps its closing separator. A path with a drive but no separator is cut after
    // the colon, so C:orders.mdb gives C:, and a lone slash stays as it is.
    const std::pair<const char16_t*, const char16_t*> cases[] = {{u"D:\\Data\\Sales\\orders.mdb", u"D:\\Data\\Sales\\"},
        {u"/home/user/xtreme.mdb", u"/home/user/"}, {u"C:orders.mdb", u"C:"}, {u"/", u"/"}};
    for (const auto& [path, folder] : cases) {
        GetOptionGroups().setLastDataDirectory(path);
        EXPECT_EQ(GetOptionGroups().getLastDataDirectory(), folder);
    }
    // An empty path drops the remembered folder, so the next read falls back to the group's
    // member. That gives /changed/, not the stored /srv/data/.
    GetOptionGroups().setLastDataDirectory(CString());
    RegistryDatabaseGroup::getInstance()->dataDirectory = u"/changed/";
    EXPECT_EQ(GetOptionGroups().getLastDataDirectory(), u"/changed/");
}

TEST_F(OptionGroupRegistryTest, TheLastExportDirectoryIsKeptInTheExportGroup)
{
    EXPECT_EQ(GetOptionGroups().getLastExportDirectory(), u"/home/user/Documents");
    // Unlike the data directory, an empty export directory is ignored and the old one stays.
    GetOptionGroups().setLastExportDirectory(CString());
    EXPECT_EQ(GetOptionGroups().getLastExportDirectory(), u"/home/user/Documents");
    GetOptionGroups().setLastExportDirectory(u"/tmp/out/report.pdf");
    EXPECT_EQ(GetOptionGroups().getLastExportDirectory(), u"/tmp/out/");
    EXPECT_EQ(RegistryExportGroup::getInstance()->directory, u"/tmp/out/");
}

TEST_F(OptionGroupRegistryTest, ShutDownPreparesEveryGroupBeforeSavingAny)
{
    RegistryDatabaseGroup::getInstance()->sortTableNames = 0;
    RegistryExportGroup::getInstance();
    // Making the database group logged a load. After clearing, exactly four events are expected:
    // two prepares, then two saves. The order of the groups within each pair is left open.
    registryGroupEvents.clear();
    GetOptionGroups().saveAllGroups();
    ASSERT_EQ(registryGroupEvents.size(), 4u);
    EXPECT_EQ(registryGroupEvents[0].substr(0, 7), u"prepare");
    EXPECT_EQ(registryGroupEvents[1].substr(0, 7), u"prepare");
    EXPECT_EQ(registryGroupEvents[2].substr(0, 4), u"save");
    EXPECT_EQ(registryGroupEvents[3].substr(0, 4), u"save");
    EXPECT_EQ(userText(u"DatabaseOptions", u"SortTableNames"), u"No");
    // The flag was changed from 1 to 0 and is stored as No, while the export directory still has
    // its starting value and nothing is stored for it.
    EXPECT_FALSE(userHas(u"Export", u"ExportDirectory"));
}

} // namespace
