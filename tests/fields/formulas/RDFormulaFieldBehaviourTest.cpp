/*
 * Checks formula fields against a compiler double: which hints they send, how a use kind sets
 * name, type and syntax, when they compile, and what they do when a referenced field changes or
 * goes away. A test tells the double what a formula text yields, gives that text to a formula,
 * then triggers the compile through a first use or a direct call and reads back the stored result.
 * The use count drives most of this: the first use compiles, the last one drops code and
 * references and, for some kinds, takes the formula out of the field manager. Compiling is
 * suspended while the report's changing-structure switch is on, so the fixture starts with it off
 * and tests that turn it on turn it off again. Recorders attached as dependents collect the hints
 * and are detached before they go out of scope.
 */
#include "report/definition/RDDesignerOptions.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "tests/report/FormulaServicesDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <string>
#include <utility>
#include <vector>

using namespace reporttest;

namespace {

using Formula = RDFormulaFieldDefinition;

// Every hint a watched object sends, with the old evaluation time of hint
// 14 and the old length of hint 5.
class Recorder : public CSObject {
public:
    void update(CSObject* sender, int32_t hint, void* data) override
    {
        // A hint from another sender is dropped, so the list holds the news of one object only.
        // While watched is null, no hint from a real sender is recorded.
        if (sender != watched)
            return;
        // Marks a hint whose payload was not read. Evaluation times here run from 0 to 2 and
        // lengths are unsigned, so -100 cannot be mistaken for either.
        int64_t value = -100;
        // The payload is an untyped pointer, so it is read only for the two hints whose type is
        // known. A null pointer leaves the -100 in place.
        if (hint == Formula::EvaluationTimeChangedHint && data)
            value = *static_cast<int32_t*>(data);
        // Read as unsigned and widened to 64 bits, so a large length cannot turn negative.
        if (hint == Formula::ValueLengthChangedHint && data)
            value = *static_cast<uint32_t*>(data);
        heard.emplace_back(hint, value);
    }
    // Not owned. It has to be set before the action under test, or update drops the hints.
    CSObject* watched = nullptr;
    std::vector<std::pair<int32_t, int64_t>> heard;
};

// Options source that puts the designer's formula syntax at 1. The use-kind test installs it to
// see which kinds follow the option and which stay at 0.
void basicSyntaxOption(RDDesignerOptions& options)
{
    options.formulaLanguageSyntax = 1;
}

// googletest builds a new fixture for each test, so fields added to the report by one test are not
// there in the next.
class FormulaBehaviourTest : public ::testing::Test {
protected:
    // A report being edited: uses and changes compile.
    FormulaBehaviourTest() { m_report.definition->setChangingStructure(false); }

    // Creates a heap formula, hands it to the report's field manager and only then sets the text,
    // without forcing it. Tests never delete the result. For some use kinds the pointer is no
    // longer usable after the last releaseUse, because that call removes the formula from the
    // manager.
    Formula* make(uint32_t useKind, const CString& name = u"f", const CString& text = CString())
    {
        auto* formula = new Formula(m_report.fields, name, useKind);
        EXPECT_TRUE(m_report.fields->addField(formula));
        formula->setFormulaText(text, 0);
        return formula;
    }

    // Compares addresses and never looks inside the field, so it can be asked about a formula that
    // has already been removed.
    bool inManager(const RDFieldDefinition* field) const
    {
        const int32_t count = m_report.fields->getNFields(RDFieldDefinition::FormulaKind);
        for (int32_t i = 0; i < count; ++i) {
            if (m_report.fields->getField(RDFieldDefinition::FormulaKind, i) == field)
                return true;
        }
        return false;
    }

