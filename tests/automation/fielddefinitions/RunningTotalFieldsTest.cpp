// A report's running totals as a host reaches them: IReport's
// RunningTotalFields, the collection's members and each running total's
// IRunningTotalFieldDefinition and IDRunningTotalFieldDefinition; then
// checked on the report's field manager.
#include "automation/fielddefinitions/CMRunningTotalFieldDefinitions.h"
#include "automation/fielddefinitions/RDRunningTotalFieldDefinitionProxy.h"
#include "automation/fielddefinitions/SummaryOperationRules.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "platform/com/IEnumVARIANT.h"
#include "report/document/RDDesignerHostInterface.h"
#include "tests/automation/fielddefinitions/FieldDefinitionsFixture.h"
#include "typelib/Lumora/IDRunningTotalFieldDefinition.h"
#include "typelib/Lumora/IRunningTotalFieldDefinition.h"
#include "typelib/Lumora/IRunningTotalFieldDefinitions.h"

#include <functional>

using namespace fielddefinitionstest;

namespace {

// Drives the running totals collection and its items through their automation interfaces and
// compares each outcome with the model object that the field manager finds under the same name.
// The base fixture must be set up first, since the collection is read from its report. Changes are
// judged by four traces: the returned status, the hints sent to the view, the modified flag and
// the undo history. A second fixture builds on this one, adds a host with scripted dialogs and
// tests the designer interface on one prepared running total.
class RunningTotalFieldsTest : public FieldDefinitionsTest {
protected:
    void SetUp() override
    {
        FieldDefinitionsTest::SetUp();
        ASSERT_EQ(report->get_RunningTotalFields(totals.out()), S_OK);
        ASSERT_TRUE(totals);
    }
    // Starts from -1 so that a getter which writes nothing cannot pass for an empty collection.
    LONG count()
    {
        LONG value = -1;
        EXPECT_EQ(totals->get_Count(&value), S_OK);
        return value;
    }
    // A refused name is tested by passing the expected failure; the caller then checks that the
    // returned pointer is empty. The name string belongs to the caller of Add and is freed here
    // after the call.
    ComPtr<IRunningTotalFieldDefinition> add(const char16_t* name, HRESULT expected = S_OK)
    {
        ComPtr<IRunningTotalFieldDefinition> field;
        BSTR text = SysAllocString(name);
        EXPECT_EQ(totals->Add(text, field.out()), expected);
        SysFreeString(text);
        return field;
    }
    // Looks the name up afresh on every call, so a null answer also serves as proof that a running
    // total was deleted or renamed.
    RDRunningTotalFieldDefinition* model(const char16_t* name) { return manager().findRunningTotalField(name); }
    // The argument stays the caller's property whether the put succeeds or fails, so it is cleared
    // on both paths before the result is handed back.
    HRESULT setSummarized(IRunningTotalFieldDefinition* field, const char16_t* formulaForm)
    {
        VARIANT value = textArgument(formulaForm);
        const HRESULT result = field->SetSummarizedField(value);
        VariantClear(&value);
        return result;
    }

