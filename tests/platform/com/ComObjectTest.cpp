/*
 * Checks how an object with several COM interfaces answers queries and counts references. TwoFaced
 * lists two interfaces and reports its own deletion through a flag, so the tests can follow one
 * shared count from the creating reference down to the Release that deletes. SharedCountPart uses
 * the lookup function without the ComObject base and shows that references go through the object's
 * own AddRef.
 */
#include "platform/com/ComObject.h"

#include <gtest/gtest.h>

namespace {

// The four ids differ only in their last byte, so a comparison that left out part of an id would
// mix them up.
constexpr IID IID_IBaseFace = {0x0C0B0A01, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 1}};
constexpr IID IID_IFrontFace = {0x0C0B0A01, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 2}};
constexpr IID IID_ISideFace = {0x0C0B0A01, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 3}};
constexpr IID IID_IUnansweredByObject = {0x0C0B0A01, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 4}};

struct IBaseFace : IUnknown {
    virtual int base() = 0;
};

struct IFrontFace : IBaseFace {
    virtual int front() = 0;
};

struct ISideFace : IUnknown {
    virtual int side() = 0;
};

// Answers IFrontFace (and its base) first and ISideFace second; notes when
// it is deleted.
class TwoFaced final
    : public ComObject<ComInterface<IFrontFace, IID_IBaseFace, IID_IFrontFace>, ComInterface<ISideFace, IID_ISideFace>> {
public:
    // The object keeps a reference to the caller's flag and writes to it while being destroyed, so
    // the flag must outlive the last Release.
    explicit TwoFaced(bool& deleted) : m_deleted(deleted) {}

    int base() override { return 1; }
    int front() override { return 2; }
    int side() override { return 3; }

private:
    // Being private, it keeps tests from deleting the object directly or putting it on the stack;
    // its life ends through the reference count.
    ~TwoFaced() override { m_deleted = true; }

    bool& m_deleted;
};

TEST(ComObjectTest, AnswersEachListedIdWithItsInterface)
{
    bool deleted = false;
    auto* object = new TwoFaced(deleted);
    IFrontFace* front = object;
    const struct {
        const char* name;
        const IID* iid;
        void* expected;
    } cases[] = {
        {"IUnknown gives the first interface", &IID_IUnknown, static_cast<IFrontFace*>(object)},
        {"a base of the first interface", &IID_IBaseFace, static_cast<IFrontFace*>(object)},
        {"the first interface", &IID_IFrontFace, static_cast<IFrontFace*>(object)},
        {"the second interface", &IID_ISideFace, static_cast<ISideFace*>(object)},
        {"an id of no interface", &IID_IUnansweredByObject, nullptr},
    };
    // The two interfaces sit at different addresses, so a wrong cast shows.
    ASSERT_NE(static_cast<void*>(static_cast<IFrontFace*>(object)), static_cast<void*>(static_cast<ISideFace*>(object)));
    // Starts at one for the reference that creation gave. Four of the five rows are answered, so
    // it ends at 5 and the AddRef below returns 6.
    ULONG references = 1;
    for (const auto& c : cases) {
        // Starts as a non-null value, so the row without an interface shows that a refused query
        // writes null.
        void* answer = reinterpret_cast<void*>(1);
        const HRESULT result = front->QueryInterface(*c.iid, &answer);
        EXPECT_EQ(answer, c.expected) << c.name;
        EXPECT_EQ(result, c.expected ? S_OK : E_NOINTERFACE) << c.name;
        if (c.expected)
            ++references;
    }
    // Every answer added one reference to the one count.
    EXPECT_EQ(front->AddRef(), references + 1);
    // Goes down from 6 and checks the results 5 to 1, which leaves a single reference for the
    // deleting Release below.
    for (ULONG remaining = references + 1; remaining > 1; --remaining)
        EXPECT_EQ(front->Release(), remaining - 1);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(front->Release(), 0u);
    EXPECT_TRUE(deleted);
}

TEST(ComObjectTest, EveryInterfaceSharesOneCountAndOneIdentity)
{
    bool deleted = false;
    auto* object = new TwoFaced(deleted);
    ISideFace* side = object;
    void* fromSide = nullptr;
    ASSERT_EQ(side->QueryInterface(IID_IUnknown, &fromSide), S_OK);
    EXPECT_EQ(fromSide, static_cast<void*>(static_cast<IFrontFace*>(object)));
    void* front = nullptr;
    ASSERT_EQ(side->QueryInterface(IID_IFrontFace, &front), S_OK);
    EXPECT_EQ(static_cast<IFrontFace*>(front)->front(), 2);
    // Three references exist by now: the one from creation and one for each query. This gives up
    // the first through the second interface, and the rest go through the pointers that the
    // queries returned.
    EXPECT_EQ(side->Release(), 2u);
    EXPECT_EQ(static_cast<IUnknown*>(fromSide)->Release(), 1u);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(static_cast<IFrontFace*>(front)->Release(), 0u);
    EXPECT_TRUE(deleted);
}

TEST(ComObjectTest, NullOutputIsRefusedWithoutAReference)
{
    bool deleted = false;
    auto* object = new TwoFaced(deleted);
    EXPECT_EQ(object->QueryInterface(IID_IFrontFace, nullptr), E_POINTER);
    // The null output is reported even for an id that has no interface, so it takes precedence
    // over E_NOINTERFACE. The Release below then reaches 0 at once, which shows that neither call
    // left a reference behind.
    EXPECT_EQ(object->QueryInterface(IID_IUnansweredByObject, nullptr), E_POINTER);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_TRUE(deleted);
}

// An object whose count lives elsewhere, as a part of a larger object's.
class SharedCountPart final : public IBaseFace {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        return QueryComInterface<ComInterface<IBaseFace, IID_IBaseFace>>(this, iid, object);
    }
    ULONG AddRef() override { return ++owner; }
    ULONG Release() override { return --owner; }
    int base() override { return 7; }

    // Stands in for the count of the larger object. Nothing is deleted at zero, and starting at 5
    // lets a test tell this count from a fresh one of its own.
    ULONG owner = 5;
};

TEST(ComObjectTest, LookupAloneAddsThroughTheObjectsOwnAddRef)
{
    SharedCountPart part;
    void* answer = nullptr;
    ASSERT_EQ(part.QueryInterface(IID_IUnknown, &answer), S_OK);
    EXPECT_EQ(answer, static_cast<IBaseFace*>(&part));
    EXPECT_EQ(part.owner, 6u);
    // The output still holds the earlier answer here, so the null seen next was written by the
    // refused query.
    ASSERT_EQ(part.QueryInterface(IID_IFrontFace, &answer), E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(part.owner, 6u);
}

} // namespace
