// The Common page in the field sheet, typed into and clicked as a person
// would: names checked as the page is left, rotation and Can Grow, the
// string's line limit, a selection's name, and the display string taking
// the value-type tab away and bringing it back.
#include "designer/format/VCommonFieldFormatPage.h"

#include "commands/objects/RDChangeObjectNameCommand.h"
#include "designer/format/ReportObjectSample.h"
#include "designer/format/VFieldFormatSheet.h"
#include "foundation/commands/CSCommand.h"
#include "objects/text/RDTextObject.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FieldSheetTestSupport.h"

#include <memory>

namespace {

using namespace fieldsheettest;

// What the Common page's controls showed when the page was left.
struct CommonPageSeen {
    bool canGrowEnabled = true;
    // A button's check state is 0, 1 or 2, so -1 can only mean that no OK was noted.
    int canGrow = -1;
    bool nameEnabled = true;
    std::vector<std::string> pages;
};

// The field sheet noting, as OK leaves the Common page, what it showed.
class CommonPageSheet : public VFieldFormatSheet {
public:
    using VFieldFormatSheet::VFieldFormatSheet;
    CommonPageSeen seen;

protected:
    // Copies the controls' state into seen before the base class handles the command, so a test
    // can read it after runModal has returned. Each click on OK overwrites what an earlier one
    // noted.
    BOOL OnCmdMsg(UINT id, int code) override
    {
        // The controls can be read only while the page has a window. Without one, seen keeps its
        // defaults.
        if (id == IDOK && code == BN_CLICKED && m_commonPage.m_hWnd) {
            HWND page = m_commonPage.m_hWnd;
            seen.canGrowEnabled = ::IsWindowEnabled(::GetDlgItem(page, VCommonFieldFormatPage::CanGrowControl)) != FALSE;
            seen.canGrow = static_cast<int>(
                SendDlgItemMessageW(page, VCommonFieldFormatPage::CanGrowControl, BM_GETCHECK, 0, 0));
            seen.nameEnabled = ::IsWindowEnabled(::GetDlgItem(page, VCommonFieldFormatPage::NameControl)) != FALSE;
            seen.pages = captionsOf(pageCaptions());
        }
        return VFieldFormatSheet::OnCmdMsg(id, code);
    }
};

// Each test builds a sheet on a field of the report, runs it with scripted steps, and then looks
// at the sheet's sample or executes the command the sheet builds. Running the sheet and changing
// the field are separate steps.
class VCommonFieldFormatPageTest : public FieldSheetTest {
protected:
    // The value type and length come from the field's own definition. Every call gives a new sheet
    // that starts from the field as it is now, so nothing typed into an earlier sheet carries
    // over.
    std::unique_ptr<CommonPageSheet> sheetOn(RDFieldObject* field)
    {
        const RDFieldDefinition* definition = field->getField();
        return std::make_unique<CommonPageSheet>(nullptr, field, definition->getValueType(),
            definition->getValueLength(), VFieldFormatSheetBase::DefaultStartPage);
    }
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    void rename(RDReportObject* object, const char16_t* name)
    {
        ASSERT_EQ(document->executeCommand(new RDChangeObjectNameCommand(document, object, CString(name))), Status::Ok);
    }
    // End followed by Shift+Home selects all the text already in the box, so the typed name
    // replaces it instead of being added to it. For "1a" the steps end with "type 1a" and "key
    // Enter".
    static std::string typedName(const char* name)
    {
        return std::string("click 17850\nkey End\nkey Shift+Home\ntype ") + name + "\nkey Enter\n";
    }
    // Gives the texts in the order shown, as UTF-8. They pile up in a sink the sheets share, so a
    // test that compares them must clear the sink before each run.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& request : GetHeadlessMessageSink().shown())
            texts.push_back(CString(request.text).ToUtf8());
        return texts;
    }
};

TEST_F(VCommonFieldFormatPageTest, ANameIsALetterThenLettersDigitsAndUnderscores)
{
    struct Case {
        const char16_t* name;
        bool valid;
    };
    // The underscore and the digits are allowed, but not in first place: "a_1" passes while "_a"
    // and "1a" fail. An empty name has no first letter and fails too.
    const Case cases[] = {{u"a_1", true}, {u"Total2", true}, {u"x", true}, {u"1a", false}, {u"a-b", false},
        {u"_a", false}, {u"", false}, {u"a b", false}};
    for (const Case& c : cases)
        EXPECT_EQ(VCommonFieldFormatPage::isValidObjectName(CString(c.name)), c.valid) << CString(c.name).ToUtf8();
}

