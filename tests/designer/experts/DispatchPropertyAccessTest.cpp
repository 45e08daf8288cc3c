// Late-bound reads of an outside automation object: the locales, call kinds
// and arguments each getter uses, what each leaves in its out value when the
// object is missing or the name unknown, and the references handed out.
#include "designer/experts/DispatchPropertyAccess.h"

#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// An object model of the test: members by name, each giving a VARIANT
// (copied out); it records what each call asked.
class LateBoundObject final : public ComObject<ComInterface<IDispatch, IID_IDispatch>> {
public:
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // The locale and count are recorded before the search, so they can be checked even for a name
    // that is not found. Only the first name is looked up.
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        lookupLocale = locale;
        lookupCount = count;
        const auto found = std::find(m_order.begin(), m_order.end(), std::u16string(names[0]));
        if (found == m_order.end())
            return DISP_E_UNKNOWNNAME;
        // Ids are positions counted from 1, so the first name set has id 1, and Invoke takes the 1
        // off again. Names are never removed, so an id stays good for the life of the object.
        ids[0] = static_cast<DISPID>(found - m_order.begin()) + 1;
        return S_OK;
    }
    HRESULT Invoke(DISPID member, REFIID, LCID locale, WORD flags, DISPPARAMS* arguments, VARIANT* result,
        EXCEPINFO*, UINT*) override
    {
        invokeLocale = locale;
        invokeFlags = flags;
        // Emptied on each call, so the lists describe the latest call only and an empty list means
        // that it passed no arguments.
        argumentTypes.clear();
        argumentValues.clear();
        for (UINT i = 0; i < arguments->cArgs; ++i) {
            argumentTypes.push_back(arguments->rgvarg[i].vt);
            // Read as a long whatever the type, so the number means something only together with
            // VT_I4 in argumentTypes.
            argumentValues.push_back(arguments->rgvarg[i].lVal);
        }
        // Checked after the recording, so a call made to fail still shows what it was asked, and
        // the result is left untouched.
        if (failing)
            return failing;
        // The copy takes a reference of its own when the value is an object, and the caller has to
        // release it.
        return VariantCopy(result, &m_values.at(m_order.at(static_cast<size_t>(member) - 1)));
    }
    void set(const std::u16string& name, const VARIANT& value)
    {
        // A name set again keeps its place and therefore its id; only its value is replaced.
        if (!m_values.count(name))
            m_order.push_back(name);
        // For a new name the map creates a zeroed VARIANT, which is VT_EMPTY, so clearing it is
        // valid. For a known name this releases an object held before.
        VariantClear(&m_values[name]);
        VariantCopy(&m_values[name], &value);
    }
    ULONG references()
    {
        // The count cannot be read directly, but Release returns what remains, so a matched pair
        // gives the present number without changing it.
        AddRef();
        return Release();
    }

    LCID lookupLocale = 0;
    UINT lookupCount = 0;
    LCID invokeLocale = 0;
    WORD invokeFlags = 0;
    std::vector<VARTYPE> argumentTypes;
    std::vector<LONG> argumentValues;
    HRESULT failing = S_OK;

private:
    // Private, so the object ends only through its last Release. Clearing the values then gives
    // back the references taken by set.
    ~LateBoundObject() override
    {
        for (auto& [name, value] : m_values)
            VariantClear(&value);
    }
    std::vector<std::u16string> m_order;
    std::map<std::u16string, VARIANT> m_values;
};

VARIANT lateBoundInteger(VARTYPE type, LONG number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    // The number must go into the member that belongs to the type: a VT_I2 is read from iVal, any
    // other type here from lVal.
    if (type == VT_I2)
        value.iVal = static_cast<SHORT>(number);
    else
        value.lVal = number;
    return value;
}

VARIANT lateBoundObject(IDispatch* object)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DISPATCH;
    // The pointer is borrowed, without a reference added. The VARIANT must not be cleared by its
    // maker; set takes the reference it needs through its copy.
    value.pdispVal = object;
    return value;
}

// Neither null nor a real object, and never to be called through. If it is still there after a
// call, the getter did not write its out value; null means that it did.
IDispatch* const LateBoundSentinel = reinterpret_cast<IDispatch*>(static_cast<uintptr_t>(0x10));

class DispatchPropertyAccessTest : public ::testing::Test {
protected:
    ComPtr<LateBoundObject> model = ComPtr<LateBoundObject>::adopt(new LateBoundObject());
    ComPtr<LateBoundObject> commands = ComPtr<LateBoundObject>::adopt(new LateBoundObject());
};

TEST_F(DispatchPropertyAccessTest, ANullDispatchAnswersOneAndOnlyTheItemGetterClearsItsOut)
{
    IDispatch* object = LateBoundSentinel;
    int32_t value = 77;
    // As an HRESULT, 1 passes SUCCEEDED although nothing was read and the out value still holds
    // what it held before. A caller has to compare with S_OK.
    EXPECT_EQ(GetDispatchObjectProperty(nullptr, &object, u"DECommands"), 1);
    EXPECT_EQ(object, LateBoundSentinel);
    EXPECT_EQ(GetDispatchValueProperty(nullptr, &value, u"Count"), 1);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(GetDispatchItem(nullptr, &object, 1, DISPATCH_METHOD), 1);
    EXPECT_EQ(object, nullptr);
}

