/*
 * Checks binary resources registered at run time, which are then read through the usual calls:
 * FindResourceW gives a handle, LoadResource and LockResource give its bytes, SizeofResource their
 * length. Resources are added one at a time, or by a registrar function that waits for the
 * module's first use. The registrations are held outside the fixture and outlast a test, so every
 * fixture test ends by unregistering both modules. The tests of waiting resources count the
 * registrar's runs in a global, which each of them resets first.
 */
#include "platform/kernel/BinaryResources.h"
#include "platform/kernel/Module.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// The length comes from SizeofResource and not from a terminating zero, as the bytes are
// registered by count. A resource without bytes gives an empty string.
std::string resourceContent(HMODULE module, HRSRC resource)
{
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, resource)));
    return bytes ? std::string(bytes, SizeofResource(module, resource)) : std::string();
}

// How often registerWaitingItems ran; a registrar is a plain function.
std::atomic<int> g_registrarRuns{0};

// Registers into the very module whose first use set it off. Those inner registrations must not
// start the registrar again, which the run count of 1 in the tests confirms. Second comes last, so
// finding it shows that the registrar got to its end.
void registerWaitingItems(HMODULE module)
{
    ++g_registrarRuns;
    (void)RegisterBinaryResource(module, RT_RCDATA, u"Item", "waiting", 7);
    (void)RegisterBinaryResource(module, RT_RCDATA, u"Second", "second", 6);
}

class BinaryResourcesTest : public ::testing::Test {
protected:
    // Several tests use the same names, such as Item, and would find each other's resources if
    // these stayed registered.
    void TearDown() override
    {
        UnregisterBinaryResources(module);
        UnregisterBinaryResources(other);
    }
    // Two modules, so that the tests can show that what is registered for one is not found through
    // the other.
    HMODULE module = RegisterModuleImage(u"/binary-resources-test", nullptr);
    HMODULE other = RegisterModuleImage(u"/binary-resources-other", nullptr);
};

TEST_F(BinaryResourcesTest, ResourcesAreFoundByTypeAndNameOrId)
{
    // The id 7 is used with two types and in two modules, and Toolbar with two types. Each must
    // keep its own bytes, so module, type and name together identify a resource.
    ASSERT_TRUE(RegisterBinaryResource(module, RT_BITMAP, MAKEINTRESOURCEW(7), "seven", 5));
    ASSERT_TRUE(RegisterBinaryResource(module, RT_RCDATA, MAKEINTRESOURCEW(7), "data", 4));
    ASSERT_TRUE(RegisterBinaryResource(module, RT_BITMAP, u"Toolbar", "named", 5));
    ASSERT_TRUE(RegisterBinaryResource(module, u"Custom", u"Toolbar", "custom", 6));
    ASSERT_TRUE(RegisterBinaryResource(other, RT_BITMAP, MAKEINTRESOURCEW(7), "other", 5));

    struct Case {
        HMODULE module;
        // Name comes before type here, as in FindResourceW; RegisterBinaryResource takes the type
        // first.
        LPCWSTR name;
        LPCWSTR type;
        // Null means that the look-up must fail. Names and types given as text match in any case,
        // so u"toolbar" with u"CUSTOM" finds what was registered as Toolbar and Custom.
        const char* content;
    } cases[] = {
        {module, MAKEINTRESOURCEW(7), RT_BITMAP, "seven"},   {module, MAKEINTRESOURCEW(7), RT_RCDATA, "data"},
        {module, u"Toolbar", RT_BITMAP, "named"},            {module, u"TOOLBAR", RT_BITMAP, "named"},
        {module, u"toolbar", u"CUSTOM", "custom"},           {other, MAKEINTRESOURCEW(7), RT_BITMAP, "other"},
        {module, MAKEINTRESOURCEW(8), RT_BITMAP, nullptr},    {module, u"Toolbars", RT_BITMAP, nullptr},
        {other, u"Toolbar", RT_BITMAP, nullptr},             {module, MAKEINTRESOURCEW(7), u"Custom", nullptr},
    };
    for (const Case& c : cases) {
        // Cleared so that an error code left by an earlier look-up cannot pass for this one's.
        SetLastError(0);
        HRSRC found = FindResourceW(c.module, c.name, c.type);
        if (c.content) {
            ASSERT_NE(found, nullptr) << c.content;
            EXPECT_EQ(resourceContent(c.module, found), c.content);
        } else {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
        }
    }
}