TEST_F(VCommonFieldFormatPageTest, ARefusedNameKeepsThePageWithItsMessage)
{
    RDFieldObject* field = fieldOf(RDFieldDefinition::NumberType, u"Amount", 0);
    RDFieldObject* other = fieldOf(RDFieldDefinition::NumberType, u"Other", 1);
    // Differs from the typed "taken" only in its capital, so the refusal below shows that letter
    // case is ignored when names are checked for being unique.
    rename(other, u"Taken");
    const CString before(field->getName());
    struct Case {
        const char* typed;
        std::string message;
    };
    // The messages quote the name as it was typed: the last one says "taken", not the "Taken" that
    // the other field bears.
    const Case cases[] = {
        {"1a", "\"1a\" is not a valid Object Name.\n\nObject Names can contain only alphanumeric characters and the "
               "underscore (\"_\").\nObject Names must start with an alphabetic character."},
        {"a-b", "\"a-b\" is not a valid Object Name.\n\nObject Names can contain only alphanumeric characters and "
                "the underscore (\"_\").\nObject Names must start with an alphabetic character."},
        {"taken", "\"taken\" already exists, please assign a unique report Object Name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The comparison below is with a list of exactly one text, so a message left from the
        // previous case would fail it.
        GetHeadlessMessageSink().clear();
        auto sheet = sheetOn(field);
        // Enter is refused: the steps run out with the sheet still open.
        EXPECT_EQ(runModal(*sheet, typedName(c.typed).c_str()), IDCANCEL);
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        // No command was built from the refused sheet, and the run by itself must not have touched
        // the field.
        EXPECT_EQ(CString(field->getName()), before);
    }
    GetHeadlessMessageSink().clear();
    auto sheet = sheetOn(field);
    ASSERT_EQ(runModal(*sheet, typedName("a_1").c_str()), IDOK);
    EXPECT_TRUE(messages().empty());
    // OK only closes the sheet. The field gets its new name when the command built from the sheet
    // is executed.
    ASSERT_EQ(document->executeCommand(sheet->buildFieldCommand(document, nullptr)), Status::Ok);
    EXPECT_EQ(CString(field->getName()), CString(u"a_1"));
}

TEST_F(VCommonFieldFormatPageTest, AnotherLetterCaseOfTheNameIsApplied)
{
    RDFieldObject* field = fieldOf(RDFieldDefinition::NumberType, u"Amount", 0);
    // The field's own name in another case must not count as a duplicate, unlike the name of a
    // different field.
    rename(field, u"total");
    auto sheet = sheetOn(field);
    ASSERT_EQ(runModal(*sheet, typedName("Total").c_str()), IDOK);
    CSCommand* command = sheet->buildFieldCommand(document, nullptr);
    // The names differ in letter case only, and that must still be enough of a change for the
    // sheet to build a command.
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    EXPECT_EQ(CString(field->getName()), CString(u"Total"));
    // Takes back the sheet's command alone; the earlier rename stays, so the name returns to
    // "total" and not to what it was before that.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(CString(field->getName()), CString(u"total"));
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(CString(field->getName()), CString(u"Total"));
}

TEST_F(VCommonFieldFormatPageTest, TurningTheTextTurnsCanGrowOffAndUprightGivesItBack)
{
    RDFieldObject* field = fieldOf(RDFieldDefinition::StringType, u"Name", 0);
    {
        auto sheet = sheetOn(field);
        ASSERT_EQ(runModal(*sheet, "click 16875\npick 17656 90\nkey Enter\n"), IDOK);
        EXPECT_FALSE(sheet->seen.canGrowEnabled);
        EXPECT_EQ(sheet->seen.canGrow, 0);
        // The choice is read from the sheet's sample, which the pages edit. The reference must not
        // be used after the sheet is gone.
        const RDReportObjectFormat& format = *sheet->getSample()->getObjectFormat();
        EXPECT_EQ(format.getRotation(), 90);
        EXPECT_EQ(format.getCanGrow(), 0);
    }
    // The first sheet's command was never built, so the field is still upright and this sheet
    // starts from it afresh. Turning to 270 and then back to 0 shows that the last choice decides.
    auto sheet = sheetOn(field);
    ASSERT_EQ(runModal(*sheet, "pick 17656 270\npick 17656 0\nkey Enter\n"), IDOK);
    EXPECT_TRUE(sheet->seen.canGrowEnabled);
    EXPECT_EQ(sheet->getSample()->getObjectFormat()->getRotation(), 0);
}

TEST_F(VCommonFieldFormatPageTest, AnEmptiedLineLimitLeavesTheStringUnlimited)
{
    RDFieldObject* field = fieldOf(RDFieldDefinition::StringType, u"Notes", 0);
    RDFieldFormat limited(fieldFormatOf(field));
    RDStringFieldFormat& string = limited.getStringFormat();
    string.setMaxNumberOfLines(3);
    // The mask tells which properties the format carries. Adding the bit with an OR keeps those
    // already set; without it the 3 would not count as carried.
    string.setSetMask(string.getSetMask() | RDStringFieldFormat::MaxNumberOfLinesBit);
    ASSERT_EQ(field->setFieldFormat(limited), Status::Ok);
    RDReportObjectFormat growing(objectFormatOf(field));
    growing.setCanGrowFlag(1);
    ASSERT_EQ(field->setObjectFormat(growing), Status::Ok);

    auto sheet = sheetOn(field);
    // Selects the whole text of the box and deletes it. OK must accept the box left empty.
    ASSERT_EQ(runModal(*sheet, "click 17211\nkey End\nkey Shift+Home\nkey Delete\nkey Enter\n"), IDOK);
    const RDStringFieldFormat& shown = sheet->getSample()->getFieldFormat()->getStringFormat();
    // In the sample the limit is dropped by clearing its bit, so the number alone doesn't tell
    // whether there is a limit.
    EXPECT_FALSE(shown.carries(RDStringFieldFormat::MaxNumberOfLinesBit));
    // The object's limit goes with it.
    ASSERT_EQ(document->executeCommand(sheet->buildFieldCommand(document, nullptr)), Status::Ok);
    EXPECT_EQ(fieldFormatOf(field).getStringFormat().getMaxNumberOfLines(), 0);
}

TEST_F(VCommonFieldFormatPageTest, SeveralObjectsCannotBeNamed)
{
    RDFieldObject* first = fieldOf(RDFieldDefinition::NumberType, u"First", 0);
    RDFieldObject* second = fieldOf(RDFieldDefinition::NumberType, u"Second", 1);
    // With several objects the sheet is given its starting formats, border and font colour
    // directly; here they are all taken from the first field.
    CommonPageSheet sheet(nullptr, std::vector<RDReportObject*>{first, second}, VFieldFormatSheetBase::DefaultStartPage,
        RDFieldDefinition::NumberType, 0, objectFormatOf(first), borderOf(first), fieldFormatOf(first),
        fontColourOf(first), CSFontDescription(), VFieldFormatSheetBase::NotSetColour);
    ASSERT_EQ(runModal(sheet, "key Enter\n"), IDOK);
    EXPECT_FALSE(sheet.seen.nameEnabled);
    // The counterpart: with one field the name box stays enabled, so it is the number of objects
    // that disables it.
    RDFieldObject* single = fieldOf(RDFieldDefinition::NumberType, u"Single", 2);
    auto alone = sheetOn(single);
    ASSERT_EQ(runModal(*alone, "key Enter\n"), IDOK);
    EXPECT_TRUE(alone->seen.nameEnabled);
}

TEST_F(VCommonFieldFormatPageTest, ADisplayStringTakesTheNumberTabAwayAndClearingItPutsItBackBeforeHyperlink)
{
    RDFieldObject* field = fieldOf(RDFieldDefinition::NumberType, u"Amount", 0);
    {
        // Stands in for the formula workshop until the end of this block and answers with a quoted
        // string as the formula's text.
        FieldSheetWorkshopInstalled workshop(report.report.fields, u"\"many\"");
        auto sheet = sheetOn(field);
        ASSERT_EQ(runModal(*sheet, "click 16840\nclick 1\n"), IDOK);
        // The inner parentheses keep the macro from taking the commas of the list as separators
        // between its own arguments.
        EXPECT_EQ(sheet->seen.pages, (std::vector<std::string>{"Common", "Border", "Font", "Hyperlink"}));
        EXPECT_EQ(FieldSheetWorkshop::seen.attributeId, 89);
        EXPECT_EQ(FieldSheetWorkshop::seen.valueKind, 23);
        EXPECT_EQ(FieldSheetWorkshop::seen.field, field->getField());
        EXPECT_EQ(FieldSheetWorkshop::seen.object, field);
        // The next sheet has to open on a field that already has the display string, so the change
        // is put on the field itself.
        ASSERT_EQ(document->executeCommand(sheet->buildFieldCommand(document, nullptr)), Status::Ok);
    }
    FieldSheetWorkshopInstalled emptied(report.report.fields, u"");
    auto sheet = sheetOn(field);
    ASSERT_EQ(runModal(*sheet, "click 16840\nclick 1\n"), IDOK);
    // The tab's place matters as well as its return: Number comes back after Font, not at the end.
    EXPECT_EQ(sheet->seen.pages, (std::vector<std::string>{"Common", "Border", "Font", "Number", "Hyperlink"}));
}

TEST_F(VCommonFieldFormatPageTest, ATextObjectsOptionsGoStraightOntoItWithoutUndo)
{
    RDTextObject* text = placeText(report.detail(), RECT{0, 0, 1440, 240}, u"Heading");
    // Both options are read after the sheet has run; this one is known to start off, so finding it
    // on shows that the sheet set it.
    ASSERT_FALSE(text->getSuppressIfDuplicated());
    VObjectPropertySheet sheet(VObjectPropertySheet::CaptionId, nullptr, text, 0, false);
    ASSERT_EQ(runModal(sheet, "click 16517\nclick 17168\nclick 1\n"), IDOK);
    // The caller owns what applyToObject returns. It is deleted without being executed, so the
    // options found below were set by the call itself.
    delete sheet.applyToObject(document);
    EXPECT_TRUE(text->getSuppressIfDuplicated());
    EXPECT_TRUE(text->getSuppressBlankEmbeddedFieldLines());
}

} // namespace