    // Members are built in this order and destroyed in reverse, so the module and the compiler
    // services exist before the report and outlast it.
    TestModule m_module;
    FormulaServicesDouble m_services;
    TestReport m_report;
};

// The evaluation time follows from the flags: 0 with none set, 1 with record data alone, 2 as soon
// as summaries, running totals or print-time data are used. A hint goes out only when this derived
// time changes, not whenever a flag does. With print data set the time is 2, so adding record data
// leaves it at 2 and nothing is sent.
TEST_F(FormulaBehaviourTest, EvaluationFlagChangesAnnounceTheOldTime)
{
    using Setter = void (Formula::*)(uint16_t);
    struct Case {
        const char* what;
        uint16_t recordBefore;
        uint16_t printBefore;
        Setter setter;
        uint16_t value;
        // -1: no hint 14; else the old time it carries.
        int32_t oldTime;
        int32_t newTime;
    };
    const Case cases[] = {
        {"record data from constant", 0, 0, &Formula::setUsesRecordData, 1, 0, 1},
        {"summary from constant", 0, 0, &Formula::setUsesSummaries, 1, 0, 2},
        {"running total from recurring", 1, 0, &Formula::setUsesRunningTotals, 1, 1, 2},
        {"print data from recurring", 1, 0, &Formula::setUsesPrintTimeData, 1, 1, 2},
        {"record data while printed stays printed", 0, 1, &Formula::setUsesRecordData, 1, -1, 2},
        {"print data cleared back to recurring", 1, 1, &Formula::setUsesPrintTimeData, 0, 2, 1},
        {"record data cleared back to constant", 1, 0, &Formula::setUsesRecordData, 0, 1, 0},
        {"same value again", 1, 0, &Formula::setUsesRecordData, 1, -1, 1},
        {"memo flag alone", 0, 0, &Formula::setSummarizesMemoField, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Formula formula(m_report.fields, u"t", Formula::ReportFormula);
        // The starting flags are written straight into the fields, before the recorder is
        // attached, so the setter call is the one source of hints.
        formula.usesRecordData = c.recordBefore;
        formula.usesPrintTimeData = c.printBefore;
        Recorder recorder;
        recorder.watched = &formula;
        formula.addDependent(&recorder);
        (formula.*c.setter)(c.value);
        // The whole list is compared, so a surplus hint fails the case as surely as a missing one.
        // An old time of -1 leaves the expected list empty.
        std::vector<std::pair<int32_t, int64_t>> expected;
        if (c.oldTime >= 0)
            expected.emplace_back(Formula::EvaluationTimeChangedHint, c.oldTime);
        EXPECT_EQ(recorder.heard, expected);
        EXPECT_EQ(formula.getEvaluationTime(), c.newTime);
        // The recorder is declared after the formula and is destroyed before it, so it must not
        // still be a dependent when the scope ends.
        formula.removeDependent(&recorder);
    }
}

// A number formula starts at length 8. Setting 8 again must send nothing, and setting 40 sends one
// hint that carries the 8, which is also what the previous length then reports.
TEST_F(FormulaBehaviourTest, ValueLengthKeepsThePreviousOneAndAnnouncesIt)
{
    Formula formula(m_report.fields, u"n", Formula::GroupOrder);
    ASSERT_EQ(formula.getValueLength(), Formula::NumberLength);
    Recorder recorder;
    recorder.watched = &formula;
    formula.addDependent(&recorder);
    formula.setValueLength(Formula::NumberLength);
    formula.setValueLength(40);
    const std::vector<std::pair<int32_t, int64_t>> expected = {
        {Formula::ValueLengthChangedHint, Formula::NumberLength}};
    EXPECT_EQ(recorder.heard, expected);
    EXPECT_EQ(formula.getPreviousValueLength(), Formula::NumberLength);
    EXPECT_EQ(formula.getValueLength(), 40u);
    formula.removeDependent(&recorder);
}

// Selection and search kinds replace the given name with a fixed one, as the running total
// condition does, while a format formula takes its attribute as name unless that is empty. For
// format formulas the value class picks the type: 5 gives a number of length 8, 22 a Boolean of
// length 2, 35 and 37 a string. Selection, search and selection text kinds stay at syntax 0 even
// when the designer option is 1.
TEST_F(FormulaBehaviourTest, UseKindsNameTypeAndStartTheirSyntax)
{
    struct Case {
        uint32_t useKind;
        uint32_t formatValueClass;
        const char16_t* attribute;
        std::u16string name;
        int32_t type;
        uint32_t length;
        // With the designer option at the Basic syntax.
        uint32_t syntax;
    };
    const Case cases[] = {
        {Formula::ReportFormula, 0, u"", u"given", RDFieldDefinition::StringType, 131070, 1},
        {Formula::RecordSelection, 0, u"", u"Record Selection", RDFieldDefinition::BooleanType, 2, 0},
        {Formula::GroupSelection, 0, u"", u"Group Selection", RDFieldDefinition::BooleanType, 2, 0},
        {Formula::RecordSearch, 0, u"", u"Record Search", RDFieldDefinition::BooleanType, 2, 0},
        {Formula::GroupSearch, 0, u"", u"Group Search", RDFieldDefinition::BooleanType, 2, 0},
        {Formula::GroupOrder, 0, u"", u"given", RDFieldDefinition::NumberType, 8, 1},
        {Formula::FormatFormula, 5, u"Font Size", u"Font Size", RDFieldDefinition::NumberType, 8, 1},
        {Formula::FormatFormula, 22, u"", u"given", RDFieldDefinition::BooleanType, 2, 1},
        {Formula::FormatFormula, 35, u"Colour", u"Colour", RDFieldDefinition::StringType, 131070, 1},
        {Formula::FormatFormula, 37, u"", u"given", RDFieldDefinition::StringType, 131070, 1},
        {Formula::SelectionTextFormula, 0, u"", u"given", RDFieldDefinition::StringType, 131070, 0},
        {Formula::RunningTotalCondition, 0, u"", u"Running Total Condition Formula", RDFieldDefinition::StringType,
            131070, 1},
        {Formula::GroupNameFormula, 0, u"", u"given", RDFieldDefinition::StringType, 131070, 1},
        {Formula::ViewTimeSelection, 0, u"", u"given", RDFieldDefinition::BooleanType, 2, 0},
        {Formula::AlertCondition, 0, u"", u"given", RDFieldDefinition::BooleanType, 2, 1},
        {Formula::AlertMessage, 0, u"", u"given", RDFieldDefinition::StringType, 131070, 1},
        {Formula::OtherSelectionTextFormula, 0, u"", u"given", RDFieldDefinition::StringType, 131070, 0},
    };
    // The options source is shared beyond this test, so the earlier one is kept and put back at
    // the end. The checks in between are EXPECT, which do not leave the function, so a failed
    // check does not skip the restore.
    RDDesignerOptionsSource previous = SetDesignerOptionsSource(basicSyntaxOption);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useKind);
        SCOPED_TRACE(c.formatValueClass);
        Formula formula(m_report.fields, u"given", c.useKind, c.formatValueClass, c.attribute);
        // Both sides are string objects, so the characters are compared and not two pointers.
        EXPECT_EQ(std::u16string(static_cast<const char16_t*>(formula.getName())), c.name);
        EXPECT_EQ(formula.getValueType(), c.type);
        EXPECT_EQ(formula.getValueLength(), c.length);
        EXPECT_EQ(formula.getPreviousValueLength(), c.length);
        EXPECT_EQ(formula.getSyntax(), c.syntax);
    }
    // With no source installed each kind falls back to syntax 0, including those that just took 1
    // from the option.
    SetDesignerOptionsSource(nullptr);
    for (const Case& c : cases) {
        Formula formula(m_report.fields, u"given", c.useKind, c.formatValueClass, c.attribute);
        EXPECT_EQ(formula.getSyntax(), 0u) << c.useKind;
    }
    SetDesignerOptionsSource(previous);
}

