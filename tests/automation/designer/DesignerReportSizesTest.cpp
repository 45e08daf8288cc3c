// The designer report interface's default sizes, view options, text search
// and fonts, asked of an opened sample report as a designer host asks them.
#include "automation/designer/DesignerTextSearch.h"
#include "foundation/dialogs/DialogFontSettings.h"
#include "automation/shared/DBManagerOptions.h"
#include "automation/shared/NewObjectOptions.h"
#include "automation/shared/ReportViewOptions.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formatting/fonts/FontFamilyLists.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/ole/CSOleItem.h"
#include "foundation/printers/Printer.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/documents/CView.h"
#include "objects/text/RDTextObject.h"
#include "platform/user/MessageBox.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/editing/RDChangeSelectionData.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/automation/designer/DesignerReportFixture.h"
#include "tests/automation/shared/BitmapFile.h"
#include "typelib/Lumora/IFieldDefinition.h"
#include "typelib/Lumora/IReportObject.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The selections the designer is told of (change kind 2005).
class SelectionView final : public CView {
public:
    // Other change kinds are ignored. A 2005 change whose record is not a selection still adds an
    // entry, an empty one, so the number of entries equals the number of such changes.
    void OnUpdate(CView*, LPARAM hint, CObject* record) override
    {
        if (hint != 2005)
            return;
        std::vector<const CObject*> objects;
        if (auto* selection = dynamic_cast<RDChangeSelectionObjects*>(record))
            for (int32_t i = 0; i < selection->getObjects().getSize(); ++i)
                objects.push_back(selection->getObjects().getAt(i));
        selections.push_back(objects);
    }
    // One entry for each change, holding its objects in the order given. Tests use the outer size
    // to count changes and the inner lists to check what was selected.
    std::vector<std::vector<const CObject*>> selections;
};

// A host whose picture dialog chooses `picture` and whose insert-object
// dialog answers `insertAnswer`, making a picture item on OK.
class PictureHost final : public RDDesignerHostInterface {
public:
    void sectionRemoving(RDSection*) override {}
    // Notes the call and the filter before deciding, so a cancelled dialog leaves its traces too.
    // An empty `picture` means Cancel, and `path` is then not written.
    int choosePictureFile(HWND, const CString& filter, CString& path) override
    {
        ++fileDialogs;
        offeredFilter = filter;
        if (picture.IsEmpty())
            return IDCANCEL;
        path = picture;
        return IDOK;
    }
    int runInsertObjectDialog(CSOleItem& item) override
    {
        // createFromPictureFile answers 0 on success. Any other result becomes IDABORT, which lets
        // the caller tell an object that could not be made from a dialog that was cancelled.
        if (insertAnswer == IDOK && item.createFromPictureFile(picture) != 0)
            return IDABORT;
        return insertAnswer;
    }
    CString picture;
    int insertAnswer = IDCANCEL;
    int fileDialogs = 0;
    CString offeredFilter;
};

