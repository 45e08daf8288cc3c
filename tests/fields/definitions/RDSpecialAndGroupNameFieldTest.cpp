/*
 * Checks special variable and group name fields within a small report that has default area pairs
 * and two database fields. A special variable takes its texts, type, length and evaluation time
 * from its kind alone, while a report group name looks up the group its number points to and takes
 * its forms and type from that group's field. Further tests follow uses and holds, which decide
 * when Page N of M keeps its parts, when a condition formula is let go and when a group name
 * leaves the manager. The last ones remove or change groups and check that the name fields and
 * their listeners follow.
 */
#include "report/sections/RDAreaPair.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "report/sections/RDGroupOptions.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "tests/fields/definitions/FieldReferenceCollector.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <vector>

using namespace reporttest;

namespace {

// The value type expected of the counting and numbering variables and of the user ID.
constexpr int32_t kUnsigned32 = 5;
// A group condition, which the forms of a date group show as "monthly".
constexpr int32_t kMonthly = 4;

class SpecialAndGroupNameFieldTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The area pairs are in place before a test adds groups. ASSERT stops the setup at once if
        // they cannot be made.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_region = m_report.addDatabaseField(u"Customer", u"Region", RDFieldDefinition::StringType);
        m_date = m_report.addDatabaseField(u"Orders", u"Date", RDFieldDefinition::DateType);
    }

    // Appends a group: its number is the count of groups so far, so the first call gives 0 and the
    // second 1. The options are set only after the pair is in the definition. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    RDGroupAreaPair* addGroup(RDFieldDefinition* field, int32_t condition = 0)
    {
        auto* pair = new RDGroupAreaPair(static_cast<uint16_t>(m_report.definition->getNGroups()), m_report.definition);
        EXPECT_TRUE(m_report.definition->insertGroupAreaPair(pair));
        RDGroupOptions options(field, condition, RDGroupOptions::Ascending);
        pair->setGroupOptions(options);
        return pair;
    }

    // Compares addresses and never looks into the field it is given, so a test may still ask about
    // a field that the manager has already dropped.
    bool listsGroupName(const RDFieldDefinition* field) const
    {
        for (int32_t i = 0; i < m_report.fields->getNGroupNameFields(); ++i) {
            if (m_report.fields->getGroupNameFieldAt(i) == field)
                return true;
        }
        return false;
    }

    // The pointer starts as null, so a lookup that fails without setting it can be caught by the
    // caller's own null check.
    RDSpecialVarFieldDefinition* special(uint32_t kind)
    {
        RDSpecialVarFieldDefinition* field = nullptr;
        EXPECT_EQ(m_report.fields->getSpecialField(kind, field), Status::Ok);
        return field;
    }

    TestReport m_report;
    RDFieldDefinition* m_region = nullptr;
    RDFieldDefinition* m_date = nullptr;
};

// Remembers the hints a field sends.
class SentHintRecorder : public CSObject {
public:
    // Keeps the hints in the order of arrival and ignores the sender and the extra data.
    void update(CSObject*, int32_t hint, void*) override { hints.push_back(hint); }
    std::vector<int32_t> hints;
};

// One row of expected values for a kind. The last member decides between the two evaluation times,
// because the test expects "while printing" to be exactly its opposite.
struct SpecialCase {
    uint32_t kind;
    const char16_t* name;
    const char16_t* keyword;
    int32_t valueType;
    uint32_t length;
    bool beforeReading;
};

