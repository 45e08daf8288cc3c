// A report's formulas as a host reaches them: IReport's FormulaFields, the
// collection's members through its interface and by names through
// IDispatch, the formulas it hands out with their text, syntax and check;
// then checked on the report's field manager and command history.
#include "automation/fielddefinitions/CMFormulaFieldDefinitions.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "platform/com/IEnumVARIANT.h"
#include "tests/automation/fielddefinitions/FieldDefinitionsFixture.h"
#include "typelib/Lumora/IDFieldDefinition.h"
#include "typelib/Lumora/IDFormulaFieldDefinition.h"
#include "typelib/Lumora/IFieldDefinition.h"
#include "typelib/Lumora/IFormulaFieldDefinition.h"
#include "typelib/Lumora/IFormulaFieldDefinitions.h"

namespace {

using namespace fielddefinitionstest;

// Answers a name already taken on Add, a name that finds no report formula, and an index of a type
// that Delete does not accept.
constexpr HRESULT FormulaInvalidName = messageResult(31410);
// Answers Delete while the formula's use count is above zero.
constexpr HRESULT FormulaInUse = messageResult(30493);

// Sets only the type. The caller fills the member that fits it (lVal for VT_I4, bstrVal for
// VT_BSTR) and frees any string it puts there.
VARIANT formulaIndexVariant(VARTYPE type)
{
    VARIANT index;
    VariantInit(&index);
    index.vt = type;
    return index;
}

// Gives each test a report and its formula collection. The helpers wrap the BSTR handling so that
// the tests can pass plain literals.
class FormulaFieldsTest : public FieldDefinitionsReport {
protected:
    void SetUp() override
    {
        // Must run first, since the report asked for its formulas on the next line comes from the
        // base fixture. A failed assertion in SetUp keeps the test body from running.
        FieldDefinitionsReport::SetUp();
        ASSERT_EQ(report->get_FormulaFields(formulas.out()), S_OK);
        ASSERT_TRUE(formulas);
    }
    LONG formulaCount()
    {
        // Starts at -1 so that a call that fails to write the count cannot pass for an empty
        // collection.
        LONG value = -1;
        EXPECT_EQ(formulas->get_Count(&value), S_OK);
        return value;
    }
    HRESULT addFormula(const char16_t* name, const char16_t* text, ComPtr<IFormulaFieldDefinition>& made)
    {
        // An empty literal becomes a BSTR of length zero, not a null one, so the refusal tests
        // exercise empty strings. Both strings are input arguments, which stay the caller's to
        // free.
        BSTR nameText = SysAllocString(name);
        BSTR formulaText = SysAllocString(text);
        const HRESULT result = formulas->Add(nameText, formulaText, made.out());
        SysFreeString(nameText);
        SysFreeString(formulaText);
        return result;
    }
    // For formulas whose Add must succeed. A failure is only recorded and the pointer comes back
    // empty, so a test that goes on to use it should assert it first.
    ComPtr<IFormulaFieldDefinition> added(const char16_t* name, const char16_t* text)
    {
        ComPtr<IFormulaFieldDefinition> made;
        EXPECT_EQ(addFormula(name, text, made), S_OK) << CString(name).ToUtf8();
        return made;
    }
    HRESULT deleteByName(const char16_t* name)
    {
        VARIANT index = formulaIndexVariant(VT_BSTR);
        index.bstrVal = SysAllocString(name);
        // The result is kept so that the string can be freed before returning, whether or not
        // Delete succeeded.
        const HRESULT result = formulas->Delete(index);
        SysFreeString(index.bstrVal);
        return result;
    }
    // Reading has a side effect: get_Text also records the formula's syntax on the report as the
    // last one read.
    static std::u16string textOf(IFormulaFieldDefinition* formula)
    {
        BSTR text = nullptr;
        EXPECT_EQ(formula->get_Text(&text), S_OK);
        return takeFieldText(text);
    }