// Anything other than an array of strings reads as an empty list. The caller keeps ownership of
// the VARIANT and must still clear it.
std::vector<std::u16string> texts(const VARIANT& list)
{
    std::vector<std::u16string> read;
    if (list.vt != (VT_ARRAY | VT_BSTR) || !list.parray)
        return read;
    LONG lower = 0;
    // An upper bound below the lower one keeps the loop from running if the bounds cannot be read.
    LONG upper = -1;
    EXPECT_EQ(SafeArrayGetLBound(list.parray, 1, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(list.parray, 1, &upper), S_OK);
    EXPECT_EQ(lower, 0);
    for (LONG i = lower; i <= upper; ++i) {
        BSTR text = nullptr;
        EXPECT_EQ(SafeArrayGetElement(list.parray, &i, &text), S_OK);
        read.emplace_back(text ? text : u"");
        // SafeArrayGetElement returns a copy of the string, so it is freed here on each pass; the
        // array keeps its own.
        SysFreeString(text);
    }
    return read;
}

// Sets a user locale for the scope and puts the old one back.
class UserLocale {
public:
    explicit UserLocale(const char* name)
    {
        // The text is copied into m_old before setenv runs, because the pointer from getenv may
        // not survive a change of the variable. m_had tells a variable that was unset from one set
        // to an empty value, so the destructor can restore either state.
        const char* old = std::getenv("LC_ALL");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("LC_ALL", name, 1);
    }
    ~UserLocale()
    {
        if (m_had)
            setenv("LC_ALL", m_old.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

class DesignerReportSizesTest : public DesignerReportFixture {
protected:
    void SetUp() override
    {
        // The base opens the report first, since the view can only be added to a document that
        // exists.
        DesignerReportFixture::SetUp();
        document->AddView(&view);
    }
    void TearDown() override
    {
        // The view is a member of this fixture, so it is taken off the document before the base
        // tears the document down. The check allows for a test that has already let the document
        // go.
        if (document)
            document->RemoveView(&view);
        DesignerReportFixture::TearDown();
    }

    RDFieldManager& fields() { return *dynamic_cast<RDFieldManager*>(definition().getFieldManager()); }
    // The first database field of the report, retyped for the test.
    RDFieldDefinition& retypedField(int32_t valueType, uint32_t length)
    {
        RDFieldDefinition* field = fields().getDatabaseField(0);
        EXPECT_NE(field, nullptr);
        // The same field is changed on every call, so two results refer to one object: measure a
        // type before asking for the next. The length is in bytes, two for a character, so 20
        // characters are passed as 40.
        field->setValueType(valueType);
        field->setValueLength(length);
        return *field;
    }
    // The interface is obtained from the definition itself, as the automation call takes an
    // interface pointer and not the definition. The result owns its reference and must outlive the
    // call it is passed to.
    ComPtr<IFieldDefinition> fieldInterface(RDFieldDefinition& field)
    {
        ComPtr<IFieldDefinition> made;
        EXPECT_EQ(field.queryProxyInterface(IID_IFieldDefinition, reinterpret_cast<void**>(made.out())), S_OK);
        return made;
    }
    SIZE fieldSize(RDFieldDefinition& field)
    {
        LONG width = 0;
        LONG height = 0;
        EXPECT_EQ(designerReport->getFieldDefaultSize(fieldInterface(field).get(), &width, &height), S_OK);
        return SIZE{width, height};
    }
    ComPtr<IReportObject> objectInterface(RDReportObject& object)
    {
        ComPtr<IReportObject> made;
        EXPECT_EQ(object.queryProxyInterface(IID_IReportObject, reinterpret_cast<void**>(made.out())), S_OK);
        return made;
    }
    int32_t undoCount()
    {
        // The names are only a place to write to; the count returned is what matters. Zero shows
        // that a call put nothing into the undo history.
        CSStringArray names;
        return document->getUndoNames(names);
    }
    std::vector<RDReportObject*> reportObjects()
    {
        // Gathered into a list of its own, so that callers can remove objects while going through
        // it without disturbing the walk over the report.
        std::vector<RDReportObject*> all;
        (void)definition().forEveryObject([&all](RDReportObject& object) {
            all.push_back(&object);
            return true;
        });
        return all;
    }

    // Leaves the report with texts of `words` alone, in that order, in the
    // details section.
    std::vector<RDReportObject*> onlyTexts(std::initializer_list<const char16_t*> words)
    {
        // Removing and inserting go straight to the definition. Both answer 0 on success.
        for (RDReportObject* object : reportObjects())
            EXPECT_EQ(definition().removeReportObject(object, false), 0u);
        RDSection* details = definition().getDetailArea()->getHeaderArea()->getSection(0);
        std::vector<RDReportObject*> made;
        int32_t left = 0;
        for (const char16_t* word : words) {
            RDTextObject* text = nullptr;
            EXPECT_EQ(CreateTextObject(text, details, CString(word),
                          GetNewObjectFont(definition().getFontManager(), NewObjectOptions::TextKind), 0),
                0u);
            EXPECT_EQ(definition().insertReportObject(text, details, RECT{left, 0, left + 1000, 200},
                          RDReportDefinition::AppendObjectIndex),
                0u);
            // Each text is 1000 wide and the next starts 1200 further on, so three texts cover 0
            // to 1000, 1200 to 2200 and 2400 to 3400. They never overlap, and their order from
            // left to right is also the order of insertion.
            left += 1200;
            made.push_back(text);
        }
        return made;
    }

    SelectionView view;
};

TEST_F(DesignerReportSizesTest, FixedSizesHoldWhateverTheReportHolds)
{
    // The members share one signature, so a table of member pointers runs them all through the
    // same checks, including the refusal of a missing width.
    const struct {
        const char* what;
        HRESULT (IDReport::*member)(LONG*, LONG*);
        LONG width;
        LONG height;
    } cases[] = {
        {"subreport", &IDReport::getSubreportDefaultSize, 8640, 720},
        {"cross-tab", &IDReport::getCrossTabDefaultSize, 1440, 200},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        // -1 is no valid size, so a member that answers S_OK without writing is caught.
        LONG width = -1;
        LONG height = -1;
        ASSERT_EQ((designerReport.get()->*entry.member)(&width, &height), S_OK);
        EXPECT_EQ(width, entry.width);
        EXPECT_EQ(height, entry.height);
        EXPECT_EQ((designerReport.get()->*entry.member)(nullptr, &height), E_POINTER);
    }
}

TEST_F(DesignerReportSizesTest, ATextObjectIsTwentyOneAverageCharactersOfTheNewTextFont)
{
    // The expected size is computed from the font that new text objects get, not from fixed
    // numbers, so the test holds whatever fonts the machine offers.
    LogicalFont* font = GetNewObjectFont(definition().getFontManager(), NewObjectOptions::TextKind);
    ASSERT_NE(font, nullptr);
    ASSERT_GT(font->getAverageCharWidth(), 0);
    LONG width = 0;
    LONG height = 0;
    ASSERT_EQ(designerReport->getTextObjectDefaultSize(&width, &height), S_OK);
    EXPECT_EQ(width, 21 * font->getAverageCharWidth());
    EXPECT_EQ(height, font->getHeight());
    // Measuring must leave no trace: no entry in the undo history and no modified flag.
    EXPECT_EQ(undoCount(), 0) << "nothing runs through the history";
    EXPECT_FALSE(document->IsModified());
}

TEST_F(DesignerReportSizesTest, LongStringsAndMemosAreMeasuredAsFortyOneCharacters)
{
    // The strings show the limit: 60 characters measure the same as 41, while 20 measure less.
    // Memos ignore their length: both the one of 500 characters and the one of 3 take the width of
    // 41.
    const SIZE short20 = fieldSize(retypedField(RDFieldDefinitionInterface::StringType, 2 * 20));
    const SIZE string41 = fieldSize(retypedField(RDFieldDefinitionInterface::StringType, 2 * 41));
    const SIZE string60 = fieldSize(retypedField(RDFieldDefinitionInterface::StringType, 2 * 60));
    const SIZE memo = fieldSize(retypedField(RDFieldDefinitionInterface::PersistentMemoType, 2 * 500));
    const SIZE transient = fieldSize(retypedField(RDFieldDefinitionInterface::TransientMemoType, 2 * 3));
    EXPECT_GT(string41.cx, short20.cx);
    EXPECT_EQ(string60.cx, string41.cx) << "cut to 41 characters";
    EXPECT_EQ(memo.cx, string41.cx);
    EXPECT_EQ(transient.cx, string41.cx);
    LogicalFont* font = GetNewObjectFont(definition().getFontManager(), NewObjectOptions::FieldKind);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(memo.cy, font->getHeight());
    // Twenty sample characters are twenty times one of them.
    const SIZE one = fieldSize(retypedField(RDFieldDefinitionInterface::StringType, 2));
    // The width of one character is a whole number and may be off by up to one unit. Times twenty
    // that makes a difference of up to 20, which is the tolerance.
    EXPECT_NEAR(short20.cx, 20 * one.cx, 20);
}

TEST_F(DesignerReportSizesTest, ABlobWithoutAPictureIsOneInchSquare)
{
    const SIZE blob = fieldSize(retypedField(RDFieldDefinitionInterface::BlobType, 8));
    // 1440 twips are one inch. The field's length of 8 plays no part in the size.
    EXPECT_EQ(blob.cx, 1440);
    EXPECT_EQ(blob.cy, 1440);
}

TEST_F(DesignerReportSizesTest, NoFieldIsRefused)
{
    // A null field is an invalid argument here, not E_POINTER, and both sizes must keep the 7 they
    // started with.
    LONG width = 7;
    LONG height = 7;
    EXPECT_EQ(designerReport->getFieldDefaultSize(nullptr, &width, &height), E_INVALIDARG);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 7);
}

TEST_F(DesignerReportSizesTest, ASpecialFieldIsMadeOnceAndMeasuredAsItsField)
{
    const int32_t before = fields().getNSpecialFields();
    LONG width = 0;
    LONG height = 0;
    // Asked twice on purpose: the first call may have to make the field, and the second must find
    // it. The count can thus grow by one at most, or not at all if the report already has a page
    // number.
    ASSERT_EQ(designerReport->getSpecialVarDefaultSize(lmSVTPageNumber, &width, &height), S_OK);
    ASSERT_EQ(designerReport->getSpecialVarDefaultSize(lmSVTPageNumber, &width, &height), S_OK);
    const int32_t after = fields().getNSpecialFields();
    EXPECT_LE(after, before + 1) << "made when missing, then found";
    RDSpecialVarFieldDefinition* pageNumber = nullptr;
    // Fetches the field that the measuring used; the unchanged count confirms that no second one
    // was made. Its size, measured as a field, is then the reference for the two values above.
    ASSERT_EQ(fields().getSpecialField(RDSpecialVarFieldDefinition::PageNumber, pageNumber), 0u);
    EXPECT_EQ(fields().getNSpecialFields(), after);
    const SIZE measured = fieldSize(*pageNumber);
    EXPECT_EQ(width, measured.cx);
    EXPECT_EQ(height, measured.cy);
    // An unknown kind is refused before any field is made for it, so the count stays as it was.
    EXPECT_EQ(designerReport->getSpecialVarDefaultSize(static_cast<LMSpecialVarType>(99), &width, &height),
        E_INVALIDARG);
    EXPECT_EQ(fields().getNSpecialFields(), after);
}

TEST_F(DesignerReportSizesTest, UnboundFieldsMeasureTheirTypesSampleAndOtherTypesWriteNothing)
{
    // Two different values, so that neither a write nor a swap goes unnoticed. For a type without
    // a sample the call still answers S_OK, so a host can only tell by its own values being left
    // alone.
    LONG width = -5;
    LONG height = -6;
    ASSERT_EQ(designerReport->getUnboundFieldDefaultSize(lmInt8sField, &width, &height), S_OK);
    EXPECT_EQ(width, -5);
    EXPECT_EQ(height, -6);
    // A number field of the report measures the same sample.
    const SIZE number = fieldSize(retypedField(RDFieldDefinitionInterface::NumberType, 8));
    ASSERT_EQ(designerReport->getUnboundFieldDefaultSize(lmNumberField, &width, &height), S_OK);
    EXPECT_EQ(width, number.cx);
    EXPECT_EQ(height, number.cy);
    // The sample for strings is as wide as a field of 11 characters, here 22 bytes. Only the width
    // is compared.
    const SIZE string = fieldSize(retypedField(RDFieldDefinitionInterface::StringType, 2 * 11));
    ASSERT_EQ(designerReport->getUnboundFieldDefaultSize(lmStringField, &width, &height), S_OK);
    EXPECT_EQ(width, string.cx);
}

TEST_F(DesignerReportSizesTest, ViewOptionsAreStoredAsOneOrZeroAndSeenByEveryReport)
{
    ReportViewOptions* view = ReportViewOptions::getInstance();
    DBManagerOptions* database = DBManagerOptions::getInstance();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(database, nullptr);
    // Copies of the values, not of the objects. The groups belong to the whole process, so they
    // are written back at the end to keep this test's settings from reaching others.
    const ReportViewValues keptView = *view;
    const DBManagerValues keptDatabase = *database;
    // The flags are given as 5, -1 and 7 as well as 0 and 1, to show that any value other than
    // zero is stored as 1. The grid size is a number, and its 240 comes back unchanged.
    ASSERT_EQ(designerReport->setReportViewOptions(0, 5, -1, 240, 0, 1, 7, 0), S_OK);
    // 9 is never stored for a flag, so each of the seven must really be written to pass. This
    // `view`, the options group, hides the fixture's selection view inside the test.
    VARIANT_BOOL ruler = 9, grid = 9, snap = 9, fieldView = 9, hidden = 9, fieldsSorted = 9, tablesSorted = 9;
    LONG gridSize = 0;
    ASSERT_EQ(designerReport->getReportViewOptions(&ruler, &grid, &snap, &gridSize, &fieldView, &hidden,
                  &fieldsSorted, &tablesSorted),
        S_OK);
    EXPECT_EQ(ruler, 0);
    EXPECT_EQ(grid, 1);
    EXPECT_EQ(snap, 1);
    EXPECT_EQ(gridSize, 240);
    EXPECT_EQ(fieldView, 0);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(fieldsSorted, 1);
    EXPECT_EQ(tablesSorted, 0);
    EXPECT_EQ(view->gridVisibleInEditWin, 1) << "the process-wide group holds them";
    EXPECT_EQ(undoCount(), 0);
    *view = keptView;
    *database = keptDatabase;
}

TEST_F(DesignerReportSizesTest, TheZoomOptionAndTheDialogFontAreRefusedWhileTheReportPrints)
{
    LONG zoom = -1;
    ASSERT_EQ(designerReport->getZoomModeOption(&zoom), S_OK);
    EXPECT_EQ(zoom, definition().getZoomModeOption());
    DialogFontSettings* settings = DialogFontSettings::getInstance();
    ASSERT_NE(settings, nullptr);
    // Taken before the refused call, as the reference for showing that the refusal changed
    // nothing.
    const CString face = settings->getFaceName();
    BSTR serif = SysAllocString(u"Liberation Serif");

    // The edit mode alone stands for printing here. It is set back to design before the font is
    // set again, otherwise that call would be refused too.
    document->setEditModeWord(RDReportDocument::PrintingEditMode);
    EXPECT_EQ(designerReport->getZoomModeOption(&zoom), E_ACCESSDENIED);
    EXPECT_EQ(designerReport->setDialogFont(serif, 11), E_ACCESSDENIED);
    EXPECT_EQ(settings->getFaceName(), face) << "nothing changed";
    document->setEditModeWord(RDReportDocument::DesignEditMode);

    ASSERT_EQ(designerReport->setDialogFont(serif, 16), S_OK);
    // Freed only now, because the same string serves both the refused and the accepted call.
    SysFreeString(serif);
    EXPECT_TRUE(settings->hasFace());
    EXPECT_EQ(settings->getFaceName(), CString(u"Liberation Serif"));
    EXPECT_EQ(settings->getPointSize(), 16);
    EXPECT_GT(settings->getHorizontalScale(), 1.0) << "16 points against the designer's 8";
    EXPECT_GT(settings->getVerticalScale(), 1.0);
}

TEST_F(DesignerReportSizesTest, CanFindTextFollowsShowFieldsAndAnswersMinusOne)
{
    ReportViewOptions* view = ReportViewOptions::getInstance();
    ASSERT_NE(view, nullptr);
    // The option belongs to the process, so its old value is put back at the end.
    const int16_t kept = view->showFields;
    VARIANT_BOOL answer = 5;
    view->showFields = 1;
    ASSERT_EQ(designerReport->canFindTextInDesigner(&answer), S_OK);
    EXPECT_EQ(answer, VARIANT_TRUE);
    view->showFields = 0;
    ASSERT_EQ(designerReport->canFindTextInDesigner(&answer), S_OK);
    EXPECT_EQ(answer, 0);
    // Switched on again before the objects are removed, so that the missing objects are the only
    // reason left for the answer 0. The removal comes last because the earlier cases need the
    // objects.
    view->showFields = 1;
    for (RDReportObject* object : reportObjects())
        ASSERT_EQ(definition().removeReportObject(object, false), 0u);
    ASSERT_EQ(designerReport->canFindTextInDesigner(&answer), S_OK);
    EXPECT_EQ(answer, 0) << "a report without objects";
    view->showFields = kept;
}

TEST_F(DesignerReportSizesTest, MarkAllSelectsEveryMatchOnceAndNothingWithoutOne)
{
    // Three texts chosen to separate the options: "Order" and "order date" differ in case and
    // share a word, while "Freight" matches none of the searches. The local name hides the helper
    // for string lists.
    const std::vector<RDReportObject*> texts = onlyTexts({u"Order", u"Freight", u"order date"});
    const struct {
        const char16_t* wanted;
        LONG options;
        std::vector<const CObject*> selected;
    } cases[] = {
        {u"no object holds this text", 0, {}},
        {u"ORDER", 0, {texts[0], texts[2]}},
        {u"Order", DesignerTextSearch::MatchCase, {texts[0]}},
        {u"ord", DesignerTextSearch::WholeWord, {}},
        {u"date", DesignerTextSearch::WholeWord | DesignerTextSearch::Backwards, {texts[2]}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(CString(entry.wanted).ToUtf8());
        view.selections.clear();
        LONG results = -1;
        BSTR wanted = SysAllocString(entry.wanted);
        ASSERT_EQ(designerReport->MarkAll(wanted, entry.options, &results), S_OK);
        SysFreeString(wanted);
        if (entry.selected.empty()) {
            EXPECT_EQ(results, 0);
            EXPECT_TRUE(view.selections.empty()) << "no change fired";
        } else {
            // The result is no count: it is 1 even where two objects are selected. All matches
            // arrive in a single change, in report order.
            EXPECT_EQ(results, 1);
            ASSERT_EQ(view.selections.size(), 1u) << "one change for all";
            EXPECT_EQ(view.selections[0], entry.selected);
        }
    }
}

TEST_F(DesignerReportSizesTest, WholeWordsAndCaseDecideAMatch)
{
    RDSection* details = definition().getDetailArea()->getHeaderArea()->getSection(0);
    RDTextObject* text = nullptr;
    ASSERT_EQ(CreateTextObject(text, details, CString(u"Freight total (net)"),
                  GetNewObjectFont(definition().getFontManager(), 1), 0),
        0u);
    // The text is made for the section but never inserted, so the report does not own it and the
    // test must delete it.
    std::unique_ptr<RDReportObject> owned(text);
    const struct {
        const char16_t* wanted;
        bool matchCase;
        bool wholeWord;
        bool matches;
    } cases[] = {
        {u"freight", false, false, true},
        {u"freight", true, false, false},
        {u"Freight", true, true, true},
        {u"total", false, true, true},
        {u"tot", false, true, false},
        {u"net", false, true, true},
        {u"eight", false, false, true},
        {u"eight", false, true, false},
        {u"", false, false, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(CString(entry.wanted).ToUtf8());
        EXPECT_EQ(DesignerTextSearch::objectMatches(*text, entry.wanted, entry.matchCase, entry.wholeWord),
            entry.matches);
    }
}

TEST_F(DesignerReportSizesTest, FindNextWalksTheReportAndStopsAtItsEnds)
{
    const std::vector<RDReportObject*> texts = onlyTexts({u"Alpha", u"Beta", u"Gamma", u"Beta two"});
    // These hold the references for the whole test; the table below keeps bare pointers to the
    // same interfaces.
    ComPtr<IReportObject> first = objectInterface(*texts[0]);
    ComPtr<IReportObject> second = objectInterface(*texts[1]);
    ComPtr<IReportObject> third = objectInterface(*texts[2]);
    ComPtr<IReportObject> fourth = objectInterface(*texts[3]);
    const struct {
        const char* what;
        IReportObject* start;
        IReportObject* current;
        VARIANT_BOOL skipEnd;
        const char16_t* wanted;
        LONG options;
        LONG results;
        const CObject* selected;
    } cases[] = {
        {"backwards from the first, passing the beginning at once", nullptr, first.get(), 0, u"nowhere", 4, 2,
            nullptr},
        {"the same, the last object matching", nullptr, first.get(), 0, u"two", 4, 3, texts[3]},
        {"forwards without a current object, back to the last", nullptr, nullptr, 0, u"nowhere", 0, 4, nullptr},
        {"forwards from the second", nullptr, second.get(), 0, u"beta", 0, 1, texts[3]},
        {"past the end, not allowed", nullptr, fourth.get(), 0, u"beta", 0, 2, nullptr},
        {"past the end once allowed, finding the second", nullptr, fourth.get(), -1, u"beta", 0, 1,
            texts[1]},
        {"back to the start object", third.get(), first.get(), -1, u"nowhere", 0, 4, nullptr},
        {"backwards from the third", nullptr, third.get(), 0, u"a", 4, 1, texts[1]},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        view.selections.clear();
        LONG results = -1;
        BSTR wanted = SysAllocString(entry.wanted);
        ASSERT_EQ(designerReport->findTextInDesignerInVS(entry.start, entry.current, entry.skipEnd, wanted,
                      entry.options, &results),
            S_OK);
        SysFreeString(wanted);
        EXPECT_EQ(results, entry.results);
        if (entry.selected) {
            ASSERT_EQ(view.selections.size(), 1u);
            // The selection must be this one object alone. Unlike MarkAll, the walk stops at the
            // first match it meets, so "a" backwards from "Gamma" gives "Beta" and not "Alpha" as
            // well.
            EXPECT_EQ(view.selections[0], std::vector<const CObject*>{entry.selected});
        } else {
            EXPECT_TRUE(view.selections.empty());
        }
    }
}

TEST_F(DesignerReportSizesTest, FindNextOnAReportWithoutObjectsFindsNothing)
{
    for (RDReportObject* object : reportObjects())
        ASSERT_EQ(definition().removeReportObject(object, false), 0u);
    // The expected 0 is a code of its own, apart from the 1 to 4 that a search over objects gives,
    // and -1 shows that it was written.
    LONG results = -1;
    BSTR any = SysAllocString(u"a");
    ASSERT_EQ(designerReport->findTextInDesignerInVS(nullptr, nullptr, -1, any, 0, &results), S_OK);
    SysFreeString(any);
    EXPECT_EQ(results, 0);
}

TEST_F(DesignerReportSizesTest, FontSizesAreTheListTheFontsCommandPrints)
{
    Printer* printer = definition().getPrinter();
    ASSERT_NE(printer, nullptr);
    // An information context of the report's own printer, so the expected list is enumerated
    // against the same device as the report's answer.
    CDC dc;
    ASSERT_TRUE(printer->createIC(dc));
    for (const char* locale : {"en_US.UTF-8", "ja_JP.UTF-8"}) {
        SCOPED_TRACE(locale);
        // Lives for one pass, so each locale is put back before the next is set. Both lists are
        // read while it is in force.
        const UserLocale user(locale);
        VARIANT listed;
        VariantInit(&listed);
        FontEnumerationContext fonts(dc.GetSafeHdc());
        ASSERT_EQ(fonts.enumerateFontSizes(u"Liberation Sans", listed), 1);
        VARIANT answered;
        VariantInit(&answered);
        BSTR face = SysAllocString(u"Liberation Sans");
        ASSERT_EQ(designerReport->EnumFontSizes(face, &answered), S_OK);
        SysFreeString(face);
        const std::vector<std::u16string> sizes = texts(answered);
        EXPECT_EQ(sizes, texts(listed));
        const bool japanese = std::string(locale).rfind("ja", 0) == 0;
        // The Japanese list has one size more. It sits at index 3, where "10.5" takes the place
        // that "11" has in the other list, so both still begin with 8 and end with 72.
        ASSERT_EQ(sizes.size(), japanese ? 17u : 16u);
        EXPECT_EQ(sizes.front(), u"8");
        EXPECT_EQ(sizes.back(), u"72");
        EXPECT_EQ(sizes[3], japanese ? u"10.5" : u"11");
        VariantClear(&listed);
        VariantClear(&answered);
    }
    VARIANT untouched;
    VariantInit(&untouched);
    // Filled with a number so that a list, or even an emptied VARIANT, would change the type. A
    // missing face is no error: the call answers S_OK and leaves the value alone.
    untouched.vt = VT_I4;
    untouched.lVal = 12;
    ASSERT_EQ(designerReport->EnumFontSizes(nullptr, &untouched), S_OK);
    EXPECT_EQ(untouched.vt, VT_I4) << "no face, no list";
}

TEST_F(DesignerReportSizesTest, FaceNamesAreThePrintersSortedOnce)
{
    VARIANT faces;
    VariantInit(&faces);
    ASSERT_EQ(designerReport->EnumFontFamilies(&faces), S_OK);
    const std::vector<std::u16string> names = texts(faces);
    VariantClear(&faces);
    ASSERT_FALSE(names.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), u"Liberation Sans"), names.end());
    std::vector<std::u16string> unique = names;
    // Sorting a copy brings equal names together, which std::unique needs, as it only compares
    // neighbours. If it finds nothing to drop, each face is listed once.
    std::sort(unique.begin(), unique.end());
    EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "one entry per face";
}

TEST_F(DesignerReportSizesTest, APictureWaitsAtItsSizeUntilTheNextOneOrACancel)
{
    PictureHost host;
    // The host lives on the test's stack, so it is taken off the document again at the end, before
    // it goes out of scope. Its picture is still empty, so the first dialog is cancelled.
    document->setDesignerHost(&host);
    LONG width = -1;
    LONG height = -1;
    VARIANT_BOOL cancelled = 5;
    ASSERT_EQ(designerReport->getPictureSize(0, &width, &height, &cancelled), S_OK);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(width, -1) << "a cancelled dialog writes no size";
    EXPECT_EQ(definition().getPendingOleItem(), nullptr);
    EXPECT_TRUE(host.offeredFilter.Find(u"*.png") >= 0);

    // 96 pixels at 96 dots per inch are one inch: 2540 HIMETRIC, 1440 twips.
    const std::string picture = (m_folder.path() / "inch.bmp").string();
    WriteBitmapFile(picture, 96, 48);
    host.picture = CString::FromUtf8(picture);
    ASSERT_EQ(designerReport->getPictureSize(0, &width, &height, &cancelled), S_OK);
    EXPECT_EQ(cancelled, 0);
    CSOleItem* first = definition().getPendingOleItem();
    ASSERT_NE(first, nullptr);
    SIZE extent{0, 0};
    ASSERT_TRUE(first->getExtent(extent));
    // HIMETRIC becomes twips by 567/1000. For one inch, 2540 * 567 / 1000 is 1440.18, rounded to
    // 1440. The height of 48 pixels is half an inch: 1270 gives 720.09 and so 720. The tolerance
    // of 2 below allows for rounding in the extent itself.
    EXPECT_EQ(width, MulDiv(extent.cx, 567, 1000));
    EXPECT_EQ(height, MulDiv(extent.cy, 567, 1000));
    EXPECT_NEAR(width, 1440, 2);
    EXPECT_NEAR(height, 720, 2);

    // A second picture while the first still waits: an item must be pending afterwards, and one
    // cancel must clear it. None of this enters the undo history.
    ASSERT_EQ(designerReport->getPictureSize(0, &width, &height, &cancelled), S_OK);
    EXPECT_NE(definition().getPendingOleItem(), nullptr);
    ASSERT_EQ(designerReport->cancelInsertOleObject(), S_OK);
    EXPECT_EQ(definition().getPendingOleItem(), nullptr);
    EXPECT_EQ(undoCount(), 0);
    document->setDesignerHost(nullptr);
}

TEST_F(DesignerReportSizesTest, AnOleObjectThatCannotBeMadeIsReportedOnceAndLeavesNothingPending)
{
    PictureHost host;
    host.insertAnswer = IDOK;
    // The dialog answers OK, but no item can be made from a file that is not there, so the host
    // returns IDABORT.
    host.picture = CString(u"/nonexistent/picture.png");
    document->setDesignerHost(&host);
    // Emptied first, because the sink keeps messages from earlier calls and the test counts
    // exactly one.
    GetHeadlessMessageSink().clear();
    LONG width = -1;
    LONG height = -1;
    VARIANT_BOOL cancelled = 0;
    ASSERT_EQ(designerReport->getOleSize(&width, &height, &cancelled), S_OK);
    // The failure reaches the caller as S_OK with the cancelled flag, just as a real cancel does.
    // Only the message tells them apart: one for an object that could not be made, none for a
    // cancel.
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(definition().getPendingOleItem(), nullptr);
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and leaves the rest open.
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].text.rfind(u"Failed to create object.", 0), 0u);

    host.insertAnswer = IDCANCEL;
    GetHeadlessMessageSink().clear();
    ASSERT_EQ(designerReport->getOleSize(&width, &height, &cancelled), S_OK);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());
    document->setDesignerHost(nullptr);
}