    ComPtr<IRunningTotalFieldDefinitions> totals;
};

TEST_F(RunningTotalFieldsTest, AddMakesAnEmptySumAndRefusesANameTakenInAnyCase)
{
    // Has to come before the add: the single hint, the modified flag and the emptied history
    // checked below are then the work of this add and not of the set-up.
    markQuiet();
    ComPtr<IRunningTotalFieldDefinition> total = add(u"Sales");
    ASSERT_TRUE(total);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(view.hints, std::vector<int32_t>{CMRunningTotalFieldDefinitions::HintRunningTotalAdded});
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(hasUndo()) << "an addition cannot be undone, so the history is emptied";

    LMFieldKind kind{};
    ASSERT_EQ(total->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmRunningTotalField);
    // The out values in this test start as something other than the expected answer, here a median
    // against an expected sum, so a getter that leaves them untouched is caught.
    LMSummaryType type = lmSTDMedian;
    ASSERT_EQ(total->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, lmSTSum);
    // A pointer that is not null and is not dereferenced. The getter has to overwrite it with null
    // to say that there is no summarized field yet.
    IDispatch* summarized = reinterpret_cast<IDispatch*>(this);
    ASSERT_EQ(total->get_SummarizedField(&summarized), S_OK);
    EXPECT_EQ(summarized, nullptr);
    LMRunningTotalCondition evaluate = lmRTEvalOnFormula;
    LMRunningTotalCondition reset = lmRTEvalOnFormula;
    ASSERT_EQ(total->get_EvaluateCondition(&evaluate), S_OK);
    ASSERT_EQ(total->get_ResetCondition(&reset), S_OK);
    EXPECT_EQ(evaluate, lmRTEvalNoCondition);
    EXPECT_EQ(reset, lmRTEvalNoCondition);
    BSTR name = nullptr;
    ASSERT_EQ(total->get_RunningTotalFieldName(&name), S_OK);
    EXPECT_EQ(takeFieldDefinitionsText(name), "Sales");
    // The two names differ: RunningTotalFieldName gives the bare name, while Name gives the
    // formula form that the model builds from it.
    ASSERT_EQ(total->get_Name(&name), S_OK);
    EXPECT_EQ(takeFieldDefinitionsText(name), CString(model(u"Sales")->getFormulaForm()).ToUtf8());

    ComPtr<IRunningTotalFieldDefinition> item;
    // Positions count from 1, so with one running total count() is also the position of the last
    // one. The item is the very object that Add returned, not a second wrapper.
    ASSERT_EQ(totals->get_Item(count(), item.out()), S_OK);
    EXPECT_EQ(item.get(), total.get());

    for (const char16_t* taken : {u"Sales", u"SALES"}) {
        SCOPED_TRACE(CString(taken).ToUtf8());
        EXPECT_FALSE(add(taken, messageResult(CMRunningTotalFieldDefinitions::InvalidNameStatus)));
        EXPECT_EQ(lastFieldDefinitionsError(), "Invalid Name.");
    }
    // An empty name is refused as a bad argument, with a different status from a name that is
    // already taken.
    EXPECT_FALSE(add(u"", E_INVALIDARG));
    EXPECT_EQ(count(), 1);

    ComPtr<IRunningTotalFieldDefinition> found;
    BSTR upper = SysAllocString(u"SALES");
    EXPECT_EQ(totals->GetItemByName(upper, found.out()), S_OK);
    SysFreeString(upper);
    EXPECT_EQ(found.get(), total.get());
    BSTR unknown = SysAllocString(u"Costs");
    // The pointer still held Sales from the lookup before; after the failed one it has to be
    // empty, so that a caller cannot go on with an old object.
    EXPECT_EQ(totals->GetItemByName(unknown, found.out()),
        messageResult(CMRunningTotalFieldDefinitions::InvalidNameStatus));
    SysFreeString(unknown);
    EXPECT_FALSE(found);
}

TEST_F(RunningTotalFieldsTest, SummaryTypeMustFitTheSummarizedField)
{
    ComPtr<IRunningTotalFieldDefinition> total = add(u"Fit");
    RDRunningTotalFieldDefinition* fit = model(u"Fit");
    // Without a summarized field nothing changes.
    EXPECT_EQ(total->put_SummaryType(lmSTMaximum), S_OK);
    // The put reports success although it was ignored: the operation is still 0, the sum, and not
    // 4, the maximum.
    EXPECT_EQ(fit->getOperation(), 0);

    const HRESULT cannot = messageResult(CannotConvertSummaryTypeStatus);
    const HRESULT invalid = messageResult(InvalidSummaryTypeStatus);
    // The last column is the operation the model holds after the put. An accepted row shows the
    // new one, such as 13 for a median; a refused row shows 0, the value set before the put. A
    // type that exists but does not suit the field gets one status, and a number outside the
    // types, such as 20 or -1, gets another. A percentage is refused even for a numeric field.
    const struct {
        const char16_t* field;
        LONG type;
        HRESULT expected;
        int32_t operation;
    } cases[] = {
        {u"{orders.amount}", lmSTDMedian, S_OK, 13},
        {u"{orders.city}", lmSTDMedian, cannot, 0},
        {u"{orders.city}", lmSTCount, S_OK, 6},
        {u"{orders.city}", lmSTDNthLargest, S_OK, 15},
        {u"{orders.notes}", lmSTMaximum, cannot, 0},
        {u"{orders.notes}", lmSTCount, S_OK, 6},
        {u"{orders.amount}", lmSTDPercentage, cannot, 0},
        {u"{orders.amount}", 20, invalid, 0},
        {u"{orders.amount}", -1, invalid, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.field).ToUtf8() + " " + std::to_string(c.type));
        // Without this reset the second row, which is refused, would still show the 13 that the
        // first row stored.
        fit->setSummaryOperation(0, true);
        ASSERT_EQ(setSummarized(total.get(), c.field), S_OK);
        // Cleared after the summarized field is set, so that the hints counted below come from the
        // type put alone.
        view.hints.clear();
        EXPECT_EQ(total->put_SummaryType(static_cast<LMSummaryType>(c.type)), c.expected);
        EXPECT_EQ(fit->getOperation(), c.operation);
        if (c.expected == S_OK) {
            EXPECT_EQ(view.hints, std::vector<int32_t>{RDRunningTotalFieldDefinitionProxy::HintRunningTotalChanged});
        } else {
            EXPECT_EQ(lastFieldDefinitionsError(),
                c.expected == cannot ? "Cannot convert summary type." : "Error in File %1s:\nInvalid summary type.");
            EXPECT_TRUE(view.hints.empty());
        }
    }
    // A put of the current operation tells nobody.
    view.hints.clear();
    // The last row left {orders.amount} with operation 0. The first put changes it to 6 and sends
    // one hint; the second finds 6 already there and sends none.
    EXPECT_EQ(total->put_SummaryType(lmSTCount), S_OK);
    EXPECT_EQ(total->put_SummaryType(lmSTCount), S_OK);
    EXPECT_EQ(view.hints.size(), 1u);
}

