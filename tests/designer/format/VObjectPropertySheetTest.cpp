// The format editor's sheet base: what it gathers over a selection before
// the pages see it (bookmarks, hyperlink kinds, the flags the pages read),
// the page it opens on, and the one command it builds after OK, run and
// undone through the report's history.
#include "designer/format/VObjectPropertySheet.h"

#include "commands/formats/RDFormatObjectCommand.h"
#include "commands/objects/RDChangeObjectNameCommand.h"
#include "designer/format/ReportObjectSample.h"
#include "fields/formulas/ConditionFormulas.h"
#include "report/document/RDCleanUndoStackCommand.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/objects/RDSubreportObject.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <memory>

namespace {

using namespace formateditortest;

// The same id stores a link formula on an object and reads it back. The link formula test also
// checks that it is the internal id of the hyperlink row in the formula list.
constexpr int32_t ObjectSheetHyperlinkFormulaId = 76;

// Reads the object's current format, so calling it after a command shows what the command did. The
// object must have a format of this type, since the cast is dereferenced at once. Tests that
// change a format go through getDesignObjectFormat instead.
const RDReportObjectFormat& objectSheetFormatOf(const RDReportObject* object)
{
    return *dynamic_cast<const RDReportObjectFormat*>(object->getObjectFormat());
}

const RDAdornmentType& objectSheetBorderOf(const RDReportObject* object)
{
    return *dynamic_cast<const RDAdornmentType*>(object->getAdornmentType());
}

void objectSheetSetBookmark(RDReportObject* object, const char16_t* uri)
{
    auto* bookmark = new RDReportPartBookmark(object->getReportDefinition(), object);
    bookmark->setReportURI(uri);
    object->setReportPartBookmark(bookmark);
}

// An object without a link formula gives a text of its own, so a lost formula fails a comparison
// with a readable message rather than through a null pointer.
CString objectSheetHyperlinkFormula(const RDReportObject* object)
{
    RDFormulaFieldDefinition* formula = objectSheetFormatOf(object).getConditionFormula(ObjectSheetHyperlinkFormulaId);
    return formula ? formula->getFormulaText() : CString(u"(none)");
}

// The sheet with the page it was showing when its window was made.
class ObjectSheetOpened : public VObjectPropertySheet {
public:
    using VObjectPropertySheet::VObjectPropertySheet;
    // Stays null if the window never gets as far as OnInitDialog, which the start page test
    // catches before it reads the page.
    CPropertyPage* openedOn = nullptr;

protected:
    BOOL OnInitDialog() override
    {
        // The base has to run first, as the active page is only settled once it has set the sheet
        // up. The page is noted here because the window is gone by the time runModal returns.
        const BOOL result = VObjectPropertySheet::OnInitDialog();
        openedOn = GetActivePage();
        return result;
    }
};

class VObjectPropertySheetTest : public FormatEditorTest {
protected:
    // A selection sheet over the objects, its formats the first object's.
    std::unique_ptr<VObjectPropertySheet> selectionSheet(const std::vector<RDReportObject*>& objects,
        uint32_t clearedBits = 0)
    {
        // A copy, so clearing bits leaves the first object's own format alone. The list must hold
        // at least one object.
        RDReportObjectFormat merged(objectSheetFormatOf(objects.front()));
        // A clear bit in the set mask means the selection differs in that attribute. Passing
        // RotationUniformBit, for example, makes the sheet treat the rotation as not shared,
        // although the merged format still holds the first object's value.
        merged.setSetMask(merged.getSetMask() & ~clearedBits);
        return std::make_unique<VObjectPropertySheet>(VObjectPropertySheet::CaptionId, nullptr, objects,
            VObjectPropertySheet::CanGrowSome, merged, objectSheetBorderOf(objects.front()), 0, true);
    }
};

TEST_F(VObjectPropertySheetTest, ATextObjectNotTouchedGivesNoCommandAndNothingIsRun)
{
    RDTextObject* text = placeText(report.detail(), RECT{0, 0, 1440, 240}, u"Untouched");
    {
        VObjectPropertySheet sheet(VObjectPropertySheet::CaptionId, nullptr, text, 0, false);
        // prepare builds the sample that the command is later drawn from, so it comes before
        // createFormatCommand wherever the sheet is used without its window.
        ASSERT_TRUE(sheet.prepare(false));
        EXPECT_EQ(sheet.createFormatCommand(document, nullptr), nullptr);
    }
    // Through the window: the pages visited and OK change nothing either,
    // asked for the object or for the sheet's own.
    VObjectPropertySheet sheet(VObjectPropertySheet::CaptionId, nullptr, text, 0, false);
    // The clicks go to other pages and back before Enter presses OK. Showing a page and leaving it
    // must not count as an edit.
    ASSERT_EQ(runModal(sheet, "click 90,20\nclick 45,20\nkey Enter\n"), IDOK);
    EXPECT_EQ(sheet.createFormatCommand(document, nullptr), nullptr);
    EXPECT_EQ(sheet.createFormatCommand(document, text), nullptr);
    // Null commands were never handed to the document, and the sheet itself must not have run
    // anything either.
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
}

TEST_F(VObjectPropertySheetTest, ARenameAloneIsTheFormatCommandsOnlyEffectiveChild)
{
    RDFieldObject* field = placeField(report.detail(), RECT{0, 0, 1440, 240}, report.report.addFormula(u"Amount", u"1"));
    // Copied into a string of its own, because the renames below change the name the object
    // returns.
    const CString before(field->getName());
    // A first rename gives the report's names their numbers for good.
    ASSERT_EQ(document->executeCommand(new RDChangeObjectNameCommand(document, field, CString(u"Warm"))), Status::Ok);
    ASSERT_EQ(document->executeCommand(new RDChangeObjectNameCommand(document, field, before)), Status::Ok);
    // Taken after the two renames, so the numbering they fix is already part of the snapshot and
    // cannot be mistaken for a change made by the format command.
    const Bytes untouched = report.records();

    // The name typed over on the Common page, then OK.
    VObjectPropertySheet sheet(VObjectPropertySheet::CaptionId, nullptr, field, 0, false);
    // End followed by Shift+Home selects the whole name, so the typed text replaces it instead of
    // being added to it.
    ASSERT_EQ(runModal(sheet, "click 200,57\nkey End\nkey Shift+Home\ntype Turnover\nkey Enter\n"), IDOK);
    CSCommand* command = sheet.createFormatCommand(document, nullptr);
    auto* format = dynamic_cast<RDFormatObjectCommand*>(command);
    ASSERT_NE(format, nullptr);
    // The border and object format children, then the rename.
    ASSERT_EQ(format->getCommandCount(), 3);
    // Children are numbered from 0, so the rename at index 2 runs last, after the two format
    // children at 0 and 1.
    EXPECT_NE(dynamic_cast<RDChangeObjectNameCommand*>(format->getCommand(2)), nullptr);

    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    EXPECT_EQ(CString(field->getName()), CString(u"Turnover"));
    // The step carries the name of the whole format command even though only its rename has an
    // effect.
    CString undoName;
    ASSERT_TRUE(document->getUndoCommandName(undoName));
    EXPECT_EQ(undoName, CString(u"Format Object"));
    // Renamed back by hand, the report is as it was: the format children changed nothing.
    ASSERT_EQ(document->executeCommand(new RDChangeObjectNameCommand(document, field, before)), Status::Ok);
    EXPECT_EQ(report.records(), untouched);
    // Undone as one step with the formats.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // The first undo takes back the rename made by hand, which leaves Turnover again. The second
    // takes back the format command with its three children together, and the report matches the
    // snapshot.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(CString(field->getName()), before);
    EXPECT_EQ(report.records(), untouched);
}

TEST_F(VObjectPropertySheetTest, DifferentBookmarksOpenWithSeveralHyperlinksAndAFreshBookmark)
{
    struct Case {
        // Null stands for a second object with no bookmark at all. The last three members are what
        // the sample should show for that pairing with a.rpt.
        const char16_t* second;
        uint32_t kind;
        const char16_t* shownURI;
        bool uniform;
    };
    // Only equal URIs count as the same bookmark. One object with a bookmark and one without
    // differ just as much as a.rpt and b.rpt do.
    const Case cases[] = {
        {u"b.rpt", VObjectPropertySheet::SeveralHyperlinks, u"", false},
        {u"a.rpt", RDReportObject::HyperlinkUndefined, u"a.rpt", true},
        {nullptr, VObjectPropertySheet::SeveralHyperlinks, u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second ? CString(c.second).ToUtf8() : "no second bookmark");
        // Each round adds two more fields to the same section. The earlier pairs stay in the
        // report but do not matter, since a sheet gathers only over the objects it was given.
        RDFieldObject* first = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"First");
        RDFieldObject* second = numberField(report.detail(), RECT{1600, 0, 3040, 240}, u"Second");
        objectSheetSetBookmark(first, u"a.rpt");
        if (c.second)
            objectSheetSetBookmark(second, c.second);
        std::unique_ptr<VObjectPropertySheet> sheet = selectionSheet({first, second});
        ASSERT_TRUE(sheet->prepare(false));
        const ReportObjectSample& sample = *sheet->getSample();
        EXPECT_EQ(sample.getObjectFormat()->getHyperlinkKindValue(), c.kind);
        // The kind has to be right in two places: in the sample's format, which the pages read,
        // and in the sheet's working format.
        EXPECT_EQ(sheet->getWorkingObjectFormat().getHyperlinkKindValue(), c.kind);
        EXPECT_EQ(sample.getObjectFormat()->carries(VObjectPropertySheet::HyperlinkUniformBit), c.uniform);
        // Differing bookmarks do not leave the sample without one. It has a bookmark of its own in
        // all three cases, so a page can use it without a null check.
        ASSERT_NE(sample.getBookmark(), nullptr);
        EXPECT_EQ(sample.getBookmark()->getReportURI(), CString(c.shownURI));
        EXPECT_NE(sample.getBookmark(), first->getReportPartBookmark()) << "the sample holds a copy";
        EXPECT_EQ(sample.getKind(), ReportObjectSample::MultipleObjectsKind);
        EXPECT_EQ(sample.getText(), CString(u"Multiple Objects"));
    }
}

