// Dual objects whose dispatch half goes through the module's type library:
// the fixture library DualObjectFixture is compiled into this test program.
#include "foundation/automation/CSDualObject.h"

#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/module/CSModule.h"
#include "platform/com/TypeInfo.h"
#include "platform/mfc/com/CTypeLibCache.h"
#include "tests/foundation/module/TestModule.h"
#include "typelib/DualObjectFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr LCID English = 0x409;

// The module of a library whose type library is the fixture's.
class FixtureModule : public TestModule {
public:
    // This override decides which library the type lookups search. A plain TestModule does not
    // find the fixture's types.
    GUID getLIBID() const override { return LIBID_LumoraDualObjectFixture; }
};

// A gauge with the fixture's dual interface. Raise adds `by` `times` times
// (once when times is omitted) and answers the new level.
class Gauge : public CSDualWrapperObject {
public:
    // Links the object to its type information. It has to name the interface that m_xGauge
    // implements, because Invoke calls members through that interface's layout.
    GUID getDualIID() const override { return IID_IGauge; }
    IGauge* getGauge() { return &m_xGauge; }

    LONG level = 0;
    // Collects the `this` pointer of the calls to the level members and Raise, so a test can tell
    // which address Invoke used.
    std::vector<const void*> calledOn;

protected:
    void* GetInterfaceHook(REFIID iid) override
    {
        if (iid == IID_IGauge || iid == IID_IDispatch)
            return static_cast<IGauge*>(&m_xGauge);
        return CSDualWrapperObject::GetInterfaceHook(iid);
    }

private:
    struct XGauge final : CSDualPart<Gauge, IGauge> {
        using CSDualPart::CSDualPart;
        HRESULT get_Level(LONG* value) override
        {
            outer()->calledOn.push_back(this);
            *value = outer()->level;
            return S_OK;
        }
        HRESULT put_Level(LONG value) override
        {
            outer()->calledOn.push_back(this);
            outer()->level = value;
            return S_OK;
        }
        HRESULT Raise(LONG by, VARIANT times, LONG* level) override
        {
            outer()->calledOn.push_back(this);
            LONG count = 1;
            // An omitted optional VARIANT arrives as VT_ERROR, which leaves count at 1. Types
            // other than VT_I4 and VT_ERROR are refused before the level changes.
            if (times.vt == VT_I4)
                count = times.lVal;
            else if (times.vt != VT_ERROR)
                return E_INVALIDARG;
            outer()->level += by * count;
            *level = outer()->level;
            return S_OK;
        }
        // The string is newly allocated on each call and passes to the caller, who has to free it.
        HRESULT get_Label(BSTR* value) override
        {
            *value = SysAllocString(u"gauge");
            return S_OK;
        }
    } m_xGauge{this};
};

// A VT_I4 variant owns no memory, so these can be copied freely and need no VariantClear.
VARIANT longValue(LONG value)
{
    VARIANT variant{};
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = value;
    return variant;
}

class CSDualObjectTypeInfoTest : public ::testing::Test {
protected:
    // The id of `name` through the gauge's dispatch half.
    std::optional<DISPID> idOf(const char16_t* name)
    {
        // GetIDsOfNames takes non-const strings, so the name is copied into a writable buffer.
        std::u16string text(name);
        LPOLESTR names[] = {text.data()};
        DISPID id = 0;
        const HRESULT result = m_gauge.getGauge()->GetIDsOfNames(GUID_NULL, names, 1, English, &id);
        // No value stands for a failed lookup. A failure other than an unknown name, or an id not
        // reset to DISPID_UNKNOWN, also fails the test here.
        if (result != S_OK) {
            EXPECT_EQ(result, DISP_E_UNKNOWNNAME);
            EXPECT_EQ(id, DISPID_UNKNOWN);
            return std::nullopt;
        }
        return id;
    }

    // Declared before the gauge, so the module exists first and is destroyed last, and the gauge's
    // type lookups have a module throughout.
    FixtureModule m_module;
    Gauge m_gauge;
};

