// The running-total commands as the designer runs them: executed through
// the document's history, undone and redone, with the report's fields
// checked after each step.
#include "commands/groups/RDChangeRunningTotalNameCommand.h"
#include "commands/groups/RDDeleteRunningTotalCommand.h"
#include "commands/groups/RDEditRunningTotalCommand.h"
#include "commands/groups/RDInsertRunningTotalFieldObjectCommand.h"
#include "commands/groups/RDNewRunningTotalCommand.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "tests/commands/objects/RealObjectKindsInstalled.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <ostream>
#include <string>

using namespace reporttest;

namespace {

using Condition = RDRTotalConditionRef;

// What a running total is, as far as the commands change it.
struct RunningTotalCommandsShape {
    // A UTF-8 copy of the name, so a shape taken before an undo still reads well once the undo has
    // removed the definition it came from.
    std::string name;
    // This field and the other field pointers are compared by address and never followed. A
    // command that brought back a definition summarizing a different field object of the same name
    // would show up as unequal.
    RDFieldDefinition* summarized;
    int32_t operation;
    RDFieldDefinition* second;
    int32_t parameter;
    int16_t percentage;
    uint32_t evaluateKind;
    // Either the formula or the database field that the condition watches, as watched() picks it.
    // The untyped pointer lets one slot hold both kinds, and evaluateKind tells which one it is.
    const void* evaluateWatches;
    uint32_t resetKind;
    const void* resetWatches;

    // The defaulted comparison takes in each member, so a member added to the struct is compared
    // without further work. The brace lists in shape() and in the edit test must then grow as
    // well, in declaration order.
    bool operator==(const RunningTotalCommandsShape&) const = default;
    // GoogleTest finds this by argument-dependent lookup and calls it when an EXPECT_EQ on shapes
    // fails; without it the message would show raw bytes. The field pointers print as addresses,
    // which is enough to see whether two shapes name the same field.
    friend void PrintTo(const RunningTotalCommandsShape& shape, std::ostream* out)
    {
        *out << shape.name << " summarizes " << shape.summarized << " by " << shape.operation << " with "
             << shape.second << " (" << shape.parameter << ", " << shape.percentage << "), evaluate "
             << shape.evaluateKind << " on " << shape.evaluateWatches << ", reset " << shape.resetKind << " on "
             << shape.resetWatches;
    }
};

// One report with three database fields and a formula, plus helpers that build commands and
// conditions on them. Tests hand their commands to execute() with a plain new and delete none of
// them afterwards, refused ones included. State is read by taking a shape before and after a step
// and comparing the two.
class RunningTotalCommandsTest : public ReportTest {
protected:
    // These fields are added straight to the report and not through commands, so the history is
    // still empty when a test begins. The formula comes last because its text names Orders.Amount.
    void SetUp() override
    {
        ReportTest::SetUp();
        m_amount = m_report.report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_region = m_report.report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        m_quantity = m_report.report.addDatabaseField(u"Orders", u"Quantity", RDFieldDefinition::NumberType);
        m_bigOrder = m_report.report.addFormula(u"BigOrder", u"{Orders.Amount} > 100");
    }

    RDReportDocument* document() { return m_report.report.document; }
    // The plain number is returned because the tests compare it both with the general Status codes
    // and with the refusals of RDNamedFieldCommand, such as NameTaken.
    uint32_t execute(CSCommand* command) { return document()->executeCommand(command); }
    uint32_t undo() { return document()->undoCommand(); }
    uint32_t redo() { return document()->redoCommand(); }

    // Each call makes and activates a fresh condition, so no two commands are given the same
    // object. The formula goes into the last constructor slot, whereas onRegion() puts its field
    // into the second; the kind in the first slot has to match the slot that is filled.
    Condition* onFormula() const
    {
        auto* made = new Condition(Condition::OnFormula, nullptr, nullptr, m_bigOrder);
        made->activate();
        return made;
    }
    Condition* onRegion() const
    {
        auto* made = new Condition(Condition::OnChangeOfField, m_region, nullptr, nullptr);
        made->activate();
        return made;
    }

    // The common starting point: Amount summarized with operation 0, evaluated on the BigOrder
    // formula and reset when Region changes. The evaluate condition comes before the reset
    // condition; swapping them would still compile, and the kinds checked in the first test would
    // catch it.
    RDNewRunningTotalCommand* newBalance(const char16_t* name = u"Balance")
    {
        return new RDNewRunningTotalCommand(document(), name, m_amount, 0, nullptr, 0, onFormula(), onRegion(), 0);
    }