    // Fetched once in SetUp and still valid after formulas are added or deleted, because the
    // collection reads the report at each call.
    ComPtr<IFormulaFieldDefinitions> formulas;
};

TEST_F(FormulaFieldsTest, AnAddedFormulaIsAReportFormulaInTheCurrentSyntax)
{
    EXPECT_EQ(formulaCount(), 0);
    // Has to come before Add, which gives the new formula the syntax in force at that moment.
    document->setFormulaSyntax(lmBasicSyntaxFormula);
    ComPtr<IFormulaFieldDefinition> profit = added(u"Profit", u"formula = 2 * 3");
    ASSERT_TRUE(profit);
    EXPECT_EQ(formulaCount(), 1);
    // The whole list is compared, so one Add must send exactly one hint.
    EXPECT_EQ(view.hints, std::vector<int32_t>{CMFormulaFieldDefinitions::HintFormulaAdded});
    EXPECT_TRUE(document->IsModified());

    // From here the model itself is checked, so that an automation object merely echoing its
    // arguments would not pass.
    RDFormulaFieldDefinition* made = manager().findFormulaFieldByName(u"Profit");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getUseKind(), RDFieldDefinition::ReportFormula);
    EXPECT_EQ(made->getFormulaText(), CString(u"formula = 2 * 3"));
    EXPECT_EQ(made->getSyntax(), static_cast<uint32_t>(lmBasicSyntaxFormula));

    BSTR text = nullptr;
    ASSERT_EQ(profit->get_Name(&text), S_OK);
    // Name gives the form used in formula text, with braces and the at sign, while
    // FormulaFieldName gives the bare name.
    EXPECT_EQ(takeFieldText(text), u"{@Profit}");
    ASSERT_EQ(profit->get_FormulaFieldName(&text), S_OK);
    EXPECT_EQ(takeFieldText(text), u"Profit");
    LMFieldKind kind{};
    ASSERT_EQ(profit->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmFormulaField);
    ComPtr<IReport> parent;
    ASSERT_EQ(profit->get_Parent(parent.out()), S_OK);
    EXPECT_EQ(parent.get(), report.get());

    // Reading the text reports the syntax it was written in, whatever the
    // syntax in force now.
    document->setFormulaSyntax(lmLumoraSyntaxFormula);
    // Set to the other syntax first, so that the Basic syntax found below can only have come from
    // reading the text.
    document->setLastFormulaSyntax(lmLumoraSyntaxFormula);
    EXPECT_EQ(textOf(profit.get()), u"formula = 2 * 3");
    LMFormulaSyntax last{};
    ASSERT_EQ(report->get_LastGetFormulaSyntax(&last), S_OK);
    EXPECT_EQ(last, lmBasicSyntaxFormula);
}

// An empty argument and a taken name are told apart: the first gives E_INVALIDARG, the second a
// message of its own with error text.
TEST_F(FormulaFieldsTest, AddRefusesEmptyArgumentsAndANameTakenInAnyCase)
{
    ASSERT_TRUE(added(u"Profit", u"1"));
    ComPtr<IFormulaFieldDefinition> refused;
    EXPECT_EQ(addFormula(u"PROFIT", u"2", refused), FormulaInvalidName);
    EXPECT_EQ(fieldErrorText(), u"Invalid Name.");
    EXPECT_FALSE(refused);
    EXPECT_EQ(addFormula(u"Margin", u"", refused), E_INVALIDARG);
    EXPECT_EQ(addFormula(u"", u"1", refused), E_INVALIDARG);
    EXPECT_FALSE(refused);
    EXPECT_EQ(formulaCount(), 1);
    // The refused "PROFIT" must not have replaced the text of the formula already there.
    EXPECT_EQ(manager().findFormulaFieldByName(u"Profit")->getFormulaText(), CString(u"1"));
}