TEST_F(RunningTotalFieldsTest, FieldsMustBeFieldsThatAreNoSummaries)
{
    ComPtr<IRunningTotalFieldDefinition> total = add(u"Fields");
    RDSummaryFieldDefinition* summary = nullptr;
    // The summary is made directly in the manager, over the whole report's area, just to have a
    // field of the wrong kind to offer.
    ASSERT_EQ(manager().createSummaryField(document->getReportDefinition()->getReportAreaPair(), amount, 0, nullptr, 0,
                  summary, 0, -1, 0),
        Status::Ok);
    VARIANT summaryObject = dispatchArgument(nullptr);
    // The query fills the empty object argument and takes a reference for it; the VariantClear
    // after the two refusals gives that reference back.
    ASSERT_EQ(summary->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(&summaryObject.pdispVal)), S_OK);
    EXPECT_EQ(total->SetSummarizedField(summaryObject), E_INVALIDARG);
    EXPECT_EQ(total->SetSecondarySummarizedField(summaryObject), E_INVALIDARG);
    VariantClear(&summaryObject);
    EXPECT_EQ(setSummarized(total.get(), u"{orders.nothing}"), E_INVALIDARG);
    VARIANT number = integerArgument(3);
    EXPECT_EQ(total->SetSummarizedField(number), E_INVALIDARG);
    // One check after the three kinds of refusal, a summary, an unknown name and a number: none of
    // them may have left a field behind.
    EXPECT_EQ(model(u"Fields")->getSummarizedField(), nullptr);

    ASSERT_EQ(setSummarized(total.get(), u"{orders.amount}"), S_OK);
    EXPECT_EQ(model(u"Fields")->getSummarizedField(), amount);
    EXPECT_EQ(amount->getHoldCount(), 1u) << "the name's lookup gave its hold back";
    ComPtr<IDispatch> read;
    ASSERT_EQ(total->get_SummarizedField(read.out()), S_OK);
    ComPtr<IDispatch> expected;
    ASSERT_EQ(amount->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(expected.out())), S_OK);
    // Reading back gives the same interface pointer as asking the column itself, so a host can
    // compare the two directly.
    EXPECT_EQ(read.get(), expected.get());
}

