// The members every report object shares, as a host calls them through
// IReportObject on a field, a box and a text object of a new report: what
// they read, what a put changes in the model, what it refuses, and what
// the views, the modified flag and the history see of it.
#include "tests/automation/reportobjects/ReportObjectFixture.h"

#include "platform/user/SystemColors.h"
#include "report/editing/RDEditHints.h"
#include "typelib/Lumora/ISection.h"

#include <algorithm>
#include <vector>

namespace {

// Turns a message number into the result code a host sees. For 30475, which is 0x770B, adding
// 0x200 gives 0x790B, and the code is 0x8004790B.
constexpr HRESULT commonStringError(uint32_t id)
{
    return static_cast<HRESULT>(0x80040000u | (id + 0x200u));
}

// RECT is a plain structure without a comparison of its own.
bool commonSameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The tests call the shared interface and then look at the model behind it, so both the answer and
// the stored value are checked.
class ReportObjectCommonMembersTest : public ReportObjectFixture {
protected:
    // A condition formula on the option of automation formula type `type`,
    // set as a host sets one; the report is settled afterwards.
    void giveConditionFormula(IReportObject* object, LONG type)
    {
        VARIANT kind = AreasIndex(type);
        ASSERT_EQ(object->put_ConditionFormula(kind, SysAllocStringHeld(u"true")), S_OK);
        // Read back to be sure the formula was taken. A failed ASSERT in here leaves only this
        // helper, not the test that called it.
        BSTR got = nullptr;
        ASSERT_EQ(object->get_ConditionFormula(kind, &got), S_OK);
        ASSERT_EQ(textOf(got), "true");
        // Without this the formula's own change would be mixed with the change the test is about.
        settle();
    }
};

// A host sees the border's edge, while the model stores the object's bounds. With a border 20
// wide, bounds at 500 would read as 480, and a put of 480 must give 500 again. If the overhang
// were not added back, reading and writing the same number would move the object a little each
// time.
TEST_F(ReportObjectCommonMembersTest, LeftAndTopAreTheOuterEdgesAndAPutOfThemKeepsThePosition)
{
    giveBorder(text.get(), lmLSSingleLine, lmLSSingleLine);
    const RECT bounds = modelOf(text.get())->getBounds();
    const RECT outer = modelOf(text.get())->getOuterBounds();
    ASSERT_LT(outer.left, bounds.left) << "the border sticks out to the left";
    ASSERT_LT(outer.top, bounds.top + 1);
    LONG left = 0;
    LONG top = 0;
    EXPECT_EQ(text->get_Left(&left), S_OK);
    EXPECT_EQ(text->get_Top(&top), S_OK);
    EXPECT_EQ(left, outer.left);
    EXPECT_EQ(top, outer.top);

    EXPECT_EQ(text->put_Left(left), S_OK);
    EXPECT_EQ(modelOf(text.get())->getBounds().left, bounds.left);
    // Raising the outer edge by 100 moves the bounds by the same 100, as the overhang does not
    // depend on the position.
    EXPECT_EQ(text->put_Left(left + 100), S_OK);
    EXPECT_EQ(modelOf(text.get())->getBounds().left, bounds.left + 100);
    EXPECT_EQ(modelOf(text.get())->getWidth(), bounds.right - bounds.left) << "a move keeps the width";
    EXPECT_TRUE(heard(RDEditHints::ObjectBounds));
    EXPECT_TRUE(document->IsModified());
    // The put is a change of the report but cannot be undone.
    EXPECT_FALSE(hasUndo());
}

TEST_F(ReportObjectCommonMembersTest, ABorderStickingOutOfTheSectionMovesTheObjectIn)
{
    RDReportObject* model = modelOf(text.get());
    const RECT placed = model->getBounds();
    // Placed at the very corner through the model, so there is no room for a border at the left or
    // the top.
    model->setLeft(0);
    model->setTop(0);
    EXPECT_EQ(text->put_LeftLineStyle(lmLSDoubleLine), S_OK);
    EXPECT_EQ(text->put_TopLineStyle(lmLSSingleLine), S_OK);
    const RECT outer = model->getOuterBounds();
    // The outer edge would fall below 0 by the border's overhang; the object is shifted by just
    // that much, and its bounds therefore end up above 0.
    EXPECT_EQ(outer.left, 0) << "moved right by the overhang";
    EXPECT_EQ(outer.top, 0) << "moved down by the overhang";
    EXPECT_GT(model->getBounds().left, 0);
    EXPECT_GT(model->getBounds().top, 0);
    EXPECT_EQ(model->getWidth(), placed.right - placed.left) << "the size stays";
    EXPECT_EQ(model->getHeight(), placed.bottom - placed.top);
    EXPECT_TRUE(heard(RDEditHints::ObjectBounds));
}

TEST_F(ReportObjectCommonMembersTest, PositionAndSizePutsTestTheirRanges)
{
    // Each row carries the put as a member pointer, so width, height, left and top run through one
    // loop.
    struct Case {
        const char* what;
        IReportObject* object;
        HRESULT (IReportObject::*put)(LONG);
        LONG value;
        HRESULT expected;
    };
    // The lower limit depends on the kind of object: a field or a text needs at least 60, while a
    // box takes a height of 10. A negative top is refused with a message code, a negative left
    // with plain E_INVALIDARG.
    const Case cases[] = {
        {"width below 60", field.get(), &IReportObject::put_Width, 59, E_INVALIDARG},
        {"width of 60", field.get(), &IReportObject::put_Width, 60, S_OK},
        {"height below 60 of a text", text.get(), &IReportObject::put_Height, 59, E_INVALIDARG},
        {"height of 10 of a box", box.get(), &IReportObject::put_Height, 10, S_OK},
        {"negative height of a box", box.get(), &IReportObject::put_Height, -10, E_INVALIDARG},
        {"negative left", text.get(), &IReportObject::put_Left, -1, E_INVALIDARG},
        {"negative top", text.get(), &IReportObject::put_Top, -1, commonStringError(30475)},
    };
    for (const Case& c : cases) {
        const RECT before = modelOf(c.object)->getBounds();
        EXPECT_EQ((c.object->*c.put)(c.value), c.expected) << c.what;
        // A refused put must leave all four edges as they were, not only the one it was about.
        if (FAILED(c.expected)) {
            EXPECT_TRUE(commonSameRect(before, modelOf(c.object)->getBounds())) << c.what;
        }
    }
    // The accepted values must also survive the refused puts that came after them.
    EXPECT_EQ(modelOf(field.get())->getWidth(), 60);
    EXPECT_EQ(modelOf(box.get())->getHeight(), 10);

    // Cleared so that the message read below belongs to this put and not to a refused one of the
    // table.
    ClearCurrentError();
    ASSERT_EQ(text->put_Top(-1), static_cast<HRESULT>(0x8004790B));
    const std::string message = errorTextFor(IID_IReportObject);
    EXPECT_NE(message.find("Invalid negative value."), std::string::npos) << message;
    // The message text contains a placeholder, which must not reach the host unfilled.
    EXPECT_EQ(message.find("%1s"), std::string::npos) << "the file name is filled in: " << message;
}

TEST_F(ReportObjectCommonMembersTest, AHigherObjectAtTheBottomGrowsItsSection)
{
    RDSection* section = detailSection();
    const int32_t height = section->getHeight();
    const RECT bounds = modelOf(text.get())->getBounds();
    // The new bottom is top + (height - top + 200), which is height + 200 wherever the text
    // stands. The section has to follow by exactly those 200.
    EXPECT_EQ(text->put_Height(height - bounds.top + 200), S_OK);
    EXPECT_EQ(section->getHeight(), height + 200);
    EXPECT_TRUE(heard(RDEditHints::SectionHeight));
}

TEST_F(ReportObjectCommonMembersTest, ADropShadowAtTheSectionsBottomGrowsItButNotForABox)
{
    RDSection* section = detailSection();
    // A border without lines and without a gap beside its shadow: the shadow
    // alone sticks out.
    std::unique_ptr<RDAdornmentTypeInterface> gapless(modelOf(text.get())->getAdornmentType()->clone());
    gapless->setGapEnabled(false);
    ASSERT_EQ(modelOf(text.get())->setAdornmentType(*gapless), 0u);
    // The same steps run for both objects, first the text and then the box, with the section cut
    // to the object at hand each time.
    for (IReportObject* object : {text.get(), box.get()}) {
        const int32_t outerBottom = modelOf(object)->getOuterBounds().bottom;
        // With the section ending right at the object's outer edge, whatever the shadow adds must
        // stick out.
        section->setHeight(outerBottom);
        ASSERT_EQ(section->getHeight(), outerBottom);
        // Setting the height by hand is a change of its own; it has to be forgotten before the
        // test asks whether the put changed the section's height.
        settle();
        EXPECT_EQ(object->put_HasDropShadow(VARIANT_TRUE), S_OK);
        VARIANT_BOOL shadow = VARIANT_FALSE;
        EXPECT_EQ(object->get_HasDropShadow(&shadow), S_OK);
        EXPECT_EQ(shadow, VARIANT_TRUE);
        EXPECT_TRUE(heard(RDEditHints::ObjectBounds));
        if (object == text.get()) {
            // The shadow adds 60 below the text, and the section ends where the new outer bounds
            // end.
            EXPECT_EQ(section->getHeight(), outerBottom + 60);
            EXPECT_EQ(section->getHeight(), modelOf(object)->getOuterBounds().bottom);
            EXPECT_TRUE(heard(RDEditHints::SectionHeight));
        } else {
            EXPECT_EQ(section->getHeight(), outerBottom) << "a box does not grow its section";
            EXPECT_FALSE(heard(RDEditHints::SectionHeight));
        }
    }
}

TEST_F(ReportObjectCommonMembersTest, ALineStyleOutsideZeroToFourIsRefusedWithItsMessage)
{
    // The first numbers outside the range on either side.
    for (const LONG style : {5L, -1L}) {
        ClearCurrentError();
        EXPECT_EQ(text->put_BottomLineStyle(static_cast<LMLineStyle>(style)), commonStringError(30478)) << style;
        EXPECT_NE(errorTextFor(IID_IReportObject).find("Invalid line style."), std::string::npos);
    }
    EXPECT_EQ(borderOf(text.get())->getBottomLineStyle(), 0);
    // Stands before the accepted put, as it covers the two refused ones only.
    expectUntouched();
    EXPECT_EQ(text->put_BottomLineStyle(lmLSDoubleLine), S_OK);
    EXPECT_EQ(borderOf(text.get())->getBottomLineStyle(), lmLSDoubleLine);
    LMLineStyle style = lmLSNoLine;
    EXPECT_EQ(text->get_BottomLineStyle(&style), S_OK);
    EXPECT_EQ(style, lmLSDoubleLine);
}

// Pins the order of the tests in an option's put: an equal value returns first, then the section
// is asked, and only then is the value applied. A formula on the option switches the first step
// off, because the stored value then no longer decides the result.
TEST_F(ReportObjectCommonMembersTest, AnUnchangedOptionIsLeftAloneUnlessAFormulaComputesIt)
{
    // Without a formula nothing happens, even in a section open to no change.
    detailSection()->freezeInstanceValues();
    EXPECT_EQ(text->put_LeftLineStyle(lmLSNoLine), S_OK);
    EXPECT_EQ(text->put_Suppress(VARIANT_FALSE), S_OK);
    expectUntouched();
    // A different value gets past the comparison and meets the closed section. The width is
    // refused there too.
    EXPECT_EQ(text->put_LeftLineStyle(lmLSSingleLine), E_ACCESSDENIED);
    EXPECT_EQ(text->put_Width(1000), E_ACCESSDENIED);
    // The section must be open again, since the formula and the put after it are real changes.
    detailSection()->leaveInstanceMode();

    // With one, the same value removes the formula and is applied.
    giveConditionFormula(text.get(), 40);
    ASSERT_NE(borderOf(text.get())->getFormula(RDAdornmentType::LeftSlot), nullptr);
    // The value equals the stored one, yet the put is a change: it takes the formula away and is
    // announced like a new line style.
    EXPECT_EQ(text->put_LeftLineStyle(lmLSNoLine), S_OK);
    EXPECT_EQ(borderOf(text.get())->getFormula(RDAdornmentType::LeftSlot), nullptr);
    expectChanged({RDEditHints::ObjectBounds});
}

TEST_F(ReportObjectCommonMembersTest, FlagsOfTheObjectFormatAreStoredAsTheModelKeepsThem)
{
    EXPECT_EQ(text->put_Suppress(VARIANT_TRUE), S_OK);
    // The model keeps the opposite of what the interface says: Suppress true is stored as visible
    // 0, and the get turns it round again. CloseAtPageBreak works the same way, while KeepTogether
    // is stored as it is given.
    EXPECT_EQ(formatOf(text.get())->getVisible(), 0) << "suppressed is the show flag cleared";
    VARIANT_BOOL value = VARIANT_FALSE;
    EXPECT_EQ(text->get_Suppress(&value), S_OK);
    EXPECT_EQ(value, VARIANT_TRUE);
    expectChanged({RDEditHints::ObjectFormat});

    settle();
    EXPECT_EQ(text->put_CloseAtPageBreak(VARIANT_TRUE), S_OK);
    EXPECT_EQ(formatOf(text.get())->getCloseAtPageBreak(), 0) << "closing is the split flag cleared";
    EXPECT_EQ(text->put_KeepTogether(VARIANT_TRUE), S_OK);
    EXPECT_EQ(formatOf(text.get())->getKeepObjectTogether(), 1);
    EXPECT_EQ(text->put_CssClass(SysAllocStringHeld(u"total")), S_OK);
    BSTR css = nullptr;
    EXPECT_EQ(text->get_CssClass(&css), S_OK);
    EXPECT_EQ(textOf(css), "total");
    EXPECT_EQ(text->get_KeepTogether(&value), S_OK);
    EXPECT_EQ(value, VARIANT_TRUE);
}

// Three kinds of number arrive here: a system colour, marked by the high bit with an index below
// it, a plain RGB value, and 0xFFFFFFFF for no colour. A number that is none of these is refused.
TEST_F(ReportObjectCommonMembersTest, ColoursAreStoredAsRgbOrAsNoColour)
{
    // System colour 5 comes out of the model as the RGB value of GetSysColor(5), not as the index.
    EXPECT_EQ(text->put_BackColor(static_cast<LONG>(0x80000005)), S_OK);
    EXPECT_EQ(borderOf(text.get())->getBackColor(), GetSysColor(5));
    // The high bit is set here too, so this value must be told apart from a system colour and kept
    // as it is.
    EXPECT_EQ(text->put_BackColor(static_cast<LONG>(0xFFFFFFFF)), S_OK);
    EXPECT_EQ(borderOf(text.get())->getBackColor(), 0xFFFFFFFFu);
    LONG colour = 0;
    EXPECT_EQ(text->get_BackColor(&colour), S_OK);
    EXPECT_EQ(static_cast<uint32_t>(colour), 0xFFFFFFFFu);
    EXPECT_EQ(text->put_BorderColor(0x00123456), S_OK);
    EXPECT_EQ(borderOf(text.get())->getBorderColor(), 0x00123456u);
    EXPECT_EQ(text->put_BorderColor(static_cast<LONG>(0x7F000000)), E_INVALIDARG) << "no such colour";
    // The refused put leaves the colour of the put before it.
    EXPECT_EQ(borderOf(text.get())->getBorderColor(), 0x00123456u);
}

TEST_F(ReportObjectCommonMembersTest, ANameIsTakenUnlessAnotherObjectHasIt)
{
    BSTR own = nullptr;
    ASSERT_EQ(text->get_Name(&own), S_OK);
    BSTR others = nullptr;
    ASSERT_EQ(box->get_Name(&others), S_OK);
    // Copied, because the string itself is freed before the name is compared at the end.
    const std::string boxName = CString(others).ToUtf8();
    // The search for a name already in use must leave out the object itself, or writing back its
    // own name would fail.
    EXPECT_EQ(text->put_Name(own), S_OK) << "its own name is a valid new name";
    SysFreeString(own);
    ClearCurrentError();
    EXPECT_EQ(text->put_Name(others), commonStringError(31410));
    EXPECT_EQ(errorTextFor(IID_IReportObject), "Invalid Name.");
    SysFreeString(others);
    // An empty name gets the same code as one that is taken.
    EXPECT_EQ(text->put_Name(SysAllocStringHeld(u"")), commonStringError(31410));

    EXPECT_EQ(text->put_Name(SysAllocStringHeld(u"Greeting")), S_OK);
    EXPECT_EQ(modelOf(text.get())->getName(), CString(u"Greeting"));
    EXPECT_TRUE(heard(RDEditHints::ObjectName));
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(hasUndo());
    EXPECT_EQ(CString(modelOf(box.get())->getName()).ToUtf8(), boxName);
}

// In instance mode an option applies to the instance and is dropped with it, so it needs no
// announcement and no modified flag. A name has no such temporary form and is refused.
TEST_F(ReportObjectCommonMembersTest, InInstanceModeANameIsRefusedWhileAnOptionIsTakenWithoutARecord)
{
    detailSection()->enterInstanceMode();
    EXPECT_EQ(text->put_Name(SysAllocStringHeld(u"Greeting")), E_ACCESSDENIED);
    EXPECT_EQ(text->put_Suppress(VARIANT_TRUE), S_OK);
    VARIANT_BOOL suppressed = VARIANT_FALSE;
    EXPECT_EQ(text->get_Suppress(&suppressed), S_OK);
    EXPECT_EQ(suppressed, VARIANT_TRUE);
    EXPECT_FALSE(heard(RDEditHints::ObjectFormat));
    EXPECT_FALSE(document->IsModified());
    // Leaving the mode brings the design's value back into view: the text that just read as
    // suppressed is shown again.
    detailSection()->leaveInstanceMode();
    EXPECT_EQ(text->get_Suppress(&suppressed), S_OK);
    EXPECT_EQ(suppressed, VARIANT_FALSE) << "the design format was not touched";
}

TEST_F(ReportObjectCommonMembersTest, HyperlinkTypesAreStoredAndFieldValueLinksNeedAStringField)
{
    // Put under one name and read back under another: the report type comes back as
    // lmHyperlinkHtml.
    EXPECT_EQ(text->put_HyperlinkType(lmHyperlinkLumoraReport), S_OK);
    LMHyperlinkType type = lmHyperlinkWebsite;
    EXPECT_EQ(text->get_HyperlinkType(&type), S_OK);
    EXPECT_EQ(type, lmHyperlinkHtml);
    expectChanged({RDEditHints::ObjectFormat});

    // The choice also writes the link's text, a formula that joins the quoted "mailto:" to the
    // form in which the field appears in formulas.
    EXPECT_EQ(field->put_HyperlinkType(lmHyperlinkEmailFieldValue), S_OK);
    BSTR link = nullptr;
    EXPECT_EQ(field->get_HyperlinkText(&link), S_OK);
    const CString form = modelOf(field.get())->getFieldDefinition()->getFormulaForm();
    // An empty form would make the comparison below say nothing about the field.
    ASSERT_FALSE(form.IsEmpty());
    EXPECT_EQ(textOf(link), "\"mailto:\" & " + form.ToUtf8());

    EXPECT_EQ(text->put_HyperlinkType(lmHyperlinkWebsiteFieldValue), E_INVALIDARG) << "a text shows no field";
    IDispatch* made = nullptr;
    ASSERT_EQ(sectionAt(positionOf(detailSection()))->AddSpecialVarFieldObject(lmSVTPageNumber, 5000, 0, &made), S_OK);
    const ComPtr<IDispatch> number = ComPtr<IDispatch>::adopt(made);
    const auto numberObject = ComPtr<IReportObject>::query(number.get(), IID_IReportObject);
    ASSERT_TRUE(numberObject);
    // Makes sure the page number really is a number field; otherwise the two refusals below would
    // not show that a string is needed.
    ASSERT_LT(modelOf(numberObject.get())->getFieldDefinition()->getValueType(), 11) << "a number field";
    EXPECT_EQ(numberObject->put_HyperlinkType(lmHyperlinkEmailFieldValue), E_INVALIDARG);
    EXPECT_EQ(numberObject->put_HyperlinkType(lmHyperlinkWebsiteFieldValue), E_INVALIDARG);

    ClearCurrentError();
    // A type outside the enumeration gets a code with a message, unlike the known types above that
    // merely do not suit the object.
    EXPECT_EQ(text->put_HyperlinkType(static_cast<LMHyperlinkType>(9)), commonStringError(30483));
    EXPECT_NE(errorTextFor(IID_IReportObject).find("Invalid hyperlink type."), std::string::npos);
    // The text still has the type from the start of the test, so neither of its refused puts
    // stored anything.
    EXPECT_EQ(text->get_HyperlinkType(&type), S_OK);
    EXPECT_EQ(type, lmHyperlinkHtml);

    settle();
    EXPECT_EQ(text->put_HyperlinkText(SysAllocStringHeld(u"https://example.org")), S_OK);
    EXPECT_EQ(text->get_HyperlinkText(&link), S_OK);
    EXPECT_EQ(textOf(link), "https://example.org");
    expectChanged({RDEditHints::ObjectFormat});
}

TEST_F(ReportObjectCommonMembersTest, ConditionFormulasAreNamedByNumberOrOptionName)
{
    struct Case {
        VARIANT type;
        HRESULT expected;
    };
    // The value 60 would be valid as an integer. As a double it is refused for its type, before
    // the number matters.
    VARIANT byDouble;
    VariantInit(&byDouble);
    byDouble.vt = VT_R8;
    byDouble.dblVal = 60;
    // Written in lower case: option names are matched without regard to case, at least for this
    // one.
    VARIANT byName = AreasName(u"suppress");
    VARIANT unknownName = AreasName(u"NoSuchOption");
    const Case cases[] = {
        {AreasIndex(60), S_OK},
        {byName, S_OK},
        {AreasIndex(44), S_OK},
        {AreasIndex(48), E_INVALIDARG},
        {AreasIndex(66), E_INVALIDARG},
        {AreasIndex(69), E_INVALIDARG},
        {unknownName, E_INVALIDARG},
        {byDouble, DISP_E_TYPEMISMATCH},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text->put_ConditionFormula(c.type, SysAllocStringHeld(u"true")), c.expected) << c.type.vt;
        BSTR got = nullptr;
        // The get must give the same answer as the put for each way of naming an option. On a
        // refusal the string stays null and reads as empty.
        EXPECT_EQ(text->get_ConditionFormula(c.type, &got), c.expected);
        EXPECT_EQ(textOf(got), SUCCEEDED(c.expected) ? "true" : "");
    }
    // Freed only after the loop, because copying a VARIANT into the table copies just the pointer
    // to its string.
    VariantClear(&byName);
    VariantClear(&unknownName);
    // The formulas land in two places: the one for suppressing in the object's format, the one for
    // the drop shadow in its border.
    EXPECT_NE(formatOf(text.get())->getSlotFormula(RDReportObjectFormat::SuppressSlot), nullptr);
    EXPECT_NE(borderOf(text.get())->getFormula(RDAdornmentType::DropShadowSlot), nullptr);
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(hasUndo()) << "a formula put empties the history as any change";
}