TEST_F(SpecialAndGroupNameFieldTest, EverySpecialKindHasItsNameKeywordTypeAndTime)
{
    // The keyword cannot be worked out from the name: kind 14 is "File Path and Name" but
    // "Filename", and kind 18 shortens to "HPageNumber". The strings have 131070 as length, which
    // is 65535 characters of two bytes. Kinds 6 to 9 and 17 have to wait for printing, but kind 18
    // does not, although it is a page number too.
    const SpecialCase cases[] = {
        {0, u"Print Date", u"PrintDate", RDFieldDefinition::DateType, 4, true},
        {1, u"Print Time", u"PrintTime", RDFieldDefinition::TimeType, 4, true},
        {2, u"Modification Date", u"ModificationDate", RDFieldDefinition::DateType, 4, true},
        {3, u"Modification Time", u"ModificationTime", RDFieldDefinition::TimeType, 4, true},
        {4, u"Data Date", u"DataDate", RDFieldDefinition::DateType, 4, true},
        {5, u"Data Time", u"DataTime", RDFieldDefinition::TimeType, 4, true},
        {6, u"Record Number", u"RecordNumber", kUnsigned32, 4, false},
        {7, u"Page Number", u"PageNumber", kUnsigned32, 4, false},
        {8, u"Group Number", u"GroupNumber", kUnsigned32, 4, false},
        {9, u"Total Page Count", u"TotalPageCount", kUnsigned32, 4, false},
        {10, u"Report Title", u"ReportTitle", RDFieldDefinition::StringType, 131070, true},
        {11, u"Report Comments", u"ReportComments", RDFieldDefinition::StringType, 131070, true},
        {12, u"Record Selection Formula", u"RecordSelection", RDFieldDefinition::StringType, 131070, true},
        {13, u"Group Selection Formula", u"GroupSelection", RDFieldDefinition::StringType, 131070, true},
        {14, u"File Path and Name", u"Filename", RDFieldDefinition::StringType, 131070, true},
        {15, u"File Author", u"FileAuthor", RDFieldDefinition::StringType, 131070, true},
        {16, u"File Creation Date", u"FileCreationDate", RDFieldDefinition::DateType, 4, true},
        {17, u"Page N of M", u"PageNofM", RDFieldDefinition::StringType, 131070, false},
        {18, u"Horizontal Page Number", u"HPageNumber", kUnsigned32, 4, true},
        {19, u"Current LX User Name", u"CurrentUserName", RDFieldDefinition::StringType, 131070, true},
        {20, u"Current LX User ID", u"CurrentUserID", kUnsigned32, 4, true},
    };
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(c.kind);
        RDSpecialVarFieldDefinition field(m_report.fields, c.kind);
        EXPECT_EQ(field.getFormulaName(), CString(c.name));
        EXPECT_EQ(field.getShortName(), CString(c.name));
        EXPECT_EQ(field.getDisplayText(), CString(c.name));
        EXPECT_EQ(field.getFormulaForm(), CString(c.keyword));
        EXPECT_EQ(field.getValueType(), c.valueType);
        EXPECT_EQ(field.getValueLength(), c.length);
        EXPECT_EQ(field.isBeforeReadingRecords(), c.beforeReading);
        EXPECT_EQ(field.isWhilePrintingRecords(), !c.beforeReading);
        // Time 0 means before reading records and 2 means while printing. A kind outside the table
        // gives -1, as the next test shows.
        EXPECT_EQ(field.getEvaluationTime(), c.beforeReading ? 0 : 2);
    }
}

TEST_F(SpecialAndGroupNameFieldTest, KindAboveTwentyKeepsTheBaseDefaults)
{
    // Kind 21 is the first one past the table. The field can still be constructed, but it keeps
    // the base type and length and has empty texts.
    RDSpecialVarFieldDefinition field(m_report.fields, 21);
    EXPECT_EQ(field.getValueType(), RDFieldDefinition::StringType);
    EXPECT_EQ(field.getValueLength(), RDFieldDefinition::DefaultValueLength);
    EXPECT_TRUE(field.getFormulaName().IsEmpty());
    EXPECT_TRUE(field.getFormulaForm().IsEmpty());
    EXPECT_EQ(field.getEvaluationTime(), -1);
}

TEST_F(SpecialAndGroupNameFieldTest, SpecialVariablesAreEqualExactlyWhenTheirKindsAre)
{
    RDSpecialVarFieldDefinition printDate(m_report.fields, RDSpecialVarFieldDefinition::PrintDate);
    // It has no manager, yet it equals the first one: the comparison does not look at the manager.
    RDSpecialVarFieldDefinition otherPrintDate(nullptr, RDSpecialVarFieldDefinition::PrintDate);
    RDSpecialVarFieldDefinition printTime(m_report.fields, RDSpecialVarFieldDefinition::PrintTime);
    RDGroupNameFieldDefinition groupName(nullptr, 0, 0);
    EXPECT_TRUE(printDate.isEqual(&otherPrintDate));
    EXPECT_FALSE(printDate.isEqual(&printTime));
    EXPECT_FALSE(printDate.isEqual(&groupName));
    EXPECT_FALSE(printDate.isEqual(nullptr));
}