TEST_F(RunningTotalFieldsTest, TheParameterAndTheHierarchyTakeOnlyTheirRanges)
{
    ComPtr<IRunningTotalFieldDefinition> total = add(u"Stored");
    markQuiet();
    // The parameter has to fit 16 bits without sign, 0 to 65535. Both 65536, the first value too
    // large, and 70000, which would turn into 4464 if it were merely cut to 16 bits, have to be
    // refused rather than stored shortened.
    for (const LONG refused : {70000L, -1L, 65536L})
        EXPECT_EQ(total->put_SummaryOperationParameter(refused), E_INVALIDARG) << refused;
    EXPECT_EQ(total->put_HierarchicalSummaryType(static_cast<LMHierarchicalSummaryType>(5)), E_INVALIDARG);
    EXPECT_TRUE(view.hints.empty());
    // The largest value allowed, to show that the limit itself is still accepted.
    EXPECT_EQ(total->put_SummaryOperationParameter(65535), S_OK);
    LONG parameter = 0;
    ASSERT_EQ(total->get_SummaryOperationParameter(&parameter), S_OK);
    EXPECT_EQ(parameter, 65535);
    EXPECT_EQ(total->put_HierarchicalSummaryType(lmSummaryAcrossHierarchy), S_OK);
    LMHierarchicalSummaryType hierarchy{};
    ASSERT_EQ(total->get_HierarchicalSummaryType(&hierarchy), S_OK);
    EXPECT_EQ(hierarchy, lmSummaryAcrossHierarchy);
    // One hint for each accepted put, in the order of the calls. The two puts send different
    // hints, and the refused ones before them sent none.
    EXPECT_EQ(view.hints, (std::vector<int32_t>{RDRunningTotalFieldDefinitionProxy::HintRunningTotalChanged,
                              RDRunningTotalFieldDefinitionProxy::HintSummarySettingsChanged}));
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(hasUndo()) << "puts leave the history alone";
}

