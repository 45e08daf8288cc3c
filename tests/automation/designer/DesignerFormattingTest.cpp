// Formatting through the designer interface as a host drives it: the
// editor that opens for each kind of selection, what reaches the report
// when the user confirms or cancels, the section expert and CSS classes.
#include "automation/designer/CssClasses.h"
#include "automation/designer/ObjectFormatEditors.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDTextObject.h"
#include "platform/user/MessageBox.h"
#include "tests/automation/designer/DesignerEditorDouble.h"
#include "tests/automation/designer/DesignerSelectionSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace designerformattingtest {

using namespace designerselectiontest;

class DesignerFormattingTest : public DesignerMembersTest {
protected:
    // The second condition keeps field objects out, so that the tests get a plain text for the
    // Text editor rather than a field.
    RDReportObject* pageTitle()
    {
        return find([](const RDReportObject& object) { return object.isTextObject() && !object.isFieldObject(); });
    }
    RDReportObject* chart()
    {
        return find([](const RDReportObject& object) { return object.isChartObject(); });
    }
    // Not every field object need have a definition, so the pointer is tested before its value
    // type is read.
    RDReportObject* fieldOfType(int32_t type)
    {
        return find([type](const RDReportObject& object) {
            return object.isFieldObject() && object.getFieldDefinition()
                   && object.getFieldDefinition()->getValueType() == type;
        });
    }
    HRESULT format(const std::vector<RDReportObject*>& objects, LONG hWnd = 0)
    {
        ObjectListArgument list(dispatchesOf(objects));
        return designerReport->formatReportObjects(list.get(), hWnd);
    }
    // The result of the cast is not checked: call this only for objects whose format is an
    // RDReportObjectFormat.
    static int32_t alignmentOf(const RDReportObject& object)
    {
        return dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat())->getHorAlignment();
    }
    // Searches everything heard since the list was last cleared. A test that asks about one
    // particular step has to clear `heard.hints` before it.
    bool heardHint(int32_t hint) const
    {
        return std::find(heard.hints.begin(), heard.hints.end(), hint) != heard.hints.end();
    }

    // Constructing this member installs it as the editor factory and destroying it puts the former
    // factory back. As gtest builds a new fixture for each test, every test starts with empty
    // request lists, the answer IDOK and no alignment set.
    DesignerEditorDouble editors;
};

TEST_F(DesignerFormattingTest, EachKindOfSelectionOpensItsEditor)
{
    RDReportObject* order = detailField(0);
    RDReportObject* quantity = detailField(3);
    RDReportObject* product = detailField(2);
    RDReportObject* date = detailField(1);
    RDReportObject* box = addBox(reportHeader(), RECT{0, 0, 1440, 300});
    RDReportObject* line = addLine(reportHeader(), RECT{0, 400, 1440, 400});
    ASSERT_TRUE(order->isFieldObject() && quantity->isFieldObject() && product->isFieldObject());
    const int32_t orderType = order->getFieldDefinition()->getValueType();
    ASSERT_LE(orderType, 5) << "the order number is an integer column";
    // The value type is compared only in the FieldFormat rows. There two integer fields keep their
    // common type 4, while an integer, a date and a string have none in common and give 255. In
    // the other rows the 255 just fills the column.
    const struct {
        const char* selection;
        std::vector<RDReportObject*> objects;
        FormatEditorKind editor;
        int32_t valueType;
    } cases[] = {
        {"two integer fields", {order, quantity}, FormatEditorKind::FieldFormat, 4},
        {"an integer, a date and a string field", {order, date, product}, FormatEditorKind::FieldFormat, 255},
        {"a field and a text", {product, pageTitle()}, FormatEditorKind::FieldText, 255},
        {"a text", {pageTitle()}, FormatEditorKind::Text, 255},
        {"a box", {box}, FormatEditorKind::Box, 255},
        {"a line", {line}, FormatEditorKind::Line, 255},
        {"a box and a line", {box, line}, FormatEditorKind::LineAndBox, 255},
        {"a box and a text", {box, pageTitle()}, FormatEditorKind::Object, 255},
        {"a chart", {chart()}, FormatEditorKind::Object, 255},
    };
    for (const auto& entry : cases) {
        // The double collects requests across calls, so the list is emptied to let the size check
        // prove that this one selection opened exactly one editor.
        editors.editors.clear();
        ASSERT_EQ(format(entry.objects, 0x1234), S_OK) << entry.selection;
        ASSERT_EQ(editors.editors.size(), 1u) << entry.selection;
        const DesignerEditorDouble::Opened& opened = editors.editors[0];
        EXPECT_EQ(opened.editor, entry.editor) << entry.selection;
        EXPECT_EQ(opened.objects, entry.objects) << entry.selection;
        // The handle arrives as a LONG and is widened through intptr_t, the same way the expected
        // value is built here.
        EXPECT_EQ(opened.owner, reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234))) << entry.selection;
        EXPECT_EQ(opened.captionId, FormatEditorCaptionId) << entry.selection;
        if (entry.editor == FormatEditorKind::FieldFormat) {
            EXPECT_EQ(opened.valueType, entry.valueType) << entry.selection;
            EXPECT_TRUE(opened.hasFieldFormat && opened.hasFontColour) << entry.selection;
        }
    }
    // The combined editor is given the text and the field apart.
    editors.editors.clear();
    // One text between two fields: the counts of 1 and 2 show that the objects are sorted by kind
    // and not by their place in the selection.
    ASSERT_EQ(format({product, pageTitle(), quantity}), S_OK);
    EXPECT_EQ(editors.editors.at(0).textObjects, 1u);
    EXPECT_EQ(editors.editors.at(0).fieldObjects, 2u);
    EXPECT_TRUE(editors.editors.at(0).hasFontDescription && editors.editors.at(0).hasTextOptions);
    // The general editor of a mixed selection gets its last flag set.
    EXPECT_EQ(editors.editors.size(), 1u);
    editors.editors.clear();
    // A box and a text have no editor in common, so they fall to the Object editor. This is the
    // selection for which the flag is expected to be 1.
    ASSERT_EQ(format({box, pageTitle()}), S_OK);
    EXPECT_EQ(editors.editors.at(0).flag, 1);
}