TEST_F(SpecialAndGroupNameFieldTest, PageNOfMTakesAndGivesBackItsTwoPartsOnceEach)
{
    RDSpecialVarFieldDefinition* pageNOfM = special(RDSpecialVarFieldDefinition::PageNOfM);
    ASSERT_NE(pageNOfM, nullptr);
    // Used twice on purpose. Only the first use reaches the two parts, so each of them has a count
    // of 1 and not 2.
    pageNOfM->addUse();
    pageNOfM->addUse();
    RDSpecialVarFieldDefinition* page = special(RDSpecialVarFieldDefinition::PageNumber);
    RDSpecialVarFieldDefinition* total = special(RDSpecialVarFieldDefinition::TotalPageCount);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(page->getUseCount(), 1);
    EXPECT_EQ(total->getUseCount(), 1);
    // Holds are passed on in the same way but counted apart from uses.
    pageNOfM->addHold();
    EXPECT_EQ(page->getHoldCount(), 1);
    EXPECT_EQ(total->getHoldCount(), 1);

    // The first release leaves one use of Page N of M, so the parts keep theirs. Only the second,
    // which brings it to 0, gives them back.
    pageNOfM->releaseUse();
    EXPECT_EQ(page->getUseCount(), 1);
    pageNOfM->releaseUse();
    EXPECT_EQ(page->getUseCount(), 0);
    EXPECT_EQ(total->getUseCount(), 0);
    // The hold on the parts has outlasted their uses until here, which shows that releasing one
    // kind does not release the other.
    pageNOfM->releaseHold();
    EXPECT_EQ(page->getHoldCount(), 0);
    EXPECT_EQ(total->getHoldCount(), 0);
}

TEST_F(SpecialAndGroupNameFieldTest, OtherSpecialKindsTakeNothingWithTheirUses)
{
    RDSpecialVarFieldDefinition* page = special(RDSpecialVarFieldDefinition::PageNumber);
    RDSpecialVarFieldDefinition* printDate = special(RDSpecialVarFieldDefinition::PrintDate);
    // Counted after both fields have been fetched, so any growth could come only from the use
    // taken next.
    const int32_t before = m_report.fields->getNSpecialFields();
    printDate->addUse();
    EXPECT_EQ(page->getUseCount(), 0);
    EXPECT_EQ(m_report.fields->getNSpecialFields(), before);
    printDate->releaseUse();
}

TEST_F(SpecialAndGroupNameFieldTest, SpecialDescriptionRecordEndsWithKindAndUseFlag)
{
    for (uint16_t uses : {0, 1}) {
        SCOPED_TRACE(uses);
        RDSpecialVarFieldDefinition field(m_report.fields, RDSpecialVarFieldDefinition::FileAuthor);
        for (uint16_t i = 0; i < uses; ++i)
            field.addUse();
        Bytes bytes = writeRecords(ArchiveKind::plain, &m_report,
            [&](CSRecordArchive& archive) { return field.storeDescription(archive); });
        auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
        // The expected order is the common description, then the kind as a packed word, then one
        // byte that tells whether the field is in use.
        uint16_t version = 0x550;
        uint32_t length = 0;
        ASSERT_EQ(reader->findRecord(RDSpecialVarFieldDefinition::DescriptionRecordTag, version, 101, length),
            Status::Ok);
        StoredDescription base;
        uint16_t kind = 0;
        // Starts at 9, which is neither of the expected results, so a byte that was never read
        // would show.
        uint8_t used = 9;
        ASSERT_EQ(readDescriptionFields(*reader, base), Status::Ok);
        ASSERT_EQ(reader->readPackedWord(kind), Status::Ok);
        ASSERT_EQ(reader->readByte(used), Status::Ok);
        // Nothing may follow the use flag. A value added to the record would make this fail.
        EXPECT_EQ(reader->bytesLeftInRecord(), 0u);
        EXPECT_EQ(base.formulaName, CString(u"File Author"));
        EXPECT_EQ(base.shortName, CString(u"File Author"));
        EXPECT_EQ(base.valueType, RDFieldDefinition::StringType);
        EXPECT_EQ(kind, RDSpecialVarFieldDefinition::FileAuthor);
        EXPECT_EQ(used, uses > 0 ? 1 : 0);
        // Gives back the uses taken above before the field goes out of scope.
        for (uint16_t i = 0; i < uses; ++i)
            field.releaseUse();
    }
}