TEST_F(RunningTotalFieldsTest, GroupFieldAndFormulaConditionsAnswerOnlyForTheirKind)
{
    // Two groups make 1 and 2 valid group numbers, and 0 and 3 the nearest invalid ones on either
    // side.
    addGroups(2);
    ComPtr<IRunningTotalFieldDefinition> total = add(u"Conditions");
    RDRunningTotalFieldDefinition* conditions = model(u"Conditions");
    const HRESULT mismatched = messageResult(RDRunningTotalFieldDefinitionProxy::ConditionMismatchStatus);
    SHORT group = -1;
    // A new running total has no condition, so asking for its group is a mismatch and not a group
    // number of 0.
    EXPECT_EQ(total->get_EvaluateGroupNumber(&group), mismatched);
    EXPECT_EQ(lastFieldDefinitionsError(), "Running total condition for evaluation or reset is mismatched.");

    EXPECT_EQ(total->put_EvaluateGroupNumber(2), S_OK);
    ASSERT_EQ(total->get_EvaluateGroupNumber(&group), S_OK);
    EXPECT_EQ(group, 2);
    // Group numbers count from 1 at the interface and from 0 in the report definition, so group 2
    // is area pair 1.
    EXPECT_EQ(conditions->getEvaluateCondition()->getAreaPair(), document->getReportDefinition()->getGroupAreaPair(1));
    for (const SHORT none : {SHORT(0), SHORT(3)})
        EXPECT_EQ(total->put_EvaluateGroupNumber(none), E_INVALIDARG);
    // Clears the local value, so that the 2 expected next must have been written by the getter.
    EXPECT_EQ(group = 0, 0);
    ASSERT_EQ(total->get_EvaluateGroupNumber(&group), S_OK);
    EXPECT_EQ(group, 2) << "a refused number changes nothing";
    // Starts as a pointer that is not null, to show that the getter sets it to null even when it
    // answers with a failure.
    IDispatch* field = reinterpret_cast<IDispatch*>(this);
    EXPECT_EQ(total->get_EvaluateConditionField(&field), mismatched);
    EXPECT_EQ(field, nullptr);

    // A field condition drops the group.
    VARIANT city = textArgument(u"{orders.city}");
    EXPECT_EQ(total->SetEvaluateConditionField(city), S_OK);
    VariantClear(&city);
    EXPECT_EQ(conditions->getEvaluateCondition()->getAreaPair(), nullptr);
    // The local argument named city hides the fixture's column of the same name, hence the
    // explicit this.
    EXPECT_EQ(conditions->getEvaluateCondition()->getField(), this->city);
    LMRunningTotalCondition kind{};
    ASSERT_EQ(total->get_EvaluateCondition(&kind), S_OK);
    EXPECT_EQ(kind, lmRTEvalOnChangeOfField);
    // The condition holds one kind at a time: once it follows a field, the group number is refused
    // again, although it was valid a moment ago.
    EXPECT_EQ(total->get_EvaluateGroupNumber(&group), mismatched);

    // Each formula put makes a new condition formula.
    document->setFormulaSyntax(1);
    // Both formulas are put while the document's formula syntax is 1, and that is the syntax the
    // new condition formula is expected to carry.
    BSTR first = SysAllocString(u"{orders.amount} > 10");
    BSTR second = SysAllocString(u"{orders.amount} > 20");
    EXPECT_EQ(total->put_ResetConditionFormula(first), S_OK);
    RDFormulaFieldDefinition* firstFormula = conditions->getResetCondition()->getFormula();
    ASSERT_NE(firstFormula, nullptr);
    EXPECT_EQ(firstFormula->getUseKind(), RDFieldDefinition::RunningTotalCondition);
    EXPECT_EQ(total->put_ResetConditionFormula(second), S_OK);
    RDFormulaFieldDefinition* secondFormula = conditions->getResetCondition()->getFormula();
    ASSERT_NE(secondFormula, nullptr);
    // The first pointer is only compared here and not followed, because the second put has
    // replaced that formula.
    EXPECT_NE(secondFormula, firstFormula);
    EXPECT_EQ(secondFormula->getSyntax(), 1u);
    SysFreeString(first);
    SysFreeString(second);
    // Set to 0 first, so that the 1 found after the read can come only from the getter: reading a
    // condition's text also records that formula's syntax in the document as the last one used.
    document->setLastFormulaSyntax(0);
    BSTR text = nullptr;
    ASSERT_EQ(total->get_ResetConditionFormula(&text), S_OK);
    EXPECT_EQ(takeFieldDefinitionsText(text), "{orders.amount} > 20");
    EXPECT_EQ(document->getLastFormulaSyntax(), 1u);

    EXPECT_EQ(total->SetNoResetCondition(), S_OK);
    EXPECT_EQ(conditions->getResetCondition()->getFormula(), nullptr);
    // With the condition gone the read is a mismatch again, and the text comes back as null
    // instead of the earlier formula.
    EXPECT_EQ(total->get_ResetConditionFormula(&text), mismatched);
    EXPECT_EQ(text, nullptr);
}