TEST_F(DesignerFormattingTest, AConfirmedEditorRunsOneUndoableCommandForTheWholeSelection)
{
    RDReportObject* order = detailField(0);
    RDReportObject* quantity = detailField(3);
    const int32_t before = alignmentOf(*order);
    // Chooses a value that differs from the present one, 1 if it is 3 and otherwise 3, so that the
    // later comparisons cannot pass without a change.
    editors.alignment = before == 3 ? 1 : 3;
    ASSERT_EQ(format({order, quantity}), S_OK);
    EXPECT_EQ(alignmentOf(*order), *editors.alignment);
    EXPECT_EQ(alignmentOf(*quantity), *editors.alignment);
    // A single undo is enough because the editor handed back one command built for the whole
    // selection.
    ASSERT_EQ(designerReport->performUndo(), S_OK);
    EXPECT_EQ(alignmentOf(*order), before);
    EXPECT_TRUE(heardHint(1037));
    EXPECT_TRUE(document->IsModified());
}

TEST_F(DesignerFormattingTest, ACancelledEditorStillFiresTheChangeAndMarksTheReportModified)
{
    RDReportObject* title = pageTitle();
    const int32_t before = alignmentOf(*title);
    // Cleared first, so that a set flag at the end must come from the formatting call.
    document->SetModifiedFlag(FALSE);
    editors.answer = IDCANCEL;
    // With an alignment set, the double builds its command even when the answer is Cancel. The
    // unchanged alignment and the empty undo name show that a command delivered with a cancel is
    // not run.
    editors.alignment = before == 3 ? 1 : 3;
    ASSERT_EQ(format({title}), S_OK);
    EXPECT_EQ(alignmentOf(*title), before);
    EXPECT_TRUE(undoName().empty());
    EXPECT_TRUE(heardHint(1037));
    EXPECT_TRUE(document->IsModified());
    // The headless editors cancel as well.
    DesignerEditorFactory* double_ = SetDesignerEditorFactory(nullptr);
    // The cancel above already left 1037 in the list; without clearing it the next check would
    // prove nothing.
    heard.hints.clear();
    // An EXPECT, so that the double is installed again below even if this call fails.
    EXPECT_EQ(format({title, detailField(0)}), S_OK);
    EXPECT_TRUE(heardHint(1037));
    (void)SetDesignerEditorFactory(double_);
}

