/*
 * Checks that a type library can be built and read at the same time. The fixture creates one
 * library with one dispatch type and holds several interfaces of that type: changes go in through
 * the creating ones and are read back through ITypeInfo. A member is added, then named, then laid
 * out, and the tests compare order, names and references after such steps. The coclass test also
 * brings in a type from a second library and follows the references back to the same objects.
 */
#include "platform/com/CreateTypeLib.h"

#include "platform/com/ComPtr.h"
#include "platform/com/TypeLibrary.h"
#include "typelib/TypeInfoFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes over the BSTR and frees it, so the caller must not use it again. Null gives an empty
// string, which makes the two look alike in a comparison.
std::u16string createdTypeLibText(BSTR text)
{
    std::u16string value = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return value;
}

// A read-only property get of `member` returning IDispatch of `reference`.
FUNCDESC createdTypeLibGetter(MEMBERID member, HREFTYPE reference)
{
    // Starts zeroed, so the getter has no parameters; that is why a second name for it is refused
    // later.
    FUNCDESC description{};
    description.memid = member;
    description.funckind = FUNC_DISPATCH;
    description.invkind = INVOKE_PROPERTYGET;
    description.callconv = CC_STDCALL;
    description.elemdescFunc.tdesc.vt = VT_DISPATCH;
    description.elemdescFunc.tdesc.hreftype = reference;
    return description;
}

// Holds one library and one type under three interfaces. They are queried from the same object, so
// a member added through one pointer is seen through another without fetching the type again.
class CreateTypeLibTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CreateTypeLib2(SYS_WIN32, u"made", library.out()), S_OK);
        // The cast only fits the parameter type, which takes a non-const string.
        ASSERT_EQ(library->CreateTypeInfo(const_cast<LPOLESTR>(u"IMade"), TKIND_DISPATCH, made.out()), S_OK);
        ASSERT_EQ(made->QueryInterface(IID_ICreateTypeInfo2, reinterpret_cast<void**>(made2.out())), S_OK);
        ASSERT_EQ(made->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(served.out())), S_OK);
    }

    // Adds a getter at `index` named `name` and lays the type out.
    HRESULT addGetter(UINT index, MEMBERID member, const char16_t* name, HREFTYPE reference = ~HREFTYPE{0})
    {
        // The default reference has all bits set and stands for no referenced type; other values
        // must have been made before, or the call is refused. The steps run in this order because
        // the layout refuses a member without a name, and the first failure is returned with the
        // later steps left out.
        FUNCDESC description = createdTypeLibGetter(member, reference);
        if (HRESULT added = made->AddFuncDesc(index, &description); FAILED(added))
            return added;
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        if (HRESULT named = made->SetFuncAndParamNames(index, names, 1); FAILED(named))
            return named;
        return made->LayOut();
    }

    MEMBERID idOf(const char16_t* name)
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        MEMBERID id = 0;
        // A name that is not found becomes MEMBERID_NIL, so tests can compare ids without looking
        // at the result code.
        return SUCCEEDED(served->GetIDsOfNames(names, 1, &id)) ? id : MEMBERID_NIL;
    }

    // Reads the ids by index, which is the order of the functions in the type. Each description
    // and the attributes are given back to the type that lent them, and the id is copied out
    // before that.
    std::vector<MEMBERID> membersInOrder()
    {
        std::vector<MEMBERID> members;
        TYPEATTR* attributes = nullptr;
        EXPECT_EQ(served->GetTypeAttr(&attributes), S_OK);
        for (UINT i = 0; i < attributes->cFuncs; ++i) {
            FUNCDESC* description = nullptr;
            EXPECT_EQ(served->GetFuncDesc(i, &description), S_OK);
            members.push_back(description->memid);
            served->ReleaseFuncDesc(description);
        }
        served->ReleaseTypeAttr(attributes);
        return members;
    }

    ComPtr<ICreateTypeLib2> library;
    ComPtr<ICreateTypeInfo> made;
    ComPtr<ICreateTypeInfo2> made2;
    ComPtr<ITypeInfo> served;
};