struct NameCase {
    int32_t groupKind;
    uint16_t number;
    const char16_t* name;
};

TEST_F(SpecialAndGroupNameFieldTest, GroupNamesFollowKindAndTheLowByteOfTheNumber)
{
    // The number shown is the low byte plus one: 0x0203 has the low byte 3 and gives 4, and 0x01FF
    // has 255 and gives 256, so the sum is not cut back to a byte. Kind 3 is named like a report
    // group, but none of the three kind checks accepts it.
    const NameCase cases[] = {
        {0, 0, u"Group #1 Name"},
        {0, 1, u"Group #2 Name"},
        {1, 0x0203, u"Column #4 Name"},
        {2, 0, u"Row #1 Name"},
        {2, 0x01FF, u"Row #256 Name"},
        {3, 2, u"Group #3 Name"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.groupKind << "/" << c.number);
        RDGroupNameFieldDefinition field(m_report.fields, c.groupKind, c.number);
        EXPECT_EQ(field.getFormulaName(), CString(c.name));
        EXPECT_EQ(field.getShortName(), CString(c.name));
        EXPECT_EQ(field.getDisplayText(), CString(c.name));
        EXPECT_EQ(field.isReportGroupName(), c.groupKind == 0);
        EXPECT_EQ(field.isColumnGroupName(), c.groupKind == 1);
        EXPECT_EQ(field.isRowGroupName(), c.groupKind == 2);
        EXPECT_TRUE(field.isWhilePrintingRecords());
        // Only kind 0 looks for a group in the report. The others have no condition field and
        // therefore empty forms and an empty caption.
        if (c.groupKind != 0) {
            EXPECT_TRUE(field.getFormulaForm().IsEmpty());
            EXPECT_TRUE(field.getGroupNameDisplayForm().IsEmpty());
            EXPECT_TRUE(field.getGroupNameCaption().IsEmpty());
            EXPECT_EQ(field.getGroupConditionField(), nullptr);
        }
    }
}

