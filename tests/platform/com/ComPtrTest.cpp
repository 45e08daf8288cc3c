/*
 * Checks that each ComPtr operation adds and gives up exactly the references it should. Every
 * table row runs one operation on a fresh counter that starts at 1, and the count is compared
 * again after the operation's own pointers have left their scope. Checks inside an operation look
 * at the count while the pointers still hold.
 */
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

namespace {

constexpr IID IID_ICountedFace = {0x0C0B0A02, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 1}};
constexpr IID IID_IUnansweredByCounter = {0x0C0B0A02, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 2}};

// Counts its references and answers only IUnknown and IID_ICountedFace.
struct ReferenceCounter : IUnknown {
    // The first reference belongs to the test. Release never deletes, because the counter lives on
    // the stack and its count is read after the pointers are gone.
    ULONG references = 1;

    virtual ~ReferenceCounter() = default;
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_ICountedFace) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
};

TEST(ComPtrTest, EachOperationKeepsTheReferencesBalanced)
{
    const struct {
        const char* name;
        void (*operation)(ReferenceCounter* object);
        ULONG references;
    } cases[] = {
        {"holding adds one and leaving the scope releases it",
         [](ReferenceCounter* object) { const ComPtr<ReferenceCounter> held(object); }, 1},
        {"adopting takes over the caller's reference",
         [](ReferenceCounter* object) {
             // Makes the reference that is then handed over: the count goes to 2, adopting leaves
             // it there, and the end of the scope brings it back to 1. Without this line the
             // pointer would give up the test's own reference and end at 0.
             object->AddRef();
             const auto held = ComPtr<ReferenceCounter>::adopt(object);
         },
         1},
        {"a copy adds one of its own",
         [](ReferenceCounter* object) {
             const ComPtr<ReferenceCounter> held(object);
             const ComPtr<ReferenceCounter> copy(held);
             EXPECT_EQ(object->references, 3u);
         },
         1},
        {"a move leaves the source empty",
         [](ReferenceCounter* object) {
             ComPtr<ReferenceCounter> held(object);
             // The reference moves along with the pointer, so the count stays at 2 and only one of
             // the two pointers releases at the end.
             const ComPtr<ReferenceCounter> moved(std::move(held));
             EXPECT_FALSE(held);
             EXPECT_EQ(object->references, 2u);
         },
         1},
        {"assigning over a held object releases it",
         [](ReferenceCounter* object) {
             ComPtr<ReferenceCounter> held(object);
             held = ComPtr<ReferenceCounter>();
             EXPECT_EQ(object->references, 1u);
         },
         1},
        {"the out slot releases what was held",
         [](ReferenceCounter* object) {
             ComPtr<ReferenceCounter> held(object);
             // Asking for the slot already releases the held object and sets the pointer to null;
             // a function that fills the slot therefore overwrites no reference that is still
             // owed.
             EXPECT_EQ(*held.out(), nullptr);
             EXPECT_EQ(object->references, 1u);
         },
         1},
        {"handing out adds the receiver's reference",
         [](ReferenceCounter* object) {
             const ComPtr<ReferenceCounter> held(object);
             // The count goes from 1 to 2 for the holder and to 3 for the receiver. The holder's
             // end takes one away, and the expected 2 includes the receiver's reference, which
             // nobody releases here.
             EXPECT_EQ(held.handOut(), object);
         },
         2},
        {"a query answered holds the answer's reference",
         [](ReferenceCounter* object) {
             // The query's own AddRef is the reference that the pointer keeps; a second one would
             // show as 3 on the next check.
             const auto held = ComPtr<IUnknown>::query(object, IID_ICountedFace);
             EXPECT_EQ(held.get(), object);
             EXPECT_EQ(object->references, 2u);
         },
         1},
        {"a query not answered is empty",
         [](ReferenceCounter* object) { EXPECT_FALSE(ComPtr<IUnknown>::query(object, IID_IUnansweredByCounter)); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReferenceCounter object;
        c.operation(&object);
        EXPECT_EQ(object.references, c.references);
    }
}

TEST(ComPtrTest, AQueryOfNullIsEmpty)
{
    // The cast gives the null pointer an interface type; no object is there to be asked, and the
    // answer is simply empty.
    EXPECT_FALSE(ComPtr<IUnknown>::query(static_cast<IUnknown*>(nullptr), IID_IUnknown));
}

} // namespace
