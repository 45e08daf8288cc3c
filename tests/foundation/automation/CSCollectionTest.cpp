/*
 * Drives CSCollection through its IEnumVARIANT interface, with a test collection whose items,
 * failure switches and live count sit in a shared Items. A Next call reaches getItemDispatch,
 * which adds a reference for the caller; the item then arrives in a VARIANT, and positionsOf reads
 * its position and clears it. Collections are made with new and go away with their last reference,
 * so the tests release them and never delete them. Items must therefore outlive its collections,
 * and liveCollections back at 0 shows that none was leaked.
 */
#include "foundation/automation/CSCollection.h"

#include "tests/foundation/automation/CountedSink.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// An item a collection hands out: a dispatch interface that knows its
// position and counts its references.
class TestItem final : public sinktest::DispatchSink {
public:
    explicit TestItem(int32_t position) : DispatchSink(IID_IDispatch, 0), position(position) {}

    // Identifies the item in the results, so that outputs can be compared as plain numbers.
    int32_t position;
};

struct Items {
    explicit Items(int32_t count)
    {
        // Positions count from 1 while the vector counts from 0: a count of 3 gives positions 1,
        // 2, 3 at indexes 0, 1, 2, and a count of 0 gives no items.
        for (int32_t position = 1; position <= count; ++position)
            items.push_back(std::make_unique<TestItem>(position));
    }
    // The vector owns the items, so their reference counts can still be read after the collections
    // are gone.
    std::vector<std::unique_ptr<TestItem>> items;
    // The position at which getItemDispatch fails; 0 for none.
    int32_t failingPosition = 0;
    // Makes createClone return null, which the enumerator's Clone has to report as E_OUTOFMEMORY.
    bool clonesFail = false;
    // Raised by the collection's constructor and lowered by its destructor, so clones are counted
    // as well.
    int liveCollections = 0;
};

class TestCollection final : public CSCollection {
public:
    explicit TestCollection(Items& items) : m_items(items) { ++m_items.liveCollections; }
    ~TestCollection() override { --m_items.liveCollections; }

    CSCollection* createClone() override
    {
        if (m_items.clonesFail)
            return nullptr;
        auto* clone = new TestCollection(m_items);
        // A new collection starts with no references; this one belongs to the caller, whose single
        // Release then ends the clone.
        clone->addRefAndLock();
        return clone;
    }
    int32_t getCount() override { return static_cast<int32_t>(m_items.items.size()); }
    IDispatch* getItemDispatch(int32_t position) override
    {
        // Position 0 is out of range anyway, which is why a failingPosition of 0 can mean that
        // none fails.
        if (position == m_items.failingPosition || position < 1 || position > getCount())
            return nullptr;
        TestItem* item = m_items.items[static_cast<size_t>(position - 1)].get();
        // This reference passes to the caller along with the pointer; clearing the variant that
        // holds it gives it back.
        item->AddRef();
        return item;
    }

private:
    Items& m_items;
};

// The positions of the dispatch variants, 0 for an empty one; clears them.
std::vector<int32_t> positionsOf(std::vector<VARIANT>& variants)
{
    std::vector<int32_t> positions;
    for (VARIANT& variant : variants) {
        // The cast holds because the collections here hand out nothing but TestItem objects.
        positions.push_back(variant.vt == VT_DISPATCH ? static_cast<TestItem*>(variant.pdispVal)->position : 0);
        // A slot without an item must have been set to VT_EMPTY; one still carrying the caller's
        // old type fails here.
        if (variant.vt != VT_DISPATCH) {
            EXPECT_EQ(variant.vt, VT_EMPTY);
        }
        // Clearing releases the item's reference, so it comes after the position has been read.
        VariantClear(&variant);
    }
    return positions;
}

// One call on the enumerator and its expected outcome. NextWithoutFetched passes null for the
// fetched count, and Reset ignores count.
struct Step {
    enum Kind { Next, NextWithoutFetched, Skip, Reset } kind;
    ULONG count;
    HRESULT result;
    // For Next: the positions in the output variants (0: left empty).
    std::vector<int32_t> positions;
};

