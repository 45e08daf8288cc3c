// The server function tree of the SQL expression editor: categories with
// functions, each captioned with its arguments and inserted in the escape
// form when the server asks for it; the database layer's failures end the
// build with their status.
#include "designer/formula/VSqlFuncItemSource.h"

#include "database/connections/DBServerFunctionCategory.h"
#include "database/lists/DBDefinitionLists.h"
#include "engines/queryengine/common/QEObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/MissingTool.h"
#include "tests/support/memoryengine/MemoryCollection.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Fills function categories made in memory, builds the tree of server functions from them and
// compares the captions and inserted texts it gives. The fake argument, function and category
// objects answer through the query engine's interfaces, and the fixture's callback wraps each
// category into the list that the item source reads during buildItems. A test therefore sets up
// its categories first and builds afterwards. One test also runs the inserted texts on the SQLite
// ODBC driver through isql, and the last makes first the callback and then a category fail.
class SqlFuncItemSourceArgument final
    : public QEObject<ComInterface<IQEServerFunctionArgument, IID_IQEServerFunctionArgument, IID_IDispatch>> {
public:
    explicit SqlFuncItemSourceArgument(std::u16string name) : m_name(std::move(name)) {}
    HRESULT getName(BSTR* name) override { return HandOutText(m_name, name); }

private:
    std::u16string m_name;
};

class SqlFuncItemSourceFunction final
    : public QEObject<ComInterface<IQEServerFunction, IID_IQEServerFunction, IID_IDispatch>> {
public:
    SqlFuncItemSourceFunction(std::u16string name, LONG flags, std::vector<std::u16string> arguments)
        : m_name(std::move(name)), m_flags(flags),
          m_arguments(ComPtr<MemoryCollection>::adopt(MemoryCollection::create()))
    {
        // The vector is the constructor's own copy, so its strings can be moved out without
        // emptying the caller's.
        for (std::u16string& argument : arguments) {
            auto made = ComPtr<SqlFuncItemSourceArgument>::adopt(new SqlFuncItemSourceArgument(std::move(argument)));
            m_arguments->add(static_cast<IQEServerFunctionArgument*>(made.get()));
        }
    }
    HRESULT getName(BSTR* name) override { return HandOutText(m_name, name); }
    HRESULT getArguments(IQECollection** arguments) override
    {
        // A function made without arguments still hands out a collection, an empty one, so PI and
        // NOW differ by their flags alone.
        return HandOutObject<IQECollection>(m_arguments.get(), arguments);
    }
    HRESULT getFlags(LONG* flags) override { return HandOutNumber(m_flags, flags); }

private:
    std::u16string m_name;
    LONG m_flags;
    ComPtr<MemoryCollection> m_arguments;
};

class SqlFuncItemSourceCategory final
    : public QEObject<ComInterface<IQEServerFunctionCategory, IID_IQEServerFunctionCategory, IID_IDispatch>> {
public:
    explicit SqlFuncItemSourceCategory(std::u16string name)
        : m_name(std::move(name)), m_functions(ComPtr<MemoryCollection>::adopt(MemoryCollection::create()))
    {
    }
    HRESULT getName(BSTR* name) override { return HandOutText(m_name, name); }
    HRESULT getFunctions(IQECollection** functions) override
    {
        // A failure set by a test is returned before the out pointer is touched; getName goes on
        // answering, so the build meets the failure only when it asks for the functions.
        return m_failure != S_OK ? m_failure : HandOutObject<IQECollection>(m_functions.get(), functions);
    }
    void add(std::u16string name, LONG flags, std::vector<std::u16string> arguments)
    {
        auto made = ComPtr<SqlFuncItemSourceFunction>::adopt(
            new SqlFuncItemSourceFunction(std::move(name), flags, std::move(arguments)));
        m_functions->add(static_cast<IQEServerFunction*>(made.get()));
    }
    // Read at each call of getFunctions, so a test may set it after the category has joined the
    // fixture's list.
    HRESULT m_failure = S_OK;

private:
    std::u16string m_name;
    ComPtr<MemoryCollection> m_functions;
};

class SqlFuncItemSourceTest : public ::testing::Test {
protected:
    // Runs while the module member still lives, and keeps an error reported by a failing build
    // from reaching the next test.
    void TearDown() override { ClearCurrentError(); }