TEST_F(DesignerReportSizesTest, WithoutADefinitionEveryMemberAnswersEPointerButTheZoomAnswersEFail)
{
    // The interface was obtained while the definition was there. That the answers change now shows
    // that the definition is looked up at each call and not kept from the start.
    document->setReportDefinition(nullptr);
    LONG width = 0;
    LONG height = 0;
    EXPECT_EQ(designerReport->getSubreportDefaultSize(&width, &height), E_POINTER);
    EXPECT_EQ(designerReport->getTextObjectDefaultSize(&width, &height), E_POINTER);
    EXPECT_EQ(designerReport->cancelInsertOleObject(), E_POINTER);
    LONG results = 0;
    EXPECT_EQ(designerReport->MarkAll(nullptr, 0, &results), E_POINTER);
    EXPECT_EQ(designerReport->getZoomModeOption(&results), E_FAIL);
}

} // namespace

namespace {

// The products' report, whose BLOB field holds a 32-pixel square picture
// in every record.
class DesignerReportPictureSizesTest : public DesignerReportFixture {
protected:
    void SetUp() override
    {
        // Must be set before the base SetUp runs, because that is where the sample report is
        // opened.
        sampleName = "product-pictures.rpt";
        DesignerReportFixture::SetUp();
    }
};

TEST_F(DesignerReportPictureSizesTest, ABlobFieldTakesItsFirstPicturesSize)
{
    auto* fields = dynamic_cast<RDFieldManager*>(definition().getFieldManager());
    ASSERT_NE(fields, nullptr);
    RDFieldDefinition* picture = nullptr;
    // Ends at the first BLOB field. The pointer stays null if the report has none, and the
    // assertion after the loop then stops the test.
    for (int32_t i = 0; i < fields->getNDatabaseFields() && !picture; ++i)
        if (fields->getDatabaseField(i)->getValueType() == RDFieldDefinitionInterface::BlobType)
            picture = fields->getDatabaseField(i);
    ASSERT_NE(picture, nullptr);
    ComPtr<IFieldDefinition> field;
    ASSERT_EQ(picture->queryProxyInterface(IID_IFieldDefinition, reinterpret_cast<void**>(field.out())), S_OK);
    LONG width = 0;
    LONG height = 0;
    ASSERT_EQ(designerReport->getFieldDefaultSize(field.get(), &width, &height), S_OK);
    // 32 pixels at the screen's 96 per inch.
    EXPECT_EQ(width, 32 * 1440 / 96);
    EXPECT_EQ(height, width);
}

} // namespace
