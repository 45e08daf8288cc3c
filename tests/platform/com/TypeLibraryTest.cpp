/*
 * Checks type libraries through the COM interfaces a client would use: loading by id and version,
 * finding types and names, and reading the descriptions of functions, constants and coclasses. The
 * expected values are written out by hand and follow the declaration order of the fixture library,
 * so a change to that library shifts indexes and counts here. Tests on the fixture class share one
 * loaded library and must release each type they obtain before they end, because teardown checks
 * the library's last reference. Attributes and descriptions go back to the object that gave them,
 * and nothing inside them may be read after that.
 */
#include "platform/com/TypeLibrary.h"

#include "tests/platform/com/TypeLibraryFixture.h"
#include "typelib/Lumora.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace typelibtest;
using varianttest::textOf;
using varianttest::takenText;

// Loads the fixture library afresh for each test and checks for leaked references afterwards.
class TypeLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        library = loadFixtureLibrary();
        ASSERT_NE(library, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there is no library to release.
        if (library) {
            EXPECT_EQ(library->Release(), 0u) << "every type handed out was released";
        }
    }

    // Gives a new reference that the test must release, or null when the guid is not found.
    ITypeInfo* type(REFGUID guid) { return typeInfoOf(library, guid); }

    ITypeLib* library = nullptr;
};

TEST(LoadRegTypeLibTest, FindsRegisteredLibrariesByIdAndVersion)
{
    // Using the table links the fixture in, and with it its registration.
    ASSERT_EQ(LumoraTypeInfoFixtureTypeLibraryTable().majorVersion, 2);
    struct Request {
        GUID libid;
        WORD major;
        WORD minor;
        HRESULT status;
    };
    constexpr GUID unknown = {0x12345678, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}};
    // The fixture is registered as 2.3. The major version must match exactly and the minor may be
    // at most the registered one, so 2.0 loads while 2.4, 1.0 and 3.0 are refused. The wildcard in
    // both places accepts the registered version but still needs a known id.
    const Request requests[] = {
        {LIBID_LumoraTypeInfoFixture, 2, 3, S_OK},
        {LIBID_LumoraTypeInfoFixture, 2, 0, S_OK},
        {LIBID_LumoraTypeInfoFixture, 2, 4, TYPE_E_LIBNOTREGISTERED},
        {LIBID_LumoraTypeInfoFixture, 1, 0, TYPE_E_LIBNOTREGISTERED},
        {LIBID_LumoraTypeInfoFixture, 3, 0, TYPE_E_LIBNOTREGISTERED},
        {LIBID_LumoraTypeInfoFixture, TypeLibraryAnyVersion, TypeLibraryAnyVersion, S_OK},
        {unknown, TypeLibraryAnyVersion, TypeLibraryAnyVersion, TYPE_E_LIBNOTREGISTERED},
    };
    for (const Request& request : requests) {
        // Starts as a non-null pointer that is never followed, so the null check after a refusal
        // proves that the call itself cleared it.
        ITypeLib* loaded = reinterpret_cast<ITypeLib*>(&loaded);
        EXPECT_EQ(LoadRegTypeLib(request.libid, request.major, request.minor, 0, &loaded), request.status)
            << request.major << "." << request.minor;
        if (request.status != S_OK) {
            EXPECT_EQ(loaded, nullptr);
            continue;
        }
        ASSERT_NE(loaded, nullptr);
        TLIBATTR* attributes = nullptr;
        ASSERT_EQ(loaded->GetLibAttr(&attributes), S_OK);
        EXPECT_EQ(attributes->guid, LIBID_LumoraTypeInfoFixture);
        EXPECT_EQ(attributes->wMajorVerNum, 2);
        EXPECT_EQ(attributes->wMinorVerNum, 3);
        loaded->ReleaseTLibAttr(attributes);
        // A count of 0 shows that the caller held the only reference to what was loaded.
        EXPECT_EQ(loaded->Release(), 0u);
    }
}

