/*
 * Tests the per-library cache that loads a registered type library on demand and keeps it while
 * locks are held. AfxGetTypeLibCache returns the cache of a library id; Lookup and LookupTypeInfo
 * hand out references of their own, which the tests release, and the unlock that ends the last
 * lock drops the library the cache holds. The tests watch this from outside through the library's
 * reference count.
 */
#include "platform/mfc/com/CTypeLibCache.h"

#include "platform/com/TypeLibrary.h"
#include "typelib/TypeInfoFixture.h"

#include <gtest/gtest.h>

namespace {

// The cache of the fixture library, emptied again after each test.
class CTypeLibCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Using the table links the fixture library and its registration in.
        ASSERT_EQ(LumoraTypeInfoFixtureTypeLibraryTable().guid, LIBID_LumoraTypeInfoFixture);
        cache = AfxGetTypeLibCache(&LIBID_LumoraTypeInfoFixture);
        ASSERT_NE(cache, nullptr);
    }
    void TearDown() override
    {
        // Giving up the last lock is what empties the cache, so a pair with no other lock held
        // leaves nothing for the next test.
        cache->Lock();
        cache->Unlock();
    }

    // The references the library has besides the caller's: one more means
    // the cache holds it.
    static ULONG othersHolding(ITypeLib* library)
    {
        // Release returns the count that remains, and one of that is the caller's own. With the
        // caller and the cache holding the library, AddRef makes 3, Release returns 2 and the
        // result is 1.
        library->AddRef();
        return library->Release() - 1;
    }

    CTypeLibCache* cache = nullptr;
};

TEST_F(CTypeLibCacheTest, OneCachePerLibraryId)
{
    constexpr GUID other = {0x0BADF00D, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    EXPECT_EQ(AfxGetTypeLibCache(&LIBID_LumoraTypeInfoFixture), cache);
    CTypeLibCache* otherCache = AfxGetTypeLibCache(&other);
    ASSERT_NE(otherCache, nullptr);
    EXPECT_NE(otherCache, cache);
    EXPECT_EQ(otherCache->GetLibID(), other);
    EXPECT_EQ(AfxGetTypeLibCache(nullptr), nullptr);
}

TEST_F(CTypeLibCacheTest, KeepsTheRegisteredLibraryOfAnyVersion)
{
    cache->Lock();
    ITypeLib* library = nullptr;
    ASSERT_EQ(cache->Lookup(0, &library), S_OK);
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->wMajorVerNum, 2) << "not the module's 10.0";
    library->ReleaseTLibAttr(attributes);
    ITypeLib* again = nullptr;
    ASSERT_EQ(cache->Lookup(0x0409, &again), S_OK);
    EXPECT_EQ(again, library) << "loaded once";
    again->Release();
    EXPECT_EQ(othersHolding(library), 1u);
    cache->Unlock();
    EXPECT_EQ(othersHolding(library), 0u) << "released when the last lock goes";
    EXPECT_EQ(library->Release(), 0u);
}

TEST_F(CTypeLibCacheTest, LocksCount)
{
    cache->Lock();
    cache->Lock();
    ITypeLib* library = nullptr;
    ASSERT_EQ(cache->Lookup(0, &library), S_OK);
    cache->Unlock();
    EXPECT_EQ(othersHolding(library), 1u) << "one lock is left";
    cache->Unlock();
    EXPECT_EQ(othersHolding(library), 0u);
    cache->Unlock(); // more unlocks than locks are ignored
    cache->Lock();
    ITypeLib* reloaded = nullptr;
    ASSERT_EQ(cache->Lookup(0, &reloaded), S_OK);
    // The old library is still alive through the test's own reference, so asking for its count is
    // valid, and only that reference is left.
    EXPECT_EQ(othersHolding(library), 0u) << "a new load, not the released library";
    reloaded->Release();
    EXPECT_EQ(library->Release(), 0u);
    cache->Unlock();
}

TEST_F(CTypeLibCacheTest, TypeInformationIsLookedUpOnceAndKept)
{
    cache->Lock();
    ITypeInfo* shape = nullptr;
    ASSERT_EQ(cache->LookupTypeInfo(0, IID_IShape, &shape), S_OK);
    ITypeInfo* again = nullptr;
    ASSERT_EQ(cache->LookupTypeInfo(0, IID_IShape, &again), S_OK);
    EXPECT_EQ(again, shape);
    again->Release();
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(shape->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->guid, IID_IShape);
    shape->ReleaseTypeAttr(attributes);
    shape->Release();

    // Any non-null pointer will do as a marker; it is never used as an object, and the failed
    // lookup has to replace it with nullptr.
    ITypeInfo* missing = reinterpret_cast<ITypeInfo*>(this);
    EXPECT_EQ(cache->LookupTypeInfo(0, IID_IDispatch, &missing), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(missing, nullptr);
    cache->Unlock();
}

TEST_F(CTypeLibCacheTest, AnUnregisteredLibraryIsNotFound)
{
    constexpr GUID unregistered = {0x0BADF00D, 9, 9, {9, 9, 9, 9, 9, 9, 9, 9}};
    // A cache is handed out even for an id that has no registered library, so the failure appears
    // only at the lookup.
    CTypeLibCache* none = AfxGetTypeLibCache(&unregistered);
    ASSERT_NE(none, nullptr);
    ITypeLib* library = reinterpret_cast<ITypeLib*>(this);
    EXPECT_EQ(none->Lookup(0, &library), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(library, nullptr);
    ITypeInfo* info = nullptr;
    EXPECT_EQ(none->LookupTypeInfo(0, IID_IShape, &info), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(none->Lookup(0, nullptr), E_POINTER);
}

} // namespace
