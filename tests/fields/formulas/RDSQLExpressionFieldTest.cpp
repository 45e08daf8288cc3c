/*
 * Checks SQL expression fields from their text to their stored record. The scanner tests run text
 * against a fixed table list and look at the references or the error that come back. The field
 * tests install a database double whose answers come from a script shared through a global
 * pointer, so each test sets the script first and then reads what the double was asked. From there
 * they follow a field through compiling, taking and giving back the fields it refers to, notifying
 * dependants, and storing and loading with references that are resolved in a separate step.
 */
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "report/records/RecordFormat.h"
#include "report/document/ReportStatus.h"
#include "fields/formulas/SQLExpressionDatabase.h"
#include "fields/formulas/SQLExpressionScanner.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

// The tables every test's database knows, in this order.
std::vector<SQLExpressionTable> reportTables()
{
    // Region is a column of both Orders and Customer. A bare "region" is expected to give
    // Orders.Region, the first match in this order, so moving Customer to the front would change
    // the scanner results.
    return {
        {u"Orders",
            {{u"Amount", RDFieldDefinition::CurrencyType}, {u"Region", RDFieldDefinition::StringType}}},
        {u"Order Details",
            {{u"Unit Price", RDFieldDefinition::CurrencyType}, {u"Quantity", RDFieldDefinition::NumberType}}},
        {u"Customer", {{u"Region", RDFieldDefinition::StringType}, {u"Name", RDFieldDefinition::StringType}}},
    };
}

// What the database double answers and what it was asked.
struct DatabaseScript {
    // The defaults describe a database that accepts everything: zero statuses, a number result and
    // a length of 8. A test changes just the answers it is about.
    QESqlDialect dialect = QESqlDialect::Sqlite;
    uint32_t tablesStatus = 0;
    uint32_t compileStatus = 0;
    int32_t valueType = RDFieldDefinition::NumberType;
    uint32_t length = 8;
    CString errorText;
    // Counts the calls that reach the double, including those it answers with a failure. Text
    // turned down before that leaves it unchanged.
    int compiles = 0;
    int32_t typeBeforeCompile = 0;
    std::vector<CString> compiledFields;
};

// The double reads its answers through this pointer without a null check, so it may be used only
// between the fixture's SetUp and TearDown.
DatabaseScript* g_script = nullptr;

class SQLExpressionDatabaseDouble : public SQLExpressionDatabase {
public:
    using SQLExpressionDatabase::SQLExpressionDatabase;

    uint32_t getTables(std::vector<SQLExpressionTable>& tables) override
    {
        // The tables are filled in even when the scripted status is a failure, so a caller that
        // ignored the status would go on with a usable list and be found out by the compile count.
        tables = reportTables();
        return g_script->tablesStatus;
    }
    QESqlDialect getSqlDialect() override { return g_script->dialect; }
    uint32_t compileSQLExpression(const CString&, const CSObjectArray& fields, int32_t& valueType,
        uint32_t& length, CString& errorText) override
    {
        ++g_script->compiles;
        // The value type goes in as well as out, so the incoming value is noted before a
        // successful answer overwrites it.
        g_script->typeBeforeCompile = valueType;
        // Holds the fields of the latest call alone. Names are copied rather than pointers, so
        // they can be compared even after a field is gone.
        g_script->compiledFields.clear();
        for (int32_t i = 0; i < fields.getSize(); ++i)
            g_script->compiledFields.push_back(static_cast<RDFieldDefinition*>(fields.getAt(i))->getFormulaName());
        // The text is handed over before the status is looked at, because a rejected expression
        // delivers its message together with the failure.
        errorText = g_script->errorText;
        // A failure leaves the value type and length as the caller passed them.
        if (g_script->compileStatus)
            return g_script->compileStatus;
        valueType = g_script->valueType;
        length = g_script->length;
        return 0;
    }
};

std::unique_ptr<SQLExpressionDatabase> makeSQLExpressionDatabaseDouble(RDReportDefinition* definition)
{
    return std::make_unique<SQLExpressionDatabaseDouble>(definition);
}

// Records the hints a field tells its dependants, with the data of those
// that carry one, and the sender's use count at each.
class ExpressionHintRecorder : public CSObject {
public:
    struct Heard {
        int32_t hint;
        CString oldText;
        int32_t oldNumber;
        uint16_t senderUses;
    };

    void update(CSObject* sender, int32_t hint, void* data) override
    {
        // An old number of -1 marks a hint that carried none. The cast requires every sender to be
        // a field definition, so the recorder must not be attached to other objects.
        Heard heard{hint, CString(), -1, static_cast<RDFieldDefinition*>(sender)->getUseCount()};
        // The hint decides what the data points to: a string, a signed or an unsigned number.
        // Other hints leave it unread, as it may be null, which is what the tests here pass for a
        // description change. The old value is copied at once, so the record does not depend on
        // the sender's memory.
        if (hint == RDSQLExpressionFieldDefinition::TextChangedHint)
            heard.oldText = *static_cast<CString*>(data);
        else if (hint == RDFieldDefinition::ValueTypeChangedHint)
            heard.oldNumber = *static_cast<int32_t*>(data);
        else if (hint == RDSQLExpressionFieldDefinition::LengthChangedHint)
            heard.oldNumber = static_cast<int32_t>(*static_cast<uint32_t*>(data));
        heard_.push_back(heard);
    }

