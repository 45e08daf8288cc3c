/*
 * Calls members of a fixture object through ITypeInfo::Invoke, as a scripting caller would, and
 * checks how the arguments are matched, completed and converted. A test lists its arguments in a
 * Call, which lays them out as DISPPARAMS; the fixture's invoke passes them on with a fresh result
 * and argument index. The test then compares the returned status and result with what the circle
 * recorded. Since variants, type infos and objects carry references, tear-down checks that the
 * counts have returned to where they began.
 */
#include "platform/com/TypeLibrary.h"

#include "tests/platform/com/TypeLibraryFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace typelibtest;
using namespace varianttest;

// Arguments as a caller lists them (first argument first); named ones come
// after the positional ones. DISPPARAMS wants them reversed.
class Call {
public:
    // Takes over the variant: the destructor clears it, so the caller must not clear it too.
    // Returning the call lets arguments be chained.
    Call& add(VARIANT value)
    {
        m_positional.push_back(value);
        return *this;
    }
    Call& named(DISPID id, VARIANT value)
    {
        m_named.emplace_back(id, value);
        return *this;
    }

    // Rebuilds the argument block on each use. For example, add(6) with named(2, "9") gives the
    // values {"9", 6} and the ids {2}. The result points into this Call, so it is valid until the
    // next use of this method or the end of the Call.
    DISPPARAMS* parameters()
    {
        m_arguments.clear();
        m_ids.clear();
        // Named values come first because the id at position i belongs to the value at position i.
        for (auto& [id, value] : m_named) {
            m_arguments.push_back(value);
            m_ids.push_back(id);
        }
        for (auto it = m_positional.rbegin(); it != m_positional.rend(); ++it)
            m_arguments.push_back(*it);
        // Addresses are taken only after both vectors are filled, since adding elements can move
        // their storage.
        m_parameters.rgvarg = m_arguments.data();
        m_parameters.rgdispidNamedArgs = m_ids.data();
        m_parameters.cArgs = static_cast<UINT>(m_arguments.size());
        m_parameters.cNamedArgs = static_cast<UINT>(m_ids.size());
        return &m_parameters;
    }

    // Clears the owning lists only. The argument block holds shallow copies of the same variants,
    // and clearing those as well would free each string twice. A VT_BYREF variant owns nothing, so
    // the storage it points to is left alone.
    ~Call()
    {
        for (VARIANT& value : m_positional)
            VariantClear(&value);
        for (auto& [id, value] : m_named)
            VariantClear(&value);
    }

private:
    std::vector<VARIANT> m_positional;
    std::vector<std::pair<DISPID, VARIANT>> m_named;
    std::vector<VARIANT> m_arguments;
    std::vector<DISPID> m_ids;
    DISPPARAMS m_parameters;
};

// Holds the library, the circle's type info and the object that the calls act on. The circle is a
// plain member, not a heap object, so its count starts at 1 and must be 1 again at the end.
class TypeInfoInvokeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        library = loadFixtureLibrary();
        ASSERT_NE(library, nullptr);
        circleType = typeInfoOf(library, IID_ICircle);
        ASSERT_NE(circleType, nullptr);
        // VariantClear reads the type first, so the variant must be initialised before invoke
        // clears it for the first time.
        VariantInit(&result);
    }
    void TearDown() override
    {
        // The result may hold a reference to an object, and the type info may keep the library
        // alive, so both go before the library's count is expected to reach 0.
        VariantClear(&result);
        circleType->Release();
        EXPECT_EQ(library->Release(), 0u);
        EXPECT_EQ(circle.refs, 1u) << "references taken by calls are given back";
    }

    HRESULT invoke(MEMBERID member, WORD flags, Call& call, EXCEPINFO* exception = nullptr)
    {
        // 99 lies beyond any argument list used here; finding it afterwards means Invoke reported
        // no index. Clearing the result likewise keeps an earlier call's value from passing for
        // this one's.
        argumentError = 99;
        VariantClear(&result);
        // The object must be passed as the very interface the type info describes, because members
        // are called through that interface's table.
        return circleType->Invoke(static_cast<ICircle*>(&circle), member, flags, call.parameters(), &result, exception,
            &argumentError);
    }

    MEMBERID idOf(const char16_t* name)
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        MEMBERID id = MEMBERID_NIL;
        EXPECT_EQ(circleType->GetIDsOfNames(names, 1, &id), S_OK);
        return id;
    }

    ITypeLib* library = nullptr;
    ITypeInfo* circleType = nullptr;
    TestCircle circle;
    VARIANT result;
    UINT argumentError = 99;
};

