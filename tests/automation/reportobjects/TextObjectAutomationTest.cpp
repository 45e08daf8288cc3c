// Text objects as a host reads and changes them through ITextObject: the
// text and SetText's paragraphs, embedded fields, alignment, spacing and
// indents, what a section's Format event allows, and the condition
// formulas a text object has.
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "objects/text/RDParagraph.h"
#include "platform/com/OleFont.h"
#include "tests/automation/reportobjects/ReportObjectKindsFixture.h"

namespace {

// 30482 + 0x200 is 30994, or 0x7912, so the whole code is 0x80047912: a failure in the
// interface-specific facility of COM.
constexpr HRESULT invalidAlignmentError = static_cast<HRESULT>(0x80040000 | (30482 + 0x200));

class TextObjectAutomationTest : public ReportObjectKindsFixture {
protected:
    void SetUp() override { initialise(0); }
    // Copies the text and frees the BSTR, which belongs to the caller. The length comes from
    // SysStringLen, as a BSTR may contain null characters, and a null BSTR counts as empty text.
    static std::u16string textOf(ITextObject* object)
    {
        BSTR text = nullptr;
        EXPECT_EQ(object->get_Text(&text), S_OK);
        std::u16string result = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
        SysFreeString(text);
        return result;
    }
    // A page-number field embedded at the start of the object's text.
    void embedField(RDTextObject& object)
    {
        auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        ASSERT_NE(fields, nullptr);
        RDSpecialVarFieldDefinition* special = nullptr;
        // A failed ASSERT here leaves just this helper; the calling test carries on.
        ASSERT_EQ(fields->createSpecialVarField(lmSVTPageNumber, special), Status::Ok);
        ASSERT_EQ(object.insertFieldElement(special, object.getFont(), 0, 0), 0u);
        ASSERT_EQ(object.countFieldElements(), 1);
    }
};

TEST_F(TextObjectAutomationTest, SetTextCutsTheTextIntoParagraphs)
{
    struct Case {
        const char* name;
        const char16_t* in;
        int32_t paragraphs;
        std::u16string text;
    };
    // A pair counts as one break and a lone line feed as one too, so two feeds give three
    // paragraphs with an empty one between. A break at the very end opens no new paragraph, and
    // paragraphs are read back joined by a carriage return and a line feed.
    const Case cases[] = {
        {"a carriage return and a line feed", u"A\r\nB", 2, u"A\r\nB"},
        {"a trailing pair", u"A\r\n", 1, u"A"},
        {"two line feeds", u"A\n\nB", 3, u"A\r\n\r\nB"},
        {"a no-break space", u"A\u00A0B", 1, u"A B"},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so no paragraphs are left over from the one before.
        ComPtr<ITextObject> text = addText(detailSection(), u"before");
        ASSERT_TRUE(text) << c.name;
        ASSERT_EQ(text->SetText(KindsText(c.in)), S_OK) << c.name;
        EXPECT_EQ(modelOf<RDTextObject>(text.get())->getParagraphCount(), c.paragraphs) << c.name;
        EXPECT_EQ(textOf(text.get()), c.text) << c.name;
    }
}

TEST_F(TextObjectAutomationTest, SetTextDropsEmbeddedFieldsInDesignAndKeepsThemInInstanceMode)
{
    ComPtr<ITextObject> design = addText(detailSection(), u"total");
    RDTextObject* model = modelOf<RDTextObject>(design.get());
    embedField(*model);
    ASSERT_EQ(design->SetText(KindsText(u"plain")), S_OK);
    EXPECT_EQ(model->countFieldElements(), 0);
    EXPECT_EQ(textOf(design.get()), u"plain");
    // The whole list is searched, since other hints may have come before or after this one.
    EXPECT_NE(std::find(view.hints().begin(), view.hints().end(), 1021), view.hints().end());

    ComPtr<ITextObject> instance = addText(detailSection(), u"total");
    RDTextObject* instanceModel = modelOf<RDTextObject>(instance.get());
    embedField(*instanceModel);
    // From here SetText changes the instance and not the design, so the same call that dropped the
    // field above must leave this one alone.
    detailSection()->enterInstanceMode();
    ASSERT_EQ(instance->SetText(KindsText(u"only now")), S_OK);
    EXPECT_EQ(textOf(instance.get()), u"only now");
    detailSection()->leaveInstanceMode();
    // Counted after leaving instance mode, when the model answers for the design again.
    EXPECT_EQ(instanceModel->countFieldElements(), 1) << "the design keeps its field";
}

TEST_F(TextObjectAutomationTest, HorAlignmentTakesZeroAsLeftAndRefusesWhatIsNoAlignment)
{
    ComPtr<ITextObject> text = addText(detailSection(), u"x");
    ASSERT_EQ(text->put_HorAlignment(lmDefaultAlign), S_OK);
    // Starts at the value that was put, so reading left alignment shows that the getter wrote it.
    LMAlignment alignment = lmDefaultAlign;
    ASSERT_EQ(text->get_HorAlignment(&alignment), S_OK);
    EXPECT_EQ(alignment, lmLeftAlign);
    ASSERT_EQ(text->put_HorAlignment(lmRightAlign), S_OK);
    EXPECT_EQ(text->put_HorAlignment(static_cast<LMAlignment>(5)), invalidAlignmentError);
    EXPECT_NE(lastErrorText().find(u"Invalid alignment type."), std::u16string::npos);
    // Read again to show that the refused value did not replace right alignment.
    ASSERT_EQ(text->get_HorAlignment(&alignment), S_OK);
    EXPECT_EQ(alignment, lmRightAlign);
}

TEST_F(TextObjectAutomationTest, IndentsGoUpToTheWidthOrTheHeightWhenRotated)
{
    ComPtr<ITextObject> text = addText(detailSection(), u"x");
    ASSERT_EQ(text->put_Width(2000), S_OK);
    ASSERT_EQ(text->put_Height(600), S_OK);
    // The limit itself is allowed: with a width of 2000, an indent of 2000 is taken and 2001
    // refused. Negative indents are refused as well.
    EXPECT_EQ(text->put_LeftIndent(2000), S_OK);
    EXPECT_EQ(text->put_LeftIndent(2001), E_INVALIDARG);
    EXPECT_EQ(text->put_RightIndent(-1), E_INVALIDARG);
    LONG indent = 0;
    ASSERT_EQ(text->get_LeftIndent(&indent), S_OK);
    // Still the accepted value, so the refused 2001 left no trace.
    EXPECT_EQ(indent, 2000);
    ASSERT_EQ(text->put_TextRotationAngle(lmRotate90), S_OK);
    // The height of 600 is now the limit; unrotated, 601 would have passed under the width of
    // 2000.
    EXPECT_EQ(text->put_FirstLineIndent(600), S_OK);
    EXPECT_EQ(text->put_FirstLineIndent(601), E_INVALIDARG) << "rotated, the height is the limit";
}

TEST_F(TextObjectAutomationTest, AFormatEventAllowsTheTextsLookButNotItsSpacing)
{
    ComPtr<ITextObject> text = addText(detailSection(), u"x");
    // Instance mode is the state a section is in during its Format event. Layout calls are refused
    // in it, while colour and text may change.
    detailSection()->enterInstanceMode();
    EXPECT_EQ(text->put_CharacterSpacing(20), E_ACCESSDENIED);
    EXPECT_EQ(text->SetLineSpacing(1.5, lmMultipleSpacing), E_ACCESSDENIED);
    EXPECT_EQ(text->put_LeftIndent(10), E_ACCESSDENIED);
    EXPECT_EQ(text->put_TextColor(0x0000FF), S_OK);
    EXPECT_EQ(text->SetText(KindsText(u"instance")), S_OK);
    LONG colour = 0;
    // Read before instance mode is left, so it is the instance's colour that is checked.
    ASSERT_EQ(text->get_TextColor(&colour), S_OK);
    EXPECT_EQ(colour, 0x0000FF);
    detailSection()->leaveInstanceMode();
    EXPECT_EQ(textOf(text.get()), u"x") << "the design text stays";
}

TEST_F(TextObjectAutomationTest, LineSpacingIsAMultipleOrAnExactDistance)
{
    ComPtr<ITextObject> text = addText(detailSection(), u"x");
    RDTextObject* model = modelOf<RDTextObject>(text.get());
    ASSERT_EQ(text->SetLineSpacing(1.5, lmMultipleSpacing), S_OK);
    uint32_t stored = 0;
    int32_t kind = -1;
    model->getLineSpacing(stored, kind);
    // Multiples are stored in 65536ths: 1.5 x 65536 = 98304.
    EXPECT_EQ(stored, 98304u);
    double spacing = 0;
    ASSERT_EQ(text->get_LineSpacing(&spacing), S_OK);
    EXPECT_DOUBLE_EQ(spacing, 1.5);
    ASSERT_EQ(text->SetLineSpacing(240, lmExactSpacing), S_OK);
    ASSERT_EQ(text->get_LineSpacing(&spacing), S_OK);
    EXPECT_DOUBLE_EQ(spacing, 240.0);
    // Starts as the other type, so the check fails if the getter writes nothing.
    LMLineSpacingType type = lmMultipleSpacing;
    ASSERT_EQ(text->get_LineSpacingType(&type), S_OK);
    EXPECT_EQ(type, lmExactSpacing);
    EXPECT_EQ(text->SetLineSpacing(1, static_cast<LMLineSpacingType>(2)), E_INVALIDARG);
    // 1e12 is already past the 32-bit limit of about 4.29e9, before any scaling by 65536.
    EXPECT_EQ(text->SetLineSpacing(1e12, lmMultipleSpacing), E_INVALIDARG) << "beyond 32 bits";
}

TEST_F(TextObjectAutomationTest, ConditionFormulasOfATextObject)
{
    ComPtr<ITextObject> text = addText(detailSection(), u"x");
    VARIANT type;
    VariantInit(&type);
    type.vt = VT_I4;
    BSTR formula = nullptr;
    // Setting and reading must refuse the same types, so both are tried with each number.
    for (const LONG refused : {63L, 68L, 48L, 66L}) {
        type.lVal = refused;
        EXPECT_EQ(text->put_ConditionFormula(type, KindsText(u"true")), E_INVALIDARG) << refused;
        EXPECT_EQ(text->get_ConditionFormula(type, &formula), E_INVALIDARG) << refused;
    }
    VARIANT byName;
    VariantInit(&byName);
    // The formula type may be given as a name as well as a number. It is set by name and read back
    // by number, which shows that both lead to the same formula.
    byName.vt = VT_BSTR;
    byName.bstrVal = SysAllocString(u"CanGrow");
    ASSERT_EQ(text->put_ConditionFormula(byName, KindsText(u"true")), S_OK);
    type.lVal = 64;
    ASSERT_EQ(text->get_ConditionFormula(type, &formula), S_OK);
    EXPECT_EQ(std::u16string(formula, SysStringLen(formula)), u"true") << "the name addresses type 64";
    SysFreeString(formula);
    // Frees the name as well, since the variant owns the BSTR placed in it.
    VariantClear(&byName);
}

TEST_F(TextObjectAutomationTest, FieldElementsIsNotImplementedEvenForAnOrphan)
{
    ComPtr<ITextObject> text = addText(detailSection(), u"x");
    // A marker that is compared but never dereferenced; it shows that the call does not write its
    // out parameter, not even null.
    IDispatch* elements = reinterpret_cast<IDispatch*>(0x1);
    EXPECT_EQ(text->get_FieldElements(&elements), E_NOTIMPL);
    EXPECT_EQ(elements, reinterpret_cast<IDispatch*>(0x1)) << "left untouched";
    RDTextObject* model = modelOf<RDTextObject>(text.get());
    // Taken out of the section before it is deleted, so the section keeps no pointer to it. The
    // automation object lives on without a model, and calls that need one answer E_POINTER.
    detailSection()->removeObject(model);
    delete model;
    LMObjectKind kind = lmFieldObject;
    EXPECT_EQ(text->get_Kind(&kind), E_POINTER);
    // Still the same answer as with a model, so this method does not look for one first.
    EXPECT_EQ(text->get_FieldElements(&elements), E_NOTIMPL);
    VARIANT refused;
    VariantInit(&refused);
    refused.vt = VT_I4;
    // A living text object refuses type 63 with E_INVALIDARG, so E_POINTER here shows that the
    // missing model is noticed before the type is checked.
    refused.lVal = 63;
    EXPECT_EQ(text->put_ConditionFormula(refused, KindsText(u"true")), E_POINTER) << "the orphan answers first";
    EXPECT_EQ(text->SetText(KindsText(u"x")), E_POINTER);
}

TEST_F(TextObjectAutomationTest, TheFontObjectStaysTheSameUntilAnotherIsPut)
{
    ComPtr<ITextObject> text = addText(detailSection(), u"x");
    ComPtr<IFontDisp> first;
    ComPtr<IFontDisp> second;
    ASSERT_EQ(text->get_Font(first.out()), S_OK);
    ASSERT_EQ(text->get_Font(second.out()), S_OK);
    // Compares pointers: a second read must return the same font object, not an equal new one.
    EXPECT_EQ(first.get(), second.get());
    ComPtr<IFont> font;
    ASSERT_EQ(first->QueryInterface(IID_IFont, reinterpret_cast<void**>(font.out())), S_OK);
    ComPtr<IFont> copy;
    // The clone has the same properties but is a separate object, so the last check can tell which
    // of the two the text returns.
    ASSERT_EQ(font->Clone(copy.out()), S_OK);
    ComPtr<IFontDisp> copyFace;
    ASSERT_EQ(copy->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(copyFace.out())), S_OK);
    ASSERT_EQ(text->putref_Font(copyFace.get()), S_OK);
    ComPtr<IFontDisp> after;
    ASSERT_EQ(text->get_Font(after.out()), S_OK);
    EXPECT_EQ(after.get(), copyFace.get());
}

} // namespace