    // Reduces the record to the hint numbers in the order heard, for tests that don't care about
    // the data.
    std::vector<int32_t> hints() const
    {
        std::vector<int32_t> result;
        for (const Heard& heard : heard_)
            result.push_back(heard.hint);
        return result;
    }

    std::vector<Heard> heard_;
};

// Keeps order and repeats, so a name the text mentions twice shows up twice in the comparison.
std::vector<CString> qualifiedNames(const std::vector<SQLExpressionReference>& references)
{
    std::vector<CString> names;
    for (const SQLExpressionReference& reference : references)
        names.push_back(reference.getQualifiedName());
    return names;
}

// Reads the field's current list on each call, so the same helper shows the references before and
// after a change.
std::vector<CString> referencedNames(const RDSQLExpressionFieldDefinition& field)
{
    std::vector<CString> names;
    for (int32_t i = 0; i < field.getNReferencedFields(); ++i)
        names.push_back(field.getReferencedField(i)->getFormulaName());
    return names;
}

// The scanner reports its failures to the current error.
class SQLExpressionScannerTest : public ReportTest {};

TEST_F(SQLExpressionScannerTest, FindsTheReferencesInTextOrder)
{
    struct Case {
        const char16_t* text;
        std::vector<CString> references;
    };
    // Names match whatever their case and come back spelled as in the table list: "orders.AMOUNT"
    // gives Orders.Amount. A run of blanks inside a quoted name counts as one. Text in literals is
    // passed over, and a doubled quote does not end the literal. An unknown column of a known
    // table, or an unknown bare name, gives no reference but is no error either.
    const Case cases[] = {
        {u"'a, b' || {Orders.Amount}", {u"Orders.Amount"}},
        {u"CASE WHEN {Orders.Region} = 'Orders.Amount, x.y' THEN 1 END", {u"Orders.Region"}},
        {u"'It''s' + {Orders.Amount}", {u"Orders.Amount"}},
        {u"[Order Details].[Unit Price] * 2", {u"Order Details.Unit Price"}},
        {u"\"Order Details\".\"Unit Price\"", {u"Order Details.Unit Price"}},
        {u"`Order Details`.`Unit Price`", {u"Order Details.Unit Price"}},
        {u"[Order   Details].[Unit Price]", {u"Order Details.Unit Price"}},
        {u"quantity * 2", {u"Order Details.Quantity"}},
        {u"orders.AMOUNT", {u"Orders.Amount"}},
        {u"region", {u"Orders.Region"}},
        {u"Customer.Region", {u"Customer.Region"}},
        {u"SUM(Amount)+1", {u"Orders.Amount"}},
        {u"Amount * 1.5 + .25", {u"Orders.Amount"}},
        {u"Orders.Missing + Weight", {}},
        {u"Orders.Amount\r\n\t-Orders.Region", {u"Orders.Amount", u"Orders.Region"}},
        {u"[Order Details].Quantity-{Orders.Amount}/quantity",
            {u"Order Details.Quantity", u"Orders.Amount", u"Order Details.Quantity"}},
        {u"{%Other} + {!Function}", {}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        std::vector<SQLExpressionReference> references;
        ASSERT_EQ(SQLExpressionScanner::scan(c.text, QESqlDialect::Sqlite, reportTables(), references), Status::Ok);
        EXPECT_EQ(qualifiedNames(references), c.references);
    }
}

TEST_F(SQLExpressionScannerTest, KeepsTheValueTypeTheDatabaseGives)
{
    std::vector<SQLExpressionReference> references;
    // Both bare names are found in Order Details. The types differ, number and currency, so
    // swapped or defaulted types would show.
    ASSERT_EQ(SQLExpressionScanner::scan(u"Quantity * [Unit Price]", QESqlDialect::Sqlite, reportTables(), references),
        Status::Ok);
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(references[0].valueType, RDFieldDefinition::NumberType);
    EXPECT_EQ(references[1].valueType, RDFieldDefinition::CurrencyType);
}

TEST_F(SQLExpressionScannerTest, RejectsUnclosedQuotesAndUnknownTables)
{
    // Each text either leaves a quote open or puts a table outside the list before the dot. The
    // latter is stricter than for columns: "Shipments.Weight" fails, while "Orders.Missing" in the
    // test above is let through.
    const char16_t* texts[] = {
        u"{Orders.Amount} + 'abc",
        u"'It''s",
        u"[Order Details.Unit Price",
        u"\"Order Details\".\"Unit Price",
        u"`Orders`.Amount + `x",
        u"Shipments.Weight",
        u"{Orders.Amount} + [Ship Via].Name",
    };
    for (const char16_t* text : texts) {
        SCOPED_TRACE(CString(text).ToUtf8());
        // Clears the code left by the text before, which would otherwise satisfy the check below
        // even if this scan reported nothing.
        ClearCurrentError();
        // The list starts with an entry in it, so the test proves that a failing scan empties it
        // rather than merely adding nothing.
        std::vector<SQLExpressionReference> references{{u"stale", u"stale", 0}};
        EXPECT_EQ(SQLExpressionScanner::scan(text, QESqlDialect::Sqlite, reportTables(), references),
            ReportStatus::SQLExpressionError);
        EXPECT_EQ(currentErrorCode(), ReportStatus::SQLExpressionError);
        EXPECT_TRUE(references.empty());
    }
    // Leaves no error behind for the tests that run afterwards.
    ClearCurrentError();
}

TEST_F(SQLExpressionScannerTest, RefusesTextThatCouldLeaveItsPlaceInTheStatement)
{
    struct Case {
        QESqlDialect dialect;
        const char16_t* text;
        // The offending part, which the detail quotes.
        const char16_t* part;
    };
    // The dialect decides where a quoted part begins. Brackets quote a name in SQLite but not in
    // PostgreSQL, so there the semicolon in "[Order Details;x]" counts. Dollar quotes work the
    // other way round. A backslash before a quote is refused in a plain PostgreSQL literal, and so
    // are statement parameters, comments and a closing parenthesis that was never opened.
    const Case cases[] = {
        {QESqlDialect::Sqlite, u"{Orders.Amount}; DROP TABLE Orders", u"; DROP TABLE Orders"},
        {QESqlDialect::PostgreSql, u"Quantity; DELETE FROM Orders", u"; DELETE FROM Orders"},
        {QESqlDialect::Sqlite, u"Orders.Amount -- the rest is gone", u"-- the rest is gone"},
        {QESqlDialect::PostgreSql, u"Orders.Amount /* the rest */", u"/* the rest */"},
        {QESqlDialect::Sqlite, u"Orders.Amount) FROM Customer WHERE (1", u") FROM Customer WHERE (1"},
        {QESqlDialect::PostgreSql, u"[Order Details;x]", u";x]"},
        {QESqlDialect::Sqlite, u"$$;$$ || Quantity", u";$$ || Quantity"},
        {QESqlDialect::PostgreSql, u"'it\\'s' || Quantity", u"'it\\'"},
        {QESqlDialect::Standard, u"[Order Details;x]", u";x]"},
        {QESqlDialect::Sqlite, u"Quantity * ?1", u"?1"},
        {QESqlDialect::Sqlite, u"{@Formula} + Quantity", u"@Formula} + Quantity"},
        {QESqlDialect::PostgreSql, u"Quantity * $1", u"$1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(QESqlDialectName(c.dialect)).ToUtf8() + ": " + CString(c.text).ToUtf8());
        ClearCurrentError();
        std::vector<SQLExpressionReference> references{{u"stale", u"stale", 0}};
        EXPECT_EQ(SQLExpressionScanner::scan(c.text, c.dialect, reportTables(), references),
            ReportStatus::SQLExpressionError);
        EXPECT_TRUE(references.empty());
        ASSERT_EQ(currentErrorCode(), ReportStatus::SQLExpressionError);
        // Find returns a negative value when the part does not occur, so zero or more means that
        // the detail quotes it.
        EXPECT_GE(GetCurrentError()->getDetail().Find(c.part), 0) << GetCurrentError()->getDetail().ToUtf8();
    }
    ClearCurrentError();
}

TEST_F(SQLExpressionScannerTest, TheSameCharactersInsideLiteralsAndQuotedNamesAreNoFault)
{
    struct Case {
        QESqlDialect dialect;
        const char16_t* text;
        std::vector<CString> references;
    };
    // The counterpart of the table above: semicolons, comment marks and parentheses are accepted
    // once they are within quotes of the row's dialect. Quoted text gives no references either, so
    // the Amount in the E'' literal and the Region between the $t$ tags are not reported. The
    // quoted name with the doubled quote matches no column and is passed over.
    const Case cases[] = {
        {QESqlDialect::Sqlite, u"'a;b--c/*)' || [Order Details].[Unit Price]", {u"Order Details.Unit Price"}},
        {QESqlDialect::Sqlite, u"`Order Details`.Quantity || (SELECT 1 AS [x;--])", {u"Order Details.Quantity"}},
        {QESqlDialect::PostgreSql, u"$$a;b--$$ || \"Order Details\".\"Unit Price\"", {u"Order Details.Unit Price"}},
        {QESqlDialect::PostgreSql, u"E'it\\'s; Amount' || Quantity || $t$;Region$t$", {u"Order Details.Quantity"}},
        {QESqlDialect::PostgreSql, u"\"Ord\"\"ers;\" || Region", {u"Orders.Region"}},
        {QESqlDialect::Standard, u"'x;y' || \"Customer\".Name", {u"Customer.Name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(QESqlDialectName(c.dialect)).ToUtf8() + ": " + CString(c.text).ToUtf8());
        std::vector<SQLExpressionReference> references;
        ASSERT_EQ(SQLExpressionScanner::scan(c.text, c.dialect, reportTables(), references), Status::Ok);
        EXPECT_EQ(qualifiedNames(references), c.references);
    }
}

class SQLExpressionFieldTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The script has to be in place before the maker is installed, because a double reads it
        // as soon as it is asked anything.
        g_script = &m_script;
        m_previousMaker = SQLExpressionDatabase::setMaker(makeSQLExpressionDatabaseDouble);
        // Expressions do not compile while the structure is changing, so the tests would see no
        // call to the double without this.
        m_report.definition->setChangingStructure(false);
    }
    void TearDown() override
    {
        // The former maker goes back first, so no new double can be made once the script pointer
        // is null.
        SQLExpressionDatabase::setMaker(m_previousMaker);
        g_script = nullptr;
        ReportTest::TearDown();
    }

    // Creates an expression, adds it to the report's fields and gives it its text. None of this
    // compiles while the field has no use, so the compile count is still zero when a test begins.
    RDSQLExpressionFieldDefinition* addExpression(const CString& name, const CString& text)
    {
        auto* field = new RDSQLExpressionFieldDefinition(m_report.fields, name);
        EXPECT_TRUE(m_report.fields->addField(field));
        EXPECT_TRUE(field->setText(text));
        return field;
    }

    // Finds a database field by its full name, such as "Orders.Amount", and returns null if there
    // is none. The loop runs to the end, so the last of several matches would win.
    RDFieldDefinition* databaseField(const CString& table, const CString& name)
    {
        RDFieldDefinition* field = nullptr;
        for (int32_t i = 0; i < m_report.fields->getNFields(RDFieldDefinition::DatabaseKind); ++i) {
            RDFieldDefinition* entry = m_report.fields->getField(RDFieldDefinition::DatabaseKind, i);
            if (entry->getFormulaName() == table + u"." + name)
                field = entry;
        }
        return field;
    }

    DatabaseScript m_script;
    SQLExpressionDatabase::Maker m_previousMaker = nullptr;
    TestReport m_report;
};

TEST_F(SQLExpressionFieldTest, NamesKindAndEvaluationTime)
{
    RDSQLExpressionFieldDefinition* field = addExpression(u"Margin", u"1");
    EXPECT_EQ(field->getFieldKind(), RDFieldDefinition::SQLExpressionKind);
    EXPECT_EQ(field->getEvaluationTime(), 1);
    EXPECT_EQ(field->getFormulaName(), CString(u"%Margin"));
    EXPECT_EQ(field->getFormulaForm(), CString(u"{%Margin}"));
    // The display text follows the name until one is set.
    EXPECT_EQ(field->getDisplayText(), CString(u"Margin"));
    field->setDisplayText(u"Shown");
    EXPECT_EQ(field->getDisplayText(), CString(u"Shown"));

    ExpressionHintRecorder recorder;
    field->addDependent(&recorder);
    // Setting the name it already has must not notify anyone. Only the real change to Profit is
    // heard.
    field->setName(u"Margin");
    EXPECT_TRUE(recorder.hints().empty());
    field->setName(u"Profit");
    EXPECT_EQ(recorder.hints(), std::vector<int32_t>{RDFieldDefinition::DescriptionChangedHint});
    EXPECT_EQ(field->getFormulaName(), CString(u"%Profit"));
    // The report outlives this local recorder, so the recorder has to be detached before it is
    // destroyed or the field would keep a dangling pointer.
    field->removeDependent(&recorder);
}

TEST_F(SQLExpressionFieldTest, CompilingSetsTypeAndLengthAndUsesTheFieldsOnlyWhileUsed)
{
    RDDatabaseFieldDefinition* amount =
        m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::CurrencyType);
    // Amount occurs twice in the text, yet the database is to be given each field once, in the
    // order of first mention.
    RDSQLExpressionFieldDefinition* field =
        addExpression(u"Margin", u"{Orders.Amount} * [Order Details].Quantity - Orders.Amount");
    ExpressionHintRecorder recorder;
    field->addDependent(&recorder);

    ASSERT_EQ(field->compileWithDatabase(), Status::Ok);
    // The database is asked with the unknown type, not with the string type the field still has at
    // this point, so an old type cannot influence the answer.
    EXPECT_EQ(m_script.typeBeforeCompile, RDSQLExpressionFieldDefinition::UnknownValueType);
    EXPECT_EQ(m_script.compiledFields, (std::vector<CString>{u"Orders.Amount", u"Order Details.Quantity"}));
    EXPECT_EQ(field->getValueType(), RDFieldDefinition::NumberType);
    EXPECT_EQ(field->getValueLength(), 8u);
    // The minimum of three guards the indexed reads below. The order matters too: the type is
    // announced first, then the description, then the length, the first and last with their old
    // values.
    ASSERT_GE(recorder.heard_.size(), 3u);
    EXPECT_EQ(recorder.heard_[0].hint, RDFieldDefinition::ValueTypeChangedHint);
    EXPECT_EQ(recorder.heard_[0].oldNumber, RDFieldDefinition::StringType);
    EXPECT_EQ(recorder.heard_[1].hint, RDFieldDefinition::DescriptionChangedHint);
    EXPECT_EQ(recorder.heard_[2].hint, RDSQLExpressionFieldDefinition::LengthChangedHint);
    EXPECT_EQ(recorder.heard_[2].oldNumber, static_cast<int32_t>(RDFieldDefinition::DefaultValueLength));
    // Unused: the existing field is reused, the missing one made, neither
    // taken.
    EXPECT_FALSE(field->isCompiled());
    EXPECT_EQ(field->getNReferencedFields(), 0);
    RDFieldDefinition* quantity = databaseField(u"Order Details", u"Quantity");
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(quantity->getValueType(), RDFieldDefinition::NumberType);
    // Amount was there before and Quantity was made by compiling, so a second Amount would bring
    // the count to three.
    EXPECT_EQ(m_report.fields->getNFields(RDFieldDefinition::DatabaseKind), 2);
    EXPECT_EQ(amount->getUseCount(), 0);

    // The first use compiles again and takes the fields.
    field->addUse();
    // One compile came from the direct call and one from the first use. The direct call did not
    // leave the field compiled, so the first use cannot rely on its result.
    EXPECT_EQ(m_script.compiles, 2);
    EXPECT_TRUE(field->isCompiled());
    EXPECT_TRUE(field->isResolved());
    EXPECT_EQ(referencedNames(*field), (std::vector<CString>{u"Orders.Amount", u"Order Details.Quantity"}));
    EXPECT_EQ(amount->getUseCount(), 1);
    EXPECT_EQ(quantity->getUseCount(), 1);
    // The field registers once with what it refers to, even though the text names Amount twice.
    EXPECT_EQ(amount->getDependentCount(), 1);
    field->addUse();
    // A further use finds the expression compiled and asks the database nothing.
    EXPECT_EQ(m_script.compiles, 2);

    // The last use given back drops them.
    field->releaseUse();
    // With two uses taken, the first release leaves one, so the referenced fields must stay in
    // use.
    EXPECT_EQ(amount->getUseCount(), 1);
    field->releaseUse();
    EXPECT_FALSE(field->isCompiled());
    EXPECT_EQ(field->getNReferencedFields(), 0);
    EXPECT_EQ(amount->getUseCount(), 0);
    EXPECT_EQ(quantity->getUseCount(), 0);
    EXPECT_EQ(amount->getDependentCount(), 0);
    field->removeDependent(&recorder);
}

TEST_F(SQLExpressionFieldTest, CompileFailures)
{
    struct Case {
        const char* what;
        const char16_t* text;
        uint32_t tablesStatus;
        uint32_t compileStatus;
        const char16_t* errorText;
        uint32_t expected;
        // The error left in the current error, which can differ from the returned status: a failed
        // logon is returned as it is and raises none, hence 0.
        uint32_t currentError;
        const char16_t* detail;
        int compiles;
    };
    // The first three rows fail before the database is asked to compile, so they expect no call.
    // The last two reach it once. A status such as 29000 becomes the expression error and keeps
    // the database's message as its detail, while a failed logon keeps its own status.
    const Case cases[] = {
        {"unclosed literal", u"{Orders.Amount} = 'x", 0, 0, u"", ReportStatus::SQLExpressionError,
            ReportStatus::SQLExpressionError, nullptr, 0},
        {"unknown table", u"Shipments.Weight", 0, 0, u"", ReportStatus::SQLExpressionError,
            ReportStatus::SQLExpressionError, nullptr, 0},
        {"tables unavailable", u"{Orders.Amount}", Status::NotSupported, 0, u"", ReportStatus::SQLExpressionError,
            ReportStatus::SQLExpressionError, nullptr, 0},
        {"database rejects", u"{Orders.Amount} FROM", 0, 29000, u"near FROM", ReportStatus::SQLExpressionError,
            ReportStatus::SQLExpressionError, u"near FROM", 1},
        {"logon failed", u"{Orders.Amount}", 0, ReportStatus::LogonFailed, u"", ReportStatus::LogonFailed, 0,
            nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearCurrentError();
        TestReport report;
        report.definition->setChangingStructure(false);
        // Assigning a fresh script resets answers and counts but keeps the address, so the global
        // pointer stays valid.
        m_script = DatabaseScript();
        auto* field = new RDSQLExpressionFieldDefinition(report.fields, u"Margin");
        ASSERT_TRUE(report.fields->addField(field));
        // The first use compiles the still empty text with the default script. That gives the
        // field the number type, the last good one that each failure below must preserve.
        field->addUse();
        ASSERT_TRUE(field->isCompiled());
        field->setText(c.text);
        m_script.compiles = 0;
        m_script.tablesStatus = c.tablesStatus;
        m_script.compileStatus = c.compileStatus;
        m_script.errorText = c.errorText;
        // A type no row expects. It would reach the field only if a compilation succeeded after
        // all.
        m_script.valueType = RDFieldDefinition::DateType;
        ClearCurrentError();
        EXPECT_EQ(field->compileWithDatabase(), c.expected);
        EXPECT_EQ(currentErrorCode(), c.currentError);
        if (c.detail) {
            EXPECT_EQ(GetCurrentError()->getDetail(), CString(c.detail));
        }
        EXPECT_EQ(m_script.compiles, c.compiles);
        // A failed compilation keeps the type of the last good one.
        EXPECT_EQ(field->getValueType(), RDFieldDefinition::NumberType);
    }
    ClearCurrentError();
}

TEST_F(SQLExpressionFieldTest, TextThatCouldLeaveItsPlaceNeverReachesTheDatabase)
{
    struct Case {
        QESqlDialect dialect;
        const char16_t* text;
        // Whether the database is asked to compile it.
        bool compiled;
    };
    // The last two rows share one text: SQLite reads "[x;--]" as a quoted name and compiles it,
    // while PostgreSQL sees a bare semicolon and does not.
    const Case cases[] = {
        {QESqlDialect::Sqlite, u"{Orders.Amount}; DROP TABLE Orders", false},
        {QESqlDialect::PostgreSql, u"{Orders.Amount} -- the rest", false},
        {QESqlDialect::Sqlite, u"{Orders.Amount}) FROM Customer --", false},
        {QESqlDialect::PostgreSql, u"{Orders.Amount} || $$;--$$", true},
        {QESqlDialect::Sqlite, u"{Orders.Amount} || [x;--]", true},
        {QESqlDialect::PostgreSql, u"{Orders.Amount} || [x;--]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(QESqlDialectName(c.dialect)).ToUtf8() + ": " + CString(c.text).ToUtf8());
        TestReport report;
        report.definition->setChangingStructure(false);
        m_script = DatabaseScript();
        m_script.dialect = c.dialect;
        auto* field = new RDSQLExpressionFieldDefinition(report.fields, u"Margin");
        ASSERT_TRUE(report.fields->addField(field));
        field->setText(c.text);
        ClearCurrentError();
        // Taking the first use sets off the compilation. Its outcome is read from the compiled
        // state, the call count and the current error, as no status is looked at here.
        field->addUse();
        EXPECT_EQ(field->isCompiled(), c.compiled);
        EXPECT_EQ(m_script.compiles, c.compiled ? 1 : 0);
        EXPECT_EQ(currentErrorCode(), c.compiled ? 0u : ReportStatus::SQLExpressionError);
    }
    ClearCurrentError();
}

TEST_F(SQLExpressionFieldTest, TheCompileMessageIsRegistered)
{
    // The detail is set into the message on a line of its own, followed by a full stop.
    EXPECT_EQ(FormatErrorMessage(ReportStatus::SQLExpressionError, u"near FROM"),
        CString(u"Error in compiling SQL Expression :\nnear FROM."));
    CString logon;
    ASSERT_TRUE(logon.LoadString(ReportStatus::LogonFailed));
    EXPECT_EQ(logon, CString(u"Logon failed."));
}

TEST_F(SQLExpressionFieldTest, WithoutADatabaseNothingCompiles)
{
    // Removes the double that SetUp installed. The maker saved by the fixture is untouched, so
    // TearDown still restores the right one.
    SQLExpressionDatabase::setMaker(nullptr);
    // The text has no references, so the failure cannot come from scanning or from an unknown
    // table.
    RDSQLExpressionFieldDefinition* field = addExpression(u"Margin", u"1 + 1");
    EXPECT_EQ(field->compileWithDatabase(), ReportStatus::SQLExpressionError);
    EXPECT_EQ(currentErrorCode(), ReportStatus::SQLExpressionError);
    EXPECT_FALSE(field->isCompiled());
}

TEST_F(SQLExpressionFieldTest, NothingCompilesWhileTheStructureChanges)
{
    RDSQLExpressionFieldDefinition* field = addExpression(u"Margin", u"{Orders.Amount}");
    m_report.definition->beginChangingStructure();
    field->addUse();
    // During a structure change this call succeeds without doing anything, so an Ok status alone
    // does not prove that the expression was compiled.
    EXPECT_EQ(field->compileWithDatabase(), Status::Ok);
    EXPECT_EQ(m_script.compiles, 0);
    EXPECT_FALSE(field->isResolved());
    EXPECT_EQ(m_report.fields->getNFields(RDFieldDefinition::DatabaseKind), 0);

    // The end of the change resolves the used expression.
    m_report.definition->setChangingStructure(false);
    EXPECT_EQ(m_report.definition->checkSqlExpressionFields(), Status::Ok);
    // Ending the change and running the check together lead to a single compilation, which also
    // creates the Amount field that was held back.
    EXPECT_EQ(m_script.compiles, 1);
    EXPECT_TRUE(field->isResolved());
    EXPECT_EQ(referencedNames(*field), std::vector<CString>{u"Orders.Amount"});
}

TEST_F(SQLExpressionFieldTest, ANewTextDropsTheCompiledStateAndTellsTheOldText)
{
    RDSQLExpressionFieldDefinition* field = addExpression(u"Margin", u"{Orders.Amount}");
    field->addUse();
    ASSERT_TRUE(field->isCompiled());
    ExpressionHintRecorder recorder;
    field->addDependent(&recorder);

    // Setting the same text succeeds but is no change: no hint is sent and the compiled state
    // survives.
    EXPECT_TRUE(field->setText(u"{Orders.Amount}"));
    EXPECT_TRUE(recorder.heard_.empty());
    EXPECT_TRUE(field->isCompiled());

    EXPECT_TRUE(field->setText(u"{Orders.Amount} * 2"));
    ASSERT_EQ(recorder.heard_.size(), 1u);
    EXPECT_EQ(recorder.heard_[0].hint, RDSQLExpressionFieldDefinition::TextChangedHint);
    EXPECT_EQ(recorder.heard_[0].oldText, CString(u"{Orders.Amount}"));
    EXPECT_EQ(field->getText(), CString(u"{Orders.Amount} * 2"));
    // The field still has its use, yet a new text does not compile at once; it just drops the
    // state.
    EXPECT_FALSE(field->isCompiled());
    field->removeDependent(&recorder);
}

TEST_F(SQLExpressionFieldTest, ADestroyedFieldGivesBackOneUsePerEntry)
{
    RDSQLExpressionFieldDefinition* field = addExpression(u"Margin", u"{Orders.Amount} + Quantity");
    field->addUse();
    ASSERT_TRUE(field->isCompiled());
    RDFieldDefinition* amount = databaseField(u"Orders", u"Amount");
    RDFieldDefinition* quantity = databaseField(u"Order Details", u"Quantity");
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(quantity, nullptr);
    // Registered before the expression re-registers below, so it hears the
    // end of the field after the expression did.
    ExpressionHintRecorder watcher;
    amount->addDependent(&watcher);
    // Lists Amount twice to check that uses are counted per entry and not per field.
    CSObjectArray twice;
    ASSERT_TRUE(twice.add(amount));
    ASSERT_TRUE(twice.add(quantity));
    ASSERT_TRUE(twice.add(amount));
    ASSERT_TRUE(field->setReferencedFields(twice, false));
    EXPECT_EQ(amount->getUseCount(), 2);

    // The field is taken out of the report before it is deleted, so the report keeps no pointer to
    // it.
    ASSERT_TRUE(m_report.fields->removeField(amount));
    delete amount;
    ASSERT_EQ(watcher.heard_.size(), 1u);
    EXPECT_EQ(watcher.heard_[0].hint, 2);
    // Amount had two uses, one per entry. By the time the watcher hears of its end both must have
    // been given back, as a single release would leave 1.
    EXPECT_EQ(watcher.heard_[0].senderUses, 0);
    EXPECT_FALSE(field->isCompiled());
    // Only the entries of the destroyed field go. Quantity stays listed with its use, although the
    // expression is no longer compiled.
    EXPECT_EQ(referencedNames(*field), std::vector<CString>{u"Order Details.Quantity"});
    EXPECT_EQ(quantity->getUseCount(), 1);
}

TEST_F(SQLExpressionFieldTest, OtherChangesOfAReferencedFieldCompileAgain)
{
    RDSQLExpressionFieldDefinition* field = addExpression(u"Margin", u"{Orders.Amount}");
    field->addUse();
    ASSERT_EQ(m_script.compiles, 1);
    RDFieldDefinition* amount = databaseField(u"Orders", u"Amount");
    ASSERT_NE(amount, nullptr);
    ExpressionHintRecorder recorder;
    field->addDependent(&recorder);

    amount->notifyDependents(RDFieldDefinition::DescriptionChangedHint, nullptr);
    EXPECT_EQ(m_script.compiles, 2);
    EXPECT_TRUE(field->isCompiled());
    // The new compilation gave the same type and length, so dependants have nothing to hear.
    EXPECT_TRUE(recorder.heard_.empty());

    // The same notification during a structure change cannot compile. The field drops its compiled
    // state and tells its dependants so, but keeps its references.
    m_report.definition->beginChangingStructure();
    amount->notifyDependents(RDFieldDefinition::DescriptionChangedHint, nullptr);
    EXPECT_EQ(m_script.compiles, 2);
    EXPECT_FALSE(field->isCompiled());
    EXPECT_EQ(recorder.hints(), std::vector<int32_t>{RDSQLExpressionFieldDefinition::InvalidatedHint});
    EXPECT_EQ(referencedNames(*field), std::vector<CString>{u"Orders.Amount"});
    field->removeDependent(&recorder);
}

TEST_F(SQLExpressionFieldTest, Record129RoundTripsWithDeferredReferences)
{
    RDSQLExpressionFieldDefinition* field = addExpression(u"Margin", u"{Orders.Amount} * [Order Details].Quantity");
    field->addUse();
    ASSERT_TRUE(field->isCompiled());
    field->setDisplayText(u"Gross margin");
    RDFieldDefinition* amount = databaseField(u"Orders", u"Amount");
    RDFieldDefinition* quantity = databaseField(u"Order Details", u"Quantity");
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(quantity, nullptr);

    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        SCOPED_TRACE(kindName(kind));
        Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
            uint32_t status = field->store(archive);
            return status ? status : writeSentinel(archive);
        });
        auto reader = readerOf(kind, &m_report, bytes);
        RDSQLExpressionFieldDefinition* read = nullptr;
        // Loading only queues the references here, each with the new field as its owner. The field
        // itself refers to nothing until they are resolved.
        RDFieldDefinitionReferenceList references;
        ASSERT_EQ(RDSQLExpressionFieldDefinition::createSQLExpressionFromArchive(*reader, m_report.fields, read,
                      references),
            Status::Ok);
        // The loaded field is not part of the report's fields, so the test owns it. Taking it over
        // at once means a failing ASSERT below does not leak it.
        std::unique_ptr<RDSQLExpressionFieldDefinition> owned(read);
        expectSentinel(*reader);
        ASSERT_EQ(references.getSize(), 2);
        EXPECT_EQ(references.reference(0)->getOwner(), read);
        EXPECT_EQ(read->getNReferencedFields(), 0);
        EXPECT_EQ(read->getFieldManager(), m_report.fields);
        EXPECT_EQ(read->getName(), CString(u"Margin"));
        EXPECT_EQ(read->getText(), field->getText());
        EXPECT_EQ(read->getValueType(), RDFieldDefinition::NumberType);
        EXPECT_EQ(read->getValueLength(), 8u);
        EXPECT_EQ(read->getDisplayText(), CString(u"Gross margin"));
        // The compiled state comes from the record, even though the references are still open.
        EXPECT_TRUE(read->isCompiled());

        ASSERT_EQ(RDFieldManager::resolveFieldDefinitionReferences(references), Status::Ok);
        EXPECT_EQ(referencedNames(*read), (std::vector<CString>{u"Orders.Amount", u"Order Details.Quantity"}));
        // Taken although the read field has no use of its own.
        EXPECT_EQ(amount->getUseCount(), 2);
        EXPECT_EQ(quantity->getUseCount(), 2);
        owned.reset();
        EXPECT_EQ(amount->getUseCount(), 1);
        EXPECT_EQ(amount->getDependentCount(), 1);
    }
}

