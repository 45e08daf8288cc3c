// The SQL expressions of the orders-by-country sample as a host reaches them:
// IReport's SQLExpressionFields, the texts the collection and the
// expressions take and refuse, the check against the bundled SQLite
// database, and the designer's rename and delete against a scripted host.
#include "automation/fielddefinitions/CMSQLExpressionFieldDefinitions.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "tests/automation/fielddefinitions/FieldDefinitionsSample.h"
#include "typelib/Lumora/IDSQLExpressionFieldDefinition.h"
#include "typelib/Lumora/ISQLExpressionFieldDefinition.h"
#include "typelib/Lumora/ISQLExpressionFieldDefinitions.h"

namespace {

using namespace fielddefinitionstest;

// messageResult adds 0x200 to the id and merges it into 0x80040000. Here 31410 is 0x7AB2, which
// becomes 0x7CB2, so the tests expect 0x80047CB2. The other two are built the same way.
constexpr HRESULT ExpressionInvalidName = messageResult(31410);
constexpr HRESULT ExpressionInUse = messageResult(30493);
constexpr HRESULT ExpressionRefused = messageResult(31492);

class SQLExpressionFieldsTest : public FieldDefinitionsSample {
protected:
    // The base class has to run first because `report` comes from it. A failed ASSERT here makes
    // gtest skip the test body, so the tests use `expressions` without checking it again.
    void SetUp() override
    {
        FieldDefinitionsSample::SetUp();
        ASSERT_EQ(report->get_SQLExpressionFields(expressions.out()), S_OK);
        ASSERT_TRUE(expressions);
    }
    // The count starts at -1, so a call that fails without writing cannot pass for an empty
    // collection. EXPECT is used because gtest's ASSERT macros cannot return from a function that
    // yields a value.
    LONG expressionCount()
    {
        LONG value = -1;
        EXPECT_EQ(expressions->get_Count(&value), S_OK);
        return value;
    }
    // The strings stay the caller's, so both are freed after the call whether Add succeeds or not.
    // The result is kept first and returned for the test to judge, since several tests expect a
    // refusal.
    HRESULT addExpression(const char16_t* name, const char16_t* text, ComPtr<ISQLExpressionFieldDefinition>& made)
    {
        BSTR nameText = SysAllocString(name);
        BSTR sql = SysAllocString(text);
        const HRESULT result = expressions->Add(nameText, sql, made.out());
        SysFreeString(nameText);
        SysFreeString(sql);
        return result;
    }
    static HRESULT putExpressionText(ISQLExpressionFieldDefinition* expression, const char16_t* text)
    {
        BSTR sql = SysAllocString(text);
        const HRESULT result = expression->put_Text(sql);
        SysFreeString(sql);
        return result;
    }
    // takeFieldText copies the BSTR and frees it. It turns a null BSTR into an empty string, so
    // this helper cannot tell the two apart.
    static std::u16string expressionText(ISQLExpressionFieldDefinition* expression)
    {
        BSTR text = nullptr;
        EXPECT_EQ(expression->get_Text(&text), S_OK);
        return takeFieldText(text);
    }