TEST_F(RunningTotalFieldsTest, DeleteTakesPositionsAndNamesAndKeepsWhatIsUsed)
{
    add(u"First");
    ComPtr<IRunningTotalFieldDefinition> second = add(u"Second");
    const HRESULT invalid = messageResult(CMRunningTotalFieldDefinitions::InvalidNameStatus);
    // Two running totals exist, so positions 0 and 3 lie just outside the list, and a short
    // integer counts as a position like a long one. A floating point 1 is not taken as a position
    // at all: it is refused in the same way as an unknown name.
    const struct {
        VARIANT index;
        HRESULT expected;
    } refusals[] = {
        {integerArgument(0), DISP_E_BADINDEX},
        {integerArgument(3, VT_I2), DISP_E_BADINDEX},
        {integerArgument(1, VT_R8), invalid},
        {textArgument(u"Third"), invalid},
    };
    // Copies each row because clearing changes the argument. The copy shares its string with the
    // table, so this loop is the one place that may free it, and the table is not read afterwards.
    for (auto c : refusals) {
        EXPECT_EQ(totals->Delete(c.index), c.expected);
        VariantClear(&c.index);
    }
    EXPECT_EQ(count(), 2);

    RDRunningTotalFieldDefinition* used = model(u"Second");
    // A use added by hand is enough to block the deletion. It is released below, before the same
    // delete is tried again.
    used->addUse();
    VARIANT byName = textArgument(u"second");
    // The name is given in lower case, and the answer "in use" shows that it was still found. The
    // refused call leaves the argument intact, so it can be passed again below.
    EXPECT_EQ(totals->Delete(byName), messageResult(CMRunningTotalFieldDefinitions::FieldInUseStatus));
    EXPECT_EQ(lastFieldDefinitionsError(), "Error in File %1s:\nField is in use.");
    used->releaseUse();
    markQuiet();
    EXPECT_EQ(totals->Delete(byName), S_OK);
    VariantClear(&byName);
    EXPECT_EQ(view.hints, std::vector<int32_t>{CMRunningTotalFieldDefinitions::HintRunningTotalDeleted});
    EXPECT_EQ(model(u"Second"), nullptr);
    LMSummaryType type{};
    EXPECT_EQ(second->get_SummaryType(&type), E_POINTER) << "a held object of a deleted running total is an orphan";

    // Positions move up after a deletion or stay as they were; either way First is now the one
    // entry, at position 1.
    VARIANT position = integerArgument(1);
    EXPECT_EQ(totals->Delete(position), S_OK);
    EXPECT_EQ(count(), 0);
}

TEST_F(RunningTotalFieldsTest, EnumerationWalksTheListInOrder)
{
    add(u"One");
    add(u"Two");
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(totals->get__NewEnum(unknown.out()), S_OK);
    ComPtr<IEnumVARIANT> walk;
    ASSERT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(walk.out())), S_OK);
    std::vector<std::string> names;
    VARIANT item;
    VariantInit(&item);
    ULONG fetched = 0;
    // Fetches one item at a time until the enumerator stops answering S_OK, which it does once the
    // list is used up.
    while (walk->Next(1, &item, &fetched) == S_OK && fetched == 1) {
        EXPECT_EQ(item.vt, VT_DISPATCH);
        ComPtr<IRunningTotalFieldDefinition> total;
        EXPECT_EQ(item.pdispVal->QueryInterface(IID_IRunningTotalFieldDefinition, reinterpret_cast<void**>(total.out())),
            S_OK);
        BSTR name = nullptr;
        EXPECT_EQ(total->get_RunningTotalFieldName(&name), S_OK);
        names.push_back(takeFieldDefinitionsText(name));
        // Releases this item's reference before the next fetch writes over the variant.
        VariantClear(&item);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"One", "Two"}));
}

TEST_F(RunningTotalFieldsTest, ADocumentClosedToEditsRefusesChanges)
{
    ComPtr<IRunningTotalFieldDefinition> total = add(u"Closed");
    // A mode of 0 closes the document to edits. The running total is added before that, since Add
    // is refused from here on as well.
    document->setEditModeWord(0);
    EXPECT_EQ(total->put_SummaryOperationParameter(3), E_ACCESSDENIED);
    EXPECT_EQ(total->SetNoEvaluateCondition(), E_ACCESSDENIED);
    EXPECT_FALSE(add(u"Other", E_ACCESSDENIED));
    VARIANT position = integerArgument(1);
    EXPECT_EQ(totals->Delete(position), E_ACCESSDENIED);
    LONG parameter = -1;
    // Reading still works in a closed document, and the 0 it returns shows that the refused put of
    // 3 stored nothing.
    EXPECT_EQ(total->get_SummaryOperationParameter(&parameter), S_OK);
    EXPECT_EQ(parameter, 0);
    document->setEditModeWord(1);
}