    // Registers the category at once and returns a second reference to it, so functions can be
    // added later, up to the build. The order of the calls is the order of the list.
    ComPtr<SqlFuncItemSourceCategory> category(std::u16string name)
    {
        auto made = ComPtr<SqlFuncItemSourceCategory>::adopt(new SqlFuncItemSourceCategory(std::move(name)));
        categories.push_back(made);
        return made;
    }
    // The callback holds the fixture itself and reads failure and categories when it is called,
    // not when it is made. The fixture must outlive any source that may still call it.
    VServerFunctionCategories provider()
    {
        return [this](DBServerFunctionCategoryList& list) -> uint32_t {
            // Leaves before a category is added, so a failing provider gives an empty list along
            // with its status.
            if (failure)
                return ReportError(failure);
            for (const auto& each : categories)
                list.add(new DBServerFunctionCategory(static_cast<IQEServerFunctionCategory*>(each.get())));
            return 0;
        };
    }
    // Caption and inserted text of every item after the root.
    std::vector<std::pair<std::u16string, std::u16string>> items(const VSqlFuncItemSource& source) const
    {
        std::vector<std::pair<std::u16string, std::u16string>> texts;
        // Item 0 is the root "Functions", which the tests check by itself.
        for (int32_t i = 1; i < source.getItems().getSize(); ++i) {
            const VFormulaExampleListItem* item = source.getItems().getItem(i);
            texts.emplace_back(item->getText().str(), item->getFormulaText().str());
        }
        return texts;
    }

    // Declared first so that it is destroyed last, after the categories.
    TestModule module;
    std::vector<ComPtr<SqlFuncItemSourceCategory>> categories;
    uint32_t failure = 0;
};

TEST_F(SqlFuncItemSourceTest, FunctionsAreCaptionedWithTheirArgumentsAndInsertedAsTheServerAsks)
{
    auto numeric = category(u"Numeric");
    // The blanks around ABS test trimming: they show neither in the caption "ABS(number)" nor in
    // the inserted text nor in the user names.
    numeric->add(u" ABS ", DBServerFunction::EscapeSyntax, {u"number"});
    numeric->add(u"MOD", 0, {u"dividend", u"divisor"});
    numeric->add(u"PI", DBServerFunction::EscapeSyntax, {});
    // Without NoArgumentList a function with no arguments keeps its parentheses, as PI() does;
    // with it the bare name is inserted.
    numeric->add(u"NOW", DBServerFunction::EscapeSyntax | DBServerFunction::NoArgumentList, {});
    // An argument without a name still holds its place: the caption shows a blank for it, and the
    // text still gets the caret mark and the ", ".
    numeric->add(u"LEFT", 0, {u"", u"count"});
    category(u"Empty");
    VSqlFuncItemSource source(provider());
    ASSERT_EQ(source.buildItems(), 0u);
    ASSERT_GE(source.getItems().getSize(), 1);
    EXPECT_EQ(source.getItems().getItem(0)->getText(), CString(u"Functions"));
    EXPECT_EQ(source.getImages().front(), -1);
    // Captions are paired with inserted texts; a category inserts nothing. The "!" marks where the
    // caret goes, at the first argument, and each further argument leaves only its ", ", so MOD
    // with two arguments becomes "MOD(!, )".
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"Numeric", u""},
        {u"ABS(number)", u"{fn ABS(!)}"},
        {u"MOD(dividend, divisor)", u"MOD(!, )"},
        {u"PI()", u"{fn PI()}"},
        {u"NOW", u"{fn NOW}"},
        {u"LEFT( , count)", u"LEFT(!, )"},
    };
    EXPECT_EQ(items(source), expected) << "a category without functions is left out";
    // Index 1 is the category Numeric, one level below the root, and index 2 is its first
    // function, ABS.
    EXPECT_EQ(source.getLevels().getAt(1), 1);
    EXPECT_EQ(source.getLevels().getAt(2), 2);
    EXPECT_EQ(source.getImages()[1], VOpItemSourceBase::IconImage);
    EXPECT_TRUE(source.getItems().getItem(2)->isChoosable());
    EXPECT_EQ(source.getItems().getItem(2)->getHelpNumber(), 0u);
    EXPECT_EQ(source.getUserNames(), CString(u" ABS MOD PI NOW LEFT"));
}

// What the SQLite ODBC driver answers, through unixODBC's isql, for a SELECT
// of `sql`; empty when the driver refused it.
std::string answerThroughOdbc(const std::string& sql)
{
    // The text stands inside double quotes for the shell, so single quotes as in 'Lyon' pass
    // through, but it must hold no double quote, dollar sign or backquote. Sending the error
    // output into the pipe lets the search for "ERROR" below see a refusal.
    const std::string command = "printf '%s\\n' \"SELECT " + sql + "\" | isql -b -d'|' -k 'DRIVER=SQLite3;Database=:memory:' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::string();
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe))
        output += buffer;
    (void)pclose(pipe);
    // Drops the line end that isql prints, so that "1" can be compared as it is.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output.find("ERROR") == std::string::npos ? output : std::string();
}