// Shared with the field's and the text's own interfaces, which call them
// with their IID as here.
TEST_F(ReportObjectCommonMembersTest, RotationAndCanGrowAreSharedWithTheTextKinds)
{
    // These members are not called through IReportObject here, so the test goes to the proxy
    // behind the model.
    auto* proxy = dynamic_cast<RDReportObjectProxy*>(modelOf(text.get())->getProxy());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->putTextRotationAngle(IID_IReportObject, static_cast<LMRotationAngle>(3)), E_INVALIDARG);
    EXPECT_EQ(proxy->putTextRotationAngle(IID_IReportObject, static_cast<LMRotationAngle>(-1)), E_INVALIDARG);
    // The text is not rotated yet, so this put succeeds without a change, as the check below
    // confirms.
    EXPECT_EQ(proxy->putTextRotationAngle(IID_IReportObject, lmRotate0), S_OK);
    expectUntouched();
    // The model stores degrees and the interface uses enumerators, so both directions of the
    // translation are checked.
    for (const auto& [angle, degrees] : {std::pair{lmRotate270, 270}, std::pair{lmRotate90, 90}}) {
        EXPECT_EQ(proxy->putTextRotationAngle(IID_IReportObject, angle), S_OK);
        EXPECT_EQ(formatOf(text.get())->getRotation(), degrees);
        LMRotationAngle read = lmRotate0;
        EXPECT_EQ(proxy->getTextRotationAngle(IID_IReportObject, &read), S_OK);
        EXPECT_EQ(read, angle);
    }
    EXPECT_TRUE(heard(RDEditHints::ObjectFormat));

    EXPECT_EQ(proxy->putCanGrow(IID_IReportObject, VARIANT_TRUE), S_OK);
    EXPECT_EQ(formatOf(text.get())->getCanGrow(), 1);
    VARIANT_BOOL grows = VARIANT_FALSE;
    EXPECT_EQ(proxy->getCanGrow(IID_IReportObject, &grows), S_OK);
    EXPECT_EQ(grows, VARIANT_TRUE);
}

TEST_F(ReportObjectCommonMembersTest, KindAndParentNameTheObjectAndItsSection)
{
    struct Case {
        IReportObject* object;
        LMObjectKind kind;
    };
    const Case cases[] = {{field.get(), lmFieldObject}, {box.get(), lmBoxObject}, {text.get(), lmTextObject}};
    for (const Case& c : cases) {
        LMObjectKind kind = static_cast<LMObjectKind>(0);
        EXPECT_EQ(c.object->get_Kind(&kind), S_OK);
        EXPECT_EQ(kind, c.kind);
        ComPtr<ISection> parent;
        EXPECT_EQ(c.object->get_Parent(parent.out()), S_OK);
        // Compares the section in the model, as two interface pointers to the same section need
        // not be equal.
        EXPECT_EQ(GetModelObject(parent.get()), detailSection());
    }
}

} // namespace