// Record 129 written by hand: the base record, the text, compiled, and
// references of the given indexes to database fields.
Bytes handWrittenRecord(TestReport& report, uint16_t version, const std::vector<uint16_t>& indexes)
{
    return writeRecords(ArchiveKind::plain, &report, [&](CSRecordArchive& archive) {
        RDFieldDefinition base(report.fields);
        base.setName(u"Margin");
        // Each step runs only while the status is still zero, so the first failure skips the rest
        // and is what the function returns.
        uint32_t status = archive.beginRecord(RDSQLExpressionFieldDefinition::RecordTag, version, 4);
        if (!status)
            status = base.store(archive);
        if (!status)
            status = archive.writeString(u"{Orders.Amount}");
        if (!status)
            status = archive.writeShort(0);
        // The count comes first, then a name, a kind and an index for each reference.
        if (!status)
            status = archive.writeWord(static_cast<uint16_t>(indexes.size()));
        // Every reference gets the same name whatever its index, so a test can tell that a wrong
        // index is not put right by the name.
        for (uint16_t index : indexes) {
            if (!status)
                status = archive.writeString(u"Orders.Amount");
            if (!status)
                status = archive.writePackedWord(static_cast<uint32_t>(RDFieldDefinition::DatabaseKind));
            if (!status)
                status = archive.writeWord(index);
        }
        if (!status)
            status = archive.endRecord();
        return status ? status : writeSentinel(archive);
    });
}

