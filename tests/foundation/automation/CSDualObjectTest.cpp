/*
 * Exercises objects with dual interfaces: finding the object behind an interface pointer, counting
 * references, locking the document, and answering dispatch calls when there is no type
 * information. DualThing is the main subject. Its hook hands out a nested part, and calls on that
 * part come back to the object through outer(). The tests compare reference counts before and
 * after each step, and a flag set by the destructor shows when a final release has deleted a heap
 * object.
 */
#include "foundation/automation/CSDualObject.h"

#include "foundation/automation/CSChangeData.h"
#include "foundation/document/CSDoc.h"
#include "foundation/automation/CSDualWrapperObject.h"
#include "platform/com/TypeInfo.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/automation/AutomationTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace automation_test;

constexpr IID IID_ITestDual = {0x3F2A6C20, 0x5D41, 0x4E8B, {0x92, 0x0C, 0x1A, 0x7E, 0x44, 0xB3, 0x09, 0x5D}};

// A dual interface of the kind the type library's generated headers give.
struct ITestDual : IDispatch {
    virtual HRESULT get_Value(LONG* value) = 0;

protected:
    // Being protected and non-virtual, this stops anyone deleting an object through an ITestDual
    // pointer. Clients end their use with Release instead.
    ~ITestDual() = default;
};

// A per-request object with a dual interface whose IID no type library
// knows, so every dispatch call finds no type information.
class DualThing : public CSDualWrapperObject {
public:
    explicit DualThing(CSDoc* document = nullptr, bool* destroyed = nullptr)
        : CSDualWrapperObject(document), m_destroyed(destroyed)
    {
    }
    ~DualThing() override
    {
        // The flag belongs to the test and has to outlive the object. Tests that don't watch for
        // deletion leave it null.
        if (m_destroyed)
            *m_destroyed = true;
    }

    GUID getDualIID() const override { return dualIID; }
    ITestDual* getThing() { return &m_xThing; }

    // Public and read on each getDualIID call, so a test can change it after construction and
    // before the first dispatch call.
    GUID dualIID = GUID_NULL;

protected:
    void* GetInterfaceHook(REFIID iid) override
    {
        // ITestDual derives from IDispatch, so one part and one pointer serve both IIDs. The hook
        // itself takes no reference.
        if (iid == IID_ITestDual || iid == IID_IDispatch)
            return static_cast<ITestDual*>(&m_xThing);
        // Other IIDs go on to the base class, so this override adds to its interfaces instead of
        // hiding them.
        return CSDualWrapperObject::GetInterfaceHook(iid);
    }

private:
    // The part is a member built with the address of its DualThing, so it lives exactly as long as
    // the object, and get_Value reads the object's current value through outer().
    struct XThing final : CSDualPart<DualThing, ITestDual> {
        using CSDualPart::CSDualPart;
        HRESULT get_Value(LONG* value) override
        {
            *value = outer()->value;
            return S_OK;
        }
    } m_xThing{this};

public:
    LONG value = 42;

private:
    bool* m_destroyed;
};

class CSDualObjectTest : public ::testing::Test {
protected:
    TestModule m_module;
};

// Passing FALSE takes no reference, so the pointer is only borrowed: callers must not release it
// unless they first add a reference, and it is good only while the object lives.
IUnknown* dualPartOf(CSDualObject& object)
{
    return static_cast<IUnknown*>(object.getInterfaceAndLock(IID_ICSDualObject, FALSE));
}

