// The host's parameter value objects as a host gets them: made by their
// class factories under their registered names, keeping the module loaded
// while they live, and shared, not copied, between the collections that
// hold them.
#include "automation/parameters/CMParameterValue.h"
#include "automation/parameters/CMParameterValueInfo.h"
#include "automation/parameters/CMParameterValueInfos.h"
#include "automation/parameters/CMParameterValues.h"

#include "foundation/module/CreatableObjects.h"
#include "foundation/module/PEApp.h"
#include "platform/com/ComPtr.h"
#include "typelib/Lumora/IParameterValue.h"
#include "typelib/Lumora/IParameterValueInfo.h"
#include "typelib/Lumora/IParameterValueInfos.h"
#include "typelib/Lumora/IParameterValues.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The US English locale, passed to both GetIDsOfNames and Invoke in the late-bound test so that
// the name is looked up and called under one language.
constexpr LCID ParameterFactoriesEnglish = 0x409;

// Activates a class factory for the test's life, as the module's start does.
class ParameterFactoryActivation {
public:
    // Whether the factory was registered is read in the initializer list, before Register runs in
    // the body; read afterwards, it would no longer tell the state the test found.
    explicit ParameterFactoryActivation(COleObjectFactory& factory)
        : m_factory(factory), m_wasRegistered(factory.IsRegistered())
    {
        (void)m_factory.Register();
    }
    ~ParameterFactoryActivation()
    {
        // Only a registration made by this object is undone. A factory that was registered
        // beforehand stays registered for whoever did it.
        if (!m_wasRegistered)
            m_factory.Revoke();
    }
    // A copy would share the factory and revoke it while the first object still counts on it.
    ParameterFactoryActivation(const ParameterFactoryActivation&) = delete;
    ParameterFactoryActivation& operator=(const ParameterFactoryActivation&) = delete;

private:
    COleObjectFactory& m_factory;
    bool m_wasRegistered;
};

// Makes an object by the route a COM host takes: the module's exported entry point hands out the
// class factory, and the factory makes the object. The result is typed as IUnknown but holds the
// interface named by iid. On failure it records the mismatch and returns an empty pointer, so
// callers must test it.
ComPtr<IUnknown> createParameterObject(REFCLSID clsid, REFIID iid)
{
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(AfxDllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory.out())), S_OK);
    // EXPECT_EQ records a failure and carries on, so the null factory has to be caught here before
    // it is dereferenced.
    if (!factory)
        return {};
    ComPtr<IUnknown> made;
    // The null first argument means there is no outer object: each one is made on its own, not
    // aggregated.
    EXPECT_EQ(factory->CreateInstance(nullptr, iid, reinterpret_cast<void**>(made.out())), S_OK);
    return made;
}

// Queries the new object again to get a properly typed pointer instead of casting the IUnknown
// one. The first reference is released on return, so the caller ends up with a single reference,
// or with an empty pointer when the object could not be made.
template <class Interface> ComPtr<Interface> createParameterFace(REFCLSID clsid, REFIID iid)
{
    ComPtr<IUnknown> made = createParameterObject(clsid, iid);
    return made ? ComPtr<Interface>::query(made.get(), iid) : ComPtr<Interface>();
}

class ParameterValueFactoriesTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the module object exists before
    // the factories are registered and is still there when they are revoked.
    PEApp m_module;
    ParameterFactoryActivation m_value{CMParameterValue::factory};
    ParameterFactoryActivation m_values{CMParameterValues::factory};
    ParameterFactoryActivation m_info{CMParameterValueInfo::factory};
    ParameterFactoryActivation m_infos{CMParameterValueInfos::factory};
};

TEST_F(ParameterValueFactoriesTest, EachObjectIsMadeUnderItsNameAndKeepsTheModuleWhileItLives)
{
    // Each row pairs a name with its factory, class id and main interface, so a factory wired to
    // the wrong id or name fails under its own trace.
    const struct {
        const char16_t* objectName;
        const COleObjectFactory& factory;
        CLSID clsid;
        IID iid;
    } objects[] = {
        {u"ParameterValue", CMParameterValue::factory, CreatableClsid::ParameterValue, IID_IParameterValue},
        {u"ParameterValues", CMParameterValues::factory, CreatableClsid::ParameterValues, IID_IParameterValues},
        {u"ParameterValueInfo", CMParameterValueInfo::factory, CreatableClsid::ParameterValueInfo,
            IID_IParameterValueInfo},
        {u"ParameterValueInfos", CMParameterValueInfos::factory, CreatableClsid::ParameterValueInfos,
            IID_IParameterValueInfos},
    };
    for (const auto& object : objects) {
        SCOPED_TRACE(CString(object.objectName).ToUtf8());
        // The registered name has three parts joined by dots: the common prefix, the object's name
        // and the version.
        const std::u16string progID = std::u16string(AutomationPrefix) + u"." + object.objectName + u"." +
            AutomationVersion;
        EXPECT_EQ(std::u16string(object.factory.GetProgID().GetString()), progID) << "the name it is registered under";
        EXPECT_EQ(object.factory.GetClassID(), object.clsid);

        // The lock count belongs to the whole module and may not start at zero, so the checks
        // below are relative to this reading.
        const LONG before = AfxOleGetLockCount();
        ComPtr<IUnknown> made = createParameterObject(object.clsid, object.iid);
        ASSERT_TRUE(made);
        EXPECT_EQ(AfxOleGetLockCount(), before + 1);
        EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE) << "a live object keeps the module";
        auto dispatch = ComPtr<IDispatch>::query(made.get(), IID_IDispatch);
        EXPECT_TRUE(dispatch);
        // Both references must go before the count is read again; the dispatch pointer alone would
        // keep the object, and with it the module lock, alive.
        dispatch.reset();
        made.reset();
        EXPECT_EQ(AfxOleGetLockCount(), before) << "the count drops when the object goes";
        // The module may unload only if nothing else held it before this object was made.
        EXPECT_EQ(AfxDllCanUnloadNow(), before == 0 ? S_OK : S_FALSE);
    }
}

