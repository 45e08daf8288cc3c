// Special fields put into a text object through the designer: IDTextObject's
// insertion finds the report's definition and leaves the text alone; a
// drop through IDEditTextObject while the editor is open or a drag is
// tracked puts the field into the text as one undoable step, which the
// pages of a saved copy show as the page number.
#include "automation/reportobjects/RVTextEditor.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/commands/CSCommandHistory.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "tests/automation/reportobjects/ReportObjectKindsFixture.h"
#include "tests/automation/reportobjects/TextEditorDouble.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "typelib/Lumora/IDEditTextObject.h"
#include "typelib/Lumora/IDTextObject.h"
#include "typelib/Lumora/IDTextObject2.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Puts one text object reading "Page " into the page header and reaches it three ways: through the
// designer interface, through the editing interface and through the model behind both. The tests
// act through the interfaces and check the result on the model, the field manager and the command
// history. While the fixture lives, TextEditorDouble stands in for the real text editor, so a test
// can see from TextEditorDouble::current whether an editor is open.
class TextSpecialFieldsTest : public ReportObjectKindsFixture {
protected:
    // The editor maker is shared by the whole program. setMaker hands back the one it replaces,
    // which the destructor needs to put things back for tests that run later.
    TextSpecialFieldsTest() : m_previousMaker(RVTextEditor::setMaker(&TextEditorDouble::make)) {}
    ~TextSpecialFieldsTest() override { (void)RVTextEditor::setMaker(m_previousMaker); }
    void SetUp() override
    {
        initialise(0);
        text = addText(pageHeaderSection(), u"Page ");
        ASSERT_TRUE(text);
        model = modelOf<RDTextObject>(text.get());
        // Special fields are read through RDFieldManager, so the cast must succeed before
        // specialFieldsOf may be called.
        fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        ASSERT_NE(fields, nullptr);
        designer = asInterface<IDTextObject>(text.get(), IID_IDTextObject);
        editing = asInterface<IDEditTextObject>(text.get(), IID_IDEditTextObject);
        ASSERT_TRUE(designer);
        ASSERT_TRUE(editing);
    }
    // The report's special fields of `kind`.
    std::vector<RDSpecialVarFieldDefinition*> specialFieldsOf(uint32_t kind) const
    {
        // Returns the manager's own pointers, not copies, so two results compare equal only if
        // they name the same definitions in the same order.
        std::vector<RDSpecialVarFieldDefinition*> found;
        for (int32_t i = 0; i < fields->getNSpecialFields(); ++i) {
            if (fields->getSpecialField(i)->getSpecialKind() == kind)
                found.push_back(fields->getSpecialField(i));
        }
        return found;
    }
    // The fields of the text's field elements, in order.
    std::vector<RDFieldDefinition*> embeddedFields() const
    {
        std::vector<RDFieldDefinition*> found;
        for (int32_t p = 0; p < model->getParagraphCount(); ++p) {
            const RDParagraph* paragraph = model->getParagraph(p);
            for (int32_t e = 0; e < paragraph->getElementCount(); ++e) {
                // Elements that are not fields, such as the literal "Page ", fail the cast and are
                // skipped.
                if (const auto* element = dynamic_cast<const RDFieldElement*>(paragraph->getElement(e)))
                    found.push_back(element->getFieldDefinition());
            }
        }
        return found;
    }
    int32_t historyCount() const { return document->getCommandHistory().getCommandCount(); }

    RVTextEditor::Maker m_previousMaker;
    ComPtr<ITextObject> text;
    RDTextObject* model = nullptr;
    RDFieldManager* fields = nullptr;
    ComPtr<IDTextObject> designer;
    ComPtr<IDEditTextObject> editing;
    TemporaryFolder folder;
};

TEST_F(TextSpecialFieldsTest, InsertingASpecialFieldFindsTheReportsDefinitionAndLeavesTheText)
{
    // A new report holds one definition of each kind.
    const std::vector<RDSpecialVarFieldDefinition*> pageNumber = specialFieldsOf(lmSVTPageNumber);
    ASSERT_EQ(pageNumber.size(), 1u);
    const int32_t before = historyCount();
    // Two calls, since a definition wrongly made by the first would be found again by the second,
    // and one made on each call would keep growing the list.
    for (int call = 0; call < 2; ++call) {
        ASSERT_EQ(designer->insertSpecialVarField(0, lmSVTPageNumber), S_OK) << call;
        EXPECT_EQ(specialFieldsOf(lmSVTPageNumber), pageNumber) << "no second definition, call " << call;
    }
    EXPECT_TRUE(embeddedFields().empty()) << "the text itself does not change";
    EXPECT_EQ(historyCount(), before);
}

TEST_F(TextSpecialFieldsTest, AKindTheInterfaceDoesNotNameIsRefused)
{
    const int32_t specials = fields->getNSpecialFields();
    // A negative value, the value right after lmSVTPageNofM, and 20. Both interfaces must turn
    // them down with E_INVALIDARG, before a field is made for them.
    const LONG kinds[] = {-1, static_cast<LONG>(lmSVTPageNofM) + 1, 20};
    for (const LONG kind : kinds) {
        EXPECT_EQ(designer->insertSpecialVarField(0, static_cast<LMSpecialVarType>(kind)), E_INVALIDARG) << kind;
        EXPECT_EQ(editing->dropSpecialVarField(static_cast<LMSpecialVarType>(kind)), E_INVALIDARG) << kind;
    }
    EXPECT_EQ(fields->getNSpecialFields(), specials) << "no field of an unknown kind is made";
}

