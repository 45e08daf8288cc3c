// The late-bound face of an OLE font (IFontDisp): the properties by name
// and dispid, gets and puts through Invoke reaching the same font and its
// sinks, and the faults of a call.
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/IPropertyNotifySink.h"
#include "platform/com/OleFont.h"
#include "tests/support/RecordingNotifySink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Arial 10.5 pt, bold, charset 1, italic and strikethrough.
ComPtr<IFontDisp> fontDispatchFont()
{
    // CY counts ten-thousandths, so 105000 is 10.5 points. The name field is a non-const pointer,
    // hence the cast of the literal.
    FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(u"Arial"), CY{105000}, 700, 1, TRUE, FALSE, TRUE};
    IFontDisp* face = nullptr;
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&face)), S_OK);
    // Creation hands out a reference that the caller owns, so the pointer is adopted here and
    // released by the ComPtr.
    return ComPtr<IFontDisp>::adopt(face);
}

// Initialises result itself, without clearing it first, so a VARIANT that still holds a string
// must not be passed in. A string that comes back belongs to the caller, who frees it with
// VariantClear.
HRESULT fontDispatchGet(IFontDisp& face, DISPID member, VARIANT& result)
{
    DISPPARAMS none{};
    VariantInit(&result);
    return face.Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
}

// A property put carries its new value as one argument named DISPID_PROPERTYPUT, and Invoke is
// given exactly that shape here. The VARIANT is passed as a plain copy, so a string in it still
// belongs to the caller after the call.
HRESULT fontDispatchPut(IFontDisp& face, DISPID member, VARIANT value, UINT* argumentError = nullptr)
{
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{&value, &named, 1, 1};
    return face.Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYPUT, &parameters, nullptr, nullptr, argumentError);
}

// Builds a VARIANT without owned memory. For VT_CY the number is the raw ten-thousandths; for
// VT_BOOL a non-zero number becomes VARIANT_TRUE, which is -1. Types other than VT_CY, VT_BOOL and
// VT_I2 land in lVal, which suits VT_I4.
VARIANT fontDispatchValue(VARTYPE type, int64_t number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    if (type == VT_CY)
        value.cyVal.int64 = number;
    else if (type == VT_BOOL)
        value.boolVal = number ? VARIANT_TRUE : VARIANT_FALSE;
    else if (type == VT_I2)
        value.iVal = static_cast<SHORT>(number);
    else
        value.lVal = static_cast<LONG>(number);
    return value;
}