    // Gives null when no running total has the name, which the tests use as proof of removal. Look
    // the field up again after an undo or redo instead of keeping the pointer, since those steps
    // take the definition out and put one back.
    RDRunningTotalFieldDefinition* find(const char16_t* name) const
    {
        return m_report.report.fields->findRunningTotalField(name);
    }

    // The formula is asked for first and the field is the fallback. The condition from onFormula()
    // therefore gives the address of BigOrder, the one from onRegion() the address of Region, and
    // a missing condition gives null.
    static const void* watched(const Condition* condition)
    {
        if (!condition)
            return nullptr;
        if (condition->getFormula())
            return condition->getFormula();
        return condition->getField();
    }

    // No condition and one of kind 0 count the same: neither holds a record
    // back, and an image keeps both as kind 0.
    static uint32_t kindOf(const Condition* condition)
    {
        return condition ? condition->getConditionKind() : Condition::NoCondition;
    }

    // A missing field gives an empty shape: no name, null pointers, zeros. Two missing fields
    // would thus compare equal, which is why the first test asserts the name "Balance" before it
    // relies on comparing shapes.
    static RunningTotalCommandsShape shape(const RDRunningTotalFieldDefinition* field)
    {
        if (!field)
            return {};
        const Condition* evaluate = field->getEvaluateCondition();
        const Condition* reset = field->getResetCondition();
        // The values must follow the declaration order of the struct. The evaluate and reset
        // entries have the same types, so swapping those pairs would compile and mix up the two
        // conditions without a warning.
        return {field->getName().ToUtf8(), field->getSummarizedField(), field->getOperation(), field->getSecondField(),
            field->getOperationParameter(), field->getPercentageFlag(),
            kindOf(evaluate), watched(evaluate), kindOf(reset), watched(reset)};
    }