TEST_F(TextSpecialFieldsTest, ADropWhileEditingPutsThePageNumberIntoTheText)
{
    ComPtr<IDTextObject2> second = asInterface<IDTextObject2>(text.get(), IID_IDTextObject2);
    ComPtr<IDEditTextObject> opened;
    ASSERT_EQ(second->activateTextObject(0, 10, 20, 410, 120, 1, 1, opened.out()), S_OK);
    ASSERT_NE(TextEditorDouble::current, nullptr);
    // "Page " has five characters, so an empty selection at 5 stands behind the trailing space and
    // the drop replaces nothing.
    TextEditorDouble::current->select(5, 5);
    const int32_t before = historyCount();
    ASSERT_EQ(opened->dropSpecialVarField(lmSVTPageNumber), S_OK);
    const std::vector<RDSpecialVarFieldDefinition*> pageNumber = specialFieldsOf(lmSVTPageNumber);
    ASSERT_EQ(pageNumber.size(), 1u);
    // Compares pointers: the text must refer to the definition the report already had, not to a
    // new one of the same kind.
    EXPECT_EQ(embeddedFields(), std::vector<RDFieldDefinition*>{pageNumber[0]});
    EXPECT_EQ(historyCount(), before + 1) << "one undoable step, the editor still open";
    EXPECT_NE(TextEditorDouble::current, nullptr);
    // Closes the editor after the history was checked. The field is still there afterwards, so it
    // does not depend on how the editor is closed.
    ASSERT_EQ(opened->deactivateTextObject(VARIANT_FALSE), S_OK);
    EXPECT_EQ(embeddedFields().size(), 1u) << "the drop was saved at once";
    // A single undo must empty the text of fields again, which shows that the one step counted
    // above is the drop.
    ASSERT_EQ(document->getCommandHistory().undoCommand(), Status::Ok);
    EXPECT_TRUE(embeddedFields().empty());
}

TEST_F(TextSpecialFieldsTest, ADropOnATrackedObjectShowsInTheSavedCopysPages)
{
    // With neither an editor open nor a drag tracked, the drop still answers S_OK but leaves the
    // text without a field.
    ASSERT_EQ(editing->dropSpecialVarField(lmSVTPageNumber), S_OK) << "without an editor";
    EXPECT_TRUE(embeddedFields().empty());
    // Tracking opens an editor of its own, and stopTracking closes it again. The drop has to come
    // between the two to reach the text.
    ASSERT_EQ(editing->startTracking(0, 10, 20, 410, 120, 1, 1), S_OK);
    ASSERT_NE(TextEditorDouble::current, nullptr);
    ASSERT_EQ(editing->tracking(5, 0), S_OK);
    ASSERT_EQ(editing->dropSpecialVarField(lmSVTPageNumber), S_OK);
    ASSERT_EQ(editing->stopTracking(), S_OK);
    EXPECT_EQ(TextEditorDouble::current, nullptr);
    ASSERT_EQ(embeddedFields().size(), 1u);
    // Element 0 is the literal "Page ", so a field dropped behind it is element 1.
    const auto* element = dynamic_cast<const RDFieldElement*>(model->getParagraph(0)->getElement(1));
    ASSERT_NE(element, nullptr) << "the field follows the text";
    const RDFieldFormat* integers
        = GetDefaultFieldFormatSettings()->getSettingsForValueType(embeddedFields()[0]->getValueType());
    ASSERT_NE(integers, nullptr);
    // The new element takes its decimal places from the default settings for its value type, and
    // those decide how the number prints on the page.
    EXPECT_EQ(element->getFieldFormat().getNumericFormat().getDecimalPlaces(),
        integers->getNumericFormat().getDecimalPlaces());

    // The document keeps the file it saved to; the pages are read from a
    // copy, as another program would.
    const std::filesystem::path original = folder.path() / "special-field-page.rpt";
    ASSERT_TRUE(document->OnSaveDocument(CString::FromUtf8(original.string())));
    const std::string saved = (folder.path() / "special-field-copy.rpt").string();
    std::filesystem::copy_file(original, saved);
    std::string pages;
    // Error output is joined to the normal output so that a failing run explains itself in the
    // assertion message.
    ASSERT_EQ(RunForOutput(storagetest::Quoted((testpaths::programFolder() / "lumora").string()) + " pages "
                      + storagetest::Quoted(saved) + " --page 1 2>&1",
                  pages),
        0)
        << pages;
    // The page header's text, its number in the integers' default format.
    const size_t header = pages.find("section PHa ");
    ASSERT_NE(header, std::string::npos) << pages;
    // Moves to the start of the line after the section's heading line. The check that follows
    // holds only if the text object is listed directly there.
    const size_t line = pages.find("\n", header) + 1;
    EXPECT_EQ(pages.find("  text ", line), line) << pages;
    // The number must stand on that same line: a match further down lies behind the line's end,
    // and no match at all gives npos, which is not less than any position.
    EXPECT_LT(pages.find("\"Page 1", line), pages.find("\n", line)) << pages;
}

} // namespace
