// The font objects field and text objects hand out as IFontDisp: their type
// information, a late-bound client reading and changing them by name and
// putting one of its own, the designer's font calls, and a reset of the
// object's font, which drops the font object.
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "objects/text/RDTextObject.h"
#include "platform/com/OleFont.h"
#include "platform/com/TypeInfo.h"
#include "tests/automation/reportobjects/FieldObjectAutomationFixture.h"
#include "typelib/Lumora/IDReportObject.h"
#include "typelib/Lumora/ITextObject.h"

namespace {

// Shared by the late-bound calls and the type information search, so a Font member with another id
// would fail both kinds of test. Field and text objects are expected to use the same id.
constexpr DISPID fontDispatchFontMember = 0x76;

// Checks come in pairs: a font object is read or changed through an interface, then the model's
// own font is compared. The two count sizes differently, the font object in points and the model
// in twentieths of a point, so 18 on one side is 360 on the other. The static helpers keep no
// state; the tests share the field that SetUp places.
class FontDispatchMembersTest : public FieldObjectAutomationFixture {
protected:
    // The base fixture goes first because the field is placed in the report it sets up. A fatal
    // failure here keeps the test body from running, so the tests use the field without checking
    // it again.
    void SetUp() override
    {
        FieldObjectAutomationFixture::SetUp();
        amount = placeFieldOfType(u"amount", RDFieldDefinitionInterface::NumberType, 0);
        ASSERT_NE(amount, nullptr);
        settle();
    }

    // A text object of the details, as a host adds one.
    ComPtr<ITextObject> addFontText()
    {
        // A BSTR passed in stays the caller's, so it is freed after the call whether or not the
        // text object was made.
        BSTR text = SysAllocString(u"total");
        VARIANT missing;
        VariantInit(&missing);
        missing.vt = VT_ERROR;
        ComPtr<IDispatch> made;
        // EXPECT is used because ASSERT returns without a value and would not compile in a
        // function that returns one. A failed call is recorded and the helper goes on.
        EXPECT_EQ(sectionAt(positionOf(detailSection()))->AddTextObject(text, 0, 600, missing, made.out()), S_OK);
        SysFreeString(text);
        // The section hands back a plain IDispatch, so the text interface is asked for separately.
        // With nothing made the result is empty, which is why callers check it before use.
        return made ? ComPtr<ITextObject>::query(made.get(), IID_ITextObject) : ComPtr<ITextObject>();
    }

    // The Font of `object` read through Invoke, as a late-bound client reads it.
    static ComPtr<IFontDisp> lateBoundFont(IDispatch& object)
    {
        VARIANT result;
        EXPECT_EQ(getMember(object, fontDispatchFontMember, result), S_OK);
        EXPECT_EQ(result.vt, VT_DISPATCH);
        // The variant already carries a reference, and adopting it moves that reference into the
        // pointer. Clearing the variant on this path as well would release it twice.
        if (result.vt == VT_DISPATCH)
            return ComPtr<IFontDisp>::adopt(result.pdispVal);
        // A result of another type is still owned here, so it is cleared and the caller gets an
        // empty pointer.
        VariantClear(&result);
        return {};
    }

    // A font property put by its name.
    static HRESULT putFontProperty(IFontDisp& font, const char16_t* name, VARIANT value)
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID id = DISPID_UNKNOWN;
        // Looking the name up first means an unknown name comes back as the lookup's own error,
        // with no put attempted.
        const HRESULT found = font.GetIDsOfNames(IID_NULL, names, 1, 0, &id);
        return FAILED(found) ? found : putMember(font, id, value);
    }

    // A Font putref through Invoke with `value`.
    static HRESULT putFontReference(IDispatch& object, VARIANT value)
    {
        // Automation wants the new value of a property marked with this named argument, for a
        // putref as well as for a plain put.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS parameters{&value, &named, 1, 1};
        return object.Invoke(fontDispatchFontMember, IID_NULL, 0, DISPATCH_PROPERTYPUTREF, &parameters, nullptr,
            nullptr, nullptr);
    }

    // Makes a standard OLE font that no report object has handed out, standing for a font the
    // client brings along. The caller owns the one reference.
    static ComPtr<IFontDisp> clientFont(const char16_t* face, int64_t points)
    {
        // Zeroing leaves italic, underline and strikethrough off, so the face, size and weight are
        // what set the test fonts apart.
        FONTDESC description{};
        description.cbSizeofstruct = sizeof(FONTDESC);
        description.lpstrName = const_cast<LPOLESTR>(face);
        // A CY holds its amount times 10000, so 14 points are stored as 140000.
        description.cySize.int64 = points * 10000;
        description.sWeight = 400;
        IFontDisp* made = nullptr;
        EXPECT_EQ(OleCreateFontIndirect(&description, IID_IFontDisp, reinterpret_cast<void**>(&made)), S_OK);
        return ComPtr<IFontDisp>::adopt(made);
    }

