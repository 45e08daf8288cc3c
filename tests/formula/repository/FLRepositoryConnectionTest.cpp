/*
 * Drives a repository connection against a repository whose objects, refusals and call counts the
 * tests control. The connection finds a repository by its key, then its folder, and from that
 * loads an index of the functions on demand; listing, loading and deleting all go through that
 * index. A failed step is not remembered, so many tests break something, check the status, mend it
 * and go on with the same connection.
 */
#include "tests/formula/repository/RepositoryTestSupport.h"

#include "formula/repository/RepositoryStatuses.h"

#include <algorithm>

using namespace repositorytest;

namespace {

// Return type and exposed flag are given as the texts a repository holds, since reading them is
// part of what is tested. The defaults are read as type 1 and flag 1.
StoredFunction function(std::u16string title, std::u16string category = u"", std::u16string returnType = u"number",
    std::u16string exposed = u"true")
{
    StoredFunction stored;
    stored.title = std::move(title);
    stored.category = std::move(category);
    stored.returnType = std::move(returnType);
    stored.exposed = std::move(exposed);
    stored.text = u"1";
    return stored;
}

TEST_F(RepositoryTest, TheRepositoryIsFiledUnderItsResolvedKey)
{
    // The key is the repository name with "key:" before it: "Central" is filed under
    // "key:Central".
    EXPECT_EQ(textOf(connection().getDefaultRepositoryKey()), Key);
    CSStringArray keys;
    ASSERT_EQ(connection().listRepositoryKeys(keys), 0u);
    EXPECT_EQ(textsOf(keys), std::vector<std::u16string>{Key});
    FLRepositoryInfo* info = connection().findRepository(Key);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(textOf(info->repositoryName), u"Central");
    EXPECT_EQ(textOf(info->folderId), u"folder-cf");
    // Keys match exactly.
    EXPECT_EQ(connection().findRepository(u"KEY:central"), nullptr);
    // An empty key stays empty and does not become a bare prefix.
    EXPECT_EQ(textOf(connection().resolveRepositoryKey(u"")), u"");
    EXPECT_EQ(textOf(GetRepositoryKey(nullptr, u"Branch")), u"key:Branch");
}

TEST_F(RepositoryTest, IndexKeysAreLowerCasedAndEntriesKeepTheRepositorysSpelling)
{
    repository().store(function(u"MyFunc", u"Money"));
    // A listed row is title, category, exposed flag and type, so the stored "true" and "number"
    // appear as 1 and 1. The title keeps its capitals.
    EXPECT_EQ(listed(), (std::vector<Listed>{{u"MyFunc", u"Money", 1, 1}}));
    FLRepositoryInfo* info = connection().findRepository(Key);
    ASSERT_NE(info, nullptr);
    CSMapStringToOb* index = connection().getIndex(*info);
    ASSERT_NE(index, nullptr);
    CObject* entry = nullptr;
    // The index itself compares exactly, so whoever searches it must lower the name first:
    // "myfunc" is found, "MyFunc" is not.
    EXPECT_TRUE(index->lookup(u"myfunc", entry));
    EXPECT_FALSE(index->lookup(u"MyFunc", entry));
    // The same function under another case is the one deleted.
    EXPECT_EQ(connection().deleteCustomFunction(Key, u"MYFUNC"), 0u);
    EXPECT_EQ(repository().objectCount(), 0u);
    EXPECT_TRUE(listed().empty());
}

TEST_F(RepositoryTest, AFolderThatIsNotFoundIsSearchedAgainLater)
{
    repository().store(function(u"later"));
    // The folder is hidden again before each of the first two lookups, so both fail and the third
    // finds it.
    repository().hideFolder(1);
    EXPECT_EQ(connection().findRepository(Key), nullptr);
    RepositoryCustomFunctionInfoArray functions;
    repository().hideFolder(1);
    // Without a folder there is no repository to list, and the caller's array stays empty.
    EXPECT_EQ(connection().listCustomFunctions(Key, functions), Status::NotImplemented);
    EXPECT_EQ(functions.getSize(), 0);
    FLRepositoryInfo* info = connection().findRepository(Key);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(textOf(info->folderId), u"folder-cf");
    EXPECT_EQ(listed().size(), 1u);
    // Two failed searches and one that succeeded. The listing before this did not search again, so
    // a folder is kept once it is found and only a failure is repeated.
    EXPECT_EQ(repository().calls(Operation::findFolder), 3);
}

TEST_F(RepositoryTest, SortingPutsTheEmptyCategoryFirstAndComparesWithoutCase)
{
    RepositoryCustomFunctionInfoArray functions;
    // The rows are appended out of order, with categories and titles in mixed case. Compared by
    // character code, "B" would come before "a" and put abc ahead of x.
    ASSERT_TRUE(functions.append(u"ABD", u"b", 1, 1));
    ASSERT_TRUE(functions.append(u"x", u"a", 1, 1));
    ASSERT_TRUE(functions.append(u"abc", u"B", 0, 7));
    ASSERT_TRUE(functions.append(u"zed", u"", 1, 3));
    const std::unique_ptr<RepositoryCustomFunctionInfoArray> sorted = SortRepositoryCustomFunctions(functions);
    ASSERT_TRUE(sorted);
    // Category decides first and title second: "b" and "B" count as equal, and within them abc
    // comes before ABD because c comes before d.
    EXPECT_EQ(listedOf(*sorted), (std::vector<Listed>{
                                     {u"zed", u"", 1, 3},
                                     {u"x", u"a", 1, 1},
                                     {u"abc", u"B", 0, 7},
                                     {u"ABD", u"b", 1, 1},
                                 }));
    // The copies are the sorted list's own.
    EXPECT_NE(sorted->entry(0), functions.entry(3));
    EXPECT_EQ(listedOf(functions).size(), 4u);
}

TEST_F(RepositoryTest, ReturnTypeTextsAreReadAsTypes)
{
    repository().store(function(u"unknownType", u"", u"integer"));
    repository().store(function(u"emptyType", u"", u""));
    repository().store(function(u"currencyRange", u"", u"currency range"));
    repository().store(function(u"oldCurrencyRange", u"", u"curreny range"));
    repository().store(function(u"dates", u"", u"Date Array"));
    // An unknown or empty return type is listed as type 0 and does not fail the index, unlike a
    // flag that cannot be read.
    EXPECT_EQ(listed(), (std::vector<Listed>{
                            {u"currencyRange", u"", 1, 10},
                            {u"dates", u"", 1, 18},
                            {u"emptyType", u"", 1, 0},
                            {u"oldCurrencyRange", u"", 1, 10},
                            {u"unknownType", u"", 1, 0},
                        }));
}

TEST_F(RepositoryTest, FlagsAreReadWithoutCaseAndOneOtherTextFailsTheWholeIndex)
{
    repository().store(function(u"shown", u"", u"number", u"TRUE"));
    repository().store(function(u"hidden", u"", u"number", u"False"));
    // The returned id is kept so that this one object can be mended later.
    const std::u16string broken = repository().store(function(u"broken", u"", u"number", u"yes"));
    FLRepositoryInfo* info = connection().findRepository(Key);
    ASSERT_NE(info, nullptr);
    CSMapStringToOb scratch;
    EXPECT_EQ(connection().loadIndex(*info, scratch), RepositoryStatus::FunctionRefused);
    // The map belongs to the test, so the test deletes whatever the failed load had already put
    // into it.
    scratch.deleteAll();
    // The failed load must not be kept as an index, or the function mended below would never be
    // read.
    EXPECT_EQ(connection().getIndex(*info), nullptr);
    EXPECT_EQ(info->index, nullptr);
    RepositoryCustomFunctionInfoArray functions;
    // Listing, deleting and loading all need the index, so one bad flag blocks them even for
    // "shown", which is itself well formed.
    EXPECT_EQ(connection().listCustomFunctions(Key, functions), Status::NotImplemented);
    EXPECT_EQ(connection().deleteCustomFunction(Key, u"shown"), Status::NotImplemented);
    RDCustomFunctionFieldDefinition* loaded = nullptr;
    EXPECT_EQ(connection().loadCustomFunction(*m_report.fields, Key, u"shown", loaded, false),
        Status::NotImplemented);
    // The refused delete did not reach the repository: all three objects are still there.
    EXPECT_EQ(repository().objectCount(), 3u);
    // Once the object is mended the index loads.
    repository().object(broken)->properties->texts[u"ExposedInExperts"] = u"true";
    EXPECT_EQ(listed(), (std::vector<Listed>{
                            {u"broken", u"", 1, 1},
                            {u"hidden", u"", 0, 1},
                            {u"shown", u"", 1, 1},
                        }));
}

TEST_F(RepositoryTest, AMissingObjectOrARefusedQueryFailsTheLoad)
{
    repository().store(function(u"present"));
    FLRepositoryInfo* info = connection().findRepository(Key);
    ASSERT_NE(info, nullptr);
    // The query now names an object that cannot be fetched. Leaving it out would give a list that
    // looks complete, so the whole load fails.
    repository().addMissingItemToQueries();
    EXPECT_EQ(connection().getIndex(*info), nullptr);
    repository().refuse(Operation::query, MakeHResult(0x80047012u));
    CSMapStringToOb scratch;
    // The refusal of the query comes back as a status of its own, before any entry is made.
    EXPECT_EQ(connection().loadIndex(*info, scratch), 31944u);
    EXPECT_EQ(scratch.getCount(), 0);
    // With the refusal lifted the same connection lists the function, so neither failure was
    // remembered.
    repository().refuse(Operation::query, S_OK);
    EXPECT_EQ(listed().size(), 1u);
}

TEST_F(RepositoryTest, AFolderOfMoreFunctionsThanTheLimitIsRefused)
{
    for (const char16_t* name : {u"one", u"two", u"three"})
        repository().store(function(name));
    FLRepositoryInfo* info = connection().findRepository(Key);
    ASSERT_NE(info, nullptr);
    connection().setMaxIndexedFunctions(2);
    CSMapStringToOb scratch;
    // Three functions against a limit of 2 are refused outright, and the empty map shows that the
    // list is not cut down to the first two.
    EXPECT_EQ(connection().loadIndex(*info, scratch), RepositoryStatus::FunctionRefused);
    EXPECT_EQ(scratch.getCount(), 0);
    // The limit itself is still allowed: three functions pass with a limit of 3.
    connection().setMaxIndexedFunctions(3);
    EXPECT_EQ(listed().size(), 3u);
}

TEST_F(RepositoryTest, AnEmptyFolderIsAnEmptyIndex)
{
    EXPECT_TRUE(listed().empty());
    FLRepositoryInfo* info = connection().findRepository(Key);
    ASSERT_NE(info, nullptr);
    // An empty index is an object without entries, while a null index means that none was loaded.
    // Treating the two alike would make an empty folder look like a failure.
    EXPECT_NE(info->index, nullptr);
}

TEST_F(RepositoryTest, AFunctionLeavesTheIndexOnlyAfterTheRepositoryDeletedIt)
{
    repository().store(function(u"keep"));
    repository().store(function(u"gone"));
    repository().refuse(Operation::remove, MakeHResult(0x80047003u));
    // The repository is asked first. Had the entry been taken out of the index before the refusal,
    // the function would vanish from the list while its object still existed.
    EXPECT_EQ(connection().deleteCustomFunction(Key, u"gone"), RepositoryStatus::FunctionRefused);
    EXPECT_EQ(listed().size(), 2u);
    EXPECT_EQ(repository().objectCount(), 2u);
    repository().refuse(Operation::remove, S_OK);
    EXPECT_EQ(connection().deleteCustomFunction(Key, u"gone"), 0u);
    EXPECT_EQ(listed(), (std::vector<Listed>{{u"keep", u"", 1, 1}}));
    EXPECT_EQ(repository().objectCount(), 1u);
    // A name the index does not hold is refused without asking the repository.
    const int deletes = repository().calls(Operation::remove);
    EXPECT_EQ(connection().deleteCustomFunction(Key, u"gone"), RepositoryStatus::FunctionRefused);
    EXPECT_EQ(repository().calls(Operation::remove), deletes);
    // An unknown repository key gives another status than an unknown function, so callers can tell
    // the two apart.
    EXPECT_EQ(connection().deleteCustomFunction(u"key:Elsewhere", u"keep"), Status::NotImplemented);
}

TEST_F(RepositoryTest, ARefusedNameIsAskedForAgainOnTheNextCall)
{
    repository().refuse(Operation::name, MakeHResult(0x80047012u));
    // A connection of its own, made while the refusal is in force, so it cannot have the name from
    // earlier.
    FLRepositoryConnection refused(nullptr);
    // Counted after the connection is made, so that only the calls below are measured.
    const int asked = repository().calls(Operation::name);
    EXPECT_EQ(refused.getRepositories(), nullptr);
    EXPECT_EQ(refused.getRepositories(), nullptr);
    // Each call asks exactly once: the failure is neither kept nor retried within one call.
    EXPECT_EQ(repository().calls(Operation::name), asked + 2);
    // Once the repository answers, the same connection finds it.
    repository().refuse(Operation::name, S_OK);
    ASSERT_NE(refused.getRepositories(), nullptr);
    EXPECT_EQ(refused.getRepositories()->getCount(), 1);
    EXPECT_EQ(refused.getDefaultRepositoryKey(), CString(u"key:Central"));
}

} // namespace