TEST_F(VObjectPropertySheetTest, TheStartPageNumberChoosesThePageTheSheetOpensOn)
{
    RDFieldObject* field = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"Opened");
    struct Case {
        UINT startPage;
        UINT templateId;
    };
    const Case cases[] = {{VObjectPropertySheet::CommonStartPage, VCommonFieldFormatPage::TemplateId},
        {VObjectPropertySheet::BorderStartPage, RVAdornmentPage::TemplateId},
        {VObjectPropertySheet::HyperlinkStartPage, VHyperlinkFormatPage::TemplateId}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startPage);
        ObjectSheetOpened sheet(VObjectPropertySheet::CaptionId, nullptr, field, c.startPage, false);
        // Escape closes the sheet as soon as it is up, so the page noted while the window was
        // being set up is the one the start page number chose and not one reached by a click.
        EXPECT_EQ(runModal(sheet, "key Escape\n"), IDCANCEL);
        auto* page = dynamic_cast<CSPropertyPage*>(sheet.openedOn);
        ASSERT_NE(page, nullptr);
        // The pages are told apart by dialog template, which spares the test from knowing their
        // addresses inside the sheet.
        EXPECT_EQ(page->m_templateId, c.templateId);
    }
}

TEST_F(VObjectPropertySheetTest, RepeatOnHorizontalPagesIsAllowedOnlyWhenEveryObjectAllowsIt)
{
    RDFieldObject* field = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"Repeated");
    RDFieldObject* other = numberField(report.detail(), RECT{1600, 0, 3040, 240}, u"Other");
    auto* subreport = new RDSubreportObject(report.detail(), 0, nullptr, 0);
    report.detail()->addObject(subreport);
    subreport->setBounds(RECT{3200, 0, 4640, 240});

    // The subreport comes first here, so this result alone does not show that the later objects
    // are asked. It shows that a field that allows repeating cannot outweigh a subreport that does
    // not.
    std::unique_ptr<VObjectPropertySheet> mixed = selectionSheet({subreport, field});
    ASSERT_TRUE(mixed->prepare(false));
    EXPECT_FALSE(mixed->getSample()->isRepeatOnHorizontalPagesAllowed());

    std::unique_ptr<VObjectPropertySheet> fields = selectionSheet({field, other});
    ASSERT_TRUE(fields->prepare(false));
    EXPECT_TRUE(fields->getSample()->isRepeatOnHorizontalPagesAllowed());

    // The subreport by itself gives the same answer, which pins the refusal on the subreport and
    // not on the mixture of kinds.
    VObjectPropertySheet alone(VObjectPropertySheet::CaptionId, nullptr, subreport, 0, false);
    ASSERT_TRUE(alone.prepare(false));
    EXPECT_FALSE(alone.getSample()->isRepeatOnHorizontalPagesAllowed());
    EXPECT_EQ(alone.getSample()->getKind(), ReportObjectSample::SubreportKind);
}