TEST_F(TypeInfoInvokeTest, PropertiesAreReadAndWrittenByName)
{
    // A caller may not know whether a name is a method or a property, so a read is accepted under
    // all three combinations, even as a method alone.
    for (WORD flags : {WORD{DISPATCH_PROPERTYGET}, WORD{DISPATCH_METHOD | DISPATCH_PROPERTYGET}, WORD{DISPATCH_METHOD}}) {
        Call none;
        ASSERT_EQ(invoke(idOf(u"name"), flags, none), S_OK) << flags;
        EXPECT_TRUE(isText(result, u"circle")) << describe(result);
        VariantClear(&result);
    }

    Call put;
    // Automation passes a property's new value as an argument named DISPID_PROPERTYPUT.
    put.named(DISPID_PROPERTYPUT, text(u"disc"));
    // The different case checks that member names are matched without regard to it.
    ASSERT_EQ(invoke(idOf(u"NAME"), DISPATCH_PROPERTYPUT, put), S_OK);
    EXPECT_EQ(circle.name, u"disc");
    EXPECT_EQ(result.vt, VT_EMPTY);

    // The value is converted to the declared type, named or not.
    Call width;
    width.named(DISPID_PROPERTYPUT, text(u" 12 "));
    // The text " 12 " becomes 12, blanks ignored. Further down, 7.5 becomes 8 and is not cut to 7.
    ASSERT_EQ(invoke(2, DISPATCH_PROPERTYPUT, width), S_OK);
    EXPECT_EQ(circle.width, 12);
    Call positionalWidth;
    positionalWidth.add(r8(7.5));
    ASSERT_EQ(invoke(2, DISPATCH_PROPERTYPUT, positionalWidth), S_OK);
    EXPECT_EQ(circle.width, 8);
    Call none;
    ASSERT_EQ(invoke(2, DISPATCH_PROPERTYGET, none), S_OK);
    EXPECT_TRUE(sameValue(result, i4(8)));

    // Inherited and own members both reach the object.
    Call radius;
    radius.named(DISPID_PROPERTYPUT, i2(3));
    ASSERT_EQ(invoke(idOf(u"Radius"), DISPATCH_PROPERTYPUT, radius), S_OK);
    EXPECT_EQ(circle.radius, 3.0);
}

TEST_F(TypeInfoInvokeTest, EnumerationsTravelAsLong)
{
    Call put;
    put.named(DISPID_PROPERTYPUT, i2(lmDark));
    // The enumeration goes in as a 16-bit value and is read back as VT_I4.
    ASSERT_EQ(invoke(3, DISPATCH_PROPERTYPUT, put), S_OK);
    EXPECT_EQ(circle.shade, lmDark);
    Call none;
    ASSERT_EQ(invoke(3, DISPATCH_PROPERTYGET, none), S_OK);
    EXPECT_TRUE(sameValue(result, i4(lmDark))) << describe(result);
}

// One call of Move with the outcome expected from it. The arguments are a function, so each run
// builds its own variants for its Call to own.
struct MoveCase {
    const char* name;
    std::function<void(Call&)> arguments;
    HRESULT status;
    UINT argumentError; // checked when the status names one argument
    // What the circle should have received; read only for rows that succeed, so failing rows fill
    // these with 0.
    LONG dx;
    VARTYPE dyType;
    SHORT steps;
};