TEST(OleFontDispatchTest, TheFaceIsTheSameObjectAsTheFont)
{
    const ComPtr<IFontDisp> face = fontDispatchFont();
    ASSERT_TRUE(face);
    // IFontDisp adds no methods to IDispatch, so both interfaces can share one pointer, and the
    // way over IFont must lead back to it.
    const ComPtr<IDispatch> dispatch = ComPtr<IDispatch>::query(face.get(), IID_IDispatch);
    EXPECT_EQ(dispatch.get(), face.get());
    const ComPtr<IFont> font = ComPtr<IFont>::query(face.get(), IID_IFont);
    ASSERT_TRUE(font);
    const ComPtr<IFontDisp> back = ComPtr<IFontDisp>::query(font.get(), IID_IFontDisp);
    EXPECT_EQ(back.get(), face.get());
    // Starting at 7 shows that the call writes the count. Zero means that callers get no type
    // information and must go through GetIDsOfNames.
    UINT count = 7;
    EXPECT_EQ(face->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
}

TEST(OleFontDispatchTest, NamesGiveTheStandardDispids)
{
    struct Case {
        const char16_t* name;
        DISPID expected;
    };
    // 1 is left out of the numbering. Lower-case bold and upper-case CHARSET show that case is
    // ignored, and Boldly shows that a known name as a prefix is not enough.
    const Case cases[] = {
        {u"Name", 0}, {u"Size", 2}, {u"Bold", 3}, {u"Italic", 4}, {u"Underline", 5}, {u"Strikethrough", 6},
        {u"Weight", 7}, {u"Charset", 8}, {u"bold", 3}, {u"CHARSET", 8}, {u"Colour", DISPID_UNKNOWN},
        {u"Boldly", DISPID_UNKNOWN}, {u"", DISPID_UNKNOWN},
    };
    const ComPtr<IFontDisp> face = fontDispatchFont();
    ASSERT_TRUE(face);
    for (const Case& c : cases) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
        DISPID id = 99;
        EXPECT_EQ(face->GetIDsOfNames(IID_NULL, names, 1, 0, &id), c.expected == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK)
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        EXPECT_EQ(id, c.expected);
    }
    // The first name is the member and the rest are parameter names. The member is still resolved
    // to 2 although the unknown parameter makes the whole call fail.
    LPOLESTR withParameter[] = {const_cast<LPOLESTR>(u"Size"), const_cast<LPOLESTR>(u"value")};
    DISPID ids[2] = {99, 99};
    EXPECT_EQ(face->GetIDsOfNames(IID_NULL, withParameter, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN) << "the properties take no named parameters";
    EXPECT_EQ(face->GetIDsOfNames(IID_NULL, nullptr, 1, 0, ids), E_POINTER);
    EXPECT_EQ(face->GetIDsOfNames(IID_IFont, withParameter, 1, 0, ids), DISP_E_UNKNOWNINTERFACE);
}

TEST(OleFontDispatchTest, GetsAnswerTheDescription)
{
    struct Case {
        DISPID member;
        VARTYPE type;
        int64_t number;
    };
    const Case cases[] = {
        {DISPID_FONT_SIZE, VT_CY, 105000}, {DISPID_FONT_BOLD, VT_BOOL, 1}, {DISPID_FONT_ITALIC, VT_BOOL, 1},
        {DISPID_FONT_UNDER, VT_BOOL, 0}, {DISPID_FONT_STRIKE, VT_BOOL, 1}, {DISPID_FONT_WEIGHT, VT_I2, 700},
        {DISPID_FONT_CHARSET, VT_I2, 1},
    };
    const ComPtr<IFontDisp> face = fontDispatchFont();
    ASSERT_TRUE(face);
    for (const Case& c : cases) {
        VARIANT result;
        ASSERT_EQ(fontDispatchGet(*face, c.member, result), S_OK) << c.member;
        ASSERT_EQ(result.vt, c.type) << c.member;
        // VARIANT_TRUE is -1 and is mapped to the table's 1; the CY is compared in raw
        // ten-thousandths.
        const int64_t read = c.type == VT_CY ? result.cyVal.int64
            : c.type == VT_BOOL              ? (result.boolVal == VARIANT_TRUE ? 1 : result.boolVal)
                                             : result.iVal;
        EXPECT_EQ(read, c.number) << c.member;
    }
    VARIANT name;
    ASSERT_EQ(fontDispatchGet(*face, DISPID_FONT_NAME, name), S_OK);
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(name.bstrVal, SysStringLen(name.bstrVal)), u"Arial");
    VariantClear(&name);
}

TEST(OleFontDispatchTest, PutsChangeTheFontAndTellItsSinks)
{
    struct Case {
        DISPID member;
        VARIANT value;
        // The type a get answers with, which can differ from the type put: 9 as VT_I4 is converted
        // to currency and reads back as VT_CY 90000.
        VARTYPE readType;
        int64_t expected;
    };
    // The rows run in order on one font, so a later row builds on the earlier ones: clearing bold
    // sets weight 400 before the weight row sets 600.
    const Case cases[] = {
        {DISPID_FONT_SIZE, fontDispatchValue(VT_CY, 120000), VT_CY, 120000},
        {DISPID_FONT_SIZE, fontDispatchValue(VT_I4, 9), VT_CY, 90000},
        {DISPID_FONT_BOLD, fontDispatchValue(VT_BOOL, 0), VT_I2, 400},
        {DISPID_FONT_ITALIC, fontDispatchValue(VT_BOOL, 0), VT_BOOL, 0},
        {DISPID_FONT_UNDER, fontDispatchValue(VT_I4, 1), VT_BOOL, 1},
        {DISPID_FONT_STRIKE, fontDispatchValue(VT_BOOL, 0), VT_BOOL, 0},
        {DISPID_FONT_WEIGHT, fontDispatchValue(VT_I4, 600), VT_I2, 600},
        {DISPID_FONT_CHARSET, fontDispatchValue(VT_I2, 2), VT_I2, 2},
    };
    const ComPtr<IFontDisp> face = fontDispatchFont();
    ASSERT_TRUE(face);
    const ComPtr<IConnectionPointContainer> container
        = ComPtr<IConnectionPointContainer>::query(face.get(), IID_IConnectionPointContainer);
    ASSERT_TRUE(container);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID_IPropertyNotifySink, point.out()), S_OK);
    RecordingNotifySink sink;
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    for (const Case& c : cases) {
        sink.changed.clear();
        ASSERT_EQ(fontDispatchPut(*face, c.member, c.value), S_OK) << c.member;
        // One put gives exactly one notification, so clearing bold reports the bold dispid and no
        // second one for the weight that changes with it.
        EXPECT_EQ(sink.changed, std::vector<DISPID>{c.member});
        // Bold is read back as the weight it set.
        const DISPID readMember = c.member == DISPID_FONT_BOLD ? DISPID_FONT_WEIGHT : c.member;
        VARIANT result;
        ASSERT_EQ(fontDispatchGet(*face, readMember, result), S_OK);
        ASSERT_EQ(result.vt, c.readType) << c.member;
        const int64_t read = c.readType == VT_CY ? result.cyVal.int64
            : c.readType == VT_BOOL              ? (result.boolVal == VARIANT_TRUE ? 1 : result.boolVal)
                                                 : result.iVal;
        EXPECT_EQ(read, c.expected) << c.member;
    }
    VARIANT name;
    VariantInit(&name);
    name.vt = VT_BSTR;
    name.bstrVal = SysAllocString(u"Courier New");
    sink.changed.clear();
    ASSERT_EQ(fontDispatchPut(*face, DISPID_FONT_NAME, name), S_OK);
    // Clearing the argument before reading back shows that the font keeps its own copy of the
    // name.
    VariantClear(&name);
    EXPECT_EQ(sink.changed, std::vector<DISPID>{DISPID_FONT_NAME});
    const ComPtr<IFont> font = ComPtr<IFont>::query(face.get(), IID_IFont);
    BSTR read = nullptr;
    ASSERT_EQ(font->get_Name(&read), S_OK);
    EXPECT_EQ(std::u16string(read, SysStringLen(read)), u"Courier New") << "the face and IFont share one font";
    SysFreeString(read);
    // The sink is a local declared after face and is destroyed before it, so the font has to let
    // go of it first.
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
}