    EditedReport m_report;
    RDDatabaseFieldDefinition* m_amount = nullptr;
    RDDatabaseFieldDefinition* m_region = nullptr;
    RDDatabaseFieldDefinition* m_quantity = nullptr;
    RDFormulaFieldDefinition* m_bigOrder = nullptr;
};

// The shape is taken while the field from the first execution still exists, then compared with the
// field that the redo makes. The address of the running total itself is not part of the shape, so
// a new definition with equal properties passes.
TEST_F(RunningTotalCommandsTest, ANewRunningTotalComesBackFromItsImageWithTheSameProperties)
{
    ASSERT_EQ(execute(newBalance()), Status::Ok);
    const RunningTotalCommandsShape made = shape(find(u"Balance"));
    ASSERT_EQ(made.name, "Balance");
    EXPECT_EQ(made.evaluateKind, Condition::OnFormula);
    EXPECT_EQ(made.resetKind, Condition::OnChangeOfField);

    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(find(u"Balance"), nullptr);
    ASSERT_EQ(redo(), Status::Ok);
    EXPECT_EQ(shape(find(u"Balance")), made);
    // Once more, from the same image.
    ASSERT_EQ(undo(), Status::Ok);
    ASSERT_EQ(redo(), Status::Ok);
    EXPECT_EQ(shape(find(u"Balance")), made);
}

TEST_F(RunningTotalCommandsTest, ANameAnotherRunningTotalHasIsRefusedAndNotRecorded)
{
    ASSERT_EQ(execute(newBalance()), Status::Ok);
    const RunningTotalCommandsShape before = shape(find(u"Balance"));
    // The name differs from the existing one only in case and is still refused. Quantity and
    // operation 6 differ from Balance's values, so if the command overwrote the existing field
    // instead of refusing, the shape comparison below would fail.
    EXPECT_EQ(execute(new RDNewRunningTotalCommand(document(), u"balance", m_quantity, 6, nullptr, 0, nullptr,
                  nullptr, 0)),
        RDNamedFieldCommand::NameTaken);
    EXPECT_EQ(shape(find(u"Balance")), before);
    // The refused command left the history alone: one undo takes the
    // running total away.
    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(find(u"Balance"), nullptr);
    // Undo with an empty history answers Ok, so the status alone does not show that nothing was
    // recorded. The count of running totals in the next check completes the proof.
    EXPECT_EQ(undo(), Status::Ok);
    EXPECT_EQ(m_report.report.fields->getNRunningTotalFields(), 0);
}

TEST_F(RunningTotalCommandsTest, AnEditIsUndoneFromItsConditionImage)
{
    ASSERT_EQ(execute(newBalance()), Status::Ok);
    const RunningTotalCommandsShape before = shape(find(u"Balance"));
    auto* onQuantity = new Condition(Condition::OnChangeOfField, m_quantity, nullptr, nullptr);
    onQuantity->activate();
    // The argument order differs from that of the new command: operation 1, parameter 3,
    // percentage flag 0, evaluate, reset, and the second field at the very end. The expected shape
    // below lists the same values in struct order, with Amount right after the operation.
    ASSERT_EQ(execute(new RDEditRunningTotalCommand(document(), u"Balance", m_quantity, 1, 3, 0, nullptr, onQuantity,
                  m_amount)),
        Status::Ok);
    const RunningTotalCommandsShape after = shape(find(u"Balance"));
    const RunningTotalCommandsShape expected{"Balance", m_quantity, 1, m_amount, 3, 0, Condition::NoCondition, nullptr,
        Condition::OnChangeOfField, m_quantity};
    EXPECT_EQ(after, expected);

    // The edit dropped the evaluate condition and replaced the reset field, so undo has to rebuild
    // both: the formula condition on BigOrder and the change condition on Region. Comparing the
    // whole shape covers them together with the summarized field, second field and parameter.
    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(shape(find(u"Balance")), before);
    ASSERT_EQ(redo(), Status::Ok);
    EXPECT_EQ(shape(find(u"Balance")), after);
}

TEST_F(RunningTotalCommandsTest, AnEditOfAMissingRunningTotalFailsInSetup)
{
    // The name is looked up when the command is set up, so the edit fails with NotSupported before
    // it changes anything. The undo that follows finds an empty history and answers Ok, as in the
    // refused-name test.
    EXPECT_EQ(execute(new RDEditRunningTotalCommand(document(), u"Nowhere", m_amount, 0, 0, 0, onFormula(), nullptr,
                  nullptr)),
        Status::NotSupported);
    EXPECT_EQ(undo(), Status::Ok);
}

TEST_F(RunningTotalCommandsTest, ARenameChangesTheFormulasThatNameItAndUndoRenamesBack)
{
    ASSERT_EQ(execute(newBalance()), Status::Ok);
    // The formula must be added after the running total it refers to. A rename rewrites the
    // reference inside the braces and leaves the rest: {#Balance} * 2 becomes {#Total} * 2, and
    // undo turns it back.
    RDFormulaFieldDefinition* user = m_report.report.addFormula(u"Twice", u"{#Balance} * 2");
    ASSERT_EQ(execute(new RDChangeRunningTotalNameCommand(document(), u"Balance", u"Total")), Status::Ok);
    ASSERT_NE(find(u"Total"), nullptr);
    EXPECT_EQ(find(u"Balance"), nullptr);
    EXPECT_EQ(user->getFormulaText(), CString(u"{#Total} * 2"));
    ASSERT_EQ(undo(), Status::Ok);
    ASSERT_NE(find(u"Balance"), nullptr);
    EXPECT_EQ(user->getFormulaText(), CString(u"{#Balance} * 2"));
    // This runs after the undo, when Balance exists again, so the refusal is about the empty new
    // name and not about a missing running total.
    EXPECT_EQ(execute(new RDChangeRunningTotalNameCommand(document(), u"Balance", u"")),
        RDNamedFieldCommand::EmptyName);
}

TEST_F(RunningTotalCommandsTest, ADeleteIsUndoneFromItsImageAndRedoneAgain)
{
    ASSERT_EQ(execute(newBalance()), Status::Ok);
    const RunningTotalCommandsShape before = shape(find(u"Balance"));
    ASSERT_EQ(execute(new RDDeleteRunningTotalCommand(document(), u"Balance")), Status::Ok);
    EXPECT_EQ(find(u"Balance"), nullptr);
    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(shape(find(u"Balance")), before);
    ASSERT_EQ(redo(), Status::Ok);
    EXPECT_EQ(find(u"Balance"), nullptr);
    // The redo has just removed Balance, so this delete finds no field of that name. It fails with
    // NotSupported, the same answer an edit of a missing running total gets.
    EXPECT_EQ(execute(new RDDeleteRunningTotalCommand(document(), u"Balance")), Status::NotSupported);
}

// Adds what a test needs to place real field objects in the detail section. The member m_kinds is
// built with the fixture, after the base class's report and before SetUp, and is destroyed before
// that report, so it is in place for the whole test.
class RunningTotalInsertCommandTest : public RunningTotalCommandsTest {
protected:
    // The font comes from the report's own font manager and is copied into a plain LOGFONTW, the
    // form the insert command takes. The structure is zeroed first, so nothing undefined is passed
    // on.
    LOGFONTW fieldFont()
    {
        LOGFONTW font{};
        m_report.definition().getFontManager()->getFont(CString(u"Arial"), 0x20, 2, 200, 0, 0, 0, 400)->getLogFont(font,
            false);
        return font;
    }
    // The running totals shown by the detail's field objects.
    int32_t objectsShowing(const RDFieldDefinition* field)
    {
        int32_t count = 0;
        // A null field counts nothing. Without that check, a failed lookup would match objects
        // that have no field definition, since null equals null, and the count would look like a
        // hit.
        for (int32_t i = 0; i < m_report.detail()->getObjectCount(); ++i)
            count += field && m_report.detail()->getObject(i)->getFieldDefinition() == field ? 1 : 0;
        return count;
    }

