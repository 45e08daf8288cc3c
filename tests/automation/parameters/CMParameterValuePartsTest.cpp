// The parameter values a host builds, driven through their interfaces and
// through IDispatch by names, as a host without the headers drives them.
#include "automation/parameters/CMParameterValue.h"
#include "automation/parameters/CMParameterValueInfo.h"
#include "automation/parameters/CMParameterValueInfos.h"
#include "automation/parameters/CMParameterValues.h"

#include "foundation/module/PEApp.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/IEnumVARIANT.h"
#include "typelib/Lumora/IParameterValue.h"
#include "typelib/Lumora/IParameterValueInfo.h"
#include "typelib/Lumora/IParameterValueInfos.h"
#include "typelib/Lumora/IParameterValues.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The locale the tests hand to GetIDsOfNames and Invoke, US English.
constexpr LCID EnglishLocale = 0x409;

// Takes over the lock that getInterfaceAndLock puts on the object, so callers can pass a bare
// `new` and never delete it. The static_cast checks nothing at run time: Interface and iid must
// name the same interface, or calls go through the wrong table.
template <class Interface, class Object> ComPtr<Interface> faceOf(Object* object, REFIID iid)
{
    return ComPtr<Interface>::adopt(static_cast<Interface*>(object->getInterfaceAndLock(iid, TRUE)));
}

// A VT_I4 variant owns no memory, so callers need no VariantClear for it.
VARIANT longArgument(LONG number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    return value;
}

class ParameterValuePartsTest : public ::testing::Test {
protected:
    // As a fixture member it is built before the test body and outlives every COM pointer local to
    // that body.
    PEApp m_module;
};

TEST_F(ParameterValuePartsTest, AValueKeepsWhatItIsGivenAndAnswersRangeAsAnAutomationBoolean)
{
    auto value = faceOf<IParameterValue>(new CMParameterValue, IID_IParameterValue);
    VARIANT read;
    VariantInit(&read);
    ASSERT_EQ(value->get_StartValue(&read), S_OK);
    EXPECT_EQ(read.vt, VT_EMPTY) << "empty at creation";
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"North");
    ASSERT_EQ(value->put_StartValue(text), S_OK);
    // The caller's string is freed before the value is read back, so the read below can only
    // succeed from a copy the value made for itself.
    VariantClear(&text);
    ASSERT_EQ(value->get_StartValue(&read), S_OK);
    ASSERT_EQ(read.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(read.bstrVal), u"North") << "a copy the caller owns";
    VariantClear(&read);

    // Any nonzero input has to come back as VARIANT_TRUE, which is -1: 5 reads as -1, 0 stays 0,
    // and -1 stays -1.
    const struct {
        VARIANT_BOOL given;
        VARIANT_BOOL read;
    } ranges[] = {{5, VARIANT_TRUE}, {0, VARIANT_FALSE}, {VARIANT_TRUE, VARIANT_TRUE}};
    for (const auto& range : ranges) {
        ASSERT_EQ(value->put_RangeValue(range.given), S_OK);
        // 3 is neither automation boolean, so a getter that returned S_OK without writing its
        // output would fail the comparison.
        VARIANT_BOOL flag = 3;
        ASSERT_EQ(value->get_RangeValue(&flag), S_OK);
        EXPECT_EQ(flag, range.read);
    }
    ASSERT_EQ(value->put_rangeInfo(static_cast<LMRangeInfo>(lmRangeIncludeUpperBound | lmRangeNoLowerBound)), S_OK);
    LMRangeInfo info{};
    ASSERT_EQ(value->get_rangeInfo(&info), S_OK);
    EXPECT_EQ(info, 9) << "kept unchecked";

    auto support = ComPtr<ISupportErrorInfo>::query(value.get(), IID_ISupportErrorInfo);
    ASSERT_TRUE(support);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IParameterValue), S_OK);
    // Error support is answered per interface: a value says yes for its own interface and S_FALSE
    // for that of the collection.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IParameterValues), S_FALSE);
}

TEST_F(ParameterValuePartsTest, AHostReachesTheValueByNamesThroughIDispatch)
{
    auto value = faceOf<IParameterValue>(new CMParameterValue, IID_IParameterValue);
    auto dispatch = ComPtr<IDispatch>::query(value.get(), IID_IDispatch);
    ASSERT_TRUE(dispatch);
    // GetIDsOfNames takes pointers to writable text, so the name sits in a string object instead
    // of a literal.
    std::u16string name(u"EndValue");
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(GUID_NULL, names, 1, EnglishLocale, &id), S_OK);
    EXPECT_EQ(id, 0x2d6);

    VARIANT given = longArgument(42);
    // A property put passes the new value as a named argument whose id is DISPID_PROPERTYPUT. The
    // counts that follow are therefore one argument in all, one of them named.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS put{&given, &putId, 1, 1};
    ASSERT_EQ(dispatch->Invoke(id, GUID_NULL, EnglishLocale, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr),
        S_OK);
    VARIANT read;
    VariantInit(&read);
    // Reading through the interface shows that the put by name reached the same property that
    // get_EndValue answers from.
    ASSERT_EQ(value->get_EndValue(&read), S_OK);
    EXPECT_EQ(read.vt, VT_I4);
    EXPECT_EQ(read.lVal, 42);
}