TEST_F(SQLExpressionFieldTest, ResolvingSkipsEmptyReferencesAndRejectsUnknownOnes)
{
    m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::CurrencyType);
    struct Case {
        const char* what;
        std::vector<uint16_t> indexes;
        uint32_t expected;
        std::vector<CString> referenced;
    };
    // Index 0 given twice ends up as one entry, unlike a list set directly, which keeps repeats.
    // With an index of 40 resolving fails as a whole, and the valid reference before it is not
    // kept either.
    const Case cases[] = {
        {"known twice", {0, 0}, Status::Ok, {u"Orders.Amount"}},
        {"empty reference", {RDFieldManager::NoIndex, 0}, Status::Ok, {u"Orders.Amount"}},
        {"unknown index", {0, 40}, Status::BadVersion, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = handWrittenRecord(m_report, 0x700, c.indexes);
        auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
        RDSQLExpressionFieldDefinition read;
        // Declared after the field, so it is destroyed first, while the owner of its references
        // still exists.
        RDFieldDefinitionReferenceList references;
        // Loading succeeds for every row, because the indexes are not checked until the references
        // are resolved.
        ASSERT_EQ(read.loadSQLExpressionRecord(*reader, m_report.fields, references), Status::Ok);
        expectSentinel(*reader);
        EXPECT_EQ(references.getSize(), static_cast<int32_t>(c.indexes.size()));
        EXPECT_EQ(RDFieldManager::resolveFieldDefinitionReferences(references), c.expected);
        EXPECT_EQ(referencedNames(read), c.referenced);
        ClearCurrentError();
    }
}