// Bit 0x1000000 of the object format's set mask is its hyperlink condition
// formula: the sheet clears it with the hyperlink's own bit, and a selection
// formatted with both clear keeps every object's own link.
TEST_F(VObjectPropertySheetTest, TheHyperlinkFormulaBitKeepsEachObjectsOwnLinkFormula)
{
    // The sheet's bit and the mask in the formula list must be the same value. If one were changed
    // alone, clearing the sheet's bit would no longer mark the link formula as differing.
    EXPECT_EQ(VObjectPropertySheet::HyperlinkFormulaUniformBit,
        RDReportObjectFormulaList::Rows[RDReportObjectFormat::HyperlinkSlot].mask);
    EXPECT_EQ(RDReportObjectFormulaList::Rows[RDReportObjectFormat::HyperlinkSlot].internalId, ObjectSheetHyperlinkFormulaId);

    RDFieldObject* first = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"LinkA");
    RDFieldObject* second = numberField(report.detail(), RECT{1600, 0, 3040, 240}, u"LinkB");
    for (auto [object, text] : {std::pair{first, u"\"https://a.example\""}, std::pair{second, u"\"https://b.example\""}}) {
        auto* format = dynamic_cast<RDReportObjectFormat*>(object->getDesignObjectFormat());
        RDFormulaFieldDefinition* formula = nullptr;
        ASSERT_EQ(CreateConditionFormulaField(report.report.fields, CString(text), 0, ObjectSheetHyperlinkFormulaId,
                      nullptr, formula),
            Status::Ok);
        // The format keeps a use of its own, so the test can release the one it got from creating
        // the formula. The text is still read through the format after the command has run.
        format->setConditionFormula(formula, ObjectSheetHyperlinkFormulaId);
        formula->releaseUse();
    }

    std::unique_ptr<VObjectPropertySheet> sheet = selectionSheet({first, second});
    ASSERT_TRUE(sheet->clearSetFlags());
    // The two fields differ only in their links as far as the mask goes, so the expected mask is
    // that of a new format less the hyperlink bit and its formula bit.
    EXPECT_EQ(sheet->getWorkingObjectFormat().getSetMask(),
        RDReportObjectFormat().getSetMask() & ~(VObjectPropertySheet::HyperlinkUniformBit
                                                | VObjectPropertySheet::HyperlinkFormulaUniformBit));
    ASSERT_TRUE(sheet->prepare(true));
    RDReportObjectFormat* edited = sheet->getSample()->getObjectFormat();
    // The clear bit has to survive from the working format into the sample, because the command is
    // built from the sample's format after editing.
    EXPECT_FALSE(edited->carries(VObjectPropertySheet::HyperlinkFormulaUniformBit));
    // An edit to an unrelated attribute gives the command something to do; an untouched sheet
    // would return null. The tool tip should reach both fields while their links stay apart.
    edited->setToolTipTextValue(u"both");
    CSCommand* command = sheet->createFormatCommand(document, nullptr);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    EXPECT_EQ(objectSheetFormatOf(first).getToolTipText(), CString(u"both"));
    EXPECT_EQ(objectSheetFormatOf(second).getToolTipText(), CString(u"both"));
    EXPECT_EQ(objectSheetHyperlinkFormula(first), CString(u"\"https://a.example\""));
    // The second field is the telling one. The sheet started from the first object's formats, so a
    // link formula written across the selection would show a.example here.
    EXPECT_EQ(objectSheetHyperlinkFormula(second), CString(u"\"https://b.example\""));
}