TEST_F(FormulaBehaviourTest, TheFirstUseCompilesUnlessCompilingIsSuspended)
{
    for (bool suspended : {false, true}) {
        SCOPED_TRACE(suspended);
        m_report.definition->setChangingStructure(suspended);
        m_services.compileCalls = 0;
        Formula* formula = make(Formula::ReportFormula, suspended ? u"s" : u"c", u"'text'");
        formula->addUse();
        // The second use must not compile again, hence the count of 1 below.
        formula->addUse();
        EXPECT_EQ(m_services.compileCalls, suspended ? 0 : 1);
        EXPECT_EQ(formula->isCompiled(), !suspended);
        // hasCode is true even when compiling was suspended and getCode is null. It tells that the
        // formula is in use, not that there is a code buffer to read.
        EXPECT_TRUE(formula->hasCode());
        EXPECT_EQ(formula->getCode() != nullptr, !suspended);
        // What a change sets off while suspended only drops the code.
        EXPECT_EQ(formula->compileWhenAllowed(), Status::Ok);
        // An explicit request compiles again although the formula is already compiled, which makes
        // 2 calls. While suspended it still returns Ok, but the compiler is not called.
        EXPECT_EQ(m_services.compileCalls, suspended ? 0 : 2);
        formula->releaseUse();
        formula->releaseUse();
        // Switched off only after both releases, so the last use also ends in the suspended state
        // in that pass.
        m_report.definition->setChangingStructure(false);
        EXPECT_FALSE(formula->isCompiled());
        EXPECT_FALSE(formula->hasCode());
        EXPECT_EQ(formula->getCode(), nullptr);
        EXPECT_TRUE(inManager(formula));
    }
}