TEST_F(SQLExpressionFieldTest, DamagedRecordsFailWithAStatus)
{
    m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::CurrencyType);
    struct Case {
        const char* what;
        Bytes bytes;
        uint32_t expected;
    };
    // Version 0x701 is one above the 0x700 that loads in the test before, so it sits right at the
    // limit. The other row starts with a stop tag, where the search for the record has to end with
    // a status of its own.
    std::vector<Case> cases = {
        {"newer version", handWrittenRecord(m_report, 0x701, {0}), Status::BadVersion},
        {"stop tag first", writeRecords(ArchiveKind::plain, &m_report,
                               [](CSRecordArchive& archive) {
                                   uint32_t status = archive.beginRecord(RecordFormat::StopTag, 0x700, 1);
                                   return status ? status : archive.endRecord();
                               }),
            Status::TslvRecordNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto reader = readerOf(ArchiveKind::plain, &m_report, c.bytes);
        RDSQLExpressionFieldDefinition* read = nullptr;
        RDFieldDefinitionReferenceList references;
        EXPECT_EQ(RDSQLExpressionFieldDefinition::createSQLExpressionFromArchive(*reader, m_report.fields, read,
                      references),
            c.expected);
        // A failed load hands out no field, so the caller has nothing to delete.
        EXPECT_EQ(read, nullptr);
        ClearCurrentError();
    }
}

