// The answers every field definition gives through the base: names, value
// type tests, visits, the description fields, the hints of a type change
// and the change records of first use and last release; and the database
// field's names and description record.
#include "foundation/calendar/DateTimeArithmetic.h"
#include "platform/mfc/documents/CView.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/definitions/RDInsertFieldData.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/definition/RDFieldDefinitionSet.h"
#include "tests/fields/definitions/FieldReferenceCollector.h"
#include "tests/report/HintListener.h"
#include "tests/report/ReportTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

// A kind of its own: the prefix, the evaluation time and the kind tests the
// base consults are set by the test.
class TestField : public RDFieldDefinition {
public:
    // A null manager makes a field outside any report. The prefix pointer is kept and the text is
    // not copied, so the text must outlive the field; string literals do.
    explicit TestField(RDFieldManager* manager = nullptr, const char16_t* prefix = u"") : RDFieldDefinition(manager),
        m_prefix(prefix)
    {
    }

    // The overrides read the public flags on each call, so a test may set a flag at any time after
    // construction.
    bool isFormulaField() const override { return formula; }
    bool isWhileReadingRecords() const override { return whileReading; }
    bool isWhilePrintingRecords() const override { return whilePrinting; }
    bool reportsFieldDataChanges() const override { return reportsChanges; }

    bool formula = false;
    bool whileReading = false;
    bool whilePrinting = false;
    // Starts true, so a field built with a report's manager sends its change records unless the
    // test turns this off.
    bool reportsChanges = true;

protected:
    // The prefix becomes part of the formula name only: "!" with the name "Total" gives "!Total",
    // while the short name stays "Total".
    const char16_t* formulaNamePrefix() const override { return m_prefix; }

private:
    const char16_t* m_prefix;
};

// Hints of one field with the old value of a type change.
class TypeChangeListener : public CSObject {
public:
    // Hints from any other sender are dropped, so watched must be set before the first change. The
    // data pointer is read as an int32_t only for the type change hint, and its value is copied on
    // arrival.
    void update(CSObject* sender, int32_t hint, void* data) override
    {
        if (sender != watched)
            return;
        hints.push_back(hint);
        if (hint == RDFieldDefinition::ValueTypeChangedHint)
            oldTypes.push_back(*static_cast<int32_t*>(data));
    }
    CSObject* watched = nullptr;
    std::vector<int32_t> hints;
    std::vector<int32_t> oldTypes;
};

// The field change records a document's view hears, read on arrival.
struct FieldChange {
    LPARAM hint;
    RDFieldDefinition* field;
};

// Tells the two record types apart by dynamic_cast and ignores any other record. It keeps the hint
// and the field pointer instead of the record itself, so a test can compare them after the update
// has returned.
class FieldChangeView : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject* record) override
    {
        if (auto* insert = dynamic_cast<RDInsertFieldData*>(record))
            changes.push_back({hint, insert->getFieldDefinition()});
        else if (auto* clear = dynamic_cast<RDClearFieldData*>(record))
            changes.push_back({hint, clear->getFieldDefinition()});
    }
    std::vector<FieldChange> changes;
};

// Gives each test a fresh report. Only the test of the change records uses it; the others build
// fields without a manager.
class FieldDefinitionBaseTest : public ReportTest {
protected:
    TestReport m_report;
};

// Narrows each character to one byte, so it is right for ASCII text only, which is what the names
// here hold. The result is a std::string, so a failed comparison prints readable text.
std::string utf8(const CString& text)
{
    std::string out;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        out.push_back(static_cast<char>(text[i]));
    return out;
}

} // namespace