TEST_F(FormulaFieldsTest, TextIsStoredEvenWhenItDoesNotCompileAndCheckTells)
{
    ComPtr<IFormulaFieldDefinition> formula = added(u"Broken", u"1 + 2");
    // Add has just emptied the history, so a step is put back for the check at the end that
    // put_Text leaves it alone.
    keepOneStep();
    BSTR bad = SysAllocString(u"1 +* (");
    EXPECT_EQ(formula->put_Text(bad), S_OK);
    SysFreeString(bad);
    EXPECT_EQ(manager().findFormulaFieldByName(u"Broken")->getFormulaText(), CString(u"1 +* ("));
    EXPECT_EQ(view.hints.back(), 1012);

    VARIANT_BOOL ok = VARIANT_TRUE;
    BSTR message = nullptr;
    // The call succeeds even for a broken formula: the verdict is in ok and the reason in message.
    // Since ok starts as true, a Check that wrote nothing would fail here.
    ASSERT_EQ(formula->Check(&ok, &message), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_FALSE(takeFieldText(message).empty()) << "the formula language says what is wrong";

    BSTR good = SysAllocString(u"3 * 4");
    ASSERT_EQ(formula->put_Text(good), S_OK);
    SysFreeString(good);
    ASSERT_EQ(formula->Check(&ok, &message), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    // A formula that compiles gives a null message, so callers must expect null and not an empty
    // string.
    EXPECT_EQ(message, nullptr);
    EXPECT_TRUE(hasUndo()) << "a text put leaves the history alone";
}

TEST_F(FormulaFieldsTest, AChangeIsRefusedWhileTheDocumentTakesNoAutomationEdits)
{
    ComPtr<IFormulaFieldDefinition> formula = added(u"Locked", u"1");
    // Only after the formula exists, because Add is refused in this mode as well.
    document->setEditModeWord(0);
    BSTR text = SysAllocString(u"2");
    EXPECT_EQ(formula->put_Text(text), E_ACCESSDENIED);
    ComPtr<IFormulaFieldDefinition> refused;
    EXPECT_EQ(addFormula(u"Other", u"3", refused), E_ACCESSDENIED);
    EXPECT_EQ(deleteByName(u"Locked"), E_ACCESSDENIED);
    SysFreeString(text);
    // Reading still works in this mode and shows that the refused put changed nothing.
    EXPECT_EQ(textOf(formula.get()), u"1");
    EXPECT_EQ(formulaCount(), 1);
}

TEST_F(FormulaFieldsTest, DeleteRefusesAFormulaInUseAndWhatNamesNoReportFormula)
{
    ComPtr<IFormulaFieldDefinition> used = added(u"Used", u"1");
    RDFormulaFieldDefinition* model = manager().findFormulaFieldByName(u"Used");
    // Raises the use count directly on the model, standing in for a report object that uses the
    // formula.
    model->addUse();
    EXPECT_EQ(deleteByName(u"Used"), FormulaInUse);
    EXPECT_EQ(formulaCount(), 1);

    // A group's name condition formula is no report formula: neither its
    // name nor an empty name reaches it.
    RDFormulaFieldDefinition* condition = nullptr;
    ASSERT_EQ(manager().createFormulaField(u"Group Name Formula", condition, RDFieldDefinition::GroupNameFormula),
        Status::Ok);
    // Gives the empty name below something it could wrongly match.
    RDFormulaFieldDefinition* unnamed = manager().newUnnamedFormulaField(RDFieldDefinition::GroupNameFormula);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(formulaCount(), 1) << "condition formulas are not listed";
    for (const char16_t* name : {u"Group Name Formula", u""}) {
        EXPECT_EQ(deleteByName(name), FormulaInvalidName) << CString(name).ToUtf8();
    }
    EXPECT_EQ(manager().findFormulaFieldByName(u"Group Name Formula"), condition);
    // The field manager counts all three formulas, the two condition formulas included, while the
    // collection lists one.
    EXPECT_EQ(manager().getNFormulaFields(true, true), 3);

    VARIANT index = formulaIndexVariant(VT_I4);
    // Indexes start at 1, so with a single formula both 0 and 2 are out of range.
    index.lVal = 0;
    EXPECT_EQ(formulas->Delete(index), DISP_E_BADINDEX);
    index.lVal = 2;
    EXPECT_EQ(formulas->Delete(index), DISP_E_BADINDEX);
    VARIANT fraction = formulaIndexVariant(VT_R8);
    fraction.dblVal = 1.5;
    // A fraction is not rounded to a nearby index; its type is refused, with the invalid name
    // message and not the bad index one.
    EXPECT_EQ(formulas->Delete(fraction), FormulaInvalidName);

    // The use has to be given back first, or the Delete below would still be refused. The model
    // pointer is not touched after that Delete.
    model->releaseUse();
    VARIANT first = formulaIndexVariant(VT_I2);
    first.iVal = 1;
    // Drops the hint left by Add, so that the list compared below holds the deletion alone.
    view.hints.clear();
    EXPECT_EQ(formulas->Delete(first), S_OK);
    EXPECT_EQ(formulaCount(), 0);
    EXPECT_EQ(view.hints, std::vector<int32_t>{CMFormulaFieldDefinitions::HintFormulaDeleted});
    // The held object is an orphan now.
    BSTR text = nullptr;
    // The ComPtr keeps the automation object alive, but the formula behind it is gone, so its
    // members answer E_POINTER.
    EXPECT_EQ(used->get_Text(&text), E_POINTER);
    VARIANT_BOOL ok = VARIANT_TRUE;
    EXPECT_EQ(used->Check(&ok, &text), E_POINTER);
    LMFieldKind kind{};
    EXPECT_EQ(used->get_Kind(&kind), E_POINTER);
}

TEST_F(FormulaFieldsTest, AddAndDeleteEmptyTheHistorySoNoUndoReachesAGoneFormula)
{
    // The fixture begins with a step to undo; without one the check after Add would prove nothing.
    ASSERT_TRUE(hasUndo());
    ASSERT_TRUE(added(u"Fresh", u"1"));
    EXPECT_FALSE(hasUndo()) << "Add";
    keepOneStep();
    EXPECT_EQ(deleteByName(u"fresh"), S_OK) << "found without regard to case";
    EXPECT_FALSE(hasUndo()) << "Delete";
    // Undo on an empty history still answers Ok, so the lookup that follows is what shows the
    // formula did not return.
    EXPECT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(manager().findFormulaFieldByName(u"Fresh"), nullptr);
}

TEST_F(FormulaFieldsTest, ItemsAndNamesFollowTheReportFormulas)
{
    // Taken while the report has no formulas, to show that the collection holds no list of its
    // own.
    ComPtr<IFormulaFieldDefinitions> early;
    ASSERT_EQ(report->get_FormulaFields(early.out()), S_OK);
    ComPtr<IFormulaFieldDefinition> profit = added(u"Profit", u"1");
    ComPtr<IFormulaFieldDefinition> margin = added(u"Margin", u"2");
    LONG count = 0;
    ASSERT_EQ(early->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2) << "a collection made before reads the report at each call";

    ComPtr<IFormulaFieldDefinition> item;
    ASSERT_EQ(formulas->get_Item(2, item.out()), S_OK);
    EXPECT_EQ(item.get(), margin.get()) << "a formula keeps its one automation object";
    // A non-null pointer that is never followed: it shows that a failed get_Item writes null. It
    // is a raw pointer so that nothing tries to release it.
    IFormulaFieldDefinition* none = reinterpret_cast<IFormulaFieldDefinition*>(this);
    EXPECT_EQ(formulas->get_Item(3, &none), DISP_E_BADINDEX);
    EXPECT_EQ(none, nullptr);

    BSTR name = SysAllocString(u"profit");
    ASSERT_EQ(formulas->GetItemByName(name, item.out()), S_OK);
    SysFreeString(name);
    EXPECT_EQ(item.get(), profit.get());
    name = SysAllocString(u"@Profit");
    // Lookup takes the bare name only; the form with the at sign finds nothing.
    EXPECT_EQ(formulas->GetItemByName(name, item.out()), FormulaInvalidName);
    SysFreeString(name);

    // The enumerator walks the same items.
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(formulas->get__NewEnum(unknown.out()), S_OK);
    ComPtr<IEnumVARIANT> items;
    // The enumerator is handed out as IUnknown, as automation hosts expect, so its real interface
    // has to be asked for.
    ASSERT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(items.out())), S_OK);
    std::vector<std::u16string> names;
    VARIANT next;
    while (items->Next(1, &next, nullptr) == S_OK) {
        ComPtr<IFormulaFieldDefinition> formula;
        EXPECT_EQ(next.pdispVal->QueryInterface(IID_IFormulaFieldDefinition, reinterpret_cast<void**>(formula.out())),
            S_OK);
        BSTR text = nullptr;
        EXPECT_EQ(formula->get_FormulaFieldName(&text), S_OK);
        names.push_back(takeFieldText(text));
        // Releases the reference the enumerator gave out; formula holds its own from
        // QueryInterface. Without this each pass would leak one.
        VariantClear(&next);
    }
    // The order matches get_Item, where Margin was item 2.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Profit", u"Margin"}));
}