TEST_F(DesignerFormattingTest, BadSelectionsAreRefusedBeforeAnyEditorOpens)
{
    EXPECT_EQ(format({}), E_INVALIDARG);
    // The valid field comes first, so accepting the list on its first element would not be enough.
    EXPECT_EQ(format({detailField(0), nullptr}), E_INVALIDARG);
    // An object of another report: a second copy of the sample.
    const std::filesystem::path otherPath = m_folder.path() / "other.rpt";
    ASSERT_EQ(WriteSampleReport(*FindSampleReport(sampleName), CString::FromUtf8(otherPath.string())), 0u);
    auto* other = new RDReportDocument;
    // Stops the document from deleting itself when it closes; the test deletes it after
    // OnCloseDocument.
    other->m_bAutoDelete = FALSE;
    const bool opened = other->OnOpenDocument(CString::FromUtf8(otherPath.string()));
    // An ASSERT would leave the test here and skip the closing and deleting of the second
    // document, hence the EXPECT with an `if`.
    EXPECT_TRUE(opened);
    if (opened) {
        RDReportObject* foreign =
            other->getReportDefinition()->getDetailArea()->getHeaderArea()->getSection(0)->getObject(0);
        EXPECT_EQ(format({detailField(0), foreign}), E_INVALIDARG);
    }
    other->OnCloseDocument();
    delete other;
    VARIANT single;
    VariantInit(&single);
    // A lone object in place of an array is refused by type, even though the object itself belongs
    // to the report.
    single.vt = VT_DISPATCH;
    single.pdispVal = detailField(0)->getProxyDispatch(FALSE);
    EXPECT_EQ(designerReport->formatReportObjects(single, 0), DISP_E_TYPEMISMATCH);
    // An array of strings that claims to hold objects.
    ArrayVariant strings;
    strings.value.vt = VT_ARRAY | VT_DISPATCH;
    // The VARIANT says dispatch pointers but the array was created for strings. Taking the
    // VARIANT's word would treat string pointers as interfaces, so the array's own element type
    // has to be checked.
    strings.value.parray = SafeArrayCreateVector(VT_BSTR, 0, 1);
    EXPECT_EQ(designerReport->formatReportObjects(strings.value, 0), DISP_E_TYPEMISMATCH);
    // Stands after all the refusals, so it covers each of them: no editor was opened and, by the
    // next line, no change was announced.
    EXPECT_TRUE(editors.editors.empty());
    EXPECT_FALSE(heardHint(1037));
}

TEST_F(DesignerFormattingTest, TheSectionExpertOpensOnTheGivenSectionAndItsChangesRunAsOneCommand)
{
    editors.answer = IDCANCEL;
    ASSERT_EQ(designerReport->formatSections(nullptr), S_OK);
    // Without a section the expert opens on number 0.
    EXPECT_EQ(editors.sectionExperts, (std::vector<int16_t>{0}));
    EXPECT_TRUE(undoName().empty());
    // Unlike a cancelled format editor, a cancelled section expert announces nothing.
    EXPECT_TRUE(heard.hints.empty());

    ISection* detailFace = static_cast<ISection*>(detail()->getProxyInterface(IID_ISection, FALSE));
    ASSERT_NE(detailFace, nullptr);
    // -1 is no answer the call is expected to give, so the number compared below must have been
    // written by get_Number.
    SHORT number = -1;
    ASSERT_EQ(detailFace->get_Number(&number), S_OK);
    editors.answer = IDOK;
    ASSERT_EQ(designerReport->formatSections(detailFace), S_OK);
    EXPECT_EQ(editors.sectionExperts.back(), number);
    EXPECT_EQ(undoName(), u"Format Section");

    editors.initStatus = 14596;
    // The engine status becomes the low word of the result with 0x200 added: 14596 is 0x3904, plus
    // 0x200 is 0x3B04, under the high word 0x8004.
    EXPECT_EQ(designerReport->formatSections(nullptr), static_cast<HRESULT>(0x80043B04));
}