TEST_F(FieldDefinitionBaseTest, NamesPerKind)
{
    struct Case {
        const char* label;
        // A factory for each case, since the kinds are different classes; the result converts to a
        // pointer to the base, through which all the checks run.
        std::function<std::unique_ptr<RDFieldDefinition>()> make;
        const char16_t* formulaName;
        const char16_t* formulaForm;
        const char16_t* longName;
        // Null where the kind's own answer is not the base's.
        const char16_t* shortName;
        const char16_t* displayName;
    };
    // A prefix or a table name goes into the formula name, the formula form and the long name, but
    // not into the short or display name: Orders and Region give "Orders.Region" and
    // "{Orders.Region}", yet "Region" alone for the last two. A field with neither prefix nor name
    // has an empty formula form too, not "{}".
    const Case cases[] = {
        {"plain", [] { auto f = std::make_unique<TestField>(); f->setName(u"Total"); return f; }, u"Total",
            u"{Total}", u"Total", u"Total", u"Total"},
        {"prefixed", [] { auto f = std::make_unique<TestField>(nullptr, u"!"); f->setName(u"Total"); return f; },
            u"!Total", u"{!Total}", u"!Total", u"Total", u"Total"},
        {"unnamed", [] { return std::make_unique<TestField>(nullptr, u""); }, u"", u"", u"", u"", u""},
        {"database", [] { return std::make_unique<RDDatabaseFieldDefinition>(nullptr, u"Orders", u"Region", 11); },
            u"Orders.Region", u"{Orders.Region}", u"Orders.Region", u"Region", u"Region"},
        {"formula",
            [] {
                return std::make_unique<RDFormulaFieldDefinition>(nullptr, u"Margin",
                    RDFormulaFieldDefinition::ReportFormula);
            },
            u"@Margin", u"{@Margin}", u"@Margin", nullptr, nullptr},
        {"parameter", [] { return std::make_unique<RDPromptingVarFieldDefinition>(nullptr, u"Region", 1, 11); },
            u"?Region", u"{?Region}", u"?Region", nullptr, nullptr},
        {"custom function", [] { return std::make_unique<RDCustomFunctionFieldDefinition>(nullptr, u"Discount"); },
            u"Discount", u"{Discount}", u"Discount", u"Discount", u"Discount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<RDFieldDefinition> field = c.make();
        EXPECT_EQ(utf8(field->getFormulaName()), utf8(c.formulaName));
        EXPECT_EQ(utf8(field->makeFormulaName()), utf8(c.formulaName));
        EXPECT_EQ(utf8(field->getFormulaForm()), utf8(c.formulaForm));
        // These fields have no description, so the long name is the same as the qualified name and
        // has no bracketed part.
        EXPECT_EQ(utf8(field->getLongName(false)), utf8(c.longName));
        EXPECT_EQ(utf8(field->getQualifiedName()), utf8(c.longName));
        if (c.shortName) {
            EXPECT_EQ(utf8(field->getShortName()), utf8(c.shortName));
        }
        if (c.displayName) {
            EXPECT_EQ(utf8(field->getDisplayName()), utf8(c.displayName));
        }
    }
}

TEST_F(FieldDefinitionBaseTest, ValueTypeTests)
{
    struct Case {
        int32_t type;
        bool numeric, memo, blob, blobOrGraphic;
    };
    // A blob counts as both blob and graphic, while a bitmap and a chart count as graphic only.
    // Types 19, 25 and 255 answer false to all four tests.
    const Case cases[] = {
        {0, true, false, false, false},
        {5, true, false, false, false},
        {RDFieldDefinition::NumberType, true, false, false, false},
        {RDFieldDefinition::CurrencyType, true, false, false, false},
        {RDFieldDefinition::BooleanType, false, false, false, false},
        {RDFieldDefinition::StringType, false, false, false, false},
        {RDFieldDefinition::TransientMemoType, false, true, false, false},
        {RDFieldDefinition::PersistentMemoType, false, true, false, false},
        {RDFieldDefinition::BlobType, false, false, true, true},
        {RDFieldDefinition::DateTimeType, false, false, false, false},
        {19, false, false, false, false},
        {RDFieldDefinition::BitmapType, false, false, false, true},
        {RDFieldDefinition::ChartType, false, false, false, true},
        {25, false, false, false, false},
        {255, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The four type tests must not depend on the evaluation time, so each type runs with both
        // settings. The two derived tests below do depend on it.
        for (bool whileReading : {false, true}) {
            SCOPED_TRACE(std::to_string(c.type) + (whileReading ? " while reading" : " otherwise"));
            TestField field;
            field.whileReading = whileReading;
            field.setValueType(c.type);
            EXPECT_EQ(field.isNumericField(), c.numeric);
            EXPECT_EQ(field.isMemoField(), c.memo);
            EXPECT_EQ(field.isBlobField(), c.blob);
            EXPECT_EQ(field.isBlobOrGraphicField(), c.blobOrGraphic);
            EXPECT_EQ(field.isRecordLevelNumericField(), whileReading && c.numeric);
            // Grouping needs a value known while reading that is neither memo, blob nor graphic. A
            // StringType field is groupable while reading and not otherwise; a ChartType field is
            // groupable in neither case.
            EXPECT_EQ(field.isGroupable(), whileReading && !c.memo && !c.blobOrGraphic);
        }
    }
}

TEST_F(FieldDefinitionBaseTest, ATypeChangeTellsTheOldTypeThenTheDescriptionChange)
{
    TestField field;
    TypeChangeListener listener;
    listener.watched = &field;
    field.addDependent(&listener);

    // A new field already has this type, so setting it again is no change and must send nothing.
    field.setValueType(RDFieldDefinition::StringType);
    EXPECT_TRUE(listener.hints.empty());

    field.setValueType(RDFieldDefinition::NumberType);
    field.setValueType(RDFieldDefinition::DateType);
    // Two changes give two pairs of hints, the type change first and the description change after
    // it. The values are written as numbers, so renumbering either hint constant fails this test.
    const std::vector<int32_t> hints = {4, 1066, 4, 1066};
    EXPECT_EQ(listener.hints, hints);
    // Each entry is the type before the change: the first change leaves StringType, the second
    // leaves the NumberType set just before.
    const std::vector<int32_t> oldTypes = {RDFieldDefinition::StringType, RDFieldDefinition::NumberType};
    EXPECT_EQ(listener.oldTypes, oldTypes);

    // The listener was declared after the field and is destroyed first, so it must be taken off
    // before the scope ends or the field would still hold a pointer to it.
    field.removeDependent(&listener);
}

TEST_F(FieldDefinitionBaseTest, LongNameAndValueTypeGoTogether)
{
    RDDatabaseFieldDefinition field(nullptr, u"Orders", u"Region", RDFieldDefinition::StringType);
    field.setDescription(u"Sales region");
    CString name;
    // A start value that differs from the expected type, so the check below proves that the call
    // wrote to the reference as well as returning the type.
    int32_t type = -1;
    EXPECT_EQ(field.getLongNameAndValueType(name, type), RDFieldDefinition::StringType);
    EXPECT_EQ(type, RDFieldDefinition::StringType);
    // No description form was set on the field, and the long name still carries the description in
    // brackets.
    EXPECT_EQ(utf8(name), "Orders.Region [Sales region]");
}

TEST_F(FieldDefinitionBaseTest, VisitFieldsHonoursPrintTimeFormulasOnly)
{
    struct Case {
        bool formula, whilePrinting, printTimeOnly, visited;
    };
    // Without the print time restriction the field is visited in each of these cases. With it, the
    // field must be both a formula and evaluated while printing: {true, false, true} fails on the
    // time, {false, true, true} fails on the kind, and only {true, true, true} passes.
    const Case cases[] = {
        {false, false, false, true},
        {false, true, false, true},
        {true, false, false, true},
        {false, false, true, false},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        // The pass-on argument must make no difference to whether the field itself is visited, so
        // the expected list is the same for both values.
        for (bool passOn : {false, true}) {
            SCOPED_TRACE(std::to_string(c.formula) + std::to_string(c.whilePrinting) + std::to_string(c.printTimeOnly) +
                std::to_string(passOn));
            TestField field;
            field.formula = c.formula;
            field.whilePrinting = c.whilePrinting;
            FieldReferenceCollector visitor;
            VisitFieldDefinition(&field, visitor, c.printTimeOnly, passOn, true);
            const std::vector<RDFieldDefinition*> expected =
                c.visited ? std::vector<RDFieldDefinition*>{&field} : std::vector<RDFieldDefinition*>{};
            EXPECT_EQ(visitor.visited, expected);
        }
    }
    // A null field is allowed and visits nothing.
    FieldReferenceCollector visitor;
    VisitFieldDefinition(nullptr, visitor, false, true, true);
    EXPECT_TRUE(visitor.visited.empty());
}

// A plain field counts as a reference to itself: the answer is false while the set holds only the
// other field and turns true once the field is added. The adds are asserted, because the answers
// mean nothing if one of them fails.
TEST_F(FieldDefinitionBaseTest, ReferencesAnyOfAsksTheSet)
{
    TestField field, other;
    RDFieldDefinitionSet set;
    ASSERT_TRUE(set.add(&other));
    EXPECT_FALSE(field.referencesAnyOf(set));
    ASSERT_TRUE(set.add(&field));
    EXPECT_TRUE(field.referencesAnyOf(set));
}

TEST_F(FieldDefinitionBaseTest, FirstUseAndLastReleaseReachTheDocument)
{
    // A local view, so it must be removed from the document before the test returns.
    FieldChangeView view;
    // The test's report owns the document, not its last view.
    m_report.document->m_bAutoDelete = FALSE;
    m_report.document->AddView(&view);
    TestField field(m_report.fields);

    // Only uses count towards the records, not holds. The use count goes 0, 1, 2, 1 over these
    // calls, and just the step from 0 to 1 sends a record; the hold added before it and released
    // after it sends none.
    field.addHold();
    field.addUse();
    field.addUse();
    field.releaseUse();
    field.releaseHold();
    // Asserted, not expected, since the next lines index into the list.
    ASSERT_EQ(view.changes.size(), 1u);
    EXPECT_EQ(view.changes[0].hint, RDFieldDefinition::FieldInsertedChange);
    EXPECT_EQ(view.changes[0].field, &field);

    // The last use goes, from 1 to 0, and this sends the cleared record.
    field.releaseUse();
    ASSERT_EQ(view.changes.size(), 2u);
    EXPECT_EQ(view.changes[1].hint, RDFieldDefinition::FieldClearedChange);
    EXPECT_EQ(view.changes[1].field, &field);

    // A field that does not report its data changes, and one outside any
    // report, send nothing.
    TestField quiet(m_report.fields);
    quiet.reportsChanges = false;
    TestField loose;
    for (TestField* silent : {&quiet, &loose}) {
        silent->addUse();
        silent->releaseUse();
    }
    // Still the two records of the first field, so neither silent field added one.
    EXPECT_EQ(view.changes.size(), 2u);
    // In MFC a document whose m_bAutoDelete is TRUE deletes itself when its last view is removed,
    // so the flag must have been cleared before this call.
    m_report.document->RemoveView(&view);
}

TEST_F(FieldDefinitionBaseTest, RenamingAParameterThroughTheBaseTellsItsDependants)
{
    RDPromptingVarFieldDefinition parameter(nullptr, u"Region", 1, RDFieldDefinition::StringType);
    HintListener listener;
    listener.watched = &parameter;
    parameter.addDependent(&listener);
    // The rename goes through a base reference, as it does for callers that do not know the kind,
    // and must still reach the dependants.
    RDFieldDefinition& base = parameter;
    // Setting the name it already has is no change and sends no hint; the rename to "Country"
    // sends exactly one.
    base.setName(u"Region");
    EXPECT_TRUE(listener.hints.empty());
    base.setName(u"Country");
    EXPECT_EQ(listener.hints, std::vector<int32_t>{RDFieldDefinition::DescriptionChangedHint});
    parameter.removeDependent(&listener);
}

TEST_F(FieldDefinitionBaseTest, DatabaseDisplayNameForms)
{
    struct Case {
        const char16_t* description;
        int32_t form;
        bool withTable, always;
        const char16_t* expected;
    };
    // With an empty description the name stands alone, without empty brackets, whatever the form.
    // Otherwise the form decides: name only, description only, or name with the description in
    // brackets. The table goes before the name, so it has no effect on the description-only form.
    // The last flag overrides the form and gives name and description: NameOnlyForm turns from
    // "Region" into "Region [Sales region]".
    const Case cases[] = {
        {u"", RDDatabaseFieldDefinition::DescriptionForm, false, false, u"Region"},
        {u"", RDDatabaseFieldDefinition::DescriptionForm, true, true, u"Orders.Region"},
        {u"Sales region", RDDatabaseFieldDefinition::NameOnlyForm, false, false, u"Region"},
        {u"Sales region", RDDatabaseFieldDefinition::NameOnlyForm, true, false, u"Orders.Region"},
        {u"Sales region", RDDatabaseFieldDefinition::DescriptionForm, false, false, u"Sales region"},
        {u"Sales region", RDDatabaseFieldDefinition::DescriptionForm, true, false, u"Sales region"},
        {u"Sales region", RDDatabaseFieldDefinition::NameAndDescriptionForm, false, false, u"Region [Sales region]"},
        {u"Sales region", RDDatabaseFieldDefinition::NameAndDescriptionForm, true, false,
            u"Orders.Region [Sales region]"},
        {u"Sales region", RDDatabaseFieldDefinition::NameOnlyForm, false, true, u"Region [Sales region]"},
        {u"Sales region", RDDatabaseFieldDefinition::DescriptionForm, true, true, u"Orders.Region [Sales region]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.expected));
        RDDatabaseFieldDefinition field(nullptr, u"Orders", u"Region", RDFieldDefinition::StringType);
        field.setDescription(c.description);
        field.setDescriptionForm(c.form);
        EXPECT_EQ(utf8(field.getDatabaseDisplayName(c.withTable, c.always)), utf8(c.expected));
        // The long name is the form with the table, and the display name is the form without table
        // or override. The one case with the override but no table matches neither and is checked
        // by the direct call alone.
        if (c.withTable) {
            EXPECT_EQ(utf8(field.getLongName(c.always)), utf8(c.expected));
        } else if (!c.always) {
            EXPECT_EQ(utf8(field.getDisplayName()), utf8(c.expected));
        }
        // Changing the form must leave the stored description as it was set.
        EXPECT_EQ(utf8(field.getDescription()), utf8(c.description));
        // The formula name never takes the description.
        EXPECT_EQ(utf8(field.getFormulaForm()), "{Orders.Region}");
    }
}

TEST_F(FieldDefinitionBaseTest, DatabaseDisplayTextEqualToTheDisplayNameIsNotKept)
{
    RDDatabaseFieldDefinition field(nullptr, u"Orders", u"Region", RDFieldDefinition::StringType);
    field.setDescription(u"Sales region");
    field.setDescriptionForm(RDDatabaseFieldDefinition::DescriptionForm);
    // With no text of its own, the field shows its display name, which in this form is the
    // description.
    EXPECT_EQ(utf8(field.getDisplayText()), "Sales region");

    field.setDisplayText(u"Area");
    EXPECT_EQ(utf8(field.getOwnDisplayText()), "Area");
    EXPECT_EQ(utf8(field.getDisplayText()), "Area");

    // Text equal to the current display name clears the field's own text instead of storing it, so
    // the "Area" set before is gone and the display name shows again.
    field.setDisplayText(u"Sales region");
    EXPECT_TRUE(field.getOwnDisplayText().IsEmpty());
    EXPECT_EQ(utf8(field.getDisplayText()), "Sales region");

    // The plain name is no default for a database field.
    field.setDisplayText(field.getName());
    EXPECT_EQ(field.getOwnDisplayText(), field.getName());
}

TEST_F(FieldDefinitionBaseTest, DatabaseFieldUsedOnlyOnce)
{
    RDDatabaseFieldDefinition field(nullptr, u"Orders", u"Region", RDFieldDefinition::StringType);
    TestField other;
    // A field that is not a database field answers false, even with no uses at all.
    EXPECT_FALSE(other.usesDatabaseFieldOnlyOnce());
    // The answer means at most one use: 0 and 1 both give true. The two holds below do not count,
    // the second use makes it false, and releasing one use makes it true again.
    EXPECT_TRUE(field.usesDatabaseFieldOnlyOnce());
    field.addUse();
    EXPECT_TRUE(field.usesDatabaseFieldOnlyOnce());
    field.addHold();
    field.addHold();
    EXPECT_TRUE(field.usesDatabaseFieldOnlyOnce());
    field.addUse();
    EXPECT_FALSE(field.usesDatabaseFieldOnlyOnce());
    field.releaseUse();
    EXPECT_TRUE(field.usesDatabaseFieldOnlyOnce());
}

TEST_F(FieldDefinitionBaseTest, DatabaseDescriptionRecord)
{
    struct Case {
        uint16_t uses;
        uint16_t knownBefore;
        uint8_t flags;
    };
    // Bit 0x01 is set when the field has any use and bit 0x02 when it is known before reading. Two
    // uses still set just the one bit, so {2, 1} gives 0x03.
    const Case cases[] = {{0, 0, 0x00}, {1, 0, 0x01}, {0, 1, 0x02}, {2, 1, 0x03}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags));
        RDDatabaseFieldDefinition field(nullptr, u"Orders", u"Region", RDFieldDefinition::StringType);
        field.setValueLength(40);
        field.setDisplayText(u"Area");
        field.setKnownBeforeReading(c.knownBefore);
        for (uint16_t i = 0; i < c.uses; ++i)
            field.addUse();
        Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
            uint32_t status = field.storeDescription(archive);
            // A non-zero status is an error and is passed on without writing more. The sentinel
            // that follows lets the reading side prove that the record ended where it should.
            return status ? status : writeSentinel(archive);
        });
        auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
        uint16_t version = RDDatabaseFieldDefinition::DescriptionRecordVersion;
        uint32_t length = 0;
        ASSERT_EQ(reader->findRecord(RDDatabaseFieldDefinition::DescriptionRecordTag, version, 0xFFFE, length),
            Status::Ok);
        StoredDescription base;
        CString table;
        // Matches none of the expected flags, so a byte that was never read cannot pass.
        uint8_t flags = 0xFF;
        // The fields must be read in the order they were written: the base description, then the
        // table name, then the flags byte. The check for zero bytes left shows that the record
        // holds nothing after them.
        ASSERT_EQ(readDescriptionFields(*reader, base), Status::Ok);
        ASSERT_EQ(reader->readString(table), Status::Ok);
        ASSERT_EQ(reader->readByte(flags), Status::Ok);
        EXPECT_EQ(reader->bytesLeftInRecord(), 0u);
        EXPECT_EQ(reader->endRecordRead(), Status::Ok);
        expectSentinel(*reader);
        EXPECT_EQ(utf8(base.formulaName), "Orders.Region");
        EXPECT_EQ(utf8(base.shortName), "Region");
        EXPECT_EQ(base.valueType, RDFieldDefinition::StringType);
        EXPECT_EQ(base.valueLength, 40);
        EXPECT_EQ(utf8(base.displayText), "Area");
        EXPECT_EQ(utf8(table), "Orders");
        EXPECT_EQ(flags, c.flags);
    }
}