// Parameter ids are positions: 0 is dx, 1 dy, 2 steps, 3 the return value. The argument index
// counts in the reversed list: with three positional arguments a bad dx is at 2 and a bad steps at
// 0, while a named argument sits in front, at 0. An index of 99 means it isn't checked. Giving no
// arguments at all is a wrong count, but naming only steps leaves dx as a missing required
// parameter. A steps of 70000 overflows because it is a 16-bit value.
const MoveCase moveCases[] = {
    {"dx only: dy missing, steps default", [](Call& c) { c.add(i4(4)); }, S_OK, 99, 4, VT_ERROR, -1},
    {"all three", [](Call& c) { c.add(i4(2)).add(text(u"x")).add(i2(5)); }, S_OK, 99, 2, VT_BSTR, 5},
    {"steps named, dy skipped", [](Call& c) { c.add(i4(6)).named(2, text(u"9")); }, S_OK, 99, 6, VT_ERROR, 9},
    {"everything named", [](Call& c) { c.named(1, r8(1.0)).named(0, r8(3.0)); }, S_OK, 99, 3, VT_R8, -1},
    {"explicitly missing steps takes the default",
        [](Call& c) { c.add(i4(1)).add(i4(0)).add(error(DISP_E_PARAMNOTFOUND)); }, S_OK, 99, 1, VT_I4, -1},
    {"too many", [](Call& c) { c.add(i4(1)).add(i4(2)).add(i4(3)).add(i4(4)); }, DISP_E_BADPARAMCOUNT, 99, 0, 0, 0},
    {"none", [](Call&) {}, DISP_E_BADPARAMCOUNT, 99, 0, 0, 0},
    {"required dx missing among named", [](Call& c) { c.named(2, i2(1)); }, DISP_E_PARAMNOTOPTIONAL, 99, 0, 0, 0},
    {"required dx marked missing", [](Call& c) { c.add(error(DISP_E_PARAMNOTFOUND)); }, DISP_E_PARAMNOTOPTIONAL, 0, 0, 0, 0},
    {"dx is not a number", [](Call& c) { c.add(text(u"abc")).add(i4(0)).add(i2(1)); }, DISP_E_TYPEMISMATCH, 2, 0, 0, 0},
    {"steps overflows", [](Call& c) { c.add(i4(1)).add(i4(0)).add(i4(70000)); }, DISP_E_OVERFLOW, 0, 0, 0, 0},
    {"named steps is not a number", [](Call& c) { c.add(i4(1)).named(2, text(u"many")); }, DISP_E_TYPEMISMATCH, 0, 0, 0, 0},
    {"unknown named parameter", [](Call& c) { c.add(i4(1)).named(7, i4(0)); }, DISP_E_PARAMNOTFOUND, 0, 0, 0, 0},
    {"named twice", [](Call& c) { c.add(i4(1)).named(0, i4(2)); }, DISP_E_PARAMNOTFOUND, 0, 0, 0, 0},
    {"retval cannot be named", [](Call& c) { c.add(i4(1)).named(3, i4(2)); }, DISP_E_PARAMNOTFOUND, 0, 0, 0, 0},
};

class MoveTest : public TypeInfoInvokeTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, ArgumentsArePlacedCompletedAndConverted)
{
    const MoveCase& c = GetParam();
    Call call;
    c.arguments(call);
    ASSERT_EQ(invoke(idOf(u"Move"), DISPATCH_METHOD, call), c.status);
    if (c.status != S_OK) {
        if (c.argumentError != 99) {
            EXPECT_EQ(argumentError, c.argumentError) << "the argument's index in rgvarg";
        }
        // A failed call must leave the result empty.
        EXPECT_EQ(result.vt, VT_EMPTY);
        return;
    }
    EXPECT_EQ(circle.lastDx, c.dx);
    EXPECT_EQ(circle.lastDy.vt, c.dyType);
    // A skipped optional variant reaches the member as an error value with this code, which is how
    // the member can tell it from a real argument.
    if (c.dyType == VT_ERROR) {
        EXPECT_EQ(circle.lastDy.scode, DISP_E_PARAMNOTFOUND);
    }
    EXPECT_EQ(circle.lastSteps, c.steps);
    // Move returns dx * 1.5, so a dx of 4 gives 6.0; this shows that the return value travels back
    // through the result.
    EXPECT_TRUE(sameValue(result, r8(c.dx * 1.5))) << describe(result);
}

