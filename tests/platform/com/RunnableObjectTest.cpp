/*
 * Hands OleRun an object without IRunnableObject, one with it, and null, and checks the status
 * that comes back. Both object classes sit on ComObject and share one plain interface, so the
 * pointer passed in doesn't show whether the object can be run.
 */
#include "platform/com/RunnableObject.h"

#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

namespace {

constexpr IID IID_IPlainFace = {0x5E7A11C0, 0x2B44, 0x4D0E, {0x9A, 0x31, 0x6C, 0x02, 0x8E, 0x4F, 0x17, 0xD9}};

struct IPlainFace : IUnknown {
    virtual int plain() = 0;

protected:
    // Not public, so nobody can delete an object through this interface; its life ends through
    // Release.
    ~IPlainFace() = default;
};

// Needs no running step: answers no IRunnableObject.
class PlainObject final : public ComObject<ComInterface<IPlainFace, IID_IPlainFace>> {
public:
    int plain() override { return 1; }

private:
    ~PlainObject() override = default;
};

// Counts its runs, each answered with `result`.
class RunnableThing final
    : public ComObject<ComInterface<IPlainFace, IID_IPlainFace>, ComInterface<IRunnableObject, IID_IRunnableObject>> {
public:
    explicit RunnableThing(HRESULT result) : m_result(result) {}
    int runs = 0;

    int plain() override { return 2; }
    HRESULT GetRunningClass(CLSID* clsid) override
    {
        *clsid = CLSID{};
        return S_OK;
    }
    HRESULT Run(IBindCtx* context) override
    {
        // OleRun has no bind context of its own to hand on, so null must arrive here.
        EXPECT_EQ(context, nullptr);
        ++runs;
        return m_result;
    }
    BOOL IsRunning() override { return runs > 0; }
    HRESULT LockRunning(BOOL, BOOL) override { return S_OK; }
    HRESULT SetContainedObject(BOOL) override { return S_OK; }

private:
    ~RunnableThing() override = default;
    HRESULT m_result;
};

TEST(OleRunTest, AnObjectWithoutARunningStepIsRunningOnceMade)
{
    auto plain = ComPtr<IPlainFace>::adopt(new PlainObject);
    EXPECT_EQ(OleRun(plain.get()), S_OK);
}

TEST(OleRunTest, ARunnableObjectIsRunOnceAndItsFailureIsTheResult)
{
    for (const HRESULT result : {S_OK, E_FAIL, E_OUTOFMEMORY}) {
        auto thing = ComPtr<RunnableThing>::adopt(new RunnableThing(result));
        // RunnableThing reaches IUnknown through both of its interfaces, so the cast picks one
        // path. IRunnableObject must then be found by asking the object.
        EXPECT_EQ(OleRun(static_cast<IPlainFace*>(thing.get())), result);
        EXPECT_EQ(thing->runs, 1);
    }
}

TEST(OleRunTest, NothingToRunIsAnInvalidArgument)
{
    EXPECT_EQ(OleRun(nullptr), E_INVALIDARG);
}

} // namespace