TEST_F(FieldDefinitionBaseTest, BaseDescriptionFieldsGoInsideTheCallersRecord)
{
    TestField field(nullptr, u"!");
    field.setName(u"Total");
    field.setValueType(RDFieldDefinition::NumberType);
    field.setValueLength(8);
    Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
        // The base writes its description fields without opening a record, so the caller must
        // begin one before and end it after. A database field differs: its storeDescription writes
        // a record with a tag of its own.
        if (uint32_t status = archive.beginRecord(kSentinelTag + 3, 0x550, 2))
            return status;
        if (uint32_t status = field.storeDescription(archive))
            return status;
        return archive.endRecord();
    });
    auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
    uint16_t version = 0x550;
    uint32_t length = 0;
    ASSERT_EQ(reader->findRecord(kSentinelTag + 3, version, 0xFFFE, length), Status::Ok);
    StoredDescription base;
    ASSERT_EQ(readDescriptionFields(*reader, base), Status::Ok);
    EXPECT_EQ(reader->bytesLeftInRecord(), 0u);
    EXPECT_EQ(utf8(base.formulaName), "!Total");
    EXPECT_EQ(utf8(base.shortName), "Total");
    EXPECT_EQ(base.valueType, RDFieldDefinition::NumberType);
    EXPECT_EQ(base.valueLength, 8);
    // No display text was set, and the stored text is then the prefixed "!Total", although
    // getDisplayName gives the bare "Total" for such a field.
    EXPECT_EQ(utf8(base.displayText), "!Total");
}