TEST_F(DesignerFormattingTest, TheCssClassDialogNamesItsTargetsWithoutTouchingTheHistory)
{
    // Puts a step into the history first. If the dialog added an entry or emptied the history, the
    // undo name compared below would differ from `kept`.
    editors.alignment = 2;
    ASSERT_EQ(format({detailField(0)}), S_OK);
    const std::u16string kept = undoName();
    ASSERT_FALSE(kept.empty());
    editors.cssKind = 4;
    editors.cssClassName = u"line";
    heard.hints.clear();
    document->SetModifiedFlag(FALSE);
    ASSERT_EQ(designerReport->SetCssClass(0x99), S_OK);
    // Kind 4 reaches the detail section and leaves the report header without a class.
    EXPECT_EQ(detail()->getSectionOptions().cssClass, CString(u"line"));
    EXPECT_EQ(reportHeader()->getSectionOptions().cssClass, CString());
    EXPECT_TRUE(heardHint(1021));
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(editors.cssOwners.back(), reinterpret_cast<HWND>(static_cast<intptr_t>(0x99)));
    EXPECT_EQ(undoName(), kept);

    // Kind 8 works on objects instead: the summary field takes the class, while an ordinary field
    // and the page title stay without one.
    editors.cssKind = 8;
    editors.cssClassName = u"total";
    ASSERT_EQ(designerReport->SetCssClass(0), S_OK);
    RDReportObject* total = find([](const RDReportObject& object) {
        return object.isFieldObject() && object.getFieldDefinition() && object.getFieldDefinition()->isSummaryField();
    });
    auto classOf = [](const RDReportObject& object) {
        return dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat())->getCssClass();
    };
    EXPECT_EQ(classOf(*total), CString(u"total"));
    EXPECT_EQ(classOf(*detailField(0)), CString());
    EXPECT_EQ(classOf(*pageTitle()), CString());

    // A cancel changes nothing and tells nobody.
    editors.answer = IDCANCEL;
    // The double still fills in this kind and the class "total"; only the answer differs. Values
    // handed over together with a cancel must therefore be ignored.
    editors.cssKind = 0;
    heard.hints.clear();
    ASSERT_EQ(designerReport->SetCssClass(0), S_OK);
    EXPECT_EQ(reportHeader()->getSectionOptions().cssClass, CString());
    EXPECT_TRUE(heard.hints.empty());
}

// The customers sample shows each customer's orders in a subreport.
class DesignerSubreportFormattingTest : public DesignerMembersTest {
protected:
    // gtest runs the constructor before SetUp, so the sample's name is in place when the base
    // fixture prepares the test.
    DesignerSubreportFormattingTest() { sampleName = "customer-orders.rpt"; }
    HRESULT format(const std::vector<RDReportObject*>& objects)
    {
        ObjectListArgument list(dispatchesOf(objects));
        return designerReport->formatReportObjects(list.get(), 0);
    }
    DesignerEditorDouble editors;
};

TEST_F(DesignerSubreportFormattingTest, TheSubreportEditorGetsTheFontColourOnlyWithoutTextObjects)
{
    RDReportObject* subreport = find([](const RDReportObject& object) { return object.isSubreportObject(); });
    RDReportObject* field = find([](const RDReportObject& object) { return object.isFieldObject(); });
    RDTextObject* text = nullptr;
    // The test makes its own text object and adds it to the detail section, so that the selections
    // below can mix it with the subreport.
    ASSERT_EQ(CreateTextObject(text, detail(), CString(u"Orders"),
                  NewObjectFonts::getFont(&definition(), NewObjectFonts::TextKind), 0),
        Status::Ok);
    ASSERT_GE(detail()->addObject(text), 0);
    // The rows with a subreport and a field come in both orders, to show that the first object
    // does not decide. One text object is enough to withhold the font colour, even when a field is
    // selected as well.
    const struct {
        const char* selection;
        std::vector<RDReportObject*> objects;
        bool fontColour;
    } cases[] = {
        {"a subreport", {subreport}, true},
        {"a subreport and a field", {subreport, field}, true},
        {"a field and a subreport", {field, subreport}, true},
        {"a subreport and a text", {subreport, text}, false},
        {"a subreport, a text and a field", {subreport, text, field}, false},
    };
    for (const auto& entry : cases) {
        editors.editors.clear();
        ASSERT_EQ(format(entry.objects), S_OK) << entry.selection;
        ASSERT_EQ(editors.editors.size(), 1u) << entry.selection;
        // The subreport decides the editor whatever else is selected with it.
        EXPECT_EQ(editors.editors[0].editor, FormatEditorKind::Subreport) << entry.selection;
        EXPECT_EQ(editors.editors[0].hasFontColour, entry.fontColour) << entry.selection;
    }
}

} // namespace designerformattingtest