TEST_F(SpecialAndGroupNameFieldTest, FormsCaptionAndValueTypeComeFromTheGroupField)
{
    // The order of these two calls fixes the numbers used in the cases: the region is group 0 and
    // the date is group 1.
    addGroup(m_region);
    addGroup(m_date, kMonthly);
    struct Case {
        uint16_t number;
        RDFieldDefinition* field;
        const char16_t* conditionPart;
    };
    // The condition appears in the forms only for the monthly date group. The region's condition 0
    // adds nothing after the field.
    const Case cases[] = {
        {0, m_region, u""},
        {1, m_date, u", \"monthly\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        RDGroupNameFieldDefinition field(m_report.fields, 0, c.number);
        ASSERT_EQ(field.getGroupConditionField(), c.field);
        // The three texts name the group's field differently: the formula form uses its formula
        // form, the display form its short name, and the caption its formula name.
        EXPECT_EQ(field.getFormulaForm(), u"GroupName (" + c.field->getFormulaForm() + c.conditionPart + u")");
        EXPECT_EQ(field.getGroupNameDisplayForm(), u"GroupName (" + c.field->getShortName() + c.conditionPart + u")");
        EXPECT_EQ(field.getGroupNameCaption(), field.getFormulaName() + u": " + c.field->getFormulaName());
        EXPECT_EQ(field.getQualifiedName(), field.getGroupNameCaption());
        EXPECT_EQ(field.getValueType(), c.field->getValueType());
        // Both outputs start with values that no group gives, so the checks below prove that the
        // call wrote them.
        CString name = u"unchanged";
        int32_t type = -5;
        EXPECT_EQ(field.getLongNameAndValueType(name, type), c.field->getValueType());
        EXPECT_EQ(type, c.field->getValueType());
        EXPECT_EQ(name, field.getFormulaName() + u": " + c.field->getLongName(true));
    }
    RDGroupNameFieldDefinition dateName(m_report.fields, 0, 1);
    // The loop builds its expectations from other getters. This literal text fixes the result
    // itself, with braces, quotes and spacing.
    EXPECT_EQ(dateName.getFormulaForm(), CString(u"GroupName ({Orders.Date}, \"monthly\")"));
    EXPECT_EQ(dateName.getValueType(), RDFieldDefinition::DateType);
}

TEST_F(SpecialAndGroupNameFieldTest, MissingGroupOrGroupFieldGivesTheFallbackForms)
{
    // No group has been added yet, so number 3 finds none. The forms then have empty brackets and
    // the type falls back to string.
    RDGroupNameFieldDefinition missing(m_report.fields, 0, 3);
    EXPECT_EQ(missing.getFormulaForm(), CString(u"GroupName ()"));
    EXPECT_EQ(missing.getGroupNameDisplayForm(), CString(u"GroupName ()"));
    EXPECT_EQ(missing.getGroupNameCaption(), CString(u"Group #1 Name: "));
    EXPECT_EQ(missing.getValueType(), RDFieldDefinition::StringType);
    CString name = u"unchanged";
    int32_t type = -5;
    // With no group the call gives -1 and leaves both outputs as they were, so a caller must look
    // at the result before using them.
    EXPECT_EQ(missing.getLongNameAndValueType(name, type), -1);
    EXPECT_EQ(name, CString(u"unchanged"));
    EXPECT_EQ(type, -5);

    // This group exists but has no field. That is a different case from a missing group: the forms
    // are empty altogether, without the brackets.
    addGroup(nullptr);
    RDGroupNameFieldDefinition withoutField(m_report.fields, 0, 0);
    EXPECT_TRUE(withoutField.getFormulaForm().IsEmpty());
    EXPECT_TRUE(withoutField.getGroupNameDisplayForm().IsEmpty());
    EXPECT_TRUE(withoutField.getGroupNameCaption().IsEmpty());
}

TEST_F(SpecialAndGroupNameFieldTest, GroupNamesAreEqualByKindAndNumberAlone)
{
    RDFormulaFieldDefinition* first = m_report.addFormula(u"First");
    RDFormulaFieldDefinition* second = m_report.addFormula(u"Second");
    RDGroupNameFieldDefinition a(m_report.fields, 0, 1, first);
    RDGroupNameFieldDefinition b(m_report.fields, 0, 1, second);
    RDGroupNameFieldDefinition otherNumber(m_report.fields, 0, 2, first);
    RDGroupNameFieldDefinition otherKind(m_report.fields, 2, 1, first);
    // Its kind is 1, the same value as the group number of the first field, so the comparison must
    // tell the classes apart and not just the numbers.
    RDSpecialVarFieldDefinition specialField(m_report.fields, 1);
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_FALSE(a.isEqual(&otherNumber));
    EXPECT_FALSE(a.isEqual(&otherKind));
    EXPECT_FALSE(a.isEqual(&specialField));
}

TEST_F(SpecialAndGroupNameFieldTest, ConditionFormulaIsHeldByOneUse)
{
    RDFormulaFieldDefinition* first = m_report.addFormula(u"First");
    RDFormulaFieldDefinition* second = m_report.addFormula(u"Second");
    {
        RDGroupNameFieldDefinition field(m_report.fields, 0, 0, first);
        EXPECT_EQ(field.getConditionFormula(), first);
        EXPECT_EQ(first->getUseCount(), 1);
        // Setting the same formula again must not add a second use, or the count would never
        // return to 0.
        field.setConditionFormula(first);
        EXPECT_EQ(first->getUseCount(), 1);
        // The use moves from the old formula to the new one. The end of the block then checks that
        // the destructor gives back the last one.
        field.setConditionFormula(second);
        EXPECT_EQ(first->getUseCount(), 0);
        EXPECT_EQ(second->getUseCount(), 1);
    }
    EXPECT_EQ(second->getUseCount(), 0);
}

TEST_F(SpecialAndGroupNameFieldTest, VisitingHandsOnTheConditionFormulaAsAsked)
{
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Custom Name", u"\"x\"");
    RDGroupNameFieldDefinition field(m_report.fields, 0, 0, formula);
    FieldReferenceCollector all;
    // With all three flags off, the field hands on itself first and then its condition formula.
    field.visitFields(all, false, false, false);
    ASSERT_EQ(all.visited.size(), 2u);
    EXPECT_EQ(all.visited[0], &field);
    EXPECT_EQ(all.visited[1], formula);

    for (uint16_t printTime : {0, 1}) {
        SCOPED_TRACE(printTime);
        formula->setUsesPrintTimeData(printTime);
        FieldReferenceCollector onlyPrintTime;
        // With the first flag on, the formula is visited only if it uses print-time data. The
        // group name itself is left out in both passes.
        field.visitFields(onlyPrintTime, true, false, false);
        const std::vector<RDFieldDefinition*> expected =
            printTime ? std::vector<RDFieldDefinition*>{formula} : std::vector<RDFieldDefinition*>{};
        EXPECT_EQ(onlyPrintTime.visited, expected);
    }
}

