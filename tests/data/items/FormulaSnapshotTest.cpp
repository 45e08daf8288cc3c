// The formula item's copy of the compiled program: taken at creation and on
// every read, compared with the definition's current program, the text of a
// definition that keeps no program, and the agreement of program and
// formula that a read insists on.
#include "data/items/DSFormulaFieldOffsetItem.h"
#include "tests/data/items/FieldItemTestSupport.h"

#include <vector>

using namespace itemtest;

namespace {

// The tests compare these bytes only for equality. Variants are built as copies, and setCode hands
// the definition a fresh copy each time, so an item can never match by sharing a vector with this
// constant.
const std::vector<uint8_t> kSnapshotProgram = {0, 0, 0, 3, 0x10, 0x20, 0x30, 1, 2, 3};

class FormulaSnapshotTest : public FieldItemTest {
protected:
    // Record 8 of a formula item for `formula`, the time given.
    Bytes snapshotRecord(RDFormulaFieldDefinition* formula)
    {
        // The last argument is the evaluation time; the 1 stored here is what the read test
        // expects back from getEvaluationTime.
        DSFormulaFieldOffsetItem item(formula, 16, 2, 1);
        return written([&](CSRecordArchive& archive) { return item.store(archive); });
    }
};

TEST_F(FormulaSnapshotTest, TheItemCopiesTheProgramAndSeesItChange)
{
    RDFormulaFieldDefinition* formula = formulaWithCode(u"Net", u"{Orders.Amount} * 2", &kSnapshotProgram);
    DSFormulaFieldOffsetItem item(formula, 16, 2, 1);
    ASSERT_NE(item.getCompiledSnapshot(), nullptr);
    EXPECT_EQ(*item.getCompiledSnapshot(), kSnapshotProgram);
    // Equal bytes at a different address: the item owns its copy, which is what lets it notice
    // later that the definition's program was replaced.
    EXPECT_NE(item.getCompiledSnapshot(), formula->getCode());
    EXPECT_TRUE(item.isSnapshotStale());
    EXPECT_EQ(item.checkSnapshot(), Status::Ok);
    EXPECT_FALSE(item.isFormulaChanged());

    // Both variants defeat a shortcut in the comparison: otherByte keeps the length of 10 and
    // differs only in its last byte (3 becomes 9), while longer has the same first 10 bytes and
    // one more.
    std::vector<uint8_t> otherByte = kSnapshotProgram;
    otherByte.back() = 9;
    std::vector<uint8_t> longer = kSnapshotProgram;
    longer.push_back(0);
    struct Case {
        const char* what;
        const std::vector<uint8_t>* program;
        bool changed;
    };
    const Case cases[] = {
        {"the same program again", &kSnapshotProgram, false},
        {"another byte", &otherByte, true},
        {"a longer program", &longer, true},
        {"no program", nullptr, true},
    };
    // The item is not refreshed between cases, so each program is compared with the copy taken at
    // creation. The first case installs a new vector with the same bytes and must count as
    // unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setCode(formula, c.program);
        EXPECT_EQ(item.isFormulaChanged(), c.changed);
    }
    // A refresh takes the current program.
    setCode(formula, &longer);
    ASSERT_EQ(item.refreshSnapshot(), Status::Ok);
    EXPECT_FALSE(item.isFormulaChanged());
    // With its copy gone the item holds no program while the definition still has one, and that
    // counts as a change.
    item.releaseCompiledSnapshot();
    EXPECT_TRUE(item.isFormulaChanged());

    // Cloned while the item holds no program; the refresh that follows must not reach this clone,
    // which is checked at the end.
    std::unique_ptr<DSFormulaFieldOffsetItem> copy(item.clone());
    ASSERT_EQ(item.refreshSnapshot(), Status::Ok);
    std::unique_ptr<DSFormulaFieldOffsetItem> second(item.clone());
    ASSERT_NE(second->getCompiledSnapshot(), nullptr);
    // A clone duplicates the program instead of sharing the item's vector.
    EXPECT_NE(second->getCompiledSnapshot(), item.getCompiledSnapshot());
    EXPECT_EQ(*second->getCompiledSnapshot(), longer);
    EXPECT_EQ(copy->getCompiledSnapshot(), nullptr);
}