TEST_F(FieldDefinitionBaseTest, DatabaseBaseRecordNestsTheBaseRecord)
{
    RDDatabaseFieldDefinition field(nullptr, u"Orders", u"Amount", RDFieldDefinition::CurrencyType);
    field.setValueLength(8);
    field.setDisplayText(u"Sum");
    Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
        // The qualified call bypasses virtual dispatch, so exactly this class's record is written;
        // the load below is qualified the same way to match it.
        uint32_t status = field.RDDatabaseFieldDefinitionBase::store(archive);
        return status ? status : writeSentinel(archive);
    });

    auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
    // Starts with other names and another type than the stored field, so the checks below can pass
    // only on values that were loaded.
    RDDatabaseFieldDefinition read(nullptr, u"", u"", RDFieldDefinition::StringType);
    uint32_t counter = 0;
    ASSERT_EQ(read.RDDatabaseFieldDefinitionBase::loadRecord(*reader, counter), Status::Ok);
    EXPECT_GT(counter, 0u);
    // The sentinel is found next, so the load consumed the whole record, including the one nested
    // in it, and nothing beyond.
    expectSentinel(*reader);
    EXPECT_EQ(read.getName(), field.getName());
    EXPECT_EQ(read.getValueType(), RDFieldDefinition::CurrencyType);
    EXPECT_EQ(read.getValueLength(), 8u);
    EXPECT_EQ(utf8(read.getOwnDisplayText()), "Sum");

    // A bare base record is no database record.
    TestField plain;
    // Even with a name in the form of a database field's, the record must be refused, because the
    // outer database record is not there.
    plain.setName(u"Orders.Amount");
    Bytes bare = writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
        uint32_t status = plain.store(archive);
        return status ? status : writeSentinel(archive);
    });
    auto bareReader = readerOf(ArchiveKind::plain, nullptr, bare);
    counter = 0;
    EXPECT_NE(read.RDDatabaseFieldDefinitionBase::loadRecord(*bareReader, counter), Status::Ok);
}