TEST(LoadRegTypeLibTest, TheModuleLibraryHasTheReportEvents)
{
    ASSERT_EQ(LumoraDesignRunTimeTypeLibraryTable().guid, LIBID_LumoraDesignRunTime);
    ITypeLib* loaded = nullptr;
    ASSERT_EQ(LoadRegTypeLib(LIBID_LumoraDesignRunTime, 10, 0, 0, &loaded), S_OK);
    BSTR name = nullptr;
    // Index -1 asks for the library's own documentation instead of that of a type.
    ASSERT_EQ(loaded->GetDocumentation(-1, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(takenText(name), u"LumoraDesignRunTime");
    ITypeInfo* events = typeInfoOf(loaded, DIID_IReportEvent);
    ASSERT_NE(events, nullptr);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(events->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
    // The guid is spelled out instead of using DIID_IReportEvent again, so a changed constant
    // cannot agree with itself.
    EXPECT_EQ(attributes->guid, (GUID{0x5A1C0E02, 0x7F3B, 0x4C2D, {0x9A, 0x61, 0x2E, 0x8B, 0x4D, 0x07, 0xC9, 0x3F}}));
    EXPECT_EQ(attributes->cFuncs, 4);
    events->ReleaseTypeAttr(attributes);
    // Types and flags run in parallel, one entry for each parameter. The names begin with the
    // member's own, so that list is one longer.
    struct Member {
        MEMBERID id;
        std::vector<VARTYPE> types;
        std::vector<USHORT> flags;
        std::vector<std::u16string> names;
    };
    const USHORT in = PARAMFLAG_FIN;
    const USHORT inOut = PARAMFLAG_FIN | PARAMFLAG_FOUT;
    const Member members[] = {
        {1, {VT_BYREF | VT_BOOL}, {inOut}, {u"NoData", u"pCancel"}},
        {2, {VT_I4}, {in}, {u"BeforeFormatPage", u"PageNumber"}},
        {3, {VT_I4}, {in}, {u"AfterFormatPage", u"PageNumber"}},
        {0x1E4, {VT_BYREF | VT_VARIANT, VT_VARIANT, VT_BYREF | VT_BOOL}, {inOut, in, inOut},
            {u"FieldMapping", u"reportFieldArray", u"databaseFieldArray", u"useDefault"}},
    };
    for (UINT index = 0; index < 4; ++index) {
        const Member& member = members[index];
        SCOPED_TRACE(member.id);
        FUNCDESC* function = nullptr;
        ASSERT_EQ(events->GetFuncDesc(index, &function), S_OK);
        EXPECT_EQ(function->memid, member.id);
        // Events have no result, so what a handler changes travels back through the by-reference
        // parameters flagged in and out.
        EXPECT_EQ(function->elemdescFunc.tdesc.vt, VT_VOID);
        // Must stop the test on a mismatch, because the loop below indexes the described
        // parameters by the expected count.
        ASSERT_EQ(function->cParams, static_cast<SHORT>(member.types.size()));
        for (size_t i = 0; i < member.types.size(); ++i) {
            EXPECT_EQ(function->lprgelemdescParam[i].tdesc.vt, member.types[i]) << i;
            EXPECT_EQ(function->lprgelemdescParam[i].paramdesc.wParamFlags, member.flags[i]) << i;
        }
        events->ReleaseFuncDesc(function);
        // Four slots hold the longest case, FieldMapping with its three parameters.
        BSTR names[4] = {};
        UINT count = 0;
        ASSERT_EQ(events->GetNames(member.id, names, 4, &count), S_OK);
        std::vector<std::u16string> named;
        for (UINT i = 0; i < count; ++i)
            named.push_back(takenText(names[i]));
        EXPECT_EQ(named, member.names);
    }
    events->Release();
    EXPECT_EQ(loaded->Release(), 0u);
}

TEST_F(TypeLibraryTest, TypesAreFoundByIndexAndGuid)
{
    struct Expected {
        const char16_t* name;
        TYPEKIND kind;
        GUID guid;
    };
    // Listed in library order, since the row number is also the index asked for. GUID_NULL marks a
    // row that is not looked up by guid.
    const Expected types[] = {
        {u"LMShade", TKIND_ENUM, GUID_NULL},
        {u"IShape", TKIND_DISPATCH, IID_IShape},
        {u"ICircle", TKIND_DISPATCH, IID_ICircle},
        {u"IShapeStore", TKIND_INTERFACE, IID_IShapeStore},
        {u"IShapeEvents", TKIND_DISPATCH, DIID_IShapeEvents},
        {u"Circle", TKIND_COCLASS, CLSID_Circle},
    };
    ASSERT_EQ(library->GetTypeInfoCount(), std::size(types));
    for (UINT i = 0; i < std::size(types); ++i) {
        // Starts as a kind that no row expects, so a call that leaves it unset fails the
        // comparison.
        TYPEKIND kind = TKIND_ALIAS;
        EXPECT_EQ(library->GetTypeInfoType(i, &kind), S_OK);
        EXPECT_EQ(kind, types[i].kind) << i;
        BSTR name = nullptr;
        EXPECT_EQ(library->GetDocumentation(static_cast<INT>(i), &name, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(takenText(name), types[i].name);
        if (types[i].guid == GUID_NULL)
            continue;
        ITypeInfo* byGuid = type(types[i].guid);
        ITypeInfo* byIndex = nullptr;
        ASSERT_EQ(library->GetTypeInfo(i, &byIndex), S_OK);
        // Both ways must lead to the same object, yet each hands out its own reference, so both
        // are released below along with the container's.
        EXPECT_EQ(byGuid, byIndex) << "one object per type";
        UINT index = 99;
        ITypeLib* container = nullptr;
        ASSERT_EQ(byGuid->GetContainingTypeLib(&container, &index), S_OK);
        EXPECT_EQ(container, library);
        EXPECT_EQ(index, i);
        container->Release();
        byGuid->Release();
        byIndex->Release();
    }
    // Any non-null value would do here; the pointer is only compared, to see that a failed call
    // resets it.
    ITypeInfo* none = reinterpret_cast<ITypeInfo*>(library);
    // Six types have the indexes 0 to 5, so 6 is the first one beyond.
    EXPECT_EQ(library->GetTypeInfo(6, &none), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(library->GetTypeInfoOfGuid(GUID_NULL, &none), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(library->GetTypeInfoOfGuid(IID_IDispatch, &none), TYPE_E_ELEMENTNOTFOUND);
    TYPEKIND kind;
    EXPECT_EQ(library->GetTypeInfoType(6, &kind), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(library->GetDocumentation(6, nullptr, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(TypeLibraryTest, TheLibraryDescribesItself)
{
    BSTR name = nullptr;
    BSTR doc = nullptr;
    BSTR file = nullptr;
    DWORD context = 0;
    ASSERT_EQ(library->GetDocumentation(-1, &name, &doc, &context, &file), S_OK);
    EXPECT_EQ(takenText(name), u"LumoraTypeInfoFixture");
    EXPECT_EQ(takenText(doc), u"Type information test library");
    EXPECT_EQ(takenText(file), u"fixture.hlp");
    EXPECT_EQ(context, 7u);
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->guid, LIBID_LumoraTypeInfoFixture);
    EXPECT_EQ(attributes->wLibFlags, 0);
    library->ReleaseTLibAttr(attributes);
}

TEST_F(TypeLibraryTest, NamesAreFoundIgnoringCase)
{
    // The spelling is what the buffer must hold after the call: the library's own form of a name
    // that was found, or the unchanged text of one that was not.
    struct Case {
        const char16_t* asked;
        BOOL found;
        const char16_t* spelling;
    };
    const Case cases[] = {
        {u"ishape", TRUE, u"IShape"}, {u"RADIUS", TRUE, u"Radius"}, {u"Dy", TRUE, u"dy"},
        {u"LMDARK", TRUE, u"lmDark"}, {u"nothing", FALSE, u"nothing"}, {u"IShap", FALSE, u"IShap"},
    };
    for (const Case& c : cases) {
        // IsName writes into the text it is given, so it gets a copy instead of the literal.
        std::u16string buffer = c.asked;
        // -1 is neither TRUE nor FALSE, so the answer must have been written by the call.
        BOOL found = -1;
        ASSERT_EQ(library->IsName(buffer.data(), 0, &found), S_OK);
        EXPECT_EQ(found, c.found) << varianttest::narrow(c.asked);
        EXPECT_EQ(buffer, c.spelling);
    }
    ITypeInfo* infos[4] = {};
    MEMBERID members[4] = {};
    // Goes in as the room in the arrays and comes back as the number of matches: 4 becomes 2 here.
    USHORT found = 4;
    std::u16string name = u"width";
    ASSERT_EQ(library->FindName(name.data(), 0, infos, members, &found), S_OK);
    ASSERT_EQ(found, 2) << "IShape and ICircle, which inherits it";
    for (USHORT i = 0; i < found; ++i) {
        // Width keeps its id 2 in both types, and each type is reported once although the property
        // has a getter and a setter.
        EXPECT_EQ(members[i], 2);
        infos[i]->Release();
    }
    // With room for one, only the first slot is filled again, so only that type is released.
    found = 1;
    ASSERT_EQ(library->FindName(name.data(), 0, infos, members, &found), S_OK);
    EXPECT_EQ(found, 1) << "no more than asked for";
    infos[0]->Release();
}

TEST_F(TypeLibraryTest, DualInterfacesShowTheirDispatchView)
{
    ITypeInfo* circle = type(IID_ICircle);
    ASSERT_NE(circle, nullptr);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(circle->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
    // IShape has 15 functions and ICircle adds the getter and setter of Radius, which makes 17.
    EXPECT_EQ(attributes->cFuncs, 17) << "IShape's members and its own";
    EXPECT_EQ(attributes->wTypeFlags, TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE);
    EXPECT_EQ(attributes->cImplTypes, 1);
    EXPECT_EQ(attributes->wMajorVerNum, 2);
    circle->ReleaseTypeAttr(attributes);
    // A base is reached in two steps: the implemented type's index gives a reference, and the
    // reference gives the type information.
    HREFTYPE base = 0;
    ASSERT_EQ(circle->GetRefTypeOfImplType(0, &base), S_OK);
    ITypeInfo* shape = nullptr;
    ASSERT_EQ(circle->GetRefTypeInfo(base, &shape), S_OK);
    BSTR name = nullptr;
    BSTR doc = nullptr;
    ASSERT_EQ(shape->GetDocumentation(MEMBERID_NIL, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(takenText(name), u"IShape");
    EXPECT_EQ(takenText(doc), u"A shape");
    EXPECT_EQ(circle->GetRefTypeOfImplType(1, &base), TYPE_E_ELEMENTNOTFOUND);

    // Move(dx, [optional] dy, [defaultvalue(-1)] steps, [retval] distance).
    FUNCDESC* move = nullptr;
    // The getters and setters of Name, Width and Shade take the indexes 0 to 5, so Move is 6. Its
    // id, 4, is a separate number.
    ASSERT_EQ(shape->GetFuncDesc(6, &move), S_OK);
    EXPECT_EQ(move->memid, 4);
    EXPECT_EQ(move->invkind, INVOKE_FUNC);
    EXPECT_EQ(move->funckind, FUNC_DISPATCH);
    EXPECT_EQ(move->cParams, 3) << "the retval parameter is the result";
    // Both dy, which is marked optional, and steps, which has a default, may be left out.
    EXPECT_EQ(move->cParamsOpt, 2);
    EXPECT_EQ(move->elemdescFunc.tdesc.vt, VT_R8);
    const VARTYPE types[] = {VT_I4, VT_VARIANT, VT_I2};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(move->lprgelemdescParam[i].tdesc.vt, types[i]) << i;
    // Refers into the function description, so it must not be used after ReleaseFuncDesc below.
    const PARAMDESC& steps = move->lprgelemdescParam[2].paramdesc;
    EXPECT_EQ(steps.wParamFlags, PARAMFLAG_FIN | PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT);
    ASSERT_NE(steps.pparamdescex, nullptr);
    // The default is stored as a long although the parameter itself is a VT_I2.
    EXPECT_EQ(steps.pparamdescex->varDefaultValue.vt, VT_I4);
    EXPECT_EQ(steps.pparamdescex->varDefaultValue.lVal, -1);
    shape->ReleaseFuncDesc(move);

    FUNCDESC* shade = nullptr;
    // Name takes the indexes 0 and 1 and Width 2 and 3, so the getter of Shade is 4.
    ASSERT_EQ(shape->GetFuncDesc(4, &shade), S_OK);
    EXPECT_EQ(shade->invkind, INVOKE_PROPERTYGET);
    EXPECT_EQ(shade->elemdescFunc.tdesc.vt, VT_I4) << "enumerations travel as long";
    // The reference equals the type's index in the library, and LMShade is type 0.
    EXPECT_EQ(shade->elemdescFunc.tdesc.hreftype, 0u) << "and name their type";
    shape->ReleaseFuncDesc(shade);
    FUNCDESC* beyond = nullptr;
    EXPECT_EQ(shape->GetFuncDesc(15, &beyond), TYPE_E_ELEMENTNOTFOUND);

    BSTR names[5] = {};
    UINT count = 0;
    // The member's name comes first and its parameters follow, without the retval one: four names
    // in five slots.
    ASSERT_EQ(circle->GetNames(4, names, 5, &count), S_OK);
    ASSERT_EQ(count, 4u);
    const char16_t* expected[] = {u"Move", u"dx", u"dy", u"steps"};
    for (UINT i = 0; i < count; ++i)
        EXPECT_EQ(takenText(names[i]), expected[i]);
    ASSERT_EQ(circle->GetNames(4, names, 2, &count), S_OK);
    EXPECT_EQ(count, 2u) << "as many as fit";
    takenText(names[0]);
    takenText(names[1]);
    EXPECT_EQ(circle->GetNames(99, names, 5, &count), TYPE_E_ELEMENTNOTFOUND);
    shape->Release();
    circle->Release();
}

TEST_F(TypeLibraryTest, CustomInterfacesShowEveryParameter)
{
    ITypeInfo* store = type(IID_IShapeStore);
    ASSERT_NE(store, nullptr);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(store->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->typekind, TKIND_INTERFACE);
    EXPECT_EQ(attributes->wTypeFlags, TYPEFLAG_FOLEAUTOMATION);
    // Three slots for IUnknown and one each for Count and Take, which is 40 bytes with 8-byte
    // pointers.
    EXPECT_EQ(attributes->cbSizeVft, 5 * sizeof(void*));
    store->ReleaseTypeAttr(attributes);
    FUNCDESC* take = nullptr;
    ASSERT_EQ(store->GetFuncDesc(1, &take), S_OK);
    EXPECT_EQ(take->funckind, FUNC_PUREVIRTUAL);
    EXPECT_EQ(take->elemdescFunc.tdesc.vt, VT_HRESULT);
    // Slots 0 to 2 belong to IUnknown and 3 to Count, so Take sits in slot 4, at byte 32 with
    // 8-byte pointers.
    EXPECT_EQ(take->oVft, static_cast<SHORT>(4 * sizeof(void*)));
    ASSERT_EQ(take->cParams, 2);
    // Unlike in the dispatch view, the out parameter stays in the list and the result is the
    // HRESULT. IShape derives from IDispatch, so a pointer to it is shown as VT_DISPATCH, by
    // reference because it is returned.
    EXPECT_EQ(take->lprgelemdescParam[1].tdesc.vt, VT_BYREF | VT_DISPATCH);
    EXPECT_EQ(take->lprgelemdescParam[1].tdesc.hreftype, 1u) << "IShape";
    EXPECT_EQ(take->lprgelemdescParam[1].paramdesc.wParamFlags, PARAMFLAG_FOUT);
    EXPECT_GE(take->memid, 0x60000000) << "members without id are numbered";
    store->ReleaseFuncDesc(take);
    store->Release();
}

TEST_F(TypeLibraryTest, EnumerationsAndCoclassesListTheirParts)
{
    ITypeInfo* shades = nullptr;
    // The enumeration is fetched by its index, 0, as the table of types above gives no guid for
    // it.
    ASSERT_EQ(library->GetTypeInfo(0, &shades), S_OK);
    const LONG values[] = {1, 2, 16};
    const char16_t* names[] = {u"lmLight", u"lmMiddle", u"lmDark"};
    for (UINT i = 0; i < 3; ++i) {
        VARDESC* constant = nullptr;
        ASSERT_EQ(shades->GetVarDesc(i, &constant), S_OK);
        EXPECT_EQ(constant->varkind, VAR_CONST);
        ASSERT_EQ(constant->lpvarValue->vt, VT_I4);
        EXPECT_EQ(constant->lpvarValue->lVal, values[i]);
        BSTR name = nullptr;
        UINT count = 0;
        // Constants have member ids too, so the name is found from the id in the description; a
        // constant has no parameters and one slot is enough.
        ASSERT_EQ(shades->GetNames(constant->memid, &name, 1, &count), S_OK);
        EXPECT_EQ(takenText(name), names[i]);
        shades->ReleaseVarDesc(constant);
    }
    VARDESC* beyond = nullptr;
    EXPECT_EQ(shades->GetVarDesc(3, &beyond), TYPE_E_ELEMENTNOTFOUND);
    // The parameter type is not const, hence the cast. The different case shows that constants,
    // like functions, are matched ignoring case.
    LPOLESTR middle[] = {const_cast<LPOLESTR>(u"LMMIDDLE")};
    MEMBERID id = 0;
    ASSERT_EQ(shades->GetIDsOfNames(middle, 1, &id), S_OK);
    BSTR doc = nullptr;
    ASSERT_EQ(shades->GetDocumentation(id, nullptr, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(takenText(doc), u"The middle shade");
    shades->Release();

    ITypeInfo* circle = type(CLSID_Circle);
    ASSERT_NE(circle, nullptr);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(circle->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->cImplTypes, 3);
    EXPECT_EQ(attributes->wTypeFlags, TYPEFLAG_FCANCREATE);
    circle->ReleaseTypeAttr(attributes);
    const GUID interfaces[] = {IID_ICircle, IID_IShapeStore, DIID_IShapeEvents};
    // Two entries carry the default flag because there is one default for each direction: ICircle
    // for calls into the object and IShapeEvents for the events it raises.
    const INT flags[] = {IMPLTYPEFLAG_FDEFAULT, 0, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE};
    for (UINT i = 0; i < 3; ++i) {
        HREFTYPE reference = 0;
        // 0 is an expected answer for IShapeStore, so the flag starts at -1 to show that it was
        // written.
        INT flag = -1;
        ASSERT_EQ(circle->GetRefTypeOfImplType(i, &reference), S_OK);
        ASSERT_EQ(circle->GetImplTypeFlags(i, &flag), S_OK);
        EXPECT_EQ(flag, flags[i]) << i;
        ITypeInfo* implemented = nullptr;
        ASSERT_EQ(circle->GetRefTypeInfo(reference, &implemented), S_OK);
        TYPEATTR* implementedAttributes = nullptr;
        ASSERT_EQ(implemented->GetTypeAttr(&implementedAttributes), S_OK);
        EXPECT_EQ(implementedAttributes->guid, interfaces[i]) << i;
        implemented->ReleaseTypeAttr(implementedAttributes);
        implemented->Release();
    }
    INT flag = 0;
    EXPECT_EQ(circle->GetImplTypeFlags(3, &flag), TYPE_E_ELEMENTNOTFOUND);
    ITypeInfo* none = nullptr;
    EXPECT_EQ(circle->GetRefTypeInfo(42, &none), TYPE_E_ELEMENTNOTFOUND);
    circle->Release();
}

// One request to GetIDsOfNames: the first name is a member and the rest are its parameters. The
// ids have one entry for each name, even when the call fails.
struct NameLookup {
    std::vector<const char16_t*> names;
    HRESULT status;
    std::vector<MEMBERID> ids;
};

// Adds the table of requests to the fixture, so each row runs with a freshly loaded library and
// its own leak check.
class GetIDsOfNamesTest : public TypeLibraryTest, public ::testing::WithParamInterface<NameLookup> {};

TEST_P(GetIDsOfNamesTest, MembersAndParametersGetTheirIds)
{
    const NameLookup& lookup = GetParam();
    ITypeInfo* circle = type(IID_ICircle);
    ASSERT_NE(circle, nullptr);
    std::vector<LPOLESTR> names;
    for (const char16_t* name : lookup.names)
        names.push_back(const_cast<LPOLESTR>(name));
    // Filled with a number that no row expects, so a slot the call skipped would show up in the
    // comparison.
    std::vector<MEMBERID> ids(names.size(), 12345);
    EXPECT_EQ(circle->GetIDsOfNames(names.data(), static_cast<UINT>(names.size()), ids.data()), lookup.status);
    EXPECT_EQ(ids, lookup.ids);
    circle->Release();
}

// Parameters are numbered by position from 0, so MOVE, DY, steps give 4, 1, 2. The retval
// parameter distance cannot be named. An unknown parameter gets MEMBERID_NIL while those after it
// are still resolved, as in 4, nil, 0, but an unknown member leaves all of its parameters nil as
// well.
INSTANTIATE_TEST_SUITE_P(Table, GetIDsOfNamesTest,
    ::testing::Values(NameLookup{{u"move"}, S_OK, {4}}, NameLookup{{u"MOVE", u"DY", u"steps"}, S_OK, {4, 1, 2}},
        NameLookup{{u"Width"}, S_OK, {2}}, NameLookup{{u"radius"}, S_OK, {20}},
        NameLookup{{u"Item", u"label"}, S_OK, {8, 1}}, NameLookup{{u"Name", u"value"}, S_OK, {0, 0}},
        NameLookup{{u"Move", u"distance"}, DISP_E_UNKNOWNNAME, {4, MEMBERID_NIL}},
        NameLookup{{u"nosuch"}, DISP_E_UNKNOWNNAME, {MEMBERID_NIL}},
        NameLookup{{u"nosuch", u"dx"}, DISP_E_UNKNOWNNAME, {MEMBERID_NIL, MEMBERID_NIL}},
        NameLookup{{u"Move", u"nosuch", u"dx"}, DISP_E_UNKNOWNNAME, {4, MEMBERID_NIL, 0}}));

} // namespace
