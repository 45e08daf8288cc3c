// How a field object follows its field: deletion takes the object and its
// heading out with the notices the views and the document hear; a new
// value type carries the format over or applies the defaults; highlighting
// items follow the fields they compare; names and tool tips come from the
// field.
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/definitions/RDInsertFieldData.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/mfc/documents/CView.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/sections/RDAreaPair.h"
#include "tests/fields/objects/FieldObjectTestSupport.h"
#include "tests/fields/objects/HighlightingTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace fieldobjecttest;

namespace {

using Field = RDFieldDefinition;

// A field heading as the heading kind answers: the name of the field object
// it labels.
class HeadingDouble : public RDReportObject {
public:
    // The heading is tied to its field object by name and not by pointer, and the name is taken
    // when the heading is made. Renaming the labelled object afterwards would leave this double
    // pointing at a name that no object has.
    HeadingDouble(RDSection* section, const CString& labelled) : RDReportObject(section), m_labelled(labelled) {}
    bool isFieldHeadingObject() const override { return true; }
    CString getFieldObjectName() const override { return m_labelled; }

private:
    CString m_labelled;
};

// What the views of the document hear.
class RecordingView : public CView {
public:
    // Both pointers are kept as plain addresses that the view does not own. The object of a
    // removal notice may no longer be usable when the test looks at it, so compare these pointers
    // and do not read through them.
    struct Heard {
        LPARAM hint;
        CObject* record;
        RDReportObject* changedObject;
    };
    // Each notice is recorded, also one whose record is null or of neither class below; its object
    // then stays null. The two casts are needed because the record classes each have a getObject
    // of their own, and without them a test could count notices but not tell which object they
    // were about.
    void OnUpdate(CView*, LPARAM hint, CObject* record) override
    {
        RDReportObject* object = nullptr;
        if (auto* contents = dynamic_cast<RDChangeObjectContentsData*>(record))
            object = contents->getObject();
        else if (auto* cleared = dynamic_cast<RDClearObjectData*>(record))
            object = cleared->getObject();
        heard.push_back({hint, record, object});
    }
    // Counts by hint alone, whatever object the notice names, and from the last time `heard` was
    // cleared. Tests therefore clear the list just before the step they measure.
    int32_t count(LPARAM hint) const
    {
        return static_cast<int32_t>(
            std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.hint == hint; }));
    }
    // Looks for the hint and the address together, since a count of removals would not show which
    // object went. The object itself is not read, so a pointer to one already removed may be
    // passed.
    bool heardRemoval(const CObject* object) const
    {
        return std::any_of(heard.begin(), heard.end(), [&](const Heard& h) {
            return h.hint == RDEditHints::ObjectRemoved && h.changedObject == object;
        });
    }
    std::vector<Heard> heard;
};

// The view is a member of the fixture and is attached to the document for the length of one test.
// It has to be detached again before the fixture goes, because the document keeps only a pointer
// to it.
class FieldObjectReactionsTest : public FieldObjectTest {
protected:
    void SetUp() override
    {
        FieldObjectTest::SetUp();
        // A document of this framework deletes itself when its last view is removed, unless this
        // flag is off. The document belongs to the test report, and RemoveView in TearDown takes
        // away the view added here, so the flag is cleared before that view is added.
        m_report.document->m_bAutoDelete = FALSE;
        m_report.document->AddView(&m_view);
    }
    void TearDown() override
    {
        // Detached before the base fixture takes its own things down, so that no notice sent
        // during that work lands in this view.
        m_report.document->RemoveView(&m_view);
        FieldObjectTest::TearDown();
    }
    // A negative index means that the section does not have the object. Tests also ask about
    // objects just removed, so the pointer serves as an address to look up and nothing more.
    bool holds(const RDReportObject* object) const { return m_detail->getReportObjectIndex(object) >= 0; }

    RecordingView m_view;
};