struct Script {
    const char* name;
    int32_t items;
    std::vector<Step> steps;
};

class CollectionTest : public ::testing::Test {
protected:
    // Runs the steps on a new collection; every reference an output took is
    // released again.
    void run(const Script& script)
    {
        Items items(script.items);
        auto* collection = new TestCollection(items);
        IEnumVARIANT* enumerator = nullptr;
        // This query takes the collection's first reference, so the Release after the loop is also
        // its last.
        ASSERT_EQ(collection->queryInterfaceAndLock(IID_IEnumVARIANT, reinterpret_cast<void**>(&enumerator)), S_OK);
        for (size_t index = 0; index < script.steps.size(); ++index) {
            const Step& step = script.steps[index];
            SCOPED_TRACE(std::string(script.name) + ", step " + std::to_string(index));
            switch (step.kind) {
            case Step::Next:
            case Step::NextWithoutFetched: {
                std::vector<VARIANT> out(step.count);
                for (VARIANT& variant : out)
                    variant.vt = VT_I4; // whatever the caller had there
                // A start value that no script expects, so a call that forgets to write the count
                // is noticed.
                ULONG fetched = 99;
                const bool withFetched = step.kind == Step::Next;
                EXPECT_EQ(enumerator->Next(step.count, out.data(), withFetched ? &fetched : nullptr), step.result);
                // After a refused call the outputs are not examined. The VT_I4 they were given
                // owns nothing, so they need no clearing.
                if (step.result == E_INVALIDARG)
                    break;
                EXPECT_EQ(positionsOf(out), step.positions);
                if (withFetched) {
                    // The expected count is the number of filled slots: positions {4, 0, 0} give
                    // 1.
                    ULONG filled = 0;
                    for (int32_t position : step.positions)
                        filled += position != 0 ? 1 : 0;
                    EXPECT_EQ(fetched, filled);
                }
                break;
            }
            case Step::Skip:
                EXPECT_EQ(enumerator->Skip(step.count), step.result);
                break;
            case Step::Reset:
                EXPECT_EQ(enumerator->Reset(), step.result);
                break;
            }
        }
        enumerator->Release();
        EXPECT_EQ(items.liveCollections, 0);
        // A count above 0 means that an output or the collection kept a reference to the item.
        for (const auto& item : items.items)
            EXPECT_EQ(item->references, 0u) << item->position;
    }

    TestModule m_module;
};

TEST_F(CollectionTest, EnumeratesAsTheStandardEnumeratorDoes)
{
    // The steps of a script share one position. With 4 items, Next 3 yields 1, 2, 3; the following
    // Next 3 yields 4 and two empty slots with S_FALSE; Skip 1 then has nothing left to pass. A
    // refused Next must not move the position, so the Next 1 after it still yields item 1.
    const Script scripts[] = {
        {"Next 1 of none", 0, {{Step::Next, 1, S_FALSE, {0}}}},
        {"Next 2 without fetched", 3, {{Step::NextWithoutFetched, 2, E_INVALIDARG, {}}, {Step::Next, 1, S_OK, {1}}}},
        {"Next 1 without fetched", 2, {{Step::NextWithoutFetched, 1, S_OK, {1}}, {Step::NextWithoutFetched, 1, S_OK, {2}},
                                          {Step::NextWithoutFetched, 1, S_FALSE, {0}}}},
        {"Next 0", 2, {{Step::NextWithoutFetched, 0, S_OK, {}}, {Step::Next, 1, S_OK, {1}}}},
        {"Next 5 of 3", 3, {{Step::Next, 5, S_FALSE, {1, 2, 3, 0, 0}}}},
        {"Skip 2 then Next 1", 3, {{Step::Skip, 2, S_OK, {}}, {Step::Next, 1, S_OK, {3}}}},
        {"Skip past the end", 3, {{Step::Skip, 5, S_FALSE, {}}, {Step::Next, 1, S_FALSE, {0}}}},
        {"Reset starts again", 3, {{Step::Next, 2, S_OK, {1, 2}}, {Step::Reset, 0, S_OK, {}}, {Step::Next, 1, S_OK, {1}}}},
        {"a second enumeration continues", 4,
            {{Step::Next, 3, S_OK, {1, 2, 3}}, {Step::Next, 3, S_FALSE, {4, 0, 0}}, {Step::Skip, 1, S_FALSE, {}}}},
    };
    for (const Script& script : scripts)
        run(script);
}

