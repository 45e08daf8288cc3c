// The font description of the in-place editor's selection as a host uses
// it, by the members' names through IDispatch: it reads back what the
// selection had, applies every put with all the other attributes to the
// selection, and reaches nothing once editing ended. The editor is a double
// whose selection is the whole text of a text object.
#include "automation/fonts/CMCSFontDescription.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/printers/Printer.h"
#include "foundation/utilities/WaitCursorScope.h"
#include "objects/text/RDTextObject.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "typelib/Lumora.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The helpers pass this locale both to GetIDsOfNames and to Invoke, so a name is looked up and
// called under the same one.
constexpr LCID FontDescEnglish = 0x409;

// A module whose type library is the engine's, so the dispatch half answers
// by the names the library gives.
class FontDescModule : public TestModule {
public:
    GUID getLIBID() const override { return LIBID_LumoraDesignRunTime; }
};

// The in-place editor as the font description sees it, over the whole
// text of a text object; it remembers every description applied.
class FontDescEditorDouble : public FontSelectionEditor {
public:
    // The text object is borrowed: the double never frees it, and it has to outlive the editor.
    explicit FontDescEditorDouble(RDTextObject* object) : m_object(object) {}
    void readSelectionFont(CSFontDescription& description) const override
    {
        // The reset comes first so that nothing from the caller's earlier use of the description
        // shows through; the read's own result is dropped because the interface returns nothing.
        description = CSFontDescription();
        static_cast<void>(m_object->getFontDescription(description));
    }
    void applySelectionFont(const CSFontDescription& description) override
    {
        // The copy is taken before the text object changes, so `applied` holds what the font
        // description sent, in the order of the puts.
        applied.push_back(description);
        m_object->setFontColour(description, RDTextObject::MixedColour, RDTextObject::MixedSpacing, true);
    }
    std::vector<CSFontDescription> applied;

private:
    RDTextObject* m_object;
};

// Calls the member `name` as a script would.
HRESULT fontDescInvoke(IDispatch* object, const char16_t* name, WORD flags, VARIANT* argument, VARIANT* result)
{
    // GetIDsOfNames takes non-const strings, hence the local copy of the name.
    std::u16string member(name);
    LPOLESTR names[] = {member.data()};
    DISPID id = 0;
    // A failed lookup ends the call here; going on would invoke id 0, which is DISPID_VALUE, the
    // default member.
    if (HRESULT found = object->GetIDsOfNames(GUID_NULL, names, 1, FontDescEnglish, &id); FAILED(found))
        return found;
    // IDispatch wants the new value of a property put as a named argument with this id. A put
    // therefore passes one argument and one name, a get passes null pointers and two zero counts.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{argument, flags == DISPATCH_PROPERTYPUT ? &named : nullptr, argument ? 1u : 0u,
        flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    return object->Invoke(id, GUID_NULL, FontDescEnglish, flags, &parameters, result, nullptr, nullptr);
}

LONG fontDescGetLong(IDispatch* object, const char16_t* name)
{
    VARIANT result;
    VariantInit(&result);
    // This expectation does not stop the test, and an empty VARIANT converts to 0, so it is what
    // tells a failed get from a real 0.
    EXPECT_EQ(fontDescInvoke(object, name, DISPATCH_PROPERTYGET, nullptr, &result), S_OK) << CString(name).ToUtf8();
    // Converting in place lets one helper read members of different integer types.
    EXPECT_EQ(VariantChangeType(&result, &result, 0, VT_I4), S_OK);
    return result.lVal;
}

// Hands the HRESULT back instead of checking it, since some tests expect the put to fail.
HRESULT fontDescPutLong(IDispatch* object, const char16_t* name, LONG value)
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = value;
    return fontDescInvoke(object, name, DISPATCH_PROPERTYPUT, &argument, nullptr);
}