TEST_F(VObjectPropertySheetTest, ADirectChangeRunsACommandThatEmptiesTheHistoryWithoutAsking)
{
    RDFieldObject* field = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"Direct");
    // Puts one step in the history first, since emptying a history that is already empty would
    // prove nothing.
    ASSERT_EQ(document->executeCommand(new RDChangeObjectNameCommand(document, field, CString(u"Earlier"))),
        Status::Ok);
    ASSERT_EQ(document->getCommandHistory().getCommandCount(), 1);

    VObjectPropertySheet sheet(VObjectPropertySheet::CaptionId, nullptr, field, 0, false);
    ASSERT_TRUE(sheet.prepare(false));
    sheet.getSample()->setName(u"Applied");
    // The object is changed during this call, not when the returned command runs: the name is
    // already Applied in the check before the command is executed. The command is left with the
    // history alone.
    CSCommand* command = sheet.applyToObject(document);
    ASSERT_NE(dynamic_cast<RDCleanUndoStackCommand*>(command), nullptr);
    EXPECT_EQ(CString(field->getName()), CString(u"Applied"));
    // Starts false, so the true expected below can only have been set by the call.
    bool executed = false;
    ASSERT_EQ(document->executeCommandWithConfirmation(command, executed), Status::Ok);
    EXPECT_TRUE(executed);
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty()) << "no confirmation is asked";
    // The count goes from 1 to 0, so the earlier rename is gone and the command that emptied the
    // history has not been recorded in it either.
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
}