TEST_F(BinaryResourcesTest, RegisteringAgainReplacesTheBytesAndUnregisteringForgetsThem)
{
    ASSERT_TRUE(RegisterBinaryResource(module, RT_RCDATA, u"Item", "first", 5));
    HRSRC before = FindResourceW(module, u"Item", RT_RCDATA);
    ASSERT_TRUE(RegisterBinaryResource(module, RT_RCDATA, u"ITEM", "second!", 7));
    EXPECT_EQ(resourceContent(module, FindResourceW(module, u"item", RT_RCDATA)), "second!");
    // Replacing the bytes keeps the handle: one found before the replacement is equal to one found
    // after it.
    EXPECT_EQ(FindResourceW(module, u"Item", RT_RCDATA), before);

    // Null bytes are accepted with a size of 0; with a size of 1 they are refused, as
    // BadArgumentsAreRefused checks.
    ASSERT_TRUE(RegisterBinaryResource(module, RT_RCDATA, u"Empty", nullptr, 0));
    HRSRC empty = FindResourceW(module, u"Empty", RT_RCDATA);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SizeofResource(module, empty), 0u);

    UnregisterBinaryResources(module);
    EXPECT_EQ(FindResourceW(module, u"Item", RT_RCDATA), nullptr);
}

TEST_F(BinaryResourcesTest, ResourcesWaitingForTheModulesFirstUseAreRegisteredOnceBeforeIt)
{
    enum class FirstUse { LookUp, LookUpOfAnotherName, Registration, Unregistration };
    struct Case {
        const char* what;
        FirstUse use;
        const char* item;
        // How often the registrar must have run by the end of the case.
        int runs;
    } cases[] = {
        {"a look-up finds them", FirstUse::LookUp, "waiting", 1},
        {"a look-up of a name they lack", FirstUse::LookUpOfAnotherName, "waiting", 1},
        {"a registration replaces theirs", FirstUse::Registration, "own", 1},
        {"unregistering drops them", FirstUse::Unregistration, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_registrarRuns = 0;
        RegisterBinaryResourcesOnFirstUse(module, registerWaitingItems);
        // Only a use of the module itself counts as its first use, so this look-up must leave the
        // registrar waiting.
        EXPECT_EQ(FindResourceW(other, u"Item", RT_RCDATA), nullptr) << "another module's look-up";
        EXPECT_EQ(g_registrarRuns, 0);
        switch (c.use) {
        case FirstUse::LookUp:
            break;
        case FirstUse::LookUpOfAnotherName:
            // The look-up fails, but it still counts as the first use and runs the registrar.
            EXPECT_EQ(FindResourceW(module, u"Missing", RT_RCDATA), nullptr);
            break;
        case FirstUse::Registration:
            // The waiting resources are registered before this one, so "own" replaces "waiting"
            // while Second stays. In the other order the registrar would later overwrite "own".
            ASSERT_TRUE(RegisterBinaryResource(module, RT_RCDATA, u"Item", "own", 3));
            break;
        case FirstUse::Unregistration:
            // Drops the registrar without running it, so the look-ups below find nothing and the
            // count stays 0.
            UnregisterBinaryResources(module);
            break;
        }
        // In the LookUp case this is the module's first use; in the others it comes after it.
        HRSRC item = FindResourceW(module, u"Item", RT_RCDATA);
        EXPECT_EQ(item ? resourceContent(module, item) : std::string(), c.item ? c.item : "");
        EXPECT_EQ(FindResourceW(module, u"Second", RT_RCDATA) != nullptr, c.item != nullptr);
        EXPECT_EQ(g_registrarRuns, c.runs);
        // Each case has to start from a module with nothing registered, as all of them share this
        // one.
        UnregisterBinaryResources(module);
    }
}

TEST_F(BinaryResourcesTest, LookUpsOnSeveralThreadsAtTheFirstUseAllFindTheWaitingResources)
{
    g_registrarRuns = 0;
    RegisterBinaryResourcesOnFirstUse(module, registerWaitingItems);
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            // Looks for the resource registered last: a thread let through while the registrar was
            // still at work could miss it.
            HRSRC item = FindResourceW(module, u"Second", RT_RCDATA);
            if (item && resourceContent(module, item) == "second")
                ++found;
        });
    }
    // The threads refer to locals of this test, so they must all have ended before the results are
    // read and the test returns.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(found, 4);
    EXPECT_EQ(g_registrarRuns, 1);
}

TEST_F(BinaryResourcesTest, BadArgumentsAreRefused)
{
    EXPECT_FALSE(RegisterBinaryResource(nullptr, RT_RCDATA, u"x", "x", 1));
    EXPECT_FALSE(RegisterBinaryResource(module, nullptr, u"x", "x", 1));
    EXPECT_FALSE(RegisterBinaryResource(module, RT_RCDATA, nullptr, "x", 1));
    EXPECT_FALSE(RegisterBinaryResource(module, RT_RCDATA, u"x", nullptr, 1));
    EXPECT_EQ(FindResourceW(nullptr, u"x", RT_RCDATA), nullptr);
    EXPECT_EQ(LoadResource(module, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(module, nullptr), 0u);
    // Ids are 16 bits wide, so 65535 is the largest value still taken for an id and not for a
    // pointer to a name.
    EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCEW(65535)));
    EXPECT_FALSE(IS_INTRESOURCE(u"name"));
}

} // namespace