class CMCSFontDescriptionTest : public ::testing::Test {
protected:
    CMCSFontDescriptionTest()
    {
        EXPECT_EQ(report.definition->initNew(nullptr, true, true), Status::Ok);
        RDSection* section = report.definition->getSections().section(0);
        // From this font the tests later read size 200, weight 700 and the italic effect alone.
        LogicalFont* arial = report.definition->getFontManager()->getFont(CString(u"Arial"), 0, 0, 200, 1, 0, 0, 700);
        EXPECT_EQ(CreateTextObject(text, section, CString(u"Selected"), arial, 0), Status::Ok);
        section->addObject(text);
        text->setSize(SIZE{2880, 300});
        // The double can only be made now, because CreateTextObject is what fills in `text`.
        editor = std::make_unique<FontDescEditorDouble>(text);
    }
    ~CMCSFontDescriptionTest() override
    {
        // Released in the destructor's body, before the members go, so the font description never
        // outlives the editor and report it was made with. A test that releases it early must set
        // the pointer to null.
        if (dispatch)
            dispatch->Release();
    }
    // The description a host gets of the editor's selection.
    IDispatch* describeSelection(CSDoc* document)
    {
        CSFontDescription selection;
        editor->readSelectionFont(selection);
        auto* made = new CMCSFontDescription(document, *editor, selection);
        made->addRefAndLock();
        dispatch = made->getFontDescription();
        return dispatch;
    }
    // Asks the text object directly, bypassing the description under test, so a put is checked by
    // its effect and not by its echo.
    CSFontDescription textFont() const
    {
        CSFontDescription font;
        EXPECT_TRUE(text->getFontDescription(font));
        return font;
    }

    FontDescModule m_module;
    TemporaryFolder m_folder;
    // Declared after the folder whose path it uses and before the report, so the variable is set
    // by the time the report is built.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", m_folder.path().c_str()};
    reporttest::TestReport report;
    RDTextObject* text = nullptr;
    std::unique_ptr<FontDescEditorDouble> editor;
    IDispatch* dispatch = nullptr;
};

TEST_F(CMCSFontDescriptionTest, AHostReadsTheSelectionsFontByTheMembersNames)
{
    IDispatch* font = describeSelection(report.document);
    VARIANT face;
    VariantInit(&face);
    ASSERT_EQ(fontDescInvoke(font, u"faceName", DISPATCH_PROPERTYGET, nullptr, &face), S_OK);
    ASSERT_EQ(face.vt, VT_BSTR);
    EXPECT_EQ(CString(face.bstrVal), CString(u"Arial"));
    VariantClear(&face);
    // Mask and pitch are compared with the text object's own values, so the test does not fix
    // numbers for them.
    const CSFontDescription own = textFont();
    EXPECT_EQ(static_cast<uint32_t>(fontDescGetLong(font, u"Mask")), own.mask);
    EXPECT_EQ(fontDescGetLong(font, u"Size"), 200);
    EXPECT_EQ(fontDescGetLong(font, u"Weight"), 700);
    EXPECT_EQ(fontDescGetLong(font, u"Effects"), static_cast<LONG>(CSFontDescription::EffectItalic));
    EXPECT_EQ(fontDescGetLong(font, u"PitchAndFamily"), static_cast<LONG>(own.pitchAndFamily));
    EXPECT_EQ(fontDescGetLong(font, u"FontType"), 0);
    EXPECT_TRUE(editor->applied.empty()) << "reading applies nothing";
}