TEST_F(CSDualObjectTest, FromInterfaceFindsOnlyTheEnginesOwnObjects)
{
    bool destroyed = false;
    auto* thing = new DualThing(nullptr, &destroyed);
    // Gives the heap object a count of 1, which the ExternalRelease at the end of the test takes
    // back.
    thing->addRefAndLock();
    CSChangeData record;
    TestSink foreign;
    TestObject notDual;
    notDual.EnableAutomation();
    struct Case {
        const char* name;
        IUnknown* object;
        CSDualObject* expected;
    };
    // The middle column holds interface pointers and the last one the object expected behind them.
    // Two different parts of `thing` must lead back to the same object, which a plain cast could
    // not do.
    const Case cases[] = {
        {"null", nullptr, nullptr},
        {"the private interface", dualPartOf(*thing), thing},
        {"a derived dual interface", thing->getThing(), thing},
        {"a change record", dualPartOf(record), &record},
        {"another component's object", &foreign, nullptr},
        {"an automation object without the private interface", notDual.getIDispatch(FALSE), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CSDualObject::fromInterface(c.object), c.expected);
        // The lookup leaves every count as it found it.
        EXPECT_EQ(referencesOf(*thing), 1);
        EXPECT_EQ(foreign.references, 1u);
        EXPECT_EQ(referencesOf(record), 0);
        EXPECT_EQ(referencesOf(notDual), 0);
    }
    // The count is 1 here, so this release is the final one. A reference left over from a lookup
    // would keep the object alive and the flag false.
    thing->ExternalRelease();
    EXPECT_TRUE(destroyed);
}

TEST_F(CSDualObjectTest, WithoutADualIIDThereIsNoTypeInformation)
{
    // Differs from IID_ITestDual only in the first field, which ends in 2F instead of 20.
    const GUID unknownToTheModule = {0x3F2A6C2F, 0x5D41, 0x4E8B, {0x92, 0x0C, 0x1A, 0x7E, 0x44, 0xB3, 0x09, 0x5D}};
    for (const GUID& iid : {GUID_NULL, unknownToTheModule}) {
        SCOPED_TRACE(iid == GUID_NULL ? "no IID" : "an IID the module does not know");
        // The object is on the stack with a count of 0. A dispatch call that added and then
        // released a reference would reach a final release and delete it, hence the check for 0 at
        // the end of the round.
        DualThing thing;
        thing.dualIID = iid;
        ITestDual* dual = thing.getThing();
        EXPECT_EQ(thing.getTypeInfo(0x409), nullptr);

        UINT count = 7;
        EXPECT_EQ(dual->GetTypeInfoCount(&count), S_OK);
        // The count depends on whether there is a dual IID, not on whether its type information
        // can be loaded: the unknown IID gives 1 although GetTypeInfo then fails.
        EXPECT_EQ(count, iid == GUID_NULL ? 0u : 1u);

        // A non-null pointer that is never followed. It shows that a failing GetTypeInfo sets the
        // result to null.
        ITypeInfo* typeInfo = reinterpret_cast<ITypeInfo*>(&thing);
        EXPECT_EQ(dual->GetTypeInfo(0, 0x409, &typeInfo), TYPE_E_ELEMENTNOTFOUND);
        EXPECT_EQ(typeInfo, nullptr);

        char16_t name[] = u"Value";
        LPOLESTR names[] = {name};
        DISPID id = 99;
        // GetTypeInfo reports the missing element itself, but name lookup and Invoke turn the same
        // condition into E_FAIL.
        EXPECT_EQ(dual->GetIDsOfNames(GUID_NULL, names, 1, 0x409, &id), E_FAIL);

        DISPPARAMS none;
        VARIANT result{};
        VariantInit(&result);
        EXPECT_EQ(dual->Invoke(1, GUID_NULL, 0x409, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), E_FAIL);
        EXPECT_EQ(result.vt, VT_EMPTY);
        // The dispatch calls take no reference.
        EXPECT_EQ(referencesOf(thing), 0);
    }
}