// A designer host whose dialogs answer as the test scripts them.
class ScriptedRunningTotalHost final : public RDDesignerHostInterface {
public:
    void sectionRemoving(RDSection*) override {}
    // Copies the request before the script touches it, so seen shows what the designer offered and
    // not what the dialog chose. The script then changes the caller's request in place, and the
    // answer decides whether those changes count.
    int runRunningTotalDialog(RunningTotalDialogRequest& request) override
    {
        ++dialogs;
        seen = request;
        if (edit)
            edit(request);
        return answer;
    }
    // Writes the scripted name into the request even when the answer is Cancel, so the caller has
    // to go by the answer and not by the name.
    int runFieldNameDialog(FieldNameDialogRequest& request) override
    {
        ++dialogs;
        seenKind = request.fieldKind;
        request.name = newName;
        return answer;
    }

    // Cancel is the default, so a test has to choose IDOK openly before a dialog can change
    // anything.
    int answer = IDCANCEL;
    // Counts the dialogs of both kinds together; a count of 0 proves that a call was turned away
    // before it asked.
    int dialogs = 0;
    // May be left empty, and then the request goes back as it came.
    std::function<void(RunningTotalDialogRequest&)> edit;
    RunningTotalDialogRequest seen;
    CString newName;
    int32_t seenKind = -1;
};

class RunningTotalDesignerTest : public RunningTotalFieldsTest {
protected:
    // The base set-up fetches the collection that add needs, so it runs first. Both interface
    // pointers refer to the same running total: one checks the result of what the other one does.
    void SetUp() override
    {
        RunningTotalFieldsTest::SetUp();
        document->setDesignerHost(&host);
        total = add(u"Designed");
        ASSERT_EQ(setSummarized(total.get(), u"{orders.amount}"), S_OK);
        ASSERT_EQ(total->QueryInterface(IID_IDRunningTotalFieldDefinition, reinterpret_cast<void**>(designer.out())),
            S_OK);
    }
    // The host is a member of this fixture, so the document lets go of its address before the base
    // class takes the rest down.
    void TearDown() override
    {
        document->setDesignerHost(nullptr);
        RunningTotalFieldsTest::TearDown();
    }

    ScriptedRunningTotalHost host;
    ComPtr<IRunningTotalFieldDefinition> total;
    ComPtr<IDRunningTotalFieldDefinition> designer;
};

TEST_F(RunningTotalDesignerTest, ACancelledDialogChangesNothing)
{
    markQuiet();
    EXPECT_EQ(designer->editRunningTotalField(0), S_OK);
    EXPECT_EQ(designer->renameRunningTotalField(0), S_OK);
    EXPECT_EQ(host.dialogs, 2);
    // The dialog was opened on the running total's present settings, even though it was then
    // cancelled.
    EXPECT_EQ(host.seen.summarizedField, amount);
    EXPECT_EQ(host.seenKind, RDFieldDefinition::RunningTotalKind);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_NE(model(u"Designed"), nullptr);
    CString undo;
    // The history still has an entry to name at this point, and it must not be an edit that the
    // cancelled dialog left there.
    ASSERT_TRUE(document->getUndoCommandName(undo));
    EXPECT_NE(undo, CString(u"Edit Running Total"));
}

TEST_F(RunningTotalDesignerTest, ADocumentClosedToEditsOpensNoDialog)
{
    document->setEditModeWord(0);
    EXPECT_EQ(designer->editRunningTotalField(0), E_ACCESSDENIED);
    EXPECT_EQ(designer->renameRunningTotalField(0), E_ACCESSDENIED);
    EXPECT_EQ(designer->deleteRunningTotalField(), E_ACCESSDENIED);
    // The refusal has to come before the dialog, so that nobody fills one in for nothing.
    EXPECT_EQ(host.dialogs, 0);
    EXPECT_NE(model(u"Designed"), nullptr);
    document->setEditModeWord(1);
}