// Each kind is tried twice, without and with a hold. A hold keeps the formula in the manager past
// its last use, but dependents are still sent the destroyed hint if the kind would otherwise have
// been removed. Group order, format and group name formulas then go when the hold is released,
// whereas the two alert kinds stay.
TEST_F(FormulaBehaviourTest, TheLastUseRemovesOnlyTheKindsThatGoWithTheirUser)
{
    struct Case {
        uint32_t useKind;
        bool removedUnheld;
        // With a hold: whether the holders hear hint 2, and whether the
        // formula goes once the hold is released.
        bool removedAfterHold;
    };
    const Case cases[] = {
        {Formula::ReportFormula, false, false},
        {Formula::RecordSelection, false, false},
        {Formula::RecordSearch, false, false},
        {Formula::GroupOrder, true, true},
        {Formula::FormatFormula, true, true},
        {Formula::RunningTotalCondition, false, false},
        {Formula::GroupNameFormula, true, true},
        {Formula::ViewTimeSelection, false, false},
        {Formula::AlertCondition, true, false},
        {Formula::AlertMessage, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useKind);
        // Kinds that are not removed leave their formulas behind, so later passes add fields under
        // names already present, and addField has to accept that.
        Formula* unheld = make(c.useKind, u"unheld");
        unheld->addUse();
        unheld->releaseUse();
        // The formula may be gone by now, so only its address is used.
        EXPECT_EQ(inManager(unheld), !c.removedUnheld);

        Formula* held = make(c.useKind, u"held");
        held->addHold();
        Recorder holder;
        holder.watched = held;
        held->addDependent(&holder);
        held->addUse();
        held->releaseUse();
        // Only the last hint is looked at, so the release may send other hints before the
        // destroyed one.
        const bool told = !holder.heard.empty() && holder.heard.back().first == Formula::DestroyedHint;
        EXPECT_EQ(told, c.removedUnheld);
        ASSERT_TRUE(inManager(held));
        // Detached before the hold is released, because that release may remove the formula, and
        // after it only the address may be used.
        held->removeDependent(&holder);
        held->releaseHold();
        EXPECT_EQ(inManager(held), !c.removedAfterHold);
    }
}

// The previous test shows a format formula leaving with its last use. While compiling is suspended
// the same release must leave it in the manager.
TEST_F(FormulaBehaviourTest, SuspendedCompilingKeepsUnusedFormatFormulas)
{
    m_report.definition->setChangingStructure(true);
    Formula* formula = make(Formula::FormatFormula, u"format");
    formula->addUse();
    formula->releaseUse();
    EXPECT_TRUE(inManager(formula));
    m_report.definition->setChangingStructure(false);
}