TEST(OleFontDispatchTest, AFaultyCallChangesNothing)
{
    const ComPtr<IFontDisp> face = fontDispatchFont();
    ASSERT_TRUE(face);
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"large");
    // 9 must become 0, the index of the offending value in the argument array.
    UINT argumentError = 9;
    EXPECT_EQ(fontDispatchPut(*face, DISPID_FONT_SIZE, text, &argumentError), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argumentError, 0u);
    VariantClear(&text);
    // 70000 fits a LONG but not the SHORT weight, whose largest value is 32767.
    EXPECT_EQ(fontDispatchPut(*face, DISPID_FONT_WEIGHT, fontDispatchValue(VT_I4, 70000)), DISP_E_OVERFLOW);

    VARIANT value = fontDispatchValue(VT_I2, 3);
    // The value is present but bears a name other than DISPID_PROPERTYPUT, so no new value is
    // found.
    DISPID otherName = 5;
    DISPPARAMS named{&value, &otherName, 1, 1};
    EXPECT_EQ(face->Invoke(DISPID_FONT_CHARSET, IID_NULL, 0, DISPATCH_PROPERTYPUT, &named, nullptr, nullptr, nullptr),
        DISP_E_PARAMNOTFOUND);
    DISPPARAMS none{};
    EXPECT_EQ(face->Invoke(DISPID_FONT_CHARSET, IID_NULL, 0, DISPATCH_PROPERTYPUT, &none, nullptr, nullptr, nullptr),
        DISP_E_BADPARAMCOUNT);
    DISPPARAMS one{&value, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(face->Invoke(DISPID_FONT_CHARSET, IID_NULL, 0, DISPATCH_PROPERTYGET, &one, &result, nullptr, nullptr),
        DISP_E_BADPARAMCOUNT);
    // Dispid 1 lies between Name (0) and Size (2) and belongs to no property.
    EXPECT_EQ(face->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
        DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(face->Invoke(DISPID_FONT_BOLD, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
        DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(face->Invoke(DISPID_FONT_BOLD, IID_IFont, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
        DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(result.vt, VT_EMPTY);

    // Read through IFont to show that the three properties aimed at by the refused puts kept their
    // created values.
    const ComPtr<IFont> font = ComPtr<IFont>::query(face.get(), IID_IFont);
    CY size{};
    SHORT weight = 0;
    SHORT charset = 0;
    ASSERT_EQ(font->get_Size(&size), S_OK);
    ASSERT_EQ(font->get_Weight(&weight), S_OK);
    ASSERT_EQ(font->get_Charset(&charset), S_OK);
    EXPECT_EQ(size.int64, 105000);
    EXPECT_EQ(weight, 700);
    EXPECT_EQ(charset, 1);
}

} // namespace