TEST_F(ParameterValuePartsTest, AnInfoHoldsItsNameAndValuesAndTheCollectionsCountFromOne)
{
    auto info = faceOf<IParameterValueInfo>(new CMParameterValueInfo, IID_IParameterValueInfo);
    // Starts as a non-null pointer that is no BSTR, so the getter has to overwrite it without
    // reading or freeing it. A new info must hand back an allocated string of length 0, not null.
    BSTR name = reinterpret_cast<BSTR>(this);
    ASSERT_EQ(info->get_parameterName(&name), S_OK);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(SysStringLen(name), 0u);
    SysFreeString(name);
    // By convention a null BSTR stands for an empty string, so a put must accept it.
    ASSERT_EQ(info->put_parameterName(nullptr), S_OK);
    BSTR given = SysAllocString(u"@Region");
    ASSERT_EQ(info->put_parameterName(given), S_OK);
    SysFreeString(given);
    ASSERT_EQ(info->get_parameterName(&name), S_OK);
    EXPECT_EQ(std::u16string(name), u"@Region");
    SysFreeString(name);

    ComPtr<IParameterValues> none;
    ASSERT_EQ(info->get_ParameterValues(none.out()), S_OK);
    EXPECT_FALSE(none) << "no collection held at creation";
    auto values = faceOf<IParameterValues>(new CMParameterValues, IID_IParameterValues);
    auto first = faceOf<IParameterValue>(new CMParameterValue, IID_IParameterValue);
    auto second = faceOf<IParameterValue>(new CMParameterValue, IID_IParameterValue);
    // After the three calls the order is first, second, first: the count is 3 and index 2 gives
    // second.
    ASSERT_EQ(values->Add(first.get()), S_OK);
    ASSERT_EQ(values->Add(second.get()), S_OK);
    ASSERT_EQ(values->Add(first.get()), S_OK) << "the same value may come twice";
    ASSERT_EQ(info->put_ParameterValues(values.get()), S_OK);
    ComPtr<IParameterValues> held;
    ASSERT_EQ(info->get_ParameterValues(held.out()), S_OK);
    EXPECT_EQ(held.get(), values.get());

    LONG count = 0;
    ASSERT_EQ(values->get_Count(&count), S_OK);
    EXPECT_EQ(count, 3);
    ComPtr<IParameterValue> item;
    ASSERT_EQ(values->get_Item(2, item.out()), S_OK);
    EXPECT_EQ(item.get(), second.get());
    // The indexes just outside 1 to 3. A refused call must also leave the output pointer empty.
    for (const LONG index : {0L, 4L}) {
        ComPtr<IParameterValue> outside;
        EXPECT_EQ(values->get_Item(index, outside.out()), DISP_E_BADINDEX);
        EXPECT_FALSE(outside);
    }

    // The enumerator walks a snapshot: a later change does not reach it.
    ComPtr<IUnknown> enumeration;
    ASSERT_EQ(values->get__NewEnum(enumeration.out()), S_OK);
    ASSERT_EQ(values->Delete(1), S_OK);
    // Two values remain after the first Delete, so 9 is out of range, and the refused call must
    // not alter the count.
    EXPECT_EQ(values->Delete(9), DISP_E_BADINDEX);
    ASSERT_EQ(values->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);
    auto enumerator = ComPtr<IEnumVARIANT>::query(enumeration.get(), IID_IEnumVARIANT);
    ASSERT_TRUE(enumerator);
    int walked = 0;
    VARIANT next;
    VariantInit(&next);
    // Next may be given a null fetched count only because one item is asked for at a time.
    // Clearing each variant releases its reference before the next item is written over it.
    while (enumerator->Next(1, &next, nullptr) == S_OK) {
        ++walked;
        VariantClear(&next);
    }
    EXPECT_EQ(walked, 3);
}

TEST_F(ParameterValuePartsTest, TheInfosCollectionTakesInfos)
{
    auto infos = faceOf<IParameterValueInfos>(new CMParameterValueInfos, IID_IParameterValueInfos);
    auto info = faceOf<IParameterValueInfo>(new CMParameterValueInfo, IID_IParameterValueInfo);
    // A null item is refused with E_POINTER, and the info added next still lands at index 1.
    EXPECT_EQ(infos->Add(nullptr), E_POINTER);
    ASSERT_EQ(infos->Add(info.get()), S_OK);
    ComPtr<IParameterValueInfo> item;
    ASSERT_EQ(infos->get_Item(1, item.out()), S_OK);
    EXPECT_EQ(item.get(), info.get());
    auto support = ComPtr<ISupportErrorInfo>::query(infos.get(), IID_ISupportErrorInfo);
    ASSERT_TRUE(support);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IParameterValueInfos), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IParameterValueInfo), S_FALSE);
}

} // namespace