TEST_F(SpecialAndGroupNameFieldTest, ReleasingTheLastUseOfAnUnheldGroupNameRemovesIt)
{
    RDGroupNameFieldDefinition* field = nullptr;
    ASSERT_EQ(m_report.fields->getGroupNameField(0, 4, field), Status::Ok);
    ASSERT_TRUE(listsGroupName(field));
    // Takes a use and a hold, so that each can be given back alone. With the use gone, the hold
    // still keeps the field listed, and only releasing the hold as well removes it.
    field->addUse();
    field->addHold();
    field->releaseUse();
    EXPECT_TRUE(listsGroupName(field));
    field->releaseHold();
    // The field may no longer be used from here on. Its pointer serves only as an address to look
    // for.
    EXPECT_FALSE(listsGroupName(field));
}

TEST_F(SpecialAndGroupNameFieldTest, RemovingAGroupRenamesTheLaterGroupsAndDropsItsName)
{
    RDGroupAreaPair* first = addGroup(m_region);
    RDGroupAreaPair* second = addGroup(m_date, kMonthly);
    auto* firstName = static_cast<RDGroupNameFieldDefinition*>(first->getGroupOptions().getGroupNameField());
    auto* secondName = static_cast<RDGroupNameFieldDefinition*>(second->getGroupOptions().getGroupNameField());
    ASSERT_NE(firstName, nullptr);
    ASSERT_NE(secondName, nullptr);
    EXPECT_EQ(secondName->getFormulaName(), CString(u"Group #2 Name"));
    EXPECT_EQ(secondName->getValueType(), RDFieldDefinition::DateType);

    // Removing takes the pair out of the definition but does not delete it, so the caller has to
    // do that. The first name pointer is afterwards only searched for, never followed.
    ASSERT_TRUE(m_report.definition->removeGroupAreaPair(first));
    delete first;
    EXPECT_FALSE(listsGroupName(firstName));
    ASSERT_TRUE(listsGroupName(secondName));
    // The second group moves up from number 1 to 0 and its name from "Group #2 Name" to "Group #1
    // Name". The same field object stays in use, and its forms still show the date because number
    // 0 now finds that group.
    EXPECT_EQ(secondName->getGroupNumber(), 0);
    EXPECT_EQ(secondName->getFormulaName(), CString(u"Group #1 Name"));
    EXPECT_EQ(secondName->getFormulaForm(), CString(u"GroupName ({Orders.Date}, \"monthly\")"));
    EXPECT_EQ(secondName->getValueType(), RDFieldDefinition::DateType);
}

TEST_F(SpecialAndGroupNameFieldTest, NewGroupOptionsAndTypeChangesReachTheNameFieldsDependants)
{
    RDGroupAreaPair* pair = addGroup(m_region);
    auto* name = static_cast<RDGroupNameFieldDefinition*>(pair->getGroupOptions().getGroupNameField());
    ASSERT_NE(name, nullptr);
    SentHintRecorder listener;
    name->addDependent(&listener);

    // Only the sort direction differs from the old options. The name field must stay the same
    // object, or the listener registered on it would hear nothing more.
    RDGroupOptions replaced(m_region, 0, RDGroupOptions::Descending);
    pair->setGroupOptions(replaced);
    ASSERT_EQ(pair->getGroupOptions().getGroupNameField(), name);
    EXPECT_EQ(listener.hints, std::vector<int32_t>{RDGroupOptions::OwnerChangedHint});

    listener.hints.clear();
    // The group changes from a string field to a date field, so the name field's own type changes
    // with it and its listener gets both hints, the type first.
    pair->getGroupOptions().setConditionField(m_date);
    EXPECT_EQ(listener.hints, (std::vector<int32_t>{RDFieldDefinition::ValueTypeChangedHint,
                                  RDFieldDefinition::DescriptionChangedHint}));
    EXPECT_EQ(name->getValueType(), RDFieldDefinition::DateType);
    // The listener is local and goes away before the report in the fixture does, so it must be
    // taken off the name field here.
    name->removeDependent(&listener);
}

} // namespace