// Two objects show the field that goes and one shows a field that stays. Each of the two fields
// has one headed object, so the test tells the heading of a removed object from a heading that
// merely stands in the same section.
TEST_F(FieldObjectReactionsTest, DeletingAFieldRemovesItsObjectsAndTheirHeadings)
{
    RDFormulaFieldDefinition* net = m_report.addFormula(u"Net", u"1");
    RDFormulaFieldDefinition* kept = m_report.addFormula(u"Kept", u"2");
    RDFieldObject* first = place(net);
    RDFieldObject* second = place(net);
    RDFieldObject* other = place(kept);
    // The second object of the field gets no heading on purpose. The removals expected below are
    // then 2 objects + 1 heading = 3, and a heading notice sent per object would show up as a 4.
    auto* firstHeading = new HeadingDouble(m_detail, first->getName());
    auto* otherHeading = new HeadingDouble(m_detail, other->getName());
    m_detail->addObject(firstHeading);
    m_detail->addObject(otherHeading);
    ASSERT_EQ(net->getUseCount(), 2);
    // A new report is still being built; the document counts changes only
    // once that has ended.
    static_cast<void>(m_report.definition->endChangingStructure(1));
    // Clears the changed mark that building the report may have left, so that IsModified at the
    // end can be true only through the removal.
    m_report.document->setModified(0, 0);
    m_view.heard.clear();

    // The field is removed while its use count is still 2. Removal is not refused for a field in
    // use; its objects are told and leave the section themselves.
    ASSERT_TRUE(m_report.fields->removeFormulaField(net));

    EXPECT_FALSE(holds(first));
    EXPECT_FALSE(holds(second));
    EXPECT_FALSE(holds(firstHeading));
    EXPECT_TRUE(holds(other));
    EXPECT_TRUE(holds(otherHeading));
    EXPECT_EQ(m_view.count(RDEditHints::ObjectRemoved), 3) << "two objects and one heading";
    EXPECT_TRUE(m_view.heardRemoval(firstHeading));
    // The count falls from 2 to 0 in two steps, one per object, but the notice belongs to the step
    // that reaches 0. A notice per released use would give 2 here.
    EXPECT_EQ(m_view.count(Field::FieldClearedChange), 1) << "the last use of the field is announced";
    EXPECT_TRUE(m_report.document->IsModified());
}

TEST_F(FieldObjectReactionsTest, AskedToGoIfPossibleTheObjectGoesToo)
{
    RDFormulaFieldDefinition* net = m_report.addFormula(u"Net", u"1");
    RDFieldObject* object = place(net);
    // The hint is sent by hand and the field itself is not removed. That leaves `net` valid, so
    // its use count can still be read after the object has gone.
    net->notifyDependents(RDFieldObject::DeleteIfPossibleHint, nullptr);
    EXPECT_FALSE(holds(object));
    EXPECT_EQ(net->getUseCount(), 0);
}

TEST_F(FieldObjectReactionsTest, AnObjectMadeByTheKindsMakerShowsTheFieldItIsGiven)
{
    RDFormulaFieldDefinition* net = m_report.addFormula(u"Net", u"1");
    // The maker is looked up by the record kind and builds an object that is in no section yet.
    // With no section to own it, the test has to, hence the unique_ptr.
    RDReportObjectKinds::Maker maker = RDReportObjectKinds::makerForRecord(RDReportObjectKinds::FieldRecord);
    ASSERT_NE(maker, nullptr);
    std::unique_ptr<RDReportObject> object(maker());
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->showField(net), 0u);
    EXPECT_EQ(object->getFieldDefinition(), net);
    EXPECT_EQ(net->getUseCount(), 1);
    // A null field is refused with an error and is not taken as a request to show nothing.
    EXPECT_EQ(object->showField(nullptr), Status::NotSupported);
    // The object is destroyed before the count is read, because its destruction is what gives the
    // use back: 1 while it lives, 0 afterwards.
    object.reset();
    EXPECT_EQ(net->getUseCount(), 0);
}