TEST_F(ParameterValueFactoriesTest, AValueHeldByTwoCollectionsIsOneObject)
{
    auto value = createParameterFace<IParameterValue>(CreatableClsid::ParameterValue, IID_IParameterValue);
    auto first = createParameterFace<IParameterValues>(CreatableClsid::ParameterValues, IID_IParameterValues);
    auto second = createParameterFace<IParameterValues>(CreatableClsid::ParameterValues, IID_IParameterValues);
    ASSERT_TRUE(value && first && second);
    // The same pointer goes into both collections, which sets up the sharing that the rest of the
    // test observes.
    ASSERT_EQ(first->Add(value.get()), S_OK);
    ASSERT_EQ(second->Add(value.get()), S_OK);

    ComPtr<IParameterValue> throughFirst;
    // Items are numbered from 1, so this is the value just added.
    ASSERT_EQ(first->get_Item(1, throughFirst.out()), S_OK);
    // 5 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so reading it back shows that a
    // nonzero flag is stored as true and not kept as given.
    ASSERT_EQ(throughFirst->put_RangeValue(5), S_OK);
    VARIANT start;
    VariantInit(&start);
    start.vt = VT_I4;
    start.lVal = 1997;
    ASSERT_EQ(throughFirst->put_StartValue(start), S_OK);

    ComPtr<IParameterValue> throughSecond;
    ASSERT_EQ(second->get_Item(1, throughSecond.out()), S_OK);
    // Getting back the very pointer that was added proves identity; equal contents would also fit
    // a copy.
    EXPECT_EQ(throughSecond.get(), value.get());
    VARIANT_BOOL range = VARIANT_FALSE;
    ASSERT_EQ(throughSecond->get_RangeValue(&range), S_OK);
    EXPECT_EQ(range, VARIANT_TRUE) << "5 reads back as -1, through the other collection";
    VARIANT read;
    VariantInit(&read);
    ASSERT_EQ(throughSecond->get_StartValue(&read), S_OK);
    EXPECT_EQ(read.vt, VT_I4);
    EXPECT_EQ(read.lVal, 1997);

    // Deleting from one collection leaves the value in the other.
    ASSERT_EQ(first->Delete(1), S_OK);
    // Starts at a value no count can have, so the 1 below must have been written by the call.
    LONG count = -1;
    ASSERT_EQ(second->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
    // The first collection is empty by now, so index 1 is past its end and is refused.
    EXPECT_EQ(first->Delete(1), DISP_E_BADINDEX);
}

TEST_F(ParameterValueFactoriesTest, ALateBoundAddOfAnInfoReachesTheInfosCollection)
{
    auto infos = createParameterFace<IParameterValueInfos>(CreatableClsid::ParameterValueInfos,
        IID_IParameterValueInfos);
    auto info = createParameterFace<IParameterValueInfo>(CreatableClsid::ParameterValueInfo, IID_IParameterValueInfo);
    ASSERT_TRUE(infos && info);
    auto dispatch = ComPtr<IDispatch>::query(infos.get(), IID_IDispatch);
    ASSERT_TRUE(dispatch);
    // GetIDsOfNames takes pointers to non-const characters, so the name lives in a writable string
    // and not in a literal.
    std::u16string name(u"Add");
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(GUID_NULL, names, 1, ParameterFactoriesEnglish, &id), S_OK);
    auto infoDispatch = ComPtr<IDispatch>::query(info.get(), IID_IDispatch);
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_DISPATCH;
    // The variant borrows the pointer that infoDispatch owns. It is not cleared afterwards, as
    // VariantClear would release a reference the variant never took.
    argument.pdispVal = infoDispatch.get();
    // One positional argument and no named ones.
    DISPPARAMS call{&argument, nullptr, 1, 0};
    ASSERT_EQ(dispatch->Invoke(id, GUID_NULL, ParameterFactoriesEnglish, DISPATCH_METHOD, &call, nullptr, nullptr,
                  nullptr),
        S_OK);
    ComPtr<IParameterValueInfo> item;
    ASSERT_EQ(infos->get_Item(1, item.out()), S_OK);
    // The collection holds the object that went in as a plain IDispatch, now reached through its
    // own interface.
    EXPECT_EQ(item.get(), info.get());
}

} // namespace