    ComPtr<ISQLExpressionFieldDefinitions> expressions;
};

TEST_F(SQLExpressionFieldsTest, AnAddedExpressionIsCheckedAgainstTheSampleDatabase)
{
    // Counts are compared with a starting value, so the test does not depend on how many
    // expressions the sample already holds.
    const LONG before = expressionCount();
    ComPtr<ISQLExpressionFieldDefinition> doubled;
    ASSERT_EQ(addExpression(u"Doubled", u"order_lines.quantity * 2", doubled), S_OK);
    EXPECT_EQ(expressionCount(), before + 1);
    BSTR text = nullptr;
    ASSERT_EQ(doubled->get_Name(&text), S_OK);
    // get_Name answers the form used inside formulas, with braces and a percent sign, while
    // get_SQLExpressionFieldName answers the bare name that was given to Add.
    EXPECT_EQ(takeFieldText(text), u"{%Doubled}");
    ASSERT_EQ(doubled->get_SQLExpressionFieldName(&text), S_OK);
    EXPECT_EQ(takeFieldText(text), u"Doubled");
    LMFieldKind kind{};
    ASSERT_EQ(doubled->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmSQLExpressionField);

    // This starts as false so that the true expected below must have been written by Check.
    VARIANT_BOOL ok = VARIANT_FALSE;
    BSTR message = nullptr;
    ASSERT_EQ(doubled->Check(&ok, &message), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE) << CString(message ? message : u"").ToUtf8();
    // A passing check leaves no message, so there is no string to free on this path.
    EXPECT_EQ(message, nullptr);
    LMFieldValueType type{};
    ASSERT_EQ(doubled->get_ValueType(&type), S_OK);
    // The test accepts three numeric types, because it only needs the product to be typed as a
    // number and not which one.
    EXPECT_TRUE(type == lmNumberField || type == lmInt32sField || type == lmCurrencyField) << type;

    // A column the database lacks is stored all the same; Check tells.
    ASSERT_EQ(putExpressionText(doubled.get(), u"order_lines.no_such_column * 2"), S_OK);
    EXPECT_EQ(expressionText(doubled.get()), u"order_lines.no_such_column * 2");
    // `ok` still holds true from the first check, so the false expected next can only come from
    // this call. This time a message is expected as well, and takeFieldText frees it.
    ASSERT_EQ(doubled->Check(&ok, &message), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_FALSE(takeFieldText(message).empty());
}

TEST_F(SQLExpressionFieldsTest, ATextThatIsNoScalarExpressionIsRefusedWithNothingStored)
{
    // A valid expression is added first so that the loop can try each bad text on both ways in:
    // Add for a new expression and put_Text for an existing one.
    ComPtr<ISQLExpressionFieldDefinition> kept;
    ASSERT_EQ(addExpression(u"Kept", u"order_lines.quantity", kept), S_OK);
    const LONG count = expressionCount();
    // The three texts fail for different reasons: a second statement after a semicolon, a comment,
    // and a parenthesis that is never closed.
    for (const char16_t* text : {u"1; DROP TABLE orders", u"1 -- x", u"(1"}) {
        // A fresh pointer is made on each pass, so finding it empty says something about this Add
        // alone.
        ComPtr<ISQLExpressionFieldDefinition> refused;
        EXPECT_EQ(addExpression(u"Injected", text, refused), ExpressionRefused) << CString(text).ToUtf8();
        EXPECT_FALSE(refused);
        EXPECT_EQ(putExpressionText(kept.get(), text), ExpressionRefused) << CString(text).ToUtf8();
    }
    EXPECT_EQ(expressionCount(), count);
    // This asks the field manager directly, so a field left behind in the model would be found
    // even if the collection did not count it.
    EXPECT_EQ(manager().findSQLExpressionField(u"Injected"), nullptr);
    // After three refused puts the first text must still be there, so a refusal happens before
    // anything is overwritten.
    EXPECT_EQ(expressionText(kept.get()), u"order_lines.quantity");
    // The same characters inside a literal are text, not statements.
    EXPECT_EQ(putExpressionText(kept.get(), u"'1; -- x'"), S_OK);
    EXPECT_EQ(expressionText(kept.get()), u"'1; -- x'");
}

TEST_F(SQLExpressionFieldsTest, TextChangesTellTheViewsAndLeaveTheFormulaSyntaxAlone)
{
    ComPtr<ISQLExpressionFieldDefinition> expression;
    ASSERT_EQ(addExpression(u"Plain", u"1", expression), S_OK);
    // The view is added only after the expression exists, so the hints from Add are not in its
    // list and what it hears belongs to the put.
    HintView hints;
    document->AddView(&hints);
    ASSERT_EQ(putExpressionText(expression.get(), u"2"), S_OK);
    document->RemoveView(&hints);
    // Comparing the whole vector demands exactly one hint with this value, so a repeated or
    // additional broadcast fails the test.
    EXPECT_EQ(hints.hints, std::vector<int32_t>{1062});
    // Reading a formula's text records that formula's syntax as the last one. Basic is set here as
    // a marker, and it must still be there after the expression's text has been read.
    document->setLastFormulaSyntax(lmBasicSyntaxFormula);
    EXPECT_EQ(expressionText(expression.get()), u"2");
    EXPECT_EQ(document->getLastFormulaSyntax(), static_cast<uint32_t>(lmBasicSyntaxFormula));
}

TEST_F(SQLExpressionFieldsTest, NamesAreUniqueAndAnExpressionInUseStays)
{
    ComPtr<ISQLExpressionFieldDefinition> margin;
    ASSERT_EQ(addExpression(u"Margin", u"1", margin), S_OK);
    ComPtr<ISQLExpressionFieldDefinition> refused;
    // Names are compared without regard to case, so MARGIN collides with Margin. The text "2" is a
    // valid expression, which leaves the name as the only reason to refuse.
    EXPECT_EQ(addExpression(u"MARGIN", u"2", refused), ExpressionInvalidName);
    // An empty text has its own result, E_INVALIDARG, and not the one for a text that is no scalar
    // expression.
    EXPECT_EQ(addExpression(u"Other", u"", refused), E_INVALIDARG);

    BSTR name = SysAllocString(u"margin");
    ComPtr<ISQLExpressionFieldDefinition> found;
    ASSERT_EQ(expressions->GetItemByName(name, found.out()), S_OK);
    SysFreeString(name);
    // The lookup ignores case too, and it hands back the same interface pointer that Add returned
    // rather than a second object for the same field.
    EXPECT_EQ(found.get(), margin.get());

    RDSQLExpressionFieldDefinition* model = manager().findSQLExpressionField(u"Margin");
    ASSERT_NE(model, nullptr);
    // A hold and a use are put on the field by hand to stand for something in the report that
    // refers to it. They are released in reverse order before the second Delete.
    model->addHold();
    model->addUse();
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_BSTR;
    // The variant owns this string and serves both Delete calls, so it is cleared only after the
    // second one.
    index.bstrVal = SysAllocString(u"Margin");
    EXPECT_EQ(expressions->Delete(index), ExpressionInUse);
    model->releaseUse();
    model->releaseHold();
    // The count is taken after the refused Delete, so the drop by one belongs to the Delete that
    // succeeds.
    const LONG count = expressionCount();
    EXPECT_EQ(expressions->Delete(index), S_OK);
    VariantClear(&index);
    EXPECT_EQ(expressionCount(), count - 1);
    EXPECT_EQ(margin->get_Text(&name), E_POINTER) << "its object is an orphan now";
}

TEST_F(SQLExpressionFieldsTest, TheDesignerRenamesThroughTheDialogAndDeletesThroughCommands)
{
    // The host's name dialog answers IDCANCEL until a test changes nameAnswer, and its workshop
    // reports a cancel while workshopText is empty.
    ScriptedDesignerHost host;
    // While this object lives it receives the message boxes, answers them with the default button
    // and keeps their texts.
    ScriptedMessages messages;
    document->setDesignerHost(&host);
    ComPtr<ISQLExpressionFieldDefinition> expression;
    ASSERT_EQ(addExpression(u"Spare", u"1", expression), S_OK);
    ComPtr<IDSQLExpressionFieldDefinition> designer;
    ASSERT_EQ(expression->QueryInterface(IID_IDSQLExpressionFieldDefinition, reinterpret_cast<void**>(designer.out())),
        S_OK);
    // The workshop opens once the sample database's connections do.
    EXPECT_EQ(designer->editSQLExpressionField(0), S_OK);
    // The host notes the field before it cancels, which shows that the workshop was opened for the
    // right expression even though the text stays "1".
    EXPECT_EQ(host.workshopField, manager().findSQLExpressionField(u"Spare"));
    EXPECT_EQ(expressionText(expression.get()), u"1") << "cancelled";
    // From here the name dialog confirms and replaces the requested name with "Renamed".
    host.nameAnswer = IDOK;
    host.enteredName = u"Renamed";
    EXPECT_EQ(designer->renameSQLExpressionField(0), S_OK);
    EXPECT_EQ(host.askedKind, RDFieldDefinition::SQLExpressionKind);
    // The host copies the name before replacing it, so this is the old name that the dialog was
    // opened with.
    EXPECT_EQ(host.offeredName, CString(u"Spare"));
    ASSERT_NE(manager().findSQLExpressionField(u"Renamed"), nullptr);

    const LONG count = expressionCount();
    EXPECT_EQ(designer->deleteSQLExpressionField(), S_OK);
    EXPECT_TRUE(messages.texts.empty()) << "nothing used it";
    EXPECT_EQ(expressionCount(), count - 1);
    EXPECT_EQ(manager().findSQLExpressionField(u"Renamed"), nullptr);
    // The interface pointer is still held, but the field behind it went with the first delete, so
    // a second one answers E_POINTER.
    EXPECT_EQ(designer->deleteSQLExpressionField(), E_POINTER);
}

} // namespace