TEST_F(FieldDefinitionBaseTest, DateTimeOrder)
{
    struct Case {
        DateTimePair a, b;
        bool less;
    };
    // The date decides first and the time only breaks ties: {10, 500} comes before {11, 0}
    // although its time is greater. Equal pairs are not less, so the order is strict. Both parts
    // compare as signed numbers: -5 comes before -4, and a time of -1 comes before 0.
    const Case cases[] = {
        {{10, 500}, {11, 0}, true},
        {{11, 0}, {10, 500}, false},
        {{10, 100}, {10, 200}, true},
        {{10, 200}, {10, 100}, false},
        {{10, 200}, {10, 200}, false},
        {{-5, 86399}, {-4, 0}, true},
        {{3, -1}, {3, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a.date) + " " + std::to_string(c.a.time) + " / " + std::to_string(c.b.date) +
            " " + std::to_string(c.b.time));
        EXPECT_EQ(DateTimeLessThan(c.a, c.b), c.less);
    }
}

namespace {

TEST_F(ReportTest, ADatabaseFieldIsIdentifiedByItsTableAndColumn)
{
    RDDatabaseFieldDefinition field(nullptr, u"Orders", u"Region", RDFieldDefinition::StringType);
    // The lambda writes the identity into a byte buffer, and bytes.read runs the second lambda
    // over the same bytes.
    LegacyBytes bytes([&](CSArchive& archive) { return field.writeIdentity(archive); });
    EXPECT_EQ(bytes.read([](CSArchive& archive) {
        uint16_t kind = 0xFFFF;
        CString table;
        CString column;
        // The identity is the kind as a word, then the table, then the column. Each read runs only
        // if the one before succeeded; the status returned at the end is that of the first
        // failure, and the outer check then fails on it.
        uint32_t status = archive.readWordSafe(kind);
        if (!status)
            status = archive.readStringSafe(table);
        if (!status)
            status = archive.readStringSafe(column);
        EXPECT_EQ(kind, RDFieldDefinition::DatabaseKind);
        EXPECT_EQ(table, CString(u"Orders"));
        EXPECT_EQ(column, CString(u"Region"));
        return status;
    }),
        Status::Ok);
}

} // namespace