// Follows one compile result through the use count: stored in full while in use, given up with the
// last use, and stored only in part when compiled without a use.
TEST_F(FormulaBehaviourTest, ACompileStoresWhatTheCompilerFoundWhileInUse)
{
    RDDatabaseFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    RDFormulaFieldDefinition* rate = m_report.addFormula(u"Rate", u"2");
    FormulaCompilation found;
    found.usesSummaries = 1;
    found.compilerFlagA = 1;
    found.compilerFlagC = 1;
    found.stringComparison = 1;
    found.compilerFlagJ = 1;
    found.sharedVariableAssigned = 1;
    found.hasCodeBuffer = true;
    found.code = {2, 0, 0, 0, 7, 9};
    // Differs from the string type a report formula starts with, so the later check proves that
    // the type was taken from the compiler.
    found.valueType = RDFieldDefinition::CurrencyType;
    found.valueLength = 8;
    found.fields = {amount, rate};
    found.userFunctionIds = {3, 4};
    m_services.compilesTo(u"found", found);

    Formula* formula = make(Formula::ReportFormula, u"f", u"found");
    // The count is read first and not assumed to be 0, so the checks hold whatever else already
    // uses the database field.
    const uint16_t amountUses = amount->getUseCount();
    formula->addUse();
    ASSERT_TRUE(formula->isCompiled());
    EXPECT_EQ(m_services.lastEntry, FormulaCompileEntry::FreeStanding);
    EXPECT_EQ(formula->usesSummaries, 1);
    EXPECT_EQ(formula->compilerFlagA, 1);
    EXPECT_EQ(formula->compilerFlagC, 1);
    EXPECT_EQ(formula->stringComparison, 1);
    EXPECT_EQ(formula->compilerFlagJ, 1);
    EXPECT_EQ(formula->sharedVariableAssigned, 1);
    ASSERT_NE(formula->getCode(), nullptr);
    EXPECT_EQ(*formula->getCode(), found.code);
    EXPECT_EQ(formula->getValueType(), RDFieldDefinition::CurrencyType);
    EXPECT_EQ(formula->getValueLength(), 8u);
    EXPECT_EQ(formula->getUserFunctionIds(), found.userFunctionIds);
    ASSERT_EQ(formula->getNReferencedFields(), 2);
    EXPECT_EQ(formula->getReferencedField(0), amount);
    EXPECT_EQ(formula->getReferencedField(1), rate);
    EXPECT_EQ(amount->getUseCount(), amountUses + 1);
    EXPECT_EQ(rate->getUseCount(), 1);
    // Being referenced counts as a use, and for a formula field the first use compiles it.
    // Compiling one formula can therefore compile those it refers to.
    EXPECT_TRUE(rate->isCompiled());

    // Recompiling to the same fields never lets their count reach 0.
    EXPECT_EQ(formula->compile(), Status::Ok);
    EXPECT_EQ(rate->getUseCount(), 1);
    EXPECT_TRUE(rate->isCompiled());

    // The last use lets go of the references, which takes the rate from 1 use to 0 and so drops
    // its compiled state too.
    formula->releaseUse();
    EXPECT_EQ(formula->getNReferencedFields(), 0);
    EXPECT_TRUE(formula->getUserFunctionIds().empty());
    EXPECT_EQ(amount->getUseCount(), amountUses);
    EXPECT_EQ(rate->getUseCount(), 0);
    EXPECT_FALSE(rate->isCompiled());

    // Not in use: flags stored, references and code left empty.
    EXPECT_EQ(formula->compile(), Status::Ok);
    EXPECT_TRUE(formula->isCompiled());
    EXPECT_EQ(formula->usesSummaries, 1);
    EXPECT_EQ(formula->getNReferencedFields(), 0);
    EXPECT_EQ(formula->getCode(), nullptr);
    EXPECT_FALSE(formula->hasCode());
    EXPECT_EQ(rate->getUseCount(), 0);
}

// The use kind selects the compiler entry, and for some kinds it also overrides what the compiler
// found. A group name formula stores record data as used even when 0 was found, and both alert
// kinds store print-time data as 1 although the double never reports it.
TEST_F(FormulaBehaviourTest, EachUseKindCompilesThroughItsEntryWithItsAdjustments)
{
    struct Case {
        uint32_t useKind;
        FormulaCompileEntry entry;
        uint16_t recordFound;
        uint16_t recordStored;
        uint16_t printStored;
    };
    const Case cases[] = {
        {Formula::ReportFormula, FormulaCompileEntry::FreeStanding, 0, 0, 0},
        {Formula::RecordSelection, FormulaCompileEntry::Condition, 1, 1, 0},
        {Formula::GroupSearch, FormulaCompileEntry::Condition, 0, 0, 0},
        {Formula::GroupOrder, FormulaCompileEntry::FreeStanding, 0, 0, 0},
        {Formula::FormatFormula, FormulaCompileEntry::ExpectedType, 0, 0, 0},
        {Formula::SelectionTextFormula, FormulaCompileEntry::Condition, 0, 0, 0},
        {Formula::RunningTotalCondition, FormulaCompileEntry::FreeStanding, 0, 0, 0},
        {Formula::GroupNameFormula, FormulaCompileEntry::ExpectedType, 0, 1, 0},
        {Formula::GroupNameFormula, FormulaCompileEntry::ExpectedType, 1, 1, 0},
        {Formula::ViewTimeSelection, FormulaCompileEntry::Condition, 0, 0, 0},
        {Formula::AlertCondition, FormulaCompileEntry::ExpectedType, 1, 1, 1},
        {Formula::AlertMessage, FormulaCompileEntry::ExpectedType, 0, 0, 1},
        {Formula::OtherSelectionTextFormula, FormulaCompileEntry::Condition, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useKind);
        FormulaCompilation found;
        found.usesRecordData = c.recordFound;
        // The same text is registered again in each pass, so the newest result has to replace the
        // one before it.
        m_services.compilesTo(u"kind", found);
        Formula formula(m_report.fields, u"k", c.useKind);
        formula.setFormulaText(u"kind", 0);
        // Compiled directly, with no use and outside the manager. The flags are stored even so.
        ASSERT_EQ(formula.compile(), Status::Ok);
        EXPECT_EQ(m_services.lastEntry, c.entry);
        // The expected type is compared only for the entry that works with one. It must be the
        // type the formula already had from its use kind.
        if (c.entry == FormulaCompileEntry::ExpectedType) {
            EXPECT_EQ(m_services.lastExpectedType, formula.getValueType());
        }
        EXPECT_EQ(formula.usesRecordData, c.recordStored);
        EXPECT_EQ(formula.usesPrintTimeData, c.printStored);
    }
}