bool odbcDriverInstalled()
{
    FILE* pipe = popen("command -v isql >/dev/null && odbcinst -q -d -n SQLite3 2>/dev/null", "r");
    if (!pipe)
        return false;
    char buffer[256];
    bool listed = false;
    // Reads on to the end even after a match: closing the pipe early could stop the command and
    // change the exit status tested below.
    while (std::fgets(buffer, sizeof(buffer), pipe))
        listed = listed || std::string(buffer).find("SQLite3") != std::string::npos;
    const int status = pclose(pipe);
    // Both are needed: the driver's name in the listing, and a zero status, which the && in the
    // command gives only when isql was found too.
    return listed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An inserted text with its arguments filled in: the first at the caret
// mark, each further one after the ", " the text leaves for it.
std::string filledIn(const std::u16string& inserted, const std::vector<std::string>& arguments)
{
    // Each UTF-16 unit is cut to one char, which holds only for plain ASCII texts such as the ones
    // used here.
    std::string text(inserted.begin(), inserted.end());
    size_t at = text.find('!');
    // For "{fn MOD(!, )}" with 7 and 3, the mark gives way to 7, then the search from behind the 7
    // finds ", " and 3 goes in after it: "{fn MOD(7, 3)}". Since the position moves past each
    // argument, a comma inside one is not taken for a separator. A text without a mark comes back
    // unchanged.
    for (size_t i = 0; i < arguments.size() && at != std::string::npos; ++i) {
        if (i == 0) {
            text.replace(at, 1, arguments[i]);
            at += arguments[i].size();
        } else {
            at = text.find(", ", at);
            if (at == std::string::npos)
                break;
            at += 2;
            text.insert(at, arguments[i]);
            at += arguments[i].size();
        }
    }
    return text;
}

TEST_F(SqlFuncItemSourceTest, EscapedFunctionTextsRunAsTheyAreInsertedOnAnOdbcDriver)
{
    if (!odbcDriverInstalled())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("libsqliteodbc and unixodbc (isql and the SQLite3 ODBC driver)");
    struct Case {
        const char16_t* name;
        std::vector<std::u16string> argumentNames;
        std::vector<std::string> arguments;
        std::string answer;
    };
    // Answers are compared as text, so the form counts as well as the value: 7 modulo 3 must come
    // back as "1.0", not "1".
    const std::vector<Case> cases = {
        {u"ABS", {u"number"}, {"-1"}, "1"},
        {u"MOD", {u"dividend", u"divisor"}, {"7", "3"}, "1.0"},
        {u"ROUND", {u"number", u"places"}, {"2.345", "1"}, "2.3"},
        {u"LENGTH", {u"string"}, {"'Lyon'"}, "4"},
    };
    auto numeric = category(u"Numeric");
    for (const Case& each : cases)
        numeric->add(each.name, DBServerFunction::EscapeSyntax, each.argumentNames);
    VSqlFuncItemSource source(provider());
    ASSERT_EQ(source.buildItems(), 0u);
    const auto texts = items(source);
    // One item more than the cases, because the category Numeric comes before its functions; case
    // i is therefore found at texts[i + 1].
    ASSERT_EQ(texts.size(), cases.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string sql = filledIn(texts[i + 1].second, cases[i].arguments);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(sql.rfind("{fn ", 0), 0u) << sql;
        EXPECT_EQ(answerThroughOdbc(sql), cases[i].answer) << sql;
    }
    // Shows that a refused function gives the empty string, which none of the answers above
    // equals.
    EXPECT_EQ(answerThroughOdbc("{fn NO_SUCH_FUNCTION(1)}"), std::string()) << "the driver's refusal is seen";
}

TEST_F(SqlFuncItemSourceTest, TheDatabaseLayersFailureEndsTheBuild)
{
    failure = 31815;
    VSqlFuncItemSource unavailable(provider());
    EXPECT_EQ(unavailable.buildItems(), 31815u);
    EXPECT_EQ(unavailable.getItems().getSize(), 1) << "only the root was added";

    failure = 0;
    auto failing = category(u"Strings");
    // The provider succeeds this time and the category is in the list, so the failure can come
    // only from reading its functions.
    failing->m_failure = E_ACCESSDENIED;
    VSqlFuncItemSource broken(provider());
    EXPECT_NE(broken.buildItems(), 0u);
}

} // namespace