// The compatible new types of each old type, as the type-change table
// gives them.
struct TypeRow {
    int32_t oldType;
    // An empty list means that no new type is compatible, so that a change from the old type
    // applies the defaults.
    std::vector<int32_t> compatible;
};

TEST_F(FieldObjectReactionsTest, TheTypeChangeTableTellsWhichFormatsCarryOver)
{
    const std::vector<int32_t> numeric = {0, 1, 2, 3, 4, 5, 6, 7};
    const std::vector<int32_t> text = {11, 12, 13};
    // The relation does not chain: 9 goes to 15 and 15 goes to 10, yet 9 does not go to 10. Nor
    // does each type go to itself: 3 to 3 is compatible, 9 to 9 is not. Old types 1, 2, 4 and 5
    // have no row and occur here as new types.
    const TypeRow rows[] = {
        {0, numeric}, {3, numeric}, {6, numeric}, {7, numeric}, {8, {}}, {9, {15}}, {10, {15}}, {11, text},
        {12, text}, {13, text}, {14, {}}, {15, {9, 10}}, {16, {}}, {20, {}}, {24, {}}, {-1, {}},
    };
    for (const TypeRow& row : rows) {
        // Runs past the listed types at both ends, so pairs missing from a row are checked to be
        // incompatible as well. With 16 rows and 27 new types that makes 432 pairs.
        for (int32_t newType = -1; newType <= 25; ++newType) {
            const bool expected
                = std::find(row.compatible.begin(), row.compatible.end(), newType) != row.compatible.end();
            EXPECT_EQ(RDFieldObject::isTypeChangeCompatible(row.oldType, newType), expected)
                << row.oldType << " to " << newType;
        }
    }
}