    // The variant type of the Font get's result and of the putref's
    // argument, as the object's type information describes them.
    static std::pair<VARTYPE, VARTYPE> fontTypes(IDispatch& object)
    {
        ComPtr<ITypeInfo> type;
        EXPECT_EQ(object.GetTypeInfo(0, 0, type.out()), S_OK);
        // VT_EMPTY stands for a member that was not found, so a missing get or putref fails the
        // comparison instead of passing unnoticed.
        std::pair<VARTYPE, VARTYPE> found{VT_EMPTY, VT_EMPTY};
        TYPEATTR* attributes = nullptr;
        if (!type || FAILED(type->GetTypeAttr(&attributes)))
            return found;
        // The get and the putref of a property are separate functions with the same member id, so
        // the invoke kind has to tell them apart.
        for (UINT i = 0; i < attributes->cFuncs; ++i) {
            FUNCDESC* function = nullptr;
            if (FAILED(type->GetFuncDesc(i, &function)))
                continue;
            if (function->memid == fontDispatchFontMember && function->invkind == INVOKE_PROPERTYGET)
                found.first = function->elemdescFunc.tdesc.vt;
            // The parameter count is tested before the first parameter is read, so a putref
            // described without parameters is passed over.
            if (function->memid == fontDispatchFontMember && function->invkind == INVOKE_PROPERTYPUTREF
                && function->cParams == 1)
                found.second = function->lprgelemdescParam[0].tdesc.vt;
            // Each description goes back to the type information that gave it, and the attributes
            // follow after the loop because its bound is read from them.
            type->ReleaseFuncDesc(function);
        }
        type->ReleaseTypeAttr(attributes);
        return found;
    }

    // The variant borrows the pointer without adding a reference. The caller must keep the object
    // alive during the call and must not clear the variant, which would release a reference it
    // never took.
    static VARIANT objectValue(VARTYPE type, IUnknown* object)
    {
        VARIANT value;
        VariantInit(&value);
        value.vt = type;
        value.punkVal = object;
        return value;
    }

    RDFieldObject* amount = nullptr;
};

TEST_F(FontDispatchMembersTest, TheTypeInformationHandsTheFontOutAndTakesItAsADispatch)
{
    const ComPtr<IFieldObject> field = fieldObjectOf(*amount);
    const ComPtr<ITextObject> text = addFontText();
    ASSERT_TRUE(text);
    // The pair is the get's result and then the putref's argument. Both must be plain VT_DISPATCH,
    // not a pointer to a font interface.
    const std::pair<VARTYPE, VARTYPE> expected{VT_DISPATCH, VT_DISPATCH};
    EXPECT_EQ(fontTypes(*field), expected);
    EXPECT_EQ(fontTypes(*text), expected);
}

TEST_F(FontDispatchMembersTest, ALateBoundClientChangesTheFontsByName)
{
    const ComPtr<IFieldObject> field = fieldObjectOf(*amount);
    const ComPtr<IFontDisp> fieldFont = lateBoundFont(*field);
    ASSERT_TRUE(fieldFont);
    ComPtr<IFontDisp> early;
    ASSERT_EQ(field->get_Font(early.out()), S_OK);
    EXPECT_EQ(early.get(), fieldFont.get()) << "one font object, however it is reached";
    // The name is in lower case here and capitalised for the text object below, so the lookup must
    // ignore case. 18 points times 20 gives the 360 read from the model.
    ASSERT_EQ(putFontProperty(*fieldFont, u"size", longValue(18)), S_OK);
    EXPECT_EQ(amount->getFieldFont()->getSize(), 360);

    const ComPtr<ITextObject> text = addFontText();
    ASSERT_TRUE(text);
    const ComPtr<IFontDisp> textFont = lateBoundFont(*text);
    ASSERT_TRUE(textFont);
    ASSERT_EQ(putFontProperty(*textFont, u"Size", longValue(20)), S_OK);
    auto* model = dynamic_cast<RDTextObject*>(GetModelObject(text.get()));
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->getFont(), nullptr);
    EXPECT_EQ(model->getFont()->getSize(), 400);
    // The failure comes from the name lookup, so the font is not touched.
    EXPECT_EQ(putFontProperty(*textFont, u"Colour", longValue(1)), DISP_E_UNKNOWNNAME);
}