// The compiler's status is both returned and left as the current error code, so callers can pick
// it up either way.
TEST_F(FormulaBehaviourTest, AFailedCompileLeavesTheFormulaUncompiled)
{
    m_services.failsToCompile(u"broken", FormulaStatus::MissingBrace);
    Formula* formula = make(Formula::ReportFormula, u"f", u"broken");
    EXPECT_EQ(formula->compile(), FormulaStatus::MissingBrace);
    EXPECT_FALSE(formula->isCompiled());
    EXPECT_EQ(currentErrorCode(), FormulaStatus::MissingBrace);
}

// Each case after the first sets one result that rules the answer out, so a failure points to a
// single condition.
TEST_F(FormulaBehaviourTest, DependsOnlyOnFieldsUnlessSomethingElseDecides)
{
    struct Case {
        const char16_t* what;
        FormulaCompilation found;
        bool expected;
    };
    std::vector<Case> cases(6);
    cases[0] = {u"nothing else", {}, true};
    cases[1].what = u"assigns a shared or global variable";
    cases[1].found.sharedOrGlobalVariableAssigned = 1;
    cases[2].what = u"calls a user-library function";
    cases[2].found.userFunctionIds = {7};
    cases[3].what = u"compiler flag B";
    cases[3].found.compilerFlagB = 1;
    cases[4].what = u"references a shared variable";
    cases[4].found.referencesSharedVariable = 1;
    cases[5].what = u"references a global variable";
    cases[5].found.referencesGlobalVariable = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.what).GetLength());
        // The description doubles as the formula text, which gives each case its own entry in the
        // double.
        m_services.compilesTo(c.what, c.found);
        Formula formula(m_report.fields, u"d", Formula::ReportFormula);
        formula.setFormulaText(CString(c.what), 0);
        // Asked while a use is held, because function ids are given up with the last use and the
        // user-library case is decided by them.
        formula.addUse();
        ASSERT_TRUE(formula.isCompiled());
        EXPECT_EQ(formula.dependsOnlyOnFields(), c.expected);
        formula.releaseUse();
    }
}

// Looks for the two selection text fields anywhere in the reference list. With the page number
// first and the group text second, only group comes back true.
TEST_F(FormulaBehaviourTest, SelectionTextFieldsAreFoundAmongTheReferences)
{
    RDSpecialVarFieldDefinition* recordText = nullptr;
    RDSpecialVarFieldDefinition* groupText = nullptr;
    RDSpecialVarFieldDefinition* pageNumber = nullptr;
    ASSERT_EQ(m_report.fields->getSpecialField(Formula::RecordSelectionTextKind, recordText), Status::Ok);
    ASSERT_EQ(m_report.fields->getSpecialField(Formula::GroupSelectionTextKind, groupText), Status::Ok);
    ASSERT_EQ(m_report.fields->getSpecialField(1, pageNumber), Status::Ok);
    struct Case {
        std::vector<RDFieldDefinition*> fields;
        bool record;
        bool group;
    };
    const Case cases[] = {
        {{}, false, false},
        {{pageNumber}, false, false},
        {{recordText}, true, false},
        {{pageNumber, groupText}, false, true},
        {{groupText, recordText}, true, true},
    };
    for (const Case& c : cases) {
        Formula formula(m_report.fields, u"s", Formula::ReportFormula);
        CSObjectArray fields;
        for (RDFieldDefinition* field : c.fields)
            ASSERT_TRUE(fields.add(field));
        ASSERT_TRUE(formula.setReferencedFields(fields));
        // Emptying the caller's array must not affect the formula, which has to work from its own
        // list.
        fields.setSize(0);
        // Both start as true, so a false result proves that the method writes its outputs even
        // when it finds nothing.
        bool record = true;
        bool group = true;
        formula.refersToSelectionFormulaText(record, group);
        EXPECT_EQ(record, c.record) << c.fields.size();
        EXPECT_EQ(group, c.group) << c.fields.size();
    }
}

