// The format sheets of a text edited in place, reached through the
// designer host as a user answers them: confirmed, the text format goes to
// the editor's selection and is saved with the edits as one undoable
// command; cancelled, nothing changes; a selected field element opens the
// sheet of its value type.
#include "automation/reportobjects/RVTextEditor.h"
#include "automation/reportobjects/ReportObjectDesignerHost.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/commands/CSCommandHistory.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "tests/automation/reportobjects/ReportObjectKindsFixture.h"
#include "tests/automation/reportobjects/TextEditorDouble.h"
#include "typelib/Lumora/IDEditTextObject.h"
#include "typelib/Lumora/IDTextObject2.h"

#include <vector>

namespace {

// A host whose sheets answer as the test scripts them.
class TextFormatSheetsHost final : public HeadlessReportObjectDesignerHost {
public:
    int runTextFormatSheet(RDReportDocument&, const TextFormatSheetRequest& request,
        TextFormatSheetChanges& changes) override
    {
        // Recorded before the answer is chosen, so a cancelled sheet is counted too. On cancel the
        // caller's changes are not written.
        textSheets.push_back(request);
        if (!confirm)
            return IDCANCEL;
        changes = answer;
        return IDOK;
    }
    int runFieldElementFormatSheet(HWND owner, RDReportDefinition&, int32_t valueType, RDFieldFormat& format) override
    {
        // The format is edited in place further down, so the decimals are copied first. The record
        // shows what the sheet was offered, not what it answered.
        fieldSheets.push_back({owner, valueType, format.getNumericFormat().getDecimalPlaces()});
        if (!confirm)
            return IDCANCEL;
        format.getNumericFormat().setDecimalPlaces(decimals);
        return IDOK;
    }

    struct FieldSheet {
        HWND owner;
        int32_t valueType;
        uint16_t decimalsShown;
    };
    bool confirm = true;
    TextFormatSheetChanges answer;
    // Differs from the 2 that embedFormula sets, so a confirmed sheet leaves a visible change.
    uint16_t decimals = 0;
    std::vector<TextFormatSheetRequest> textSheets;
    std::vector<FieldSheet> fieldSheets;
};

// The maker is swapped for the whole life of the fixture, the host from SetUp to TearDown.
// TearDown puts the earlier host back before the host member is destroyed, so the global setting
// never points at a dead object.
class TextFormatSheetsTest : public ReportObjectKindsFixture {
protected:
    // setMaker returns the maker it replaces, which the destructor installs again.
    TextFormatSheetsTest() : m_previousMaker(RVTextEditor::setMaker(&TextEditorDouble::make)) {}
    ~TextFormatSheetsTest() override { (void)RVTextEditor::setMaker(m_previousMaker); }
    void SetUp() override
    {
        initialise(0);
        m_previousHost = SetReportObjectDesignerHost(&host);
        // Six characters long, which the tests rely on: 0 to 6 selects the whole text and 6 is its
        // end.
        text = addText(detailSection(), u"Total ");
        ASSERT_TRUE(text);
        model = modelOf<RDTextObject>(text.get());
        designer = asInterface<IDTextObject2>(text.get(), IID_IDTextObject2);
        ASSERT_TRUE(designer);
        // Both bits are needed, since the double changes its font only when face and size are
        // given together.
        host.answer.font.mask = CSFontDescription::Face | CSFontDescription::Size;
        host.answer.font.faceName = u"Liberation Mono";
        host.answer.font.size = 280;
        host.answer.setsColour = true;
        host.answer.colour = 0x0000FF;
        host.answer.alignment = 3;
    }
    void TearDown() override { (void)SetReportObjectDesignerHost(m_previousHost); }