TEST_F(FieldObjectReactionsTest, ANewValueTypeCarriesTheFormatOverOrAppliesTheDefaults)
{
    // Expected values are read from these settings and not written out, because the defaults can
    // differ with the locale the tests run in.
    const VDefaultFieldFormatSettings* defaults = GetDefaultFieldFormatSettings();
    ASSERT_NE(defaults, nullptr);
    const int32_t defaultHours = defaults->getSettingsForValueType(Field::TimeType)->getTimeFormat().getHourType();

    // Number to currency: the amount takes the currency default, keeping
    // the number's zero suppression, clipping and reversed sign.
    const RDNumericFieldFormat& currencyDefault = defaults->getSettingsForValueType(Field::CurrencyType)
        ->getCurrencyFormat();
    RDDatabaseFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", Field::NumberType);
    RDFieldObject* money = place(amount);
    RDNumericFieldFormat& number = fieldFormatOf(*money).getNumericFormat();
    // Each setting is moved off the currency default, so that a value carried over cannot be
    // mistaken for a default one. If the default has 2 decimals the number gets 4, and finding 2
    // in the currency part then proves that the default was applied.
    number.setDecimalPlaces(static_cast<uint16_t>(currencyDefault.getDecimalPlaces() + 2));
    number.setSuppressIfZero(currencyDefault.getSuppressIfZero() ? 0 : 1);
    number.setDisplayReverseSign(currencyDefault.getDisplayReverseSign() ? 0 : 1);
    m_view.heard.clear();
    // Only the field is changed. The object hears of it as a dependent of the field and converts
    // its own format, which is the path under test in each part below.
    amount->setValueType(Field::CurrencyType);
    const RDNumericFieldFormat& currency = fieldFormatOf(*money).getCurrencyFormat();
    EXPECT_EQ(currency.getDecimalPlaces(), currencyDefault.getDecimalPlaces());
    EXPECT_EQ(currency.getCurrencySymbol(), currencyDefault.getCurrencySymbol());
    EXPECT_EQ(currency.getSuppressIfZero(), number.getSuppressIfZero());
    EXPECT_EQ(currency.getDisplayReverseSign(), number.getDisplayReverseSign());
    // Several parts of the format change at once, but the views are told once for the whole
    // change.
    EXPECT_EQ(m_view.count(RDFieldObject::ContentsChangedCode), 1);
    // Must stop the test when nothing was heard, since back() on an empty vector is undefined.
    ASSERT_FALSE(m_view.heard.empty());
    EXPECT_EQ(m_view.heard.back().changedObject, money);

    // Date to time: not compatible, the time defaults come back.
    RDDatabaseFieldDefinition* shipped = m_report.addDatabaseField(u"Orders", u"Shipped", Field::DateType);
    RDFieldObject* clock = place(shipped);
    // Picks an hour type that differs from the default: 1 when the default is 0, otherwise 0. The
    // default found after the change must then have been put there by it.
    fieldFormatOf(*clock).getTimeFormat().setHourType(defaultHours == 0 ? 1 : 0);
    shipped->setValueType(Field::TimeType);
    EXPECT_EQ(fieldFormatOf(*clock).getTimeFormat().getHourType(), defaultHours);

    // Date to date-time: the date stays, the time and date-time parts come
    // from the date-time default.
    const RDFieldFormat& stampDefault = *defaults->getSettingsForValueType(Field::DateTimeType);
    const int32_t stampHours = stampDefault.getTimeFormat().getHourType();
    RDDatabaseFieldDefinition* ordered = m_report.addDatabaseField(u"Orders", u"Ordered", Field::DateType);
    RDFieldObject* stamp = place(ordered);
    // The time part is set off its default and the date part is given an order of its own, so one
    // change shows both outcomes: the time is replaced and the date is left alone.
    fieldFormatOf(*stamp).getTimeFormat().setHourType(stampHours == 0 ? 1 : 0);
    fieldFormatOf(*stamp).getDateFormat().setDateOrder(RDDateFieldFormatInstance::YearMonthDay);
    ordered->setValueType(Field::DateTimeType);
    EXPECT_EQ(fieldFormatOf(*stamp).getTimeFormat().getHourType(), stampHours);
    EXPECT_EQ(fieldFormatOf(*stamp).getDateTimeFormat().getDateTimeOrder(),
        stampDefault.getDateTimeFormat().getDateTimeOrder());
    EXPECT_EQ(fieldFormatOf(*stamp).getDateFormat().getDateOrder(), RDDateFieldFormatInstance::YearMonthDay);

    // A boolean carries nothing over.
    RDDatabaseFieldDefinition* paid = m_report.addDatabaseField(u"Orders", u"Paid", Field::BooleanType);
    RDFieldObject* flag = place(paid);
    // Number is the new type, but the old type is what decides. The 5 decimals set while the field
    // was boolean are dropped although the numeric part could hold them.
    fieldFormatOf(*flag).getNumericFormat().setDecimalPlaces(5);
    paid->setValueType(Field::NumberType);
    EXPECT_EQ(fieldFormatOf(*flag).getNumericFormat().getDecimalPlaces(),
        defaults->getSettingsForValueType(Field::NumberType)->getNumericFormat().getDecimalPlaces());
}

