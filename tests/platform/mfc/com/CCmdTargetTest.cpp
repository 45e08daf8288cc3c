/*
 * Checks how CCmdTarget counts references, answers interface queries and forwards dispatch calls,
 * using small objects as probes. Interface pointers handed out by a Target lead to nested parts
 * whose IUnknown calls go back to the containing object, so object and parts share one count,
 * m_dwRef. A query finds its part through GetInterfaceHook and adds a reference; the release that
 * takes the count to 0 runs OnFinalRelease, which in the base deletes the object. Dispatch calls
 * go from the IDispatch part that EnableAutomation provides to the object's virtual hooks.
 */
#include "platform/mfc/com/CCmdTarget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two interfaces of a test object, each answered by a nested part.
constexpr IID IID_IFirst = {0x6A1D0C01, 0x1111, 0x4A4A, {0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}};
constexpr IID IID_ISecond = {0x6A1D0C02, 0x2222, 0x4B4B, {0x80, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}};
constexpr IID IID_IUnansweredByTarget = {0x6A1D0C03, 0x3333, 0x4C4C, {0x80, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27}};

struct IFirst : IUnknown {
    virtual int first() = 0;

protected:
    ~IFirst() = default;
};

struct ISecond : IUnknown {
    virtual int second() = 0;

protected:
    ~ISecond() = default;
};

// Records its final release instead of deleting itself, so that the test
// can look at it afterwards; or deletes itself through the base.
class Target : public CCmdTarget {
public:
    // With keep left at true the object survives its final release, which lets a test place it on
    // the stack; keep = false is for objects made with new. An events vector, when given, has to
    // outlive the target because the destructor still writes to it.
    explicit Target(std::vector<const char*>* events = nullptr, bool keep = true) : m_events(events), m_keep(keep) {}
    ~Target() override
    {
        if (m_events)
            m_events->push_back("destroyed");
    }

    void OnFinalRelease() override
    {
        if (m_events)
            m_events->push_back("final release");
        // The base implementation deletes the object, so a kept target must not reach it: a stack
        // object would otherwise be deleted here and destroyed again at the end of its scope.
        if (!m_keep)
            CCmdTarget::OnFinalRelease();
    }

    void* firstPart() { return static_cast<IFirst*>(&m_xFirst); }
    void* secondPart() { return static_cast<ISecond*>(&m_xSecond); }

    int m_calls = 0;

protected:
    // Returns the part's address without adding a reference; the query methods do that. The cast
    // picks the interface inside the part before the type is lost to void*. IUnknown and IFirst
    // share one answer because COM compares IUnknown pointers to decide whether two interfaces
    // belong to one object.
    void* GetInterfaceHook(REFIID iid) override
    {
        if (iid == IID_IUnknown || iid == IID_IFirst)
            return static_cast<IFirst*>(&m_xFirst);
        if (iid == IID_ISecond)
            return static_cast<ISecond*>(&m_xSecond);
        return CCmdTarget::GetInterfaceHook(iid);
    }

private:
    struct XFirst final : IFirst, CInterfacePart<Target> {
        using CInterfacePart::CInterfacePart;
        LUMORA_INTERFACE_PART_UNKNOWN(Target)
        int first() override { return ++outer()->m_calls; }
    };
    struct XSecond final : ISecond, CInterfacePart<Target> {
        using CInterfacePart::CInterfacePart;
        LUMORA_INTERFACE_PART_UNKNOWN(Target)
        int second() override { return outer()->m_calls += 10; }
    };

    XFirst m_xFirst{this};
    XSecond m_xSecond{this};
    std::vector<const char*>* m_events;
    bool m_keep;
};

TEST(CCmdTargetTest, CountStartsAtOneAndTheLastReleaseRunsOnFinalReleaseOnce)
{
    std::vector<const char*> events;
    Target target(&events);
    EXPECT_EQ(target.m_dwRef, 1);
    EXPECT_EQ(target.InternalAddRef(), 2u);
    EXPECT_EQ(target.ExternalAddRef(), 3u);
    EXPECT_EQ(target.ExternalRelease(), 2u);
    EXPECT_EQ(target.InternalRelease(), 1u);
    EXPECT_TRUE(events.empty());
    // Takes the count from 1 to 0, the step that runs OnFinalRelease. The target was built with
    // keep = true, so it logs the event and stays usable for the checks below.
    EXPECT_EQ(target.InternalRelease(), 0u);
    EXPECT_EQ(events, std::vector<const char*>{"final release"});
    // A count already at 0 stays there and does not release again.
    EXPECT_EQ(target.InternalRelease(), 0u);
    EXPECT_EQ(events.size(), 1u);
}