TEST_F(VObjectPropertySheetTest, AGroupFieldsHyperlinkMayNameTheObjectsOfTheNextGroup)
{
    RDSection* outer = report.section(RDAreaPairCode::GroupKind, true, 0);
    RDSection* inner = report.section(RDAreaPairCode::GroupKind, true, 1);
    RDFieldObject* target = placeField(outer, RECT{0, 0, 1440, 240}, report.report.addFormula(u"Region", u"1"));
    placeField(inner, RECT{0, 0, 1440, 240}, report.report.addFormula(u"Shown", u"1"));
    // This invisible field and the line below are there to be left out. The inner section holds
    // three objects, yet the node lists one name.
    RDFieldObject* hidden = placeField(inner, RECT{1600, 0, 3040, 240}, report.report.addFormula(u"Hidden", u"1"));
    dynamic_cast<RDReportObjectFormat*>(hidden->getDesignObjectFormat())->setVisible(0);
    placeLine(inner, RECT{0, 200, 3000, 200});

    VObjectPropertySheet sheet(VObjectPropertySheet::CaptionId, nullptr, target, 0, false);
    ASSERT_TRUE(sheet.prepare(false));
    const auto* nodes = sheet.getDrillDownNodes();
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->size(), 1u) << "the inner footer holds no object";
    // Each node stands for one section of the next group and carries that section's name with the
    // names of the objects that can be linked to.
    const ReportPartDrillDownNode& node = *nodes->front();
    EXPECT_EQ(node.getSectionName(), CString(inner->getName()));
    ASSERT_EQ(node.getObjectNames().getSize(), 1);
    EXPECT_EQ(node.getObjectNames().getAt(0), CString(u"Shown1"));
    // The pointers are compared: the hyperlink page works on the sheet's own list and not on a
    // copy, so the list must last as long as the page uses it.
    EXPECT_EQ(sheet.getHyperlinkPage().getDrillDownNodes(), nodes);
    EXPECT_TRUE(sheet.getHyperlinkPage().isMainReport());

    // A detail field leads nowhere further.
    RDFieldObject* detail = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"Line");
    VObjectPropertySheet detailSheet(VObjectPropertySheet::CaptionId, nullptr, detail, 0, false);
    ASSERT_TRUE(detailSheet.prepare(false));
    // The list exists even when there is nothing to offer. Callers see an empty list for a detail
    // field, not a null one.
    ASSERT_NE(detailSheet.getDrillDownNodes(), nullptr);
    EXPECT_TRUE(detailSheet.getDrillDownNodes()->empty());
}

TEST_F(VObjectPropertySheetTest, TheTextBoxSizeIsTheSmallestWithTurnedObjectsSwapped)
{
    RDFieldObject* wide = numberField(report.detail(), RECT{0, 0, 2000, 300}, u"Wide");
    RDFieldObject* turned = numberField(report.detail(), RECT{2100, 0, 2500, 1500}, u"Turned");
    auto* format = dynamic_cast<RDReportObjectFormat*>(turned->getDesignObjectFormat());
    format->setRotation(90);

    // With the rotation bit clear each object's own rotation counts. Wide is 2000 by 300; Turned
    // is 400 by 1500 and at 90 degrees counts as 1500 by 400. The smallest width is then 1500 and
    // the smallest height 300, taken from different objects.
    std::unique_ptr<VObjectPropertySheet> own = selectionSheet({wide, turned}, VObjectPropertySheet::RotationUniformBit);
    int32_t width = 0;
    int32_t height = 0;
    // Called without prepare: the size comes from the objects' bounds and the merged format, not
    // from the sample.
    own->getTextBoxSize(width, height);
    EXPECT_EQ(width, 1500);
    EXPECT_EQ(height, 300);

    // A rotation uniform over the selection (the first object's 0) is the one taken.
    std::unique_ptr<VObjectPropertySheet> uniform = selectionSheet({wide, turned});
    // Now 0 is taken for both, so Turned is not swapped and stays 400 by 1500. The result is 400
    // by 300, although its own format still says 90.
    uniform->getTextBoxSize(width, height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
}

} // namespace