TEST_F(FieldObjectReactionsTest, AGroupNameReadsBackWithAFloatingCurrencySymbol)
{
    // A locale whose amounts put their symbol in a fixed place ("-1,1 €"):
    // the group name that follows it reads back with that symbol floating.
    ScopedEnvironment fixedSymbols("LC_ALL", "de_DE.UTF-8");
    // The default formats are kept once they are made, so they are dropped here to be built again
    // under the locale just set.
    deleteDefaultFieldFormats();
    RDGroupNameFieldDefinition* groupName = nullptr;
    ASSERT_EQ(m_report.fields->getGroupNameField(0, 0, groupName), Status::Ok);
    groupName->setValueType(Field::NumberType);
    RDFieldObject* object = place(groupName);
    RDFieldFormat& format = fieldFormatOf(*object);
    // The symbol follows the locale only while the format uses the system defaults. Without this
    // the last check below would have nothing to show.
    ASSERT_NE(format.getCommonFormat().getUseSystemDefaults(), 0);
    // Set by hand so that the saved record certainly holds the fixed type. Loading gives it back
    // unchanged, and resolveAfterLoad then turns it into the floating one, so the change belongs
    // to the resolving step and not to the reading.
    format.getNumericFormat().setCurrencySymbolType(RDFieldFormatInterface::FixedCurrencySymbol);
    std::unique_ptr<RDFieldObject> read = load(save(*object));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(fieldFormatOf(*read).getNumericFormat().getCurrencySymbolType(),
        RDFieldFormatInterface::FixedCurrencySymbol);
    ASSERT_EQ(read->resolveAfterLoad(), Status::Ok);
    EXPECT_EQ(fieldFormatOf(*read).getNumericFormat().getCurrencySymbolType(),
        RDFieldFormatInterface::FloatingCurrencySymbol);
    // Dropped once more, so that later tests do not work with defaults built under this locale.
    deleteDefaultFieldFormats();
}

// Makes an item that compares the object's own field. The second value is a clone, so that the two
// places in the item do not share one value object.
HighlightingItem* currentFieldItem(HighlightingValue* value)
{
    auto* item = new CurrentFieldHighlightingItem;
    item->setFirstValue(value);
    item->setSecondValue(value->clone());
    return item;
}

TEST_F(FieldObjectReactionsTest, ItemsFollowTheFieldsTheyCompare)
{
    RDDatabaseFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", Field::NumberType);
    RDFormulaFieldDefinition* limit = m_report.addFormula(u"Limit", u"10");
    RDFieldObject* object = place(amount);
    ASSERT_EQ(object->addHighlightingItem(currentFieldItem(MakeHighlightingNumber(1))), Status::Ok);
    // One item compares the object's own field and the other compares `limit`. Removing `limit`
    // must take the second and leave the first, which is recognised further down by having no
    // field definition.
    auto* compared = new FieldHighlightingItem(limit);
    compared->setFirstValue(MakeHighlightingNumber(2));
    compared->setSecondValue(compared->getFirstValue()->clone());
    ASSERT_EQ(object->addHighlightingItem(compared), Status::Ok);
    EXPECT_EQ(limit->getHoldCount(), 1) << "the item holds the field it compares";
    m_view.heard.clear();

    ASSERT_TRUE(m_report.fields->removeFormulaField(limit));
    ASSERT_TRUE(holds(object)) << "a compared field going takes only its items";
    ASSERT_EQ(object->getHighlightingItemList().getSize(), 1);
    EXPECT_EQ(object->getHighlightingItemList().item(0)->getFieldDefinition(), nullptr);
    EXPECT_EQ(m_view.count(RDFieldObject::HighlightingChangedCode), 1);

    // The same field again changes nothing; a text field drops the number
    // item.
    const uint16_t uses = amount->getUseCount();
    // Setting the field already shown must neither add a use nor go through the items again.
    ASSERT_EQ(object->setFieldDefinition(amount), Status::Ok);
    EXPECT_EQ(amount->getUseCount(), uses);
    EXPECT_EQ(object->getHighlightingItemList().getSize(), 1);
    RDDatabaseFieldDefinition* name = m_report.addDatabaseField(u"Orders", u"Name", Field::StringType);
    // The use moves with the object: `amount` gives back one, and the remaining item goes because
    // its number cannot be compared with text.
    ASSERT_EQ(object->setFieldDefinition(name), Status::Ok);
    EXPECT_EQ(amount->getUseCount(), uses - 1);
    EXPECT_EQ(object->getHighlightingItemList().getSize(), 0);
}