// Rows are named by index because their descriptions contain blanks and punctuation, which test
// names can't have.
INSTANTIATE_TEST_SUITE_P(Table, MoveTest, ::testing::ValuesIn(moveCases),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return "case_" + std::to_string(info.index); });

TEST_F(TypeInfoInvokeTest, MembersAreChosenByIdAndKindOfCall)
{
    Call none;
    EXPECT_EQ(invoke(99, DISPATCH_METHOD, none), DISP_E_MEMBERNOTFOUND);
    Call value;
    // The same well-formed value is used for both refusals, so only the kind of call can be at
    // fault.
    value.named(DISPID_PROPERTYPUT, i4(1));
    EXPECT_EQ(invoke(2, DISPATCH_PROPERTYPUTREF, value), DISP_E_MEMBERNOTFOUND) << "Width has no putref";
    EXPECT_EQ(invoke(4, DISPATCH_PROPERTYPUT, value), DISP_E_MEMBERNOTFOUND) << "Move is a method";
    Call noValue;
    EXPECT_EQ(invoke(2, DISPATCH_PROPERTYPUT, noValue), DISP_E_BADPARAMCOUNT);
    // This member returns nothing, so success still leaves the result empty.
    ASSERT_EQ(invoke(10, DISPATCH_METHOD, none), S_OK);
    EXPECT_EQ(circle.resets, 1);
    EXPECT_EQ(result.vt, VT_EMPTY);

    // A property with a parameter, whose second one has a default.
    Call index;
    index.add(i4(2));
    // Only the index is given, so the default "first" fills the second parameter; the next call
    // replaces it with "last".
    ASSERT_EQ(invoke(8, DISPATCH_PROPERTYGET, index), S_OK);
    EXPECT_TRUE(isText(result, u"first#2")) << describe(result);
    Call both;
    both.add(i4(3)).add(text(u"last"));
    ASSERT_EQ(invoke(8, DISPATCH_METHOD | DISPATCH_PROPERTYGET, both), S_OK);
    EXPECT_TRUE(isText(result, u"last#3")) << describe(result);
}

TEST_F(TypeInfoInvokeTest, ArgumentsAreConvertedToDatesCurrencyAndBooleans)
{
    Call call;
    call.add(text(u"2/29/2024")).add(text(u"12.5")).add(text(u"true"));
    ASSERT_EQ(invoke(9, DISPATCH_METHOD, call), S_OK);
    // Dates count days from 30 December 1899: 1 January 2024 is 45292, and 59 days later is 29
    // February, 45351. Currency is scaled by 10000, so 12.5 is stored as 125000.
    EXPECT_EQ(circle.lastWhen, 45351.0);
    EXPECT_EQ(circle.lastAmount, 125000);
    EXPECT_EQ(circle.lastExact, VARIANT_TRUE);
    EXPECT_TRUE(isText(result, u"described"));
}