    // Opens the editor and hands back the automation object that drives it. The checks are EXPECTs
    // because GoogleTest's ASSERT macros need a function that returns void; a test ends the
    // editing with deactivateTextObject.
    ComPtr<IDEditTextObject> activate()
    {
        ComPtr<IDEditTextObject> editing;
        EXPECT_EQ(designer->activateTextObject(0, 10, 20, 410, 120, 1, 1, editing.out()), S_OK);
        EXPECT_NE(TextEditorDouble::current, nullptr);
        return editing;
    }
    // What the text shows: face, size, colour and alignment.
    struct Look {
        CString face;
        int32_t size;
        uint32_t colour;
        int32_t alignment;
        // Compares values, not font pointers, so an undo may bring back an equal font in another
        // object.
        bool operator==(const Look&) const = default;
    };
    Look look() const
    {
        const LogicalFont* font = model->getFont();
        // A missing font or face gives an empty name, and a missing font a size of 0, so a look
        // can still be compared.
        return {font && font->getFace() ? font->getFace()->getName() : CString(), font ? font->getSize() : 0,
            model->getTextColour(), model->getHorAlignment()};
    }
    int32_t historyCount() const { return document->getCommandHistory().getCommandCount(); }
    // A report formula of `valueType` placed after "Total " in the editor.
    RDFormulaFieldDefinition* embedFormula(const char16_t* name, int32_t valueType)
    {
        auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        RDFormulaFieldDefinition* made = nullptr;
        EXPECT_EQ(fields->createFormulaField(name, made, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
        // The null result lets the calling test stop at its own ASSERT.
        if (!made)
            return nullptr;
        made->setValueType(valueType);
        RDFieldFormat format;
        format.getNumericFormat().setDecimalPlaces(2);
        // A bare caret at the end of the text makes insertField record position 6 and leaves no
        // field selected. A test then selects 6 to 8, the field's two characters, which lie past
        // the six of the text string.
        TextEditorDouble::current->select(6, 6);
        TextEditorDouble::current->insertField(made, nullptr, format);
        return made;
    }

    RVTextEditor::Maker m_previousMaker;
    IReportObjectDesignerHost* m_previousHost = nullptr;
    TextFormatSheetsHost host;
    ComPtr<ITextObject> text;
    RDTextObject* model = nullptr;
    ComPtr<IDTextObject2> designer;
};

// Follows one format from the sheet to the editor and on to the object, with the history count
// showing that the object changes only on deactivation.
TEST_F(TextFormatSheetsTest, AConfirmedTextFormatIsSavedWithTheEditsAsOneUndoableCommand)
{
    const Look before = look();
    ComPtr<IDEditTextObject> editing = activate();
    TextEditorDouble::current->select(0, 6);
    // Read after activation, so the later comparisons count just what formatting and saving add.
    const int32_t history = historyCount();
    // An arbitrary number passed as the owner window, checked below to reach the sheet unchanged.
    ASSERT_EQ(editing->formatText(77), S_OK);
    ASSERT_EQ(host.textSheets.size(), 1u);
    EXPECT_EQ(host.textSheets[0].mode, TextFormatSheetMode::Text);
    EXPECT_EQ(host.textSheets[0].captionId, 17008);
    EXPECT_EQ(host.textSheets[0].object, model);
    EXPECT_EQ(host.textSheets[0].owner, reinterpret_cast<HWND>(static_cast<intptr_t>(77)));
    EXPECT_EQ(TextEditorDouble::current->selectionFont.faceName, CString(u"Liberation Mono"));
    EXPECT_EQ(historyCount(), history) << "the sheet formats the editor, not yet the object";
    EXPECT_EQ(look(), before);

    ASSERT_EQ(editing->deactivateTextObject(VARIANT_TRUE), S_OK);
    // Face, size, colour and alignment change together, yet the history may grow by one command
    // only; otherwise the single undo below would take back just a part.
    ASSERT_EQ(historyCount(), history + 1);
    const Look formatted{CString(u"Liberation Mono"), 280, 0x0000FFu, 3};
    EXPECT_EQ(look(), formatted);
    ASSERT_EQ(document->getCommandHistory().undoCommand(), Status::Ok);
    EXPECT_EQ(look(), before) << "one undo takes the whole format back";
}

TEST_F(TextFormatSheetsTest, ACancelledSheetChangesNothing)
{
    host.confirm = false;
    const Look before = look();
    ComPtr<IDEditTextObject> editing = activate();
    ASSERT_EQ(editing->formatText(0), S_OK);
    EXPECT_EQ(host.textSheets.size(), 1u);
    EXPECT_EQ(TextEditorDouble::current->fontApplications, 0);
    EXPECT_FALSE(TextEditorDouble::current->alignmentSet);
    // Saving is requested on purpose: even then the look must stay, because the cancelled sheet
    // gave the editor nothing to save.
    ASSERT_EQ(editing->deactivateTextObject(VARIANT_TRUE), S_OK);
    EXPECT_EQ(look(), before);

    // The headless host cancels the same way.
    (void)SetReportObjectDesignerHost(nullptr);
    // A running count on a shared host, so the check is for one more than before.
    const int asked = GetHeadlessReportObjectDesignerHost().dialogsAsked();
    editing = activate();
    ASSERT_EQ(editing->formatText(0), S_OK);
    EXPECT_EQ(GetHeadlessReportObjectDesignerHost().dialogsAsked(), asked + 1);
    EXPECT_EQ(TextEditorDouble::current->fontApplications, 0);
    ASSERT_EQ(editing->deactivateTextObject(VARIANT_FALSE), S_OK);
}

TEST_F(TextFormatSheetsTest, ASelectedFieldOpensTheSheetOfItsValueType)
{
    // valueType is given to the formula and sheetValueType is what the sheet must be asked for:
    // types 2 and 5 are both asked for as 4. Rows with textSheet set expect the text sheet in
    // Field mode, and their sheetValueType is not checked.
    struct Case {
        const char16_t* name;
        int32_t valueType;
        bool textSheet;
        int32_t sheetValueType;
    };
    const Case cases[] = {
        {u"sheetNumber", RDFieldDefinitionInterface::NumberType, false, RDFieldDefinitionInterface::NumberType},
        {u"sheetShort", 2, false, 4},
        {u"sheetUnsigned", 5, false, 4},
        {u"sheetName", RDFieldDefinitionInterface::StringType, true, 0},
        {u"sheetNotes", RDFieldDefinitionInterface::PersistentMemoType, true, 0},
    };
    for (const Case& c : cases) {
        // One host serves all the cases, so each starts with empty records.
        host.textSheets.clear();
        host.fieldSheets.clear();
        ComPtr<IDEditTextObject> editing = activate();
        // Each activation brings a new double, so this formula is fields[0] there. The formulas
        // all go into the same report, each under its own name.
        ASSERT_NE(embedFormula(c.name, c.valueType), nullptr);
        // embedFormula left a bare caret, so the call succeeds without opening a sheet.
        ASSERT_EQ(editing->formatEmbeddedField(0), S_OK);
        EXPECT_TRUE(host.textSheets.empty() && host.fieldSheets.empty()) << "nothing selected";
        TextEditorDouble::current->select(6, 8);
        ASSERT_EQ(editing->formatEmbeddedField(9), S_OK);
        if (c.textSheet) {
            ASSERT_EQ(host.textSheets.size(), 1u);
            EXPECT_EQ(host.textSheets[0].mode, TextFormatSheetMode::Field);
            EXPECT_TRUE(host.fieldSheets.empty());
        } else {
            ASSERT_EQ(host.fieldSheets.size(), 1u);
            EXPECT_TRUE(host.textSheets.empty());
            EXPECT_EQ(host.fieldSheets[0].valueType, c.sheetValueType);
            EXPECT_EQ(host.fieldSheets[0].decimalsShown, 2) << "the sheet starts from the element's format";
            EXPECT_EQ(host.fieldSheets[0].owner, reinterpret_cast<HWND>(static_cast<intptr_t>(9)));
            // The 2 decimals shown became the host's 0, so the confirmed format went back to the
            // selected field.
            EXPECT_EQ(TextEditorDouble::current->fieldFormats[0].getNumericFormat().getDecimalPlaces(), 0);
        }
        // Ends without saving, so the next case starts again from "Total " and position 6 still
        // fits.
        ASSERT_EQ(editing->deactivateTextObject(VARIANT_FALSE), S_OK);
    }
}

TEST_F(TextFormatSheetsTest, ACancelledFieldSheetKeepsTheElementsFormat)
{
    host.confirm = false;
    ComPtr<IDEditTextObject> editing = activate();
    ASSERT_NE(embedFormula(u"sheetKept", RDFieldDefinitionInterface::NumberType), nullptr);
    TextEditorDouble::current->select(6, 8);
    ASSERT_EQ(editing->formatEmbeddedField(0), S_OK);
    ASSERT_EQ(host.fieldSheets.size(), 1u);
    // Had the cancelled answer been applied, this would be the host's 0.
    EXPECT_EQ(TextEditorDouble::current->fieldFormats[0].getNumericFormat().getDecimalPlaces(), 2);
    ASSERT_EQ(editing->deactivateTextObject(VARIANT_FALSE), S_OK);

    // Without an editor the sheets are not asked for.
    ASSERT_EQ(editing->formatText(0), S_OK);
    ASSERT_EQ(editing->formatEmbeddedField(0), S_OK);
    EXPECT_EQ(host.fieldSheets.size(), 1u);
    EXPECT_TRUE(host.textSheets.empty());
}

} // namespace