TEST_F(CreateTypeLibTest, TheServedTypeFollowsEveryAddedAndDeletedMember)
{
    ASSERT_EQ(addGetter(0, 16384, u"First"), S_OK);
    ASSERT_EQ(addGetter(0, 16385, u"Second"), S_OK);
    // Adding at an index moves later members back: the list is first {16384}, then {16385, 16384},
    // and index 1 puts 16386 between the two.
    ASSERT_EQ(addGetter(1, 16386, u"Middle"), S_OK);
    EXPECT_EQ(membersInOrder(), (std::vector<MEMBERID>{16385, 16386, 16384}));
    // Names resolve ignoring case, and name their members back.
    EXPECT_EQ(idOf(u"first"), 16384);
    EXPECT_EQ(idOf(u"SECOND"), 16385);
    BSTR name = nullptr;
    UINT count = 0;
    ASSERT_EQ(served->GetNames(16386, &name, 1, &count), S_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(createdTypeLibText(name), u"Middle");

    ASSERT_EQ(made2->DeleteFuncDescByMemId(16386, INVOKE_PROPERTYGET), S_OK);
    EXPECT_EQ(membersInOrder(), (std::vector<MEMBERID>{16385, 16384}));
    EXPECT_EQ(idOf(u"Middle"), MEMBERID_NIL);
    // After deletion neither the name nor the id finds the member, so both ways of looking it up
    // follow the change.
    EXPECT_EQ(served->GetNames(16386, &name, 1, &count), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(made2->DeleteFuncDescByMemId(16386, INVOKE_PROPERTYGET), TYPE_E_ELEMENTNOTFOUND);
    // The id exists, but only as a getter: a member is found by its id and its kind of call
    // together, and 16385 stays in place.
    EXPECT_EQ(made2->DeleteFuncDescByMemId(16385, INVOKE_PROPERTYPUT), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(CreateTypeLibTest, BadRequestsAreRefusedAndLeaveTheTypeAsItWas)
{
    FUNCDESC description = createdTypeLibGetter(1, ~HREFTYPE{0});
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"One"), const_cast<LPOLESTR>(u"extra")};
    struct Case {
        const char* what;
        HRESULT expected;
        HRESULT got;
    };
    // The calls run while the array is being filled, from the first row to the last, so all of
    // them are done before any result is compared. The refused getters must leave no function
    // behind, which the emptiness check below relies on.
    const Case cases[] = {
        {"index past the end", TYPE_E_ELEMENTNOTFOUND, made->AddFuncDesc(1, &description)},
        {"no description", E_INVALIDARG, made->AddFuncDesc(0, nullptr)},
        {"names of no function", TYPE_E_ELEMENTNOTFOUND, made->SetFuncAndParamNames(0, names, 1)},
        {"a reference never made", TYPE_E_ELEMENTNOTFOUND, addGetter(0, 2, u"Two", 77)},
        {"a foreign reference never made", TYPE_E_ELEMENTNOTFOUND, addGetter(0, 2, u"Two", 0x10005)},
        {"an interface with two bases", TYPE_E_ELEMENTNOTFOUND, made->AddImplType(1, 0)},
        {"the flags of no implemented type", TYPE_E_ELEMENTNOTFOUND, made->SetImplTypeFlags(0, 1)},
        {"a type named twice", TYPE_E_NAMECONFLICT,
            library->CreateTypeInfo(const_cast<LPOLESTR>(u"imade"), TKIND_COCLASS, ComPtr<ICreateTypeInfo>().out())},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_TRUE(membersInOrder().empty());

    // More names than the function has parameters, and an unnamed member
    // that the layout refuses; two getters of one id are refused too.
    ASSERT_EQ(made->AddFuncDesc(0, &description), S_OK);
    // The name of the function comes first and parameters follow; this getter has none, so there
    // is room for one name only.
    EXPECT_EQ(made->SetFuncAndParamNames(0, names, 2), E_INVALIDARG);
    EXPECT_EQ(made->LayOut(), E_FAIL);
    // Naming the member afterwards is enough to repair the type: the same layout call that just
    // failed now succeeds.
    ASSERT_EQ(made->SetFuncAndParamNames(0, names, 1), S_OK);
    EXPECT_EQ(made->LayOut(), S_OK);
    // The names differ but the id is 1 both times, so the conflict comes from the id.
    EXPECT_EQ(addGetter(1, 1, u"OneAgain"), TYPE_E_NAMECONFLICT);
}

TEST_F(CreateTypeLibTest, ACoclassReferencesItsOwnAndAnotherLibrarysTypes)
{
    ComPtr<ITypeLib> fixture;
    // Opens a second library from a built-in table; its event interface serves as the foreign type
    // below.
    ASSERT_EQ(CreateTypeLibFromTable(LumoraTypeInfoFixtureTypeLibraryTable(), fixture.out()), S_OK);
    ComPtr<ITypeInfo> events;
    ASSERT_EQ(fixture->GetTypeInfoOfGuid(DIID_IShapeEvents, events.out()), S_OK);

    ComPtr<ICreateTypeInfo> coclass;
    ASSERT_EQ(library->CreateTypeInfo(const_cast<LPOLESTR>(u"Made"), TKIND_COCLASS, coclass.out()), S_OK);
    HREFTYPE own = 0;
    HREFTYPE foreign = 0;
    HREFTYPE again = 0;
    ASSERT_EQ(coclass->AddRefTypeInfo(served.get(), &own), S_OK);
    ASSERT_EQ(coclass->AddRefTypeInfo(events.get(), &foreign), S_OK);
    ASSERT_EQ(coclass->AddRefTypeInfo(events.get(), &again), S_OK);
    EXPECT_EQ(again, foreign) << "one reference per type";
    // The first type created in this library has index 0, and that index is also the reference.
    EXPECT_EQ(own, 0u) << "a type of the library is its index";
    ASSERT_EQ(coclass->AddImplType(0, own), S_OK);
    ASSERT_EQ(coclass->AddImplType(1, foreign), S_OK);
    ASSERT_EQ(coclass->SetImplTypeFlags(0, IMPLTYPEFLAG_FDEFAULT), S_OK);
    ASSERT_EQ(coclass->SetImplTypeFlags(1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE), S_OK);

    ComPtr<ITypeInfo> servedClass;
    ASSERT_EQ(coclass->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(servedClass.out())), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(servedClass->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
    EXPECT_EQ(attributes->cImplTypes, 2);
    servedClass->ReleaseTypeAttr(attributes);
    const struct {
        UINT index;
        INT flags;
        ITypeInfo* type;
    } implemented[] = {{0, IMPLTYPEFLAG_FDEFAULT, served.get()},
        {1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE, events.get()}};
    // Goes the whole way back for both types: from the index to a reference, then from the
    // reference to a type. The same pointers must come out as went in, so the foreign type is the
    // other library's own object and not a copy.
    for (const auto& expected : implemented) {
        HREFTYPE reference = 0;
        INT flags = 0;
        ComPtr<ITypeInfo> type;
        ASSERT_EQ(servedClass->GetRefTypeOfImplType(expected.index, &reference), S_OK);
        ASSERT_EQ(servedClass->GetImplTypeFlags(expected.index, &flags), S_OK);
        ASSERT_EQ(servedClass->GetRefTypeInfo(reference, type.out()), S_OK);
        EXPECT_EQ(flags, expected.flags) << expected.index;
        EXPECT_EQ(type.get(), expected.type) << expected.index;
    }

    // A member's result type refers to the other library's type.
    ASSERT_EQ(addGetter(0, 16384, u"Events", foreign), S_OK);
    FUNCDESC* description = nullptr;
    ASSERT_EQ(served->GetFuncDesc(0, &description), S_OK);
    ComPtr<ITypeInfo> result;
    EXPECT_EQ(served->GetRefTypeInfo(description->elemdescFunc.tdesc.hreftype, result.out()), S_OK);
    served->ReleaseFuncDesc(description);
    EXPECT_EQ(result.get(), events.get());

    // The library is served as ITypeLib while it is being made.
    ComPtr<ITypeLib> servedLibrary;
    ASSERT_EQ(library->GetTypeLib(servedLibrary.out()), S_OK);
    // Counts the dispatch type and the coclass; referring to a foreign type does not add it to
    // this library.
    EXPECT_EQ(servedLibrary->GetTypeInfoCount(), 2u);
    ComPtr<ITypeInfo> byName;
    // Types are listed in the order they were created, so index 1 is the coclass.
    ASSERT_EQ(servedLibrary->GetTypeInfo(1, byName.out()), S_OK);
    EXPECT_EQ(byName.get(), servedClass.get());
}

} // namespace