TEST_F(TypeInfoInvokeTest, ReferencesReachTheCallersStorage)
{
    LONG number = 5;
    VARIANT_BOOL flag = VARIANT_FALSE;
    Call exact;
    VARIANT numberReference = make(VT_BYREF | VT_I4);
    numberReference.plVal = &number;
    VARIANT flagReference = make(VT_BYREF | VT_BOOL);
    flagReference.pboolVal = &flag;
    // The flag's reference is used again in later calls. That works because clearing a reference
    // variant doesn't touch the variable behind it.
    exact.add(numberReference).add(flagReference);
    ASSERT_EQ(invoke(6, DISPATCH_METHOD, exact), S_OK);
    EXPECT_EQ(number, -5);
    EXPECT_EQ(flag, VARIANT_TRUE);

    // A variant passed by reference takes the written value; a value
    // passed plainly is converted for the call and left as it was.
    VARIANT holder = i2(8);
    Call mixed;
    VARIANT holderReference = make(VT_BYREF | VT_VARIANT);
    holderReference.pvarVal = &holder;
    mixed.add(holderReference).add(boolean(true));
    ASSERT_EQ(invoke(6, DISPATCH_METHOD, mixed), S_OK);
    // The holder changes its type as well as its value: a 16-bit 8 comes back as a 32-bit -8.
    EXPECT_TRUE(sameValue(holder, i4(-8))) << describe(holder);

    double wrong = 1;
    Call mismatch;
    VARIANT wrongReference = make(VT_BYREF | VT_R8);
    wrongReference.pdblVal = &wrong;
    mismatch.add(i4(1)).add(wrongReference);
    // A plain value could be converted, but writing a boolean through a pointer to a double can't
    // be. The second of two arguments is at index 0.
    EXPECT_EQ(invoke(6, DISPATCH_METHOD, mismatch), DISP_E_TYPEMISMATCH) << "references must have the declared type";
    EXPECT_EQ(argumentError, 0u);

    // An optional variant reference: missing, or the caller's own variant.
    Call alone;
    alone.add(text(u"left out"));
    ASSERT_EQ(invoke(11, DISPATCH_METHOD, alone), S_OK);
    EXPECT_TRUE(circle.noteMissing);
    VARIANT extra = i4(1);
    VARIANT extraReference = make(VT_BYREF | VT_VARIANT);
    extraReference.pvarVal = &extra;
    Call given;
    given.add(text(u"written")).add(extraReference);
    ASSERT_EQ(invoke(11, DISPATCH_METHOD, given), S_OK);
    EXPECT_FALSE(circle.noteMissing);
    EXPECT_TRUE(isText(extra, u"written")) << describe(extra);
    // The member's text now lives in the test's own variant. The Call doesn't free it, so the test
    // has to.
    VariantClear(&extra);

    Call dangling;
    dangling.add(make(VT_BYREF | VT_I4)).add(flagReference);
    EXPECT_EQ(invoke(6, DISPATCH_METHOD, dangling), E_INVALIDARG) << "a reference without storage";
    // The first of two arguments is at index 1 once the list is reversed.
    EXPECT_EQ(argumentError, 1u);
}