TEST_F(FormulaSnapshotTest, ADefinitionThatKeepsNoProgramKeepsItsText)
{
    // Without a use the definition keeps its text alone.
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Net", u"{Orders.Amount} * 2");
    // Precondition of the test: had the formula a program, the item would copy that and the text
    // comparison below would not be exercised.
    ASSERT_FALSE(formula->hasCode());
    DSFormulaFieldOffsetItem item(formula, 0, 0, 2);
    EXPECT_EQ(item.getCompiledSnapshot(), nullptr);
    EXPECT_EQ(item.getFormulaText(), CString(u"{Orders.Amount} * 2"));
    EXPECT_EQ(item.checkSnapshot(), Status::Ok);
    EXPECT_FALSE(item.isFormulaChanged());
    // Neither side has a program, so only the text can reveal the change from "* 2" to "* 3".
    formula->setFormulaText(u"{Orders.Amount} * 3", 0);
    EXPECT_TRUE(item.isFormulaChanged());
}

TEST_F(FormulaSnapshotTest, AReadFormulaMustAgreeWithItsProgram)
{
    struct Case {
        const char* what;
        const char16_t* text;
        bool withProgram;
        uint32_t useKind;
        uint32_t status;
    };
    // Text and program must both be present or both be missing; one without the other gives
    // InvalidTlvRecord. The record selection is the exception and loads without its program.
    const Case cases[] = {
        {"a formula with its program", u"{Orders.Amount} * 2", true, RDFieldDefinition::ReportFormula, Status::Ok},
        {"an empty formula without program", u"", false, RDFieldDefinition::ReportFormula, Status::Ok},
        {"a formula without its program", u"{Orders.Amount} * 2", false, RDFieldDefinition::ReportFormula,
            Status::InvalidTlvRecord},
        {"an empty formula with a program", u"", true, RDFieldDefinition::ReportFormula, Status::InvalidTlvRecord},
        {"a record selection without its program", u"{Orders.Amount} > 2", false,
            RDFieldDefinition::RecordSelection, Status::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDFormulaFieldDefinition* formula = nullptr;
        ASSERT_EQ(m_report.fields->createFormulaField(u"F", formula, c.useKind), Status::Ok);
        formula->setFormulaText(c.text, 0);
        // The report's own selection formula is referred to as such.
        const bool selection = c.useKind == RDFieldDefinition::RecordSelection;
        if (selection)
            m_report.definition->setSelectionFormula(c.useKind, formula);
        formula->addUse();
        // Every record is written while the program is present; the case's own state is set only
        // afterwards, so the outcome depends on what the definition holds at the time of the read.
        setCode(formula, &kSnapshotProgram);
        const Bytes bytes = snapshotRecord(formula);
        setCode(formula, c.withProgram ? &kSnapshotProgram : nullptr);

        DSFormulaFieldOffsetItem read;
        // Clears what an earlier case left behind, so that the error code checked below comes from
        // this load.
        ClearCurrentError();
        EXPECT_EQ(read.load(*reader(bytes)), c.status);
        // Definition and evaluation time are expected even when the load fails, so the agreement
        // check does not undo what was read before it.
        EXPECT_EQ(read.getFieldDefinition(), formula);
        EXPECT_EQ(read.getEvaluationTime(), 1);
        if (c.status == Status::InvalidTlvRecord) {
            EXPECT_EQ(reporttest::currentErrorCode(), Status::InvalidTlvRecord);
        }
        // The failing case of an empty formula with a program still ends with a copy, so a
        // non-null snapshot does not mean that the load succeeded.
        const bool snapshotTaken = c.withProgram && !selection;
        EXPECT_EQ(read.getCompiledSnapshot() != nullptr, snapshotTaken);
        // The use and the report's selection reference are given up before the deletion, so the
        // report keeps no pointer to a deleted formula, and the next case can create "F" again.
        formula->releaseUse();
        if (selection)
            m_report.definition->setSelectionFormula(c.useKind, nullptr);
        ASSERT_TRUE(m_report.fields->deleteField(formula));
    }
}

} // namespace