TEST_F(DispatchPropertyAccessTest, AnUnknownNameOrAFailingCallIsAnsweredUnchanged)
{
    IDispatch* object = LateBoundSentinel;
    int32_t value = 77;
    EXPECT_EQ(GetDispatchObjectProperty(model.get(), &object, u"Designer"), DISP_E_UNKNOWNNAME);
    // With an object to ask, the object getter does clear its out value on failure, unlike for the
    // null dispatch above. The integer getter leaves its own alone in both cases.
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(GetDispatchValueProperty(model.get(), &value, u"Count"), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(value, 77);
    object = LateBoundSentinel;
    EXPECT_EQ(GetDispatchItem(model.get(), &object, 0, DISPATCH_PROPERTYGET), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(object, nullptr);

    // The name now exists, so the lookup succeeds and the error can only come from Invoke.
    model->set(u"Count", lateBoundInteger(VT_I4, 3));
    model->failing = DISP_E_EXCEPTION;
    EXPECT_EQ(GetDispatchValueProperty(model.get(), &value, u"Count"), DISP_E_EXCEPTION);
    EXPECT_EQ(value, 77);
}

TEST_F(DispatchPropertyAccessTest, ValuePropertiesAreReadAsPropertyGetsWithTheirLocales)
{
    struct Case {
        VARTYPE type;
        LONG stored;
        HRESULT result;
        int32_t read;
    };
    // The short must be widened with its sign, giving -2 and not 65534. The lowest long is written
    // as a subtraction because 2147483648 does not fit an int.
    for (const Case& test : std::vector<Case>{
             {VT_I4, 5, S_OK, 5}, {VT_I2, -2, S_OK, -2}, {VT_I4, -2147483647 - 1, S_OK, -2147483647 - 1}}) {
        model->set(u"CommandType", lateBoundInteger(test.type, test.stored));
        int32_t value = 77;
        EXPECT_EQ(GetDispatchValueProperty(model.get(), &value, u"CommandType"), test.result) << test.type;
        EXPECT_EQ(value, test.read) << test.type;
        // The name lookup and the call use two different locales, so each is checked by itself.
        EXPECT_EQ(model->lookupLocale, 0x0800u);
        EXPECT_EQ(model->lookupCount, 1u);
        EXPECT_EQ(model->invokeLocale, 0x0400u);
        EXPECT_EQ(model->invokeFlags, DISPATCH_PROPERTYGET);
        EXPECT_TRUE(model->argumentTypes.empty());
    }
}

TEST_F(DispatchPropertyAccessTest, ObjectsComeWithAReferenceAndAnEmptyResultGivesNone)
{
    model->set(u"DECommands", lateBoundObject(commands.get()));
    // Counted after set, whose copy already holds a reference, so the one more seen below belongs
    // to the caller alone.
    const ULONG before = commands->references();
    IDispatch* object = LateBoundSentinel;
    ASSERT_EQ(GetDispatchObjectProperty(model.get(), &object, u"DECommands"), S_OK);
    EXPECT_EQ(object, commands.get());
    EXPECT_EQ(commands->references(), before + 1);
    EXPECT_EQ(model->invokeFlags, DISPATCH_PROPERTYGET);
    object->Release();

    VARIANT empty;
    VariantInit(&empty);
    model->set(u"Designer", empty);
    object = LateBoundSentinel;
    // An empty result is a success without an object, so S_OK alone does not allow the pointer to
    // be used.
    EXPECT_EQ(GetDispatchObjectProperty(model.get(), &object, u"Designer"), S_OK);
    EXPECT_EQ(object, nullptr);
}

TEST_F(DispatchPropertyAccessTest, ItemIsCalledAsAskedWithTheIndexAsOneInteger)
{
    // The roles are swapped here: commands is the object asked, and model is the item it hands
    // out.
    commands->set(u"Item", lateBoundObject(model.get()));
    // The same index is asked for both ways, since the caller picks the call kind and it must
    // reach Invoke unchanged.
    for (const WORD kind : {DISPATCH_METHOD, DISPATCH_PROPERTYGET}) {
        const ULONG before = model->references();
        IDispatch* object = nullptr;
        ASSERT_EQ(GetDispatchItem(commands.get(), &object, 4, kind), S_OK);
        EXPECT_EQ(object, model.get());
        EXPECT_EQ(model->references(), before + 1);
        object->Release();
        EXPECT_EQ(commands->invokeFlags, kind);
        EXPECT_EQ(commands->invokeLocale, 0x0400u);
        EXPECT_EQ(commands->lookupLocale, 0x0800u);
        EXPECT_EQ(commands->argumentTypes, (std::vector<VARTYPE>{VT_I4}));
        EXPECT_EQ(commands->argumentValues, (std::vector<LONG>{4}));
    }
}

} // namespace