// Attaching adds one use to the field, attaching the same field again adds none, and switching
// moves the use from the old field to the new one. The formula's own last use detaches the field
// and returns that use.
TEST_F(FormulaBehaviourTest, TheAttachedFieldIsCountedAsAUse)
{
    RDFormulaFieldDefinition* first = m_report.addFormula(u"First", u"1");
    RDFormulaFieldDefinition* second = m_report.addFormula(u"Second", u"2");
    Formula* formula = make(Formula::ReportFormula, u"f", u"3");
    formula->addUse();
    formula->setAttachedField(first);
    EXPECT_EQ(first->getUseCount(), 1);
    formula->setAttachedField(first);
    EXPECT_EQ(first->getUseCount(), 1);
    formula->setAttachedField(second);
    EXPECT_EQ(first->getUseCount(), 0);
    EXPECT_EQ(second->getUseCount(), 1);
    EXPECT_EQ(formula->getAttachedField(), second);
    formula->releaseUse();
    EXPECT_EQ(formula->getAttachedField(), nullptr);
    EXPECT_EQ(second->getUseCount(), 0);
    // A field that goes away is forgotten.
    formula->setAttachedField(first);
    // The formula itself has no uses at this point, yet it must still notice the removal and clear
    // its pointer.
    ASSERT_TRUE(m_report.fields->removeFormulaField(first));
    EXPECT_EQ(formula->getAttachedField(), nullptr);
}

// The second argument forces the change. With 0 an equal text is ignored, while with 1 the hint is
// sent and the compiled state dropped.
TEST_F(FormulaBehaviourTest, TheSameTextAgainKeepsTheCodeAndSendsNoHint)
{
    Formula* formula = make(Formula::ReportFormula, u"f", u"'a'");
    formula->addUse();
    ASSERT_TRUE(formula->isCompiled());
    Recorder recorder;
    recorder.watched = formula;
    formula->addDependent(&recorder);
    formula->setFormulaText(u"'a'", 0);
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_TRUE(formula->isCompiled());
    formula->setFormulaText(u"'a'", 1);
    const std::vector<std::pair<int32_t, int64_t>> expected = {{Formula::TextChangedHint, -100}};
    EXPECT_EQ(recorder.heard, expected);
    EXPECT_FALSE(formula->isCompiled());
    // The forced change does not recompile by itself. The formula is still in use, so hasCode
    // stays true while isCompiled is false.
    EXPECT_TRUE(formula->hasCode());
    formula->removeDependent(&recorder);
    formula->releaseUse();
}

// Removing a referenced field clears the reference in each of these kinds. A search also loses its
// text and ends up compiled, as an empty formula, while a report formula keeps its text and is
// left uncompiled.
TEST_F(FormulaBehaviourTest, ADeletedFieldEmptiesASearchButOnlyLeavesAReportFormula)
{
    struct Case {
        uint32_t useKind;
        bool emptied;
    };
    const Case cases[] = {
        {Formula::RecordSearch, true},
        {Formula::GroupSearch, true},
        {Formula::ReportFormula, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useKind);
        RDFormulaFieldDefinition* margin = m_report.addFormula(u"Margin", u"1");
        FormulaCompilation found;
        found.fields = {margin};
        // Registered anew in each pass, because the result points at the field created in that
        // pass.
        m_services.compilesTo(u"uses margin", found);
        Formula* formula = make(c.useKind, u"r", u"uses margin");
        formula->addUse();
        ASSERT_EQ(formula->getNReferencedFields(), 1);
        ASSERT_EQ(margin->getUseCount(), 1);
        ASSERT_TRUE(m_report.fields->removeFormulaField(margin));
        EXPECT_EQ(formula->getNReferencedFields(), 0);
        EXPECT_EQ(formula->getFormulaText().IsEmpty(), c.emptied);
        EXPECT_EQ(formula->isCompiled(), c.emptied);
        formula->releaseUse();
    }
}