    commandsobjectstest::RealObjectKindsInstalled m_kinds;
};

TEST_F(RunningTotalInsertCommandTest, UndoTakesOutTheObjectAndTheFieldAndRedoGivesBothBack)
{
    const int32_t objectsBefore = m_report.detail()->getObjectCount();
    // The command that makes the running total is passed inside the insert command, so field and
    // object form one step in the history. That is why a single undo below removes both.
    ASSERT_EQ(execute(new RDInsertRunningTotalFieldObjectCommand(document(), newBalance(), fieldFont(),
                  m_report.detail(), RECT{100, 10, 1600, 200}, 0, 0)),
        Status::Ok);
    RDRunningTotalFieldDefinition* field = find(u"Balance");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(objectsShowing(field), 1);
    const RunningTotalCommandsShape made = shape(field);

    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(find(u"Balance"), nullptr);
    EXPECT_EQ(m_report.detail()->getObjectCount(), objectsBefore);

    ASSERT_EQ(redo(), Status::Ok);
    // The pointer from before the undo must not be used any more, as the undo took that definition
    // out. The field is looked up again before its shape and objects are checked.
    field = find(u"Balance");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(shape(field), made);
    EXPECT_EQ(objectsShowing(field), 1);
    EXPECT_EQ(m_report.detail()->getObjectCount(), objectsBefore + 1);
}

TEST_F(RunningTotalInsertCommandTest, APercentageFlagSetByAnEditTurnsThePercentFormatOfItsObjectOnAndUndoOff)
{
    ASSERT_EQ(execute(new RDInsertRunningTotalFieldObjectCommand(document(), newBalance(), fieldFont(),
                  m_report.detail(), RECT{100, 10, 1600, 200}, 0, 0)),
        Status::Ok);
    // Takes the first object of the detail that is a field object; the loop stops as soon as the
    // cast succeeds. The pointer stays in use through the edit, its undo and its redo, because
    // these change the object's format in place.
    RDFieldObject* object = nullptr;
    for (int32_t i = 0; i < m_report.detail()->getObjectCount() && !object; ++i)
        object = dynamic_cast<RDFieldObject*>(m_report.detail()->getObject(i));
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->getDesignFieldFormat(), nullptr);
    const int32_t before = object->getDesignFieldFormat()->getCurrencySymbolType(false);
    // The percentage flag shows in the format as the floating currency symbol type. If the object
    // had that type from the start, the checks after the edit would pass without any change, so
    // the test stops here in that case.
    ASSERT_NE(before, RDFieldFormatInterface::FloatingCurrencySymbol);

    // Repeats the values newBalance() used and changes just the percentage flag, from 0 to 1.
    // Whatever changes in the object's format therefore comes from the flag.
    ASSERT_EQ(execute(new RDEditRunningTotalCommand(document(), u"Balance", m_amount, 0, 0, 1, onFormula(), onRegion(),
                  nullptr)),
        Status::Ok);
    EXPECT_EQ(find(u"Balance")->getPercentageFlag(), 1);
    EXPECT_EQ(object->getDesignFieldFormat()->getCurrencySymbolType(false),
        RDFieldFormatInterface::FloatingCurrencySymbol);
    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(find(u"Balance")->getPercentageFlag(), 0);
    EXPECT_EQ(object->getDesignFieldFormat()->getCurrencySymbolType(false), before);
    ASSERT_EQ(redo(), Status::Ok);
    EXPECT_EQ(object->getDesignFieldFormat()->getCurrencySymbolType(false),
        RDFieldFormatInterface::FloatingCurrencySymbol);
}

} // namespace