TEST_F(SQLExpressionFieldTest, ATruncatedRecordFailsWithoutQueuedReferences)
{
    m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::CurrencyType);
    const Bytes whole = handWrittenRecord(m_report, 0x700, {0, 0});
    // Every cut within record 129 (the sentinel's own bytes excluded).
    for (size_t cut = 1; cut + 7 < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
        RDSQLExpressionFieldDefinition* read = nullptr;
        RDFieldDefinitionReferenceList references;
        EXPECT_NE(RDSQLExpressionFieldDefinition::createSQLExpressionFromArchive(*reader, m_report.fields, read,
                      references),
            Status::Ok);
        EXPECT_EQ(read, nullptr);
        // A cut can fall after the first reference has been read. That one must be taken off the
        // list again, as its owner no longer exists and resolving it would use a dangling pointer.
        EXPECT_EQ(references.getSize(), 0);
        ClearCurrentError();
    }
}

TEST_F(SQLExpressionFieldTest, TheIdentityIsKindNameAndText)
{
    RDSQLExpressionFieldDefinition* field = addExpression(u"Margin", u"{Orders.Amount} * 2");
    LegacyBytes bytes([&](CSArchive& archive) { return field->writeIdentity(archive); });
    EXPECT_EQ(bytes.read([](CSArchive& archive) {
        uint16_t kind = 0;
        CString name;
        CString text;
        // The values are read in the order they were written. Each read depends on the one before,
        // so the first failure is the status returned.
        uint32_t status = archive.readWordSafe(kind);
        if (!status)
            status = archive.readStringSafe(name);
        if (!status)
            status = archive.readStringSafe(text);
        EXPECT_EQ(kind, RDFieldDefinition::SQLExpressionKind);
        // The identity has the plain name, without the percent sign the formula name puts in
        // front.
        EXPECT_EQ(name, CString(u"Margin"));
        EXPECT_EQ(text, CString(u"{Orders.Amount} * 2"));
        return status;
    }),
        Status::Ok);
}

} // namespace