TEST(CCmdTargetTest, TheBaseFinalReleaseDeletesTheObject)
{
    std::vector<const char*> events;
    // On the heap, since keep = false lets the base delete it. The count runs 1 at creation, 2
    // after the query, 1 after the creator's release and 0 after the part's release.
    auto* target = new Target(&events, false);
    void* first = nullptr;
    ASSERT_EQ(target->ExternalQueryInterface(IID_IFirst, &first), S_OK);
    target->InternalRelease(); // the creator's reference
    EXPECT_TRUE(events.empty());
    static_cast<IFirst*>(first)->Release();
    EXPECT_EQ(events, (std::vector<const char*>{"final release", "destroyed"}));
}

// Takes a reference to itself and gives it back while it is destroyed, as
// a document's teardown does when a change record it fires locks it.
class ReferencedWhileDestroyedTarget : public CCmdTarget {
public:
    explicit ReferencedWhileDestroyedTarget(int& destructions) : m_destructions(destructions) {}
    ~ReferencedWhileDestroyedTarget() override
    {
        ++m_destructions;
        // By now the last reference is gone. If this pair were treated as an ordinary last
        // release, OnFinalRelease would run again and delete an object already under destruction.
        InternalAddRef();
        InternalRelease();
    }

private:
    int& m_destructions;
};

TEST(CCmdTargetTest, AReferenceTakenAndGivenBackDuringDestructionDoesNotDeleteAgain)
{
    int destructions = 0;
    auto* target = new ReferencedWhileDestroyedTarget(destructions);
    target->InternalRelease();
    EXPECT_EQ(destructions, 1);
}

TEST(CCmdTargetTest, InterfaceMapAnswersEachPartAndChainsToTheBase)
{
    Target target;
    struct Case {
        const char* name;
        const IID* iid;
        void* expected;
    };
    const Case cases[] = {
        {"IUnknown", &IID_IUnknown, target.firstPart()},
        {"IFirst", &IID_IFirst, target.firstPart()},
        {"ISecond", &IID_ISecond, target.secondPart()},
        {"unanswered", &IID_IUnansweredByTarget, nullptr},
        {"IDispatch", &IID_IDispatch, nullptr}, // automation is not enabled
    };
    for (const Case& c : cases) {
        // Starts as a non-null marker, so the nullptr expected from a failed query proves that the
        // query wrote it.
        void* object = reinterpret_cast<void*>(1);
        const LONG before = target.m_dwRef;
        const HRESULT result = target.InternalQueryInterface(*c.iid, &object);
        EXPECT_EQ(object, c.expected) << c.name;
        if (c.expected) {
            EXPECT_EQ(result, S_OK);
            EXPECT_EQ(target.m_dwRef, before + 1);
            target.InternalRelease();
        } else {
            EXPECT_EQ(result, E_NOINTERFACE);
            EXPECT_EQ(target.m_dwRef, before);
        }
    }
    EXPECT_EQ(target.InternalQueryInterface(IID_IFirst, nullptr), E_POINTER);
    EXPECT_EQ(target.GetInterface(IID_IUnknown), target.firstPart());
}

TEST(CCmdTargetTest, PartsShareTheOuterCountAndReachTheOuterObject)
{
    Target target;
    void* object = nullptr;
    ASSERT_EQ(target.ExternalQueryInterface(IID_IFirst, &object), S_OK);
    auto* first = static_cast<IFirst*>(object);
    ISecond* second = nullptr;
    ASSERT_EQ(first->QueryInterface(IID_ISecond, reinterpret_cast<void**>(&second)), S_OK);
    // One reference from creation and one for each of the two queries, although they went through
    // different parts.
    EXPECT_EQ(target.m_dwRef, 3);
    EXPECT_EQ(first->first(), 1);
    // Both parts work on the same m_calls: first() raises it from 0 to 1, second() adds 10 and
    // returns 11.
    EXPECT_EQ(second->second(), 11);
    EXPECT_EQ(target.m_calls, 11);
    IUnknown* unknown = nullptr;
    // Raises the count to 4; the releases below bring it to 3, 2 and 1, whichever part they are
    // called on.
    ASSERT_EQ(second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(first)); // one identity
    EXPECT_EQ(unknown->Release(), 3u);
    EXPECT_EQ(second->Release(), 2u);
    EXPECT_EQ(first->Release(), 1u);
}

// A target whose dispatch hooks record what reached them.
class Automated : public CCmdTarget {
public:
    Automated() { EnableAutomation(); }

    struct Call {
        DISPID member = 0;
        WORD flags = 0;
        UINT argumentCount = 0;
        LCID locale = 0;
    };
    std::vector<Call> calls;

protected:
    HRESULT OnGetTypeInfoCount(UINT* count) override
    {
        *count = 7;
        return S_OK;
    }