TEST_F(FieldObjectReactionsTest, AValueTypeTheItemsDoNotFitDropsThem)
{
    RDDatabaseFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", Field::NumberType);
    RDFieldObject* object = place(amount);
    ASSERT_EQ(object->addHighlightingItem(currentFieldItem(MakeHighlightingNumber(1))), Status::Ok);
    // A text item is accepted on a number field, so adding does not check the fit. The change of
    // type does: it drops the number item and leaves the text item, which fits the new type.
    ASSERT_EQ(object->addHighlightingItem(currentFieldItem(MakeHighlightingText(u"a"))), Status::Ok);
    amount->setValueType(Field::StringType);
    ASSERT_EQ(object->getHighlightingItemList().getSize(), 1);
    EXPECT_EQ(highlightingtest::kindOf(object->getHighlightingItemList().item(0)->getFirstValue()),
        HighlightingValue::StringTag);
}

TEST_F(FieldObjectReactionsTest, BaseNamesComeFromTheFieldsShortName)
{
    struct Case {
        const char16_t* formulaName;
        const char16_t* baseName;
    };
    // Letters and digits are kept, other characters are dropped, and so are digits before the
    // first letter. In "_x_1" the 1 stays because it follows the x, while "123" has nothing left
    // and falls back to "Field".
    const Case cases[] = {
        {u"Net Amount", u"NetAmount"},
        {u"2nd-total", u"ndtotal"},
        {u"123", u"Field"},
        {u"_x_1", u"x1"},
    };
    for (const Case& c : cases) {
        RDFormulaFieldDefinition* formula = m_report.addFormula(c.formulaName, u"1");
        EXPECT_EQ(RDFieldObject::fieldObjectBaseName(formula), CString(c.baseName))
            << CString(c.formulaName).ToUtf8();
    }
    EXPECT_EQ(RDFieldObject::fieldObjectBaseName(nullptr), CString(u"Field"));
}

TEST_F(FieldObjectReactionsTest, TheToolTipIsTheFormatsOrTheFieldsNameAndType)
{
    struct Case {
        int32_t type;
        const char16_t* word;
    };
    // Type 4 gives the same word as NumberType. BlobType has no word, and its tip still gets the
    // brackets, so it ends in " ()".
    const Case cases[] = {
        {4, u"Number"}, {Field::NumberType, u"Number"}, {Field::CurrencyType, u"Currency"},
        {Field::StringType, u"String"}, {Field::PersistentMemoType, u"Memo"}, {Field::DateTimeType, u"DateTime"},
        {Field::BlobType, u""},
    };
    for (const Case& c : cases) {
        RDDatabaseFieldDefinition* field = m_report.addDatabaseField(u"T", u"F", c.type);
        RDFieldObject* object = place(field);
        CString tip;
        EXPECT_TRUE(object->getToolTipText(tip));
        CString name;
        int32_t type = 0;
        field->getLongNameAndValueType(name, type);
        EXPECT_EQ(tip, name + u" (" + c.word + u")") << c.type;
        auto* format = dynamic_cast<RDReportObjectFormat*>(object->getDesignObjectFormat());
        ASSERT_NE(format, nullptr);
        // A text set in the format replaces the whole tip; the field's name and type are not added
        // to it.
        format->setToolTipTextValue(CString(u"own tip"));
        EXPECT_TRUE(object->getToolTipText(tip));
        EXPECT_EQ(tip, CString(u"own tip"));
        // The object goes first and the field after it, which leaves the report as it was, so the
        // next round can add a field of the same name with another type.
        ASSERT_EQ(m_detail->deleteObject(object), 0);
        ASSERT_TRUE(m_report.fields->removeDatabaseField(field));
    }
}