TEST_F(FormulaFieldsTest, AFormulasInterfacesAndDispatchByNames)
{
    ComPtr<IFormulaFieldDefinition> formula = added(u"Profit", u"7");
    ComPtr<IFieldDefinition> common;
    ASSERT_EQ(formula->QueryInterface(IID_IFieldDefinition, reinterpret_cast<void**>(common.out())), S_OK);
    ComPtr<IDFieldDefinition> designer;
    ASSERT_EQ(formula->QueryInterface(IID_IDFieldDefinition, reinterpret_cast<void**>(designer.out())), S_OK);
    BSTR text = nullptr;
    ASSERT_EQ(designer->getFormulaName(&text), S_OK);
    // The designer interface gives a third form of the name, with the at sign but no braces.
    EXPECT_EQ(takeFieldText(text), u"@Profit");
    ComPtr<IDFormulaFieldDefinition> formulaDesigner;
    EXPECT_EQ(formula->QueryInterface(IID_IDFormulaFieldDefinition, reinterpret_cast<void**>(formulaDesigner.out())),
        S_OK);
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(formula->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.out())), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IFormulaFieldDefinition), S_OK);
    // Error information is declared for the formula's own interface alone, although the object
    // also answers for the common one.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IFieldDefinition), S_FALSE);

    // IDispatch answers with the formula's own part: its names reach the
    // formula's members.
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(formula->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.out())), S_OK);
    // A plain cast and not a query: equal addresses mean that the IDispatch handed out is the
    // formula interface's own base.
    EXPECT_EQ(static_cast<IUnknown*>(dispatch.get()), static_cast<IUnknown*>(formula.get()));
    const struct {
        const char16_t* member;
        std::u16string expected;
    } reads[] = {{u"FormulaFieldName", u"Profit"}, {u"Text", u"7"}, {u"Name", u"{@Profit}"}};
    for (const auto& read : reads) {
        // GetIDsOfNames takes an array of non-const strings, hence the cast around the literal.
        LPOLESTR names[] = {const_cast<LPOLESTR>(read.member)};
        DISPID id = 0;
        ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0x409, &id), S_OK) << CString(read.member).ToUtf8();
        DISPPARAMS none{};
        VARIANT result;
        VariantInit(&result);
        ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0x409, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
            S_OK);
        ASSERT_EQ(result.vt, VT_BSTR);
        EXPECT_EQ(std::u16string(result.bstrVal), read.expected);
        // Frees the returned string, so the comparison has to come first.
        VariantClear(&result);
    }
}

} // namespace