TEST_F(FontDispatchMembersTest, AFontPutThroughInvokeTakesAFontObjectAndRefusesOthers)
{
    const ComPtr<IFieldObject> field = fieldObjectOf(*amount);
    const ComPtr<IFontDisp> mono = clientFont(u"Liberation Mono", 14);
    ASSERT_TRUE(mono);
    // The field must take on the values of the client's font, 14 points becoming 280, and also
    // keep that very object to hand out later.
    ASSERT_EQ(putFontReference(*field, objectValue(VT_DISPATCH, mono.get())), S_OK);
    EXPECT_EQ(amount->getFieldFont()->getFace()->getName(), CString(u"Liberation Mono"));
    EXPECT_EQ(amount->getFieldFont()->getSize(), 280);
    EXPECT_EQ(lateBoundFont(*field).get(), mono.get()) << "the font put is the one handed out";

    const ComPtr<IFontDisp> serif = clientFont(u"Liberation Serif", 9);
    // Held in a pointer of its own because objectValue takes no reference.
    ComPtr<IUnknown> serifIdentity = ComPtr<IUnknown>::query(serif.get(), IID_IUnknown);
    ASSERT_EQ(putFontReference(*field, objectValue(VT_UNKNOWN, serifIdentity.get())), S_OK)
        << "an IUnknown of a font is a font";
    EXPECT_EQ(amount->getFieldFont()->getSize(), 180);

    // The field's own section is a dispatch without a font.
    const ComPtr<IFontDisp> before = lateBoundFont(*field);
    ComPtr<ISection> section = sectionAt(positionOf(detailSection()));
    // The section passes as a VT_DISPATCH, so the refusal has to come from asking it for a font.
    // Neither the model's size nor the font object handed out may change.
    EXPECT_EQ(putFontReference(*field, objectValue(VT_DISPATCH, section.get())), E_NOINTERFACE);
    EXPECT_EQ(amount->getFieldFont()->getSize(), 180);
    EXPECT_EQ(lateBoundFont(*field).get(), before.get());
}

TEST_F(FontDispatchMembersTest, TheDesignerFontIsTheObjectsFontObject)
{
    const ComPtr<IFieldObject> field = fieldObjectOf(*amount);
    const ComPtr<IDReportObject> designer = ComPtr<IDReportObject>::query(field.get(), IID_IDReportObject);
    ASSERT_TRUE(designer);
    ComPtr<IFontDisp> fromDesigner;
    ASSERT_EQ(designer->getFont(fromDesigner.out()), S_OK);
    EXPECT_EQ(fromDesigner.get(), lateBoundFont(*field).get());

    // Kept before the put, so the undo further down can be compared with the face the field really
    // had.
    const CString face = amount->getFieldFont()->getFace()->getName();
    const ComPtr<IFontDisp> mono = clientFont(u"Liberation Mono", 11);
    ASSERT_EQ(designer->setFont(mono.get()), S_OK);
    EXPECT_EQ(amount->getFieldFont()->getFace()->getName(), CString(u"Liberation Mono"));
    EXPECT_EQ(lateBoundFont(*field).get(), mono.get());
    ASSERT_TRUE(canUndo());
    // A font set through the designer interface is a command of the document, so one undo brings
    // the old face back.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(amount->getFieldFont()->getFace()->getName(), face);

    const ComPtr<ITextObject> text = addFontText();
    const ComPtr<IDReportObject> textDesigner = ComPtr<IDReportObject>::query(text.get(), IID_IDReportObject);
    ASSERT_TRUE(textDesigner);
    ComPtr<IFontDisp> textFont;
    ASSERT_EQ(textDesigner->getFont(textFont.out()), S_OK);
    EXPECT_EQ(textFont.get(), lateBoundFont(*text).get());
}

TEST_F(FontDispatchMembersTest, AResetOfTheFieldsFontDropsItsFontObject)
{
    const ComPtr<IFieldObject> field = fieldObjectOf(*amount);
    // Holding this reference across the reset keeps the old object alive, so the new one cannot
    // reuse its address and the comparison of the two pointers means something.
    const ComPtr<IFontDisp> first = lateBoundFont(*field);
    ASSERT_TRUE(first);
    amount->resetProxyFont();
    const ComPtr<IFontDisp> second = lateBoundFont(*field);
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    const int32_t size = amount->getFieldFont()->getSize();
    // The put itself still succeeds on the dropped font; what must not happen is that it reaches
    // the field, whose size stays as recorded just before.
    ASSERT_EQ(putFontProperty(*first, u"Size", longValue(30)), S_OK);
    EXPECT_EQ(amount->getFieldFont()->getSize(), size) << "the dropped font reaches nothing";
    // The same put on the new font object does arrive, 30 points as 600.
    ASSERT_EQ(putFontProperty(*second, u"Size", longValue(30)), S_OK);
    EXPECT_EQ(amount->getFieldFont()->getSize(), 600);
}

} // namespace