TEST_F(TypeInfoInvokeTest, InterfaceArgumentsAreAskedForTheirInterface)
{
    // Declared before the Calls that refer to it, so it is destroyed after them and their variants
    // can still release it.
    TestCircle other;
    Call set;
    VARIANT partner = make(VT_DISPATCH);
    partner.pdispVal = static_cast<ICircle*>(&other);
    other.AddRef(); // the call's variant holds one
    set.named(DISPID_PROPERTYPUT, partner);
    ASSERT_EQ(invoke(5, DISPATCH_PROPERTYPUTREF, set), S_OK);
    // The argument came in as an IDispatch pointer; the member must receive the object's IShape.
    EXPECT_EQ(circle.partner, static_cast<IShape*>(&other));

    Call none;
    ASSERT_EQ(invoke(5, DISPATCH_PROPERTYGET, none), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    EXPECT_EQ(result.pdispVal, static_cast<IDispatch*>(&other));
    VariantClear(&result);

    CountedObject stranger(true);
    Call wrong;
    VARIANT strange = make(VT_DISPATCH);
    strange.pdispVal = &stranger;
    stranger.AddRef();
    wrong.named(DISPID_PROPERTYPUT, strange);
    // This object can be passed as IDispatch but doesn't offer the interface the property wants.
    // The property must keep its earlier partner.
    EXPECT_EQ(invoke(5, DISPATCH_PROPERTYPUTREF, wrong), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argumentError, 0u);
    EXPECT_EQ(circle.partner, static_cast<IShape*>(&other));

    // The custom interface hands the shape out through an [out] pointer.
    ITypeInfo* storeType = typeInfoOf(library, IID_IShapeStore);
    ASSERT_NE(storeType, nullptr);
    IDispatch* taken = nullptr;
    VARIANT out = make(VT_BYREF | VT_DISPATCH);
    out.ppdispVal = &taken;
    Call take;
    take.add(i4(0)).add(out);
    // The parameters point into the Call, which therefore has to outlive this invocation.
    DISPPARAMS* parameters = take.parameters();
    ASSERT_EQ(storeType->Invoke(static_cast<IShapeStore*>(&circle), 0x60000001, DISPATCH_METHOD, parameters, &result,
                  nullptr, nullptr),
        S_OK);
    EXPECT_EQ(taken, static_cast<IDispatch*>(&other));
    // The pointer handed out carries its own reference, and the Call won't release it because its
    // variant is only a reference to the variable.
    taken->Release();
    Call count;
    ASSERT_EQ(storeType->Invoke(static_cast<IShapeStore*>(&circle), 0x60000000, DISPATCH_METHOD, count.parameters(),
                  &result, nullptr, nullptr),
        S_OK);
    EXPECT_TRUE(sameValue(result, i4(1)));
    storeType->Release();

    // The circle belongs to the fixture and outlives both local objects, so it must let go of its
    // partner here. Each object then has two references: its initial one and the one in its Call.
    circle.putref_Partner(nullptr);
    EXPECT_EQ(other.refs, 2u) << "only the call's own variant still holds it";
    EXPECT_EQ(stranger.refs, 2u);
}

TEST_F(TypeInfoInvokeTest, AFailingMemberReportsItsErrorInformation)
{
    constexpr HRESULT failure = MakeHResult(0x80040205u);
    Call call;
    call.add(i4(failure));
    EXCEPINFO exception;
    // With an EXCEPINFO to fill, the status is the general DISP_E_EXCEPTION and the member's own
    // code moves into scode.
    ASSERT_EQ(invoke(7, DISPATCH_METHOD, call, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, failure);
    EXPECT_EQ(textOf(exception.bstrSource), u"TestCircle");
    EXPECT_EQ(textOf(exception.bstrDescription), u"The shape failed.");
    EXPECT_EQ(exception.dwHelpContext, 77u);
    // The strings in the EXCEPINFO belong to the caller.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    IErrorInfo* left = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE) << "the error information was taken";

    Call plain;
    plain.add(i4(E_ACCESSDENIED));
    EXPECT_EQ(invoke(7, DISPATCH_METHOD, plain), E_ACCESSDENIED) << "without EXCEPINFO the member's result";
    // Here the error information stays with the thread. Fetching it shows that and also removes
    // it, so later tests don't find it.
    ASSERT_EQ(GetErrorInfo(0, &left), S_OK);
    left->Release();
}

TEST_F(TypeInfoInvokeTest, DispinterfacesAreNotCalledThroughTheirTypes)
{
    ITypeInfo* events = typeInfoOf(library, DIID_IShapeEvents);
    ASSERT_NE(events, nullptr);
    Call call;
    call.add(i4(1)).add(i4(2));
    // A dispinterface describes ids only and has no members in an interface table to call, so the
    // type info declines.
    EXPECT_EQ(events->Invoke(static_cast<ICircle*>(&circle), 1, DISPATCH_METHOD, call.parameters(), &result, nullptr, nullptr),
        E_NOTIMPL);
    events->Release();
}

TEST_F(TypeInfoInvokeTest, ByNameThroughGetIDsOfNames)
{
    // The first name is the member and the rest are its parameters, in any order and case. STEPS
    // yields 2 and dx yields 0, which then serve as ids for the named arguments.
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"move"), const_cast<LPOLESTR>(u"STEPS"), const_cast<LPOLESTR>(u"dx")};
    MEMBERID ids[3] = {};
    ASSERT_EQ(circleType->GetIDsOfNames(names, 3, ids), S_OK);
    Call call;
    call.named(ids[1], i4(4)).named(ids[2], i4(10));
    ASSERT_EQ(invoke(ids[0], DISPATCH_METHOD, call), S_OK);
    EXPECT_EQ(circle.lastDx, 10);
    EXPECT_EQ(circle.lastSteps, 4);
    EXPECT_TRUE(sameValue(result, r8(15.0)));
}

} // namespace