namespace {

TEST_F(TextObjectAutomationTest, AFirstParagraphWithoutARunStillHasAFontAndTakesNewText)
{
    ComPtr<ITextObject> text = addText(detailSection(), u"second");
    RDTextObject* model = modelOf<RDTextObject>(text.get());
    // Puts a paragraph without elements in front, so code that reads the first run of the first
    // paragraph finds none.
    ASSERT_TRUE(model->insertParagraph(new RDParagraph(definition), 0));
    ASSERT_EQ(model->getParagraph(0)->getElementCount(), 0);
    ComPtr<IFontDisp> font;
    ASSERT_EQ(text->get_Font(font.out()), S_OK) << "a new text object's font";
    ComPtr<IFont> oleFont;
    EXPECT_EQ(font->QueryInterface(IID_IFont, reinterpret_cast<void**>(oleFont.out())), S_OK);
    // Arbitrary starting values, here and for the spacing below: both getters succeed without
    // writing, so the caller must set the variable beforehand.
    LONG colour = 0x123456;
    ASSERT_EQ(text->get_TextColor(&colour), S_OK);
    EXPECT_EQ(colour, 0x123456) << "nothing to read it from: left as it was";
    LONG spacing = 77;
    ASSERT_EQ(text->get_CharacterSpacing(&spacing), S_OK);
    EXPECT_EQ(spacing, 77);
    // The new text needs a font although the first paragraph has none to offer; it comes from the
    // run "second" in the next paragraph.
    ASSERT_EQ(text->SetText(KindsText(u"A\r\nB")), S_OK);
    EXPECT_EQ(textOf(text.get()), u"A\r\nB");
    EXPECT_NE(model->getFont(), nullptr) << "the new runs take the second paragraph's font";
}

} // namespace