// A change of value type or parameter options in a referenced field recompiles the formula once, a
// changed text only invalidates it, and a new description does nothing. While suspended it cannot
// recompile, so it drops its compiled state and passes a dependency hint on to its own dependents.
TEST_F(FormulaBehaviourTest, ReferencedFieldNewsRecompilesOrInvalidates)
{
    struct Case {
        const char* what;
        int32_t hint;
        bool suspended;
        bool compiledAfter;
        bool recompiled;
        bool toldDependants;
    };
    const Case cases[] = {
        {"value type", RDFieldDefinition::ValueTypeChangedHint, false, true, true, false},
        {"parameter options", Formula::ParameterOptionsChangedHint, false, true, true, false},
        {"text", Formula::TextChangedHint, false, false, false, false},
        {"description", RDFieldDefinition::DescriptionChangedHint, false, true, false, false},
        {"while suspended", RDFieldDefinition::ValueTypeChangedHint, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDFormulaFieldDefinition* rate = m_report.addFormula(u"Rate", u"2");
        FormulaCompilation found;
        found.fields = {rate};
        m_services.compilesTo(u"uses rate", found);
        Formula* formula = make(Formula::ReportFormula, u"r", u"uses rate");
        formula->addUse();
        ASSERT_TRUE(formula->isCompiled());
        Recorder recorder;
        recorder.watched = formula;
        formula->addDependent(&recorder);
        // Suspended only after the first use, so the formula is compiled when the news arrives.
        m_report.definition->setChangingStructure(c.suspended);
        // Reset here, so the compiles caused by the first use are not counted.
        m_services.compileCalls = 0;
        rate->notifyDependents(c.hint, nullptr);
        // Ending the suspension does not recompile by itself, as the suspended case is still
        // expected to be uncompiled below.
        m_report.definition->setChangingStructure(false);
        EXPECT_EQ(formula->isCompiled(), c.compiledAfter);
        EXPECT_EQ(m_services.compileCalls, c.recompiled ? 1 : 0);
        const bool told = !recorder.heard.empty() && recorder.heard.back().first == Formula::DependencyChangedHint;
        EXPECT_EQ(told, c.toldDependants);
        // Back at 0 once the notification is over, also in the parameter case, so the mark does
        // not carry over into a later compile.
        EXPECT_EQ(formula->recompilingForParameters, 0);
        formula->removeDependent(&recorder);
        formula->releaseUse();
        // The user is removed before the field it refers to, and both must go so that the next
        // pass starts without a leftover Rate.
        ASSERT_TRUE(m_report.fields->removeFormulaField(formula));
        ASSERT_TRUE(m_report.fields->removeFormulaField(rate));
    }
}

// An empty text counts as a successful compile: compiled and hasCode are both true, although there
// is no buffer. The Boolean type of the record selection must survive it.
TEST_F(FormulaBehaviourTest, AnEmptyFormulaCompilesToNoCode)
{
    Formula* formula = make(Formula::RecordSelection, u"e");
    formula->addUse();
    EXPECT_TRUE(formula->isCompiled());
    EXPECT_TRUE(formula->hasCode());
    EXPECT_EQ(formula->getCode(), nullptr);
    EXPECT_EQ(formula->getValueType(), RDFieldDefinition::BooleanType);
    formula->releaseUse();
}

} // namespace

namespace {

// The search for the mark starts at index 1, so a text that merely begins with it does not count.
// With a leading quote the mark sits at index 1 and is found, and in the third text the one at 0
// is passed over and the one at 32 matches.
TEST(FormulaTemplateFieldTest, TheMarkCountsOnlyAfterTheFirstCharacter)
{
    struct Case {
        const char16_t* text;
        bool expected;
    };
    const Case cases[] = {
        {u"Lumora Report Template Field", false},
        {u"'Lumora Report Template Field'", true},
        {u"Lumora Report Template Field // Lumora Report Template Field", true},
        {u"lumora report template field x", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        // Built without a field manager or report, so setting the text and testing for the mark
        // must work on a formula that stands alone.
        RDFormulaFieldDefinition formula;
        formula.setFormulaText(c.text, 0);
        EXPECT_EQ(formula.isTemplateField(), c.expected) << CString(c.text).GetLength();
    }
}

} // namespace