TEST_F(RunningTotalDesignerTest, TheDialogsChoicesBecomeOneUndoableStep)
{
    addGroups(1);
    host.answer = IDOK;
    // Operation 15 keeps its parameter of 3 but has no place for a second field, so the city
    // chosen here is expected to be dropped. Area pair 0 is group number 1 at the interface, which
    // is what the getter reports afterwards.
    host.edit = [&](RunningTotalDialogRequest& request) {
        request.operation = 15;
        request.operationParameter = 3;
        request.secondField = city;
        request.evaluateCondition.kind = RDRTotalConditionRef::OnChangeOfGroup;
        request.evaluateCondition.group = document->getReportDefinition()->getGroupAreaPair(0);
    };
    ASSERT_EQ(designer->editRunningTotalField(0), S_OK);
    RDRunningTotalFieldDefinition* designed = model(u"Designed");
    ASSERT_NE(designed, nullptr);
    EXPECT_EQ(designed->getOperation(), 15);
    EXPECT_EQ(designed->getOperationParameter(), 3);
    EXPECT_EQ(designed->getSecondField(), nullptr) << "only the two-field operations keep a second field";
    SHORT group = 0;
    ASSERT_EQ(total->get_EvaluateGroupNumber(&group), S_OK);
    EXPECT_EQ(group, 1);
    CString undo;
    ASSERT_TRUE(document->getUndoCommandName(undo));
    EXPECT_EQ(undo, CString(u"Edit Running Total"));

    // A single undo takes back the whole dialog: the operation returns from 15 to 0 and the group
    // condition disappears with it.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(designed->getOperation(), 0);
    LMRunningTotalCondition kind{};
    ASSERT_EQ(total->get_EvaluateCondition(&kind), S_OK);
    EXPECT_EQ(kind, lmRTEvalNoCondition);
}

TEST_F(RunningTotalDesignerTest, RenameAndDeleteRunAsCommands)
{
    host.answer = IDOK;
    host.newName = u"Renamed";
    ASSERT_EQ(designer->renameRunningTotalField(0), S_OK);
    EXPECT_EQ(model(u"Designed"), nullptr);
    EXPECT_NE(model(u"Renamed"), nullptr);

    // Nothing uses it: no question, and it is gone from the collection.
    GetHeadlessMessageSink().clear();
    ASSERT_EQ(designer->deleteRunningTotalField(), S_OK);
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());
    EXPECT_EQ(model(u"Renamed"), nullptr);
    EXPECT_EQ(count(), 0);
    // The designer pointer outlives the running total and answers E_POINTER, like the other
    // interface does after a deletion.
    EXPECT_EQ(designer->deleteRunningTotalField(), E_POINTER);
}

TEST_F(RunningTotalDesignerTest, AUsedRunningTotalIsDeletedOnlyAfterAskingYes)
{
    RDRunningTotalFieldDefinition* used = model(u"Designed");
    used->addUse();
    GetHeadlessMessageSink().clear();
    // The headless answer of a Yes/No box is its default button, Yes; what
    // still uses it keeps it, and the user is told.
    ASSERT_EQ(designer->deleteRunningTotalField(), S_OK);
    ASSERT_GE(GetHeadlessMessageSink().shown().size(), 1u);
    // The first message is the question, which names the field with its leading number sign. Only
    // that part of the text is compared.
    EXPECT_NE(GetHeadlessMessageSink().shown().front().text.find(u"'#Designed' is being used"), std::u16string::npos)
        << CString(GetHeadlessMessageSink().shown().front().text.c_str()).ToUtf8();
    EXPECT_EQ(model(u"Designed"), used);
    // The use was added by hand and is returned by hand, after the check that it kept the running
    // total alive.
    used->releaseUse();
}

} // namespace