TEST_F(CollectionTest, AnItemThatCannotBeMadeFailsTheCallAndKeepsWhatWasFilled)
{
    Items items(3);
    items.failingPosition = 2;
    auto* collection = new TestCollection(items);
    IEnumVARIANT* enumerator = collection->getEnumerator();
    // getEnumerator adds no reference, so the test takes one; without it the Release below would
    // have nothing to match.
    enumerator->AddRef();
    std::vector<VARIANT> out(3);
    ULONG fetched = 0;
    EXPECT_EQ(enumerator->Next(3, out.data(), &fetched), E_UNEXPECTED);
    EXPECT_EQ(fetched, 1u);
    // Item 1 stays with the caller, who must release it although the call failed; the slots from
    // the failure on are empty.
    EXPECT_EQ(positionsOf(out), (std::vector<int32_t>{1, 0, 0}));
    // The position rests on the item that failed, not past it. It is read before the Release,
    // which deletes the collection.
    EXPECT_EQ(collection->getPosition(), 2);
    enumerator->Release();
    EXPECT_EQ(items.liveCollections, 0);
}

TEST_F(CollectionTest, ACloneStartsAtTheBeginningAndMovesOnItsOwn)
{
    Items items(3);
    auto* collection = new TestCollection(items);
    IEnumVARIANT* enumerator = collection->getEnumerator();
    enumerator->AddRef();
    // Moves the original to item 3, so a clone that copied the position would yield 3 below and
    // not 1.
    ASSERT_EQ(enumerator->Skip(2), S_OK);
    IEnumVARIANT* clone = nullptr;
    ASSERT_EQ(enumerator->Clone(&clone), S_OK);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, enumerator);
    EXPECT_EQ(items.liveCollections, 2);
    std::vector<VARIANT> out(1);
    EXPECT_EQ(clone->Next(1, out.data(), nullptr), S_OK);
    EXPECT_EQ(positionsOf(out), (std::vector<int32_t>{1}));
    EXPECT_EQ(enumerator->Next(1, out.data(), nullptr), S_OK);
    EXPECT_EQ(positionsOf(out), (std::vector<int32_t>{3}));
    clone->Release();
    EXPECT_EQ(items.liveCollections, 1);

    items.clonesFail = true;
    // Borrowed only as a non-null start value, without a reference, to show that a failed Clone
    // writes null.
    clone = enumerator;
    EXPECT_EQ(enumerator->Clone(&clone), E_OUTOFMEMORY);
    EXPECT_EQ(clone, nullptr);
    // clonesFail is still set, so this also shows that a null output is reported ahead of a
    // failing clone.
    EXPECT_EQ(enumerator->Clone(nullptr), E_POINTER);
    enumerator->Release();
    EXPECT_EQ(items.liveCollections, 0);
}

TEST_F(CollectionTest, TheEnumeratorIsAPartOfTheCollection)
{
    Items items(1);
    auto* collection = new TestCollection(items);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(collection->queryInterfaceAndLock(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    IEnumVARIANT* enumerator = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&enumerator)), S_OK);
    EXPECT_EQ(enumerator, collection->getEnumerator());
    IUnknown* back = nullptr;
    ASSERT_EQ(enumerator->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
    // COM identity: asking for IUnknown must give the same pointer whichever interface of the
    // object is asked.
    EXPECT_EQ(back, unknown);
    // The three queries took one reference each on the shared count, and getEnumerator took none.
    EXPECT_EQ(collection->m_dwRef, 3);
    back->Release();
    enumerator->Release();
    EXPECT_EQ(items.liveCollections, 1);
    unknown->Release();
    EXPECT_EQ(items.liveCollections, 0);
}

} // namespace