TEST_F(CMCSFontDescriptionTest, EveryPutAppliesAllTheAttributesWithTheMaskAsStored)
{
    IDispatch* font = describeSelection(report.document);
    const LONG mask = fontDescGetLong(font, u"Mask");
    ASSERT_EQ(fontDescPutLong(font, u"Size", 320), S_OK);
    ASSERT_EQ(editor->applied.size(), 1u);
    // This reference points into `applied`, and the next put may reallocate that vector, so it is
    // used only up to the FontType put below.
    const CSFontDescription& sized = editor->applied.back();
    EXPECT_EQ(sized.mask, static_cast<uint32_t>(mask));
    EXPECT_EQ(sized.size, 320);
    EXPECT_EQ(sized.faceName, CString(u"Arial"));
    EXPECT_EQ(sized.weight, 700);
    EXPECT_EQ(sized.effects, CSFontDescription::EffectItalic);
    EXPECT_EQ(sized.faceValue, 0u) << "the font type is no part of it";
    EXPECT_EQ(textFont().size, 320);
    EXPECT_EQ(fontDescGetLong(font, u"Mask"), mask) << "the mask reads back unchanged";

    ASSERT_EQ(fontDescPutLong(font, u"FontType", 7), S_OK);
    EXPECT_EQ(fontDescGetLong(font, u"FontType"), 7);
    EXPECT_EQ(editor->applied.back().size, 320);
    EXPECT_EQ(textFont().size, 320) << "the font type changes nothing in the editor";

    // With the mask cut down to Weight, putting 400 must change the weight and leave the size at
    // the 320 put earlier.
    ASSERT_EQ(fontDescPutLong(font, u"Mask", static_cast<LONG>(CSFontDescription::Weight)), S_OK);
    ASSERT_EQ(fontDescPutLong(font, u"Weight", 400), S_OK);
    EXPECT_EQ(editor->applied.back().mask, CSFontDescription::Weight);
    EXPECT_EQ(textFont().weight, 400);
    EXPECT_EQ(textFont().size, 320);
}

TEST_F(CMCSFontDescriptionTest, OnceEditingEndedEveryMemberAnswersEPointer)
{
    IDispatch* font = describeSelection(report.document);
    // Only the editing ends; the host still holds its pointer, and each call on it has to fail in
    // an orderly way.
    editor->endEditing();
    VARIANT result;
    VariantInit(&result);
    for (const char16_t* name :
        {u"faceName", u"Mask", u"FontType", u"Effects", u"Weight", u"Size", u"PitchAndFamily"}) {
        SCOPED_TRACE(CString(name).ToUtf8());
        EXPECT_EQ(fontDescInvoke(font, name, DISPATCH_PROPERTYGET, nullptr, &result), E_POINTER);
        // The number 1 goes to faceName as well, although that member is a string: the ended
        // editing must decide the answer.
        EXPECT_EQ(fontDescPutLong(font, name, 1), E_POINTER);
    }
    EXPECT_TRUE(editor->applied.empty());
}

TEST_F(CMCSFontDescriptionTest, ADocumentWithoutAReportAnswersEPointer)
{
    auto bare = std::make_unique<RDReportDocument>();
    // The unique_ptr owns this document, so the document must not delete itself as well.
    bare->m_bAutoDelete = FALSE;
    IDispatch* font = describeSelection(bare.get());
    EXPECT_EQ(fontDescPutLong(font, u"Size", 300), E_POINTER);
    auto* typed = static_cast<ICSFontDescription*>(font);
    // Starting from -1 shows that the getter writes 0 even though it fails, which a call through
    // Invoke would not reveal.
    LONG size = -1;
    EXPECT_EQ(typed->get_Size(&size), E_POINTER);
    EXPECT_EQ(size, 0);
    // `bare` is destroyed at the end of this test, before the fixture's destructor runs, so the
    // description has to go first. The null then prevents a second release.
    dispatch->Release();
    dispatch = nullptr;
}

TEST_F(CMCSFontDescriptionTest, ErrorInformationIsOfferedForItsOwnInterfaceOnly)
{
    IDispatch* font = describeSelection(report.document);
    ISupportErrorInfo* support = nullptr;
    ASSERT_EQ(font->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ICSFontDescription), S_OK);
    // IDispatch is refused although the object implements it, because only its own interface
    // reports rich errors.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
    support->Release();
    UINT count = 0;
    EXPECT_EQ(font->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
}

TEST(WaitCursorScopeTest, ShowsTheWaitCursorAndPutsThePreviousOneBack)
{
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    // SetCursor returns the cursor shown until now, which the last line restores for whatever runs
    // next.
    const HCURSOR before = SetCursor(arrow);
    {
        WaitCursorScope waiting;
        // Handles can be compared because LoadCursorW returns the same shared handle for a
        // predefined cursor.
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(GetCursor(), arrow);
    SetCursor(nullptr);
    {
        WaitCursorScope waiting;
    }
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT)) << "with none before, the wait cursor stays";
    SetCursor(before);
}

} // namespace