TEST_F(CSDualObjectTest, TheDualPartsTakeLockingReferences)
{
    CSDoc top;
    CSDoc* sub = top.createSubDocument(0);
    ASSERT_NE(sub, nullptr);
    // The starting counts are read after the subdocument exists, so whatever creating it adds is
    // not mistaken for the lock.
    const LONG subBefore = referencesOf(*sub);
    const LONG topBefore = referencesOf(top);
    bool destroyed = false;
    auto* thing = new DualThing(sub, &destroyed);

    IUnknown* privatePart = dualPartOf(*thing);
    ASSERT_NE(privatePart, nullptr);
    void* asDual = nullptr;
    ASSERT_EQ(privatePart->QueryInterface(IID_ITestDual, &asDual), S_OK);
    EXPECT_EQ(asDual, thing->getThing());
    EXPECT_TRUE(thing->isDocumentLocked());
    thing->getThing()->AddRef();
    privatePart->AddRef();
    // One reference from QueryInterface and one from each AddRef make 3: all parts share the
    // object's single count.
    EXPECT_EQ(referencesOf(*thing), 3);
    // Three references lock the document only once, and locking the subdocument also holds the top
    // document, so each rises by exactly 1.
    EXPECT_EQ(referencesOf(*sub), subBefore + 1);
    EXPECT_EQ(referencesOf(top), topBefore + 1);

    LONG value = 0;
    EXPECT_EQ(static_cast<ITestDual*>(asDual)->get_Value(&value), S_OK);
    EXPECT_EQ(value, 42);

    // References may be given back through any part. The count goes from 3 to 2 to 1 here, so the
    // object must still exist, and the next release ends it.
    privatePart->Release();
    thing->getThing()->Release();
    EXPECT_FALSE(destroyed);
    static_cast<ITestDual*>(asDual)->Release();
    // A wrapper is deletable: its final release drops the lock and deletes it.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(referencesOf(*sub), subBefore);
    EXPECT_EQ(referencesOf(top), topBefore);
}

TEST_F(CSDualObjectTest, GetIDispatchIsThePartRegisteredForIDispatch)
{
    CSDoc top;
    const LONG before = referencesOf(top);
    bool destroyed = false;
    auto* thing = new DualThing(&top, &destroyed);
    // With FALSE the pointer is borrowed: no reference is taken and the document stays unlocked.
    // With TRUE, further down, the caller owns a reference that also locks the document.
    EXPECT_EQ(thing->getIDispatch(FALSE), static_cast<IDispatch*>(thing->getThing()));
    EXPECT_EQ(referencesOf(*thing), 0);
    EXPECT_FALSE(thing->isDocumentLocked());

    IDispatch* dispatch = thing->getIDispatch(TRUE);
    EXPECT_EQ(dispatch, static_cast<IDispatch*>(thing->getThing()));
    EXPECT_EQ(referencesOf(*thing), 1);
    EXPECT_TRUE(thing->isDocumentLocked());
    EXPECT_GT(referencesOf(top), before);
    // Takes the count from 1 to 0 and deletes the object, so `thing` must not be used after this.
    dispatch->Release();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(referencesOf(top), before);

    // A dual object that registers no IDispatch has none to give.
    CSChangeData record;
    EXPECT_EQ(record.getIDispatch(TRUE), nullptr);
    EXPECT_EQ(referencesOf(record), 0);
}

TEST_F(CSDualObjectTest, ChangeRecordsSurviveTheirFinalRelease)
{
    CSChangeData record;
    EXPECT_EQ(record.getFlag(), 0);
    // Both end bits of a 16-bit value are set, so a flag read back as a signed 16-bit number would
    // not compare equal.
    record.setFlag(0x8001);
    IUnknown* part = dualPartOf(record);
    part->AddRef();
    // The count goes to 1 and back to 0. The record is on the stack, so this final release must
    // not delete it; reading the flag afterwards relies on that.
    part->Release();
    EXPECT_EQ(referencesOf(record), 0);
    EXPECT_EQ(record.getFlag(), 0x8001);

    struct Case {
        int32_t hint;
        uint16_t flag;
    };
    const Case cases[] = {{1000, 0}, {1076, 1}, {-1, 0xFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        CSChildDocumentChangedData child(c.hint, &record, c.flag);
        EXPECT_EQ(child.getHint(), c.hint);
        EXPECT_EQ(child.getRecord(), &record);
        EXPECT_EQ(child.getFlag(), c.flag);
        // The child record's private interface must lead back to the child itself, not to the
        // record it was given.
        EXPECT_EQ(CSDualObject::fromInterface(dualPartOf(child)), &child);
        EXPECT_EQ(referencesOf(child), 0);
    }
}

} // namespace