    HRESULT OnGetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        // Uses the length of each name as its id, so u"Width" gives 5 and u"ab" gives 2; the test
        // can tell that the names and their count arrived intact.
        for (UINT i = 0; i < count; ++i)
            ids[i] = static_cast<DISPID>(std::u16string_view(names[i]).size());
        return S_OK;
    }

    HRESULT OnInvoke(DISPID member, REFIID, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
        EXCEPINFO*, UINT*) override
    {
        // Null parameters are recorded as no arguments, but result has to point to a VARIANT. The
        // answer is twice the member id, so 21 becomes 42.
        calls.push_back({member, flags, parameters ? parameters->cArgs : 0u, locale});
        result->vt = VT_I4;
        result->lVal = member * 2;
        return S_OK;
    }
};

TEST(CCmdTargetTest, DispatchPartForwardsToTheHooks)
{
    Automated target;
    // TRUE asks for a reference on behalf of the caller, taking the count to 2; with FALSE, as in
    // the base dispatch test, it stays at 1.
    IDispatch* dispatch = target.GetIDispatch(TRUE);
    ASSERT_NE(dispatch, nullptr);
    EXPECT_EQ(target.m_dwRef, 2);
    EXPECT_EQ(CCmdTarget::FromIDispatch(dispatch), &target);

    UINT count = 0;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 7u);

    char16_t name[] = u"Width";
    char16_t parameter[] = u"ab";
    LPOLESTR names[] = {name, parameter};
    DISPID ids[2] = {};
    EXPECT_EQ(dispatch->GetIDsOfNames(GUID_NULL, names, 2, 0x409, ids), S_OK);
    EXPECT_EQ(ids[0], 5);
    EXPECT_EQ(ids[1], 2);

    VARIANT arguments[3] = {};
    DISPPARAMS parameters;
    parameters.rgvarg = arguments;
    parameters.cArgs = 3;
    VARIANT result = {};
    EXPECT_EQ(dispatch->Invoke(21, GUID_NULL, 0x407, DISPATCH_METHOD, &parameters, &result, nullptr, nullptr), S_OK);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].member, 21);
    EXPECT_EQ(target.calls[0].flags, DISPATCH_METHOD);
    EXPECT_EQ(target.calls[0].argumentCount, 3u);
    EXPECT_EQ(target.calls[0].locale, 0x407u);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 42);

    // IUnknown and IDispatch of the object are its dispatch part.
    void* unknown = nullptr;
    ASSERT_EQ(dispatch->QueryInterface(IID_IUnknown, &unknown), S_OK);
    EXPECT_EQ(unknown, static_cast<void*>(dispatch));
    EXPECT_EQ(dispatch->Release(), 2u);
    EXPECT_EQ(dispatch->Release(), 1u);
}

TEST(CCmdTargetTest, TheBaseDispatchHasNoTypeInformationAndNoMembers)
{
    Target plain;
    EXPECT_EQ(plain.GetIDispatch(FALSE), nullptr);
    EXPECT_EQ(CCmdTarget::FromIDispatch(nullptr), nullptr);

    plain.EnableAutomation();
    IDispatch* dispatch = plain.GetIDispatch(FALSE);
    ASSERT_NE(dispatch, nullptr);
    EXPECT_EQ(plain.m_dwRef, 1);

    UINT count = 9;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    ITypeInfo* typeInfo = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_TRUE(FAILED(dispatch->GetTypeInfo(0, 0, &typeInfo)));
    EXPECT_EQ(typeInfo, nullptr);

    char16_t name[] = u"Anything";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    // The interface id argument is reserved in IDispatch and must be the null id; another one is
    // refused with its own error, although the name is unknown too.
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_IFirst, names, 1, 0, &id), DISP_E_UNKNOWNINTERFACE);
    DISPPARAMS none;
    EXPECT_EQ(dispatch->Invoke(1, GUID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
        DISP_E_MEMBERNOTFOUND);
    // The object's own map still answers its parts; the base adds IDispatch.
    EXPECT_EQ(plain.GetInterface(IID_IDispatch), static_cast<void*>(dispatch));
    // Target's own hook handles IUnknown before the base is asked, so enabling automation does not
    // change the object's identity. Automated has no such hook, and there IUnknown is the dispatch
    // part.
    EXPECT_EQ(plain.GetInterface(IID_IUnknown), plain.firstPart());
}

// An interface of another kind of object is not a dispatch part of ours.
TEST(CCmdTargetTest, FromIDispatchRefusesForeignObjects)
{
    // A complete IDispatch with no CCmdTarget around it. FromIDispatch has to recognise that and
    // return nullptr instead of treating the address as part of an outer object.
    struct Foreign final : IDispatch {
        HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
        HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
        HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
        HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
        {
            return E_NOTIMPL;
        }
    } foreign;
    EXPECT_EQ(CCmdTarget::FromIDispatch(&foreign), nullptr);
}

} // namespace