TEST_F(CSDualObjectTypeInfoTest, NamesAreFoundInTheModulesTypeLibrary)
{
    struct Case {
        const char16_t* name;
        std::optional<DISPID> id;
    };
    // Name lookup ignores case, so "level" and "RAISE" must give the same ids as the declared
    // spellings.
    const Case cases[] = {
        {u"Level", 1},
        {u"level", 1},
        {u"RAISE", 2},
        {u"Label", 3},
        {u"Lower", std::nullopt},
    };
    for (const Case& c : cases) {
        // Cuts each UTF-16 unit down to one char for the trace message, which is enough for the
        // ASCII names above.
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        EXPECT_EQ(idOf(c.name), c.id);
    }

    // A parameter name is found with its position.
    std::u16string method(u"Raise"), parameter(u"times");
    LPOLESTR names[] = {method.data(), parameter.data()};
    DISPID ids[2] = {};
    ASSERT_EQ(m_gauge.getGauge()->GetIDsOfNames(GUID_NULL, names, 2, English, ids), S_OK);
    // The first name is the member and gives its id. Names after it are parameters and give
    // zero-based positions: `by` is 0, so `times` is 1.
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 1);
}

TEST_F(CSDualObjectTypeInfoTest, InvokeCallsTheMemberOnTheDualInterface)
{
    IGauge* gauge = m_gauge.getGauge();
    m_gauge.level = 5;

    VARIANT result{};
    VariantInit(&result);
    DISPPARAMS none;
    // The getter's out parameter comes back as the call's result, here a VT_I4 holding 5.
    ASSERT_EQ(gauge->Invoke(*idOf(u"Level"), GUID_NULL, English, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 5);

    VARIANT newLevel = longValue(11);
    // A property put passes the new value as a named argument with this special id, which is why
    // the parameters below count one argument and one named argument.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS put{&newLevel, &putId, 1, 1};
    ASSERT_EQ(gauge->Invoke(1, GUID_NULL, English, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(m_gauge.level, 11);

    struct Case {
        const char* name;
        std::vector<VARIANT> arguments; // last argument first
        LONG expected;
    };
    // The cases build on each other and on the level of 11 set above: 11 + 3 * 1 = 14, then 14 + 4
    // * 2 = 22. In the second case the reversed order makes 4 `by` and 2 `times`. Reordering the
    // cases changes the expected values.
    const Case cases[] = {
        {"times omitted", {longValue(3)}, 14},
        {"times given", {longValue(2), longValue(4)}, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DISPPARAMS holds a non-const pointer, so the const case's arguments are copied first.
        std::vector<VARIANT> arguments = c.arguments;
        DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
        // Empties the result, so a value left from the previous call cannot satisfy the checks.
        VariantClear(&result);
        ASSERT_EQ(gauge->Invoke(2, GUID_NULL, English, DISPATCH_METHOD, &parameters, &result, nullptr, nullptr), S_OK);
        EXPECT_EQ(result.vt, VT_I4);
        EXPECT_EQ(result.lVal, c.expected);
    }
    // Invoke must have called the IGauge part and not the start of the Gauge object, whose address
    // has a different function table.
    for (const void* part : m_gauge.calledOn)
        EXPECT_EQ(part, static_cast<const void*>(gauge));

    // The type information's own failures come back as they are.
    ITypeInfo* typeInfo = nullptr;
    ASSERT_EQ(gauge->GetTypeInfo(0, English, &typeInfo), S_OK);
    struct Failure {
        const char* name;
        DISPID member;
        WORD flags;
        UINT count;
    };
    VARIANT three[] = {longValue(1), longValue(2), longValue(3)};
    // Each case passes the first `count` elements of `three`. With 0 the array pointer is still
    // set but no argument is read.
    const Failure failures[] = {
        {"required argument missing", 2, DISPATCH_METHOD, 0},
        {"too many arguments", 2, DISPATCH_METHOD, 3},
        {"unknown member", 77, DISPATCH_METHOD, 0},
        {"a property put without its value", 1, DISPATCH_PROPERTYPUT, 0},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        DISPPARAMS parameters{three, nullptr, f.count, 0};
        VARIANT direct{};
        VariantInit(&direct);
        // The expected code comes from calling the type information directly, so the test requires
        // both routes to agree without fixing a particular code.
        const HRESULT expected = typeInfo->Invoke(gauge, f.member, f.flags, &parameters, &direct, nullptr, nullptr);
        EXPECT_TRUE(FAILED(expected));
        EXPECT_EQ(gauge->Invoke(f.member, GUID_NULL, English, f.flags, &parameters, &result, nullptr, nullptr), expected);
        VariantClear(&direct);
    }
    typeInfo->Release();
    VariantClear(&result);
}

TEST_F(CSDualObjectTypeInfoTest, TheTypeInformationIsTheDualInterfaces)
{
    UINT count = 0;
    EXPECT_EQ(m_gauge.getGauge()->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo* typeInfo = nullptr;
    ASSERT_EQ(m_gauge.getGauge()->GetTypeInfo(0, English, &typeInfo), S_OK);
    ASSERT_NE(typeInfo, nullptr);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(typeInfo->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->guid, IID_IGauge);
    // The attributes belong to the type information, so they are handed back before it is
    // released.
    typeInfo->ReleaseTypeAttr(attributes);
    typeInfo->Release();
    EXPECT_EQ(m_gauge.getGauge()->GetTypeInfo(0, English, nullptr), E_POINTER);
}

TEST_F(CSDualObjectTypeInfoTest, LookupTypeInfoFindsOnlyTheModulesOwnTypes)
{
    struct Case {
        const char* name;
        GUID iid;
        HRESULT expected;
    };
    // Lookup goes by GUID and also finds the coclass. IDispatch is a real interface but not one of
    // this library's own types, so it is not found.
    const Case cases[] = {
        {"the dual interface", IID_IGauge, S_OK},
        {"the coclass", CLSID_Gauge, S_OK},
        {"a type of no library", {0x2C7B5E90, 0x4A1D, 0x4F63, {0xB8, 0xE2, 0x0D, 0x9C, 0x3A, 0x6F, 0x1E, 0x4F}}, TYPE_E_ELEMENTNOTFOUND},
        {"IDispatch", IID_IDispatch, TYPE_E_ELEMENTNOTFOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-null pointer that is never followed, so the failing cases can show that the result
        // is set to null.
        ITypeInfo* typeInfo = reinterpret_cast<ITypeInfo*>(&m_gauge);
        EXPECT_EQ(CSModule::lookupTypeInfo(English, c.iid, &typeInfo), c.expected);
        if (c.expected == S_OK) {
            ASSERT_NE(typeInfo, nullptr);
            typeInfo->Release();
        } else {
            EXPECT_EQ(typeInfo, nullptr);
        }
    }
}

TEST(CSModuleTypeInfoTest, WithoutTheModulesLibraryThereIsNoTypeInformation)
{
    ITypeInfo* typeInfo = nullptr;
    // No module at all.
    ASSERT_EQ(CSModule::getModule(), nullptr);
    EXPECT_EQ(CSModule::lookupTypeInfo(English, IID_IGauge, &typeInfo), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(typeInfo, nullptr);
    // A module whose library is not registered.
    TestModule other;
    EXPECT_EQ(CSModule::lookupTypeInfo(English, IID_IGauge, &typeInfo), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(typeInfo, nullptr);
    // The gauge names the right interface, but the current module's library decides the lookup, so
    // it finds no type information.
    Gauge gauge;
    EXPECT_EQ(gauge.getTypeInfo(English), nullptr);
}

TEST(CSModuleTypeInfoTest, TheCacheStaysLoadedFromInitInstanceToExitInstance)
{
    FixtureModule module;
    CTypeLibCache* cache = module.GetTypeLibCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->GetLibID(), LIBID_LumoraDualObjectFixture);
    // From here until ExitInstance the cache keeps its library loaded, so both lookups give the
    // same pointer. Each lookup also gives the caller a reference to release.
    ASSERT_TRUE(module.InitInstance());

    ITypeLib* first = nullptr;
    ASSERT_EQ(cache->Lookup(English, &first), S_OK);
    ITypeLib* again = nullptr;
    ASSERT_EQ(cache->Lookup(English, &again), S_OK);
    EXPECT_EQ(again, first);
    again->Release();

    module.ExitInstance();
    // Unlocked, the cache let its library go: a lookup loads a new one while
    // the old one is still held here.
    ITypeLib* reloaded = nullptr;
    ASSERT_EQ(cache->Lookup(English, &reloaded), S_OK);
    // Holding `first` until after this comparison matters: once freed, its address could be used
    // again for the new library and the two pointers might match by chance.
    EXPECT_NE(reloaded, first);
    reloaded->Release();
    first->Release();
}

} // namespace