TEST_F(FieldObjectReactionsTest, InstanceModeChangesGoToUseCountedCopies)
{
    RDDatabaseFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", Field::NumberType);
    RDFieldObject* object = place(amount);
    RDFieldFontColourInterface* design = object->getDesignFontColour();
    const uint32_t designColour = design->getColour();
    m_detail->enterInstanceMode();
    ASSERT_EQ(object->setTextColour(0x0000FF), Status::Ok);
    // In instance mode the change goes to a copy that getFontColour then answers. Its use count of
    // 1 means that the object alone holds it, and the design colour stays as it was.
    EXPECT_NE(object->getFontColour(), design);
    EXPECT_EQ(object->getFontColour()->getColour(), 0x0000FFu);
    EXPECT_EQ(object->getFontColour()->getUseCount(), 1);
    EXPECT_EQ(design->getColour(), designColour);
    EXPECT_TRUE(object->hasInstanceValues());
    m_detail->leaveInstanceMode();
    // With the mode left and the instance values cleared, getFontColour answers the very design
    // object again and not an equal copy.
    object->clearInstanceValues();
    EXPECT_EQ(object->getFontColour(), design);
    EXPECT_FALSE(object->hasInstanceValues());

    RDFieldObject loose;
    EXPECT_EQ(loose.setTextColour(1), Status::NotSupported) << "an object in no section has nothing to change";
}

} // namespace

namespace {

TEST_F(FieldObjectReactionsTest, ASummaryMovesToTheAreaPairOfItsNewSection)
{
    RDDatabaseFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", Field::NumberType);
    RDAreaPair* page = m_report.definition->getAreaPair(0);
    RDSection* reportFooter = m_report.definition->getSection(RDAreaPairCode::ReportKind, 0, 0, false);
    ASSERT_NE(reportFooter, nullptr);
    // The two sections must belong to different area pairs, otherwise the move below would have no
    // reason to change the summary.
    ASSERT_NE(reportFooter->getAreaPair(), page);
    RDSummaryFieldDefinition* sum = nullptr;
    ASSERT_EQ(m_report.fields->createSummaryField(page, amount, 0, nullptr, 0, sum, 0, 0, 0), Status::Ok);
    RDSection* pageFooter = m_report.definition->getSection(RDAreaPairCode::PageKind, 0, 0, false);
    RDFieldObject* object = place(sum, pageFooter);
    ASSERT_EQ(object->getField(), sum);

    // removeObject takes the object out without destroying it, which is why the same pointer can
    // be added to another section. The tests that want the object gone call deleteObject.
    ASSERT_EQ(pageFooter->removeObject(object), 1);
    reportFooter->addObject(object);
    auto* moved = dynamic_cast<RDSummaryFieldDefinition*>(object->getField());
    ASSERT_NE(moved, nullptr);
    // The object gets another summary definition and `sum` is not altered in place. The new one
    // has the same summarized field and operation but the area pair of the section the object now
    // stands in.
    EXPECT_NE(moved, sum);
    EXPECT_EQ(moved->getAreaPair(), reportFooter->getAreaPair());
    EXPECT_EQ(moved->getSummarizedField(), amount);
    EXPECT_EQ(moved->getOperation(), 0);
}

} // namespace

namespace {

TEST_F(FieldObjectReactionsTest, ANewLengthOrNewPromptingOptionsTellTheViewsTheContentsChanged)
{
    RDDatabaseFieldDefinition* name = m_report.addDatabaseField(u"Orders", u"Name", Field::StringType);
    RDFieldObject* object = place(name);
    RDFormulaFieldDefinition* other = m_report.addFormula(u"Other", u"1");
    // The casts give both hints one type, which the braced list of the loop needs.
    for (int32_t hint : {int32_t(Field::ValueLengthChangedHint), int32_t(RDFieldObject::PromptingOptionsChangedHint)}) {
        m_view.heard.clear();
        uint32_t oldLength = 10;
        name->notifyDependents(hint, &oldLength);
        ASSERT_EQ(m_view.count(RDFieldObject::ContentsChangedCode), 1) << hint;
        EXPECT_EQ(m_view.heard.back().changedObject, object);
        // Another field's hint is not the object's business.
        m_view.heard.clear();
        // Called directly, because the object does not depend on `other` and would not be reached
        // through it. The object has to compare the sender with its own field and ignore the rest.
        object->update(other, hint, &oldLength);
        EXPECT_TRUE(m_view.heard.empty()) << hint;
    }
    EXPECT_TRUE(holds(object));
}

} // namespace
