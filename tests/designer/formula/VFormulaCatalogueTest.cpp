// The catalogue tables as the trees take them: their sizes, the rows the
// trees and the help depend on, the differences of the Basic syntax, and
// that every function a row inserts is one the formula language knows by
// the row's id.
#include "designer/formula/VFormulaCatalogue.h"

#include "formula/names/FormulaNameTables.h"
#include "platform/mfc/core/CString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the catalogue tables against literal expectations. Helpers gather the tables as spans,
// find a row by caption and level, or list the level 1 captions in order. The tests then compare
// sizes, captions, help numbers and inserted texts, and the last one takes the name out of each
// inserted text and looks it up in the formula language's name tables. A table is a flat list of
// rows in tree order, where a row's level alone gives its depth. Syntax 1 is Basic, 0 the other
// one.
struct CatalogueTestTable {
    const char* name;
    std::span<const VCatalogueRow> rows;
    // The expected number of rows, written by hand and not measured, so adding or removing a
    // catalogue row means changing it here.
    size_t size;
};

std::vector<CatalogueTestTable> catalogueTestTables()
{
    // The SQL operators and the alerts take no syntax, so they stand here once; the functions and
    // operators stand once for each syntax.
    return {{"functions", VFunctionCatalogue(0), 547}, {"Basic functions", VFunctionCatalogue(1), 537},
            {"operators", VOperatorCatalogue(0), 97},  {"Basic operators", VOperatorCatalogue(1), 105},
            {"SQL operators", VSqlOperatorCatalogue(), 11}, {"alerts", VAlertCatalogue(), 4}};
}

std::vector<std::span<const VCatalogueRow>> catalogueTestConstantTables()
{
    std::vector<std::span<const VCatalogueRow>> tables;
    // The loop counts on the kinds being numbered without gaps from 0 with ReadingOrder last. A
    // kind placed after ReadingOrder would not be visited by the tests that use this list.
    for (int32_t table = 0; table <= static_cast<int32_t>(VConstantTable::ReadingOrder); ++table)
        tables.push_back(VConstantCatalogue(static_cast<VConstantTable>(table), 0));
    // The colours are the one kind also taken in Basic, where the row is RGB (red, green, blue)
    // instead of Color (red, green, blue).
    tables.push_back(VConstantCatalogue(VConstantTable::Color, 1));
    return tables;
}

// The first row of the caption at the level (any level for -1); null when there is none.
const VCatalogueRow* catalogueTestFind(std::span<const VCatalogueRow> rows, std::u16string_view caption,
                                       int level = -1)
{
    for (const VCatalogueRow& row : rows) {
        // Compares characters, not addresses, so case, blanks and punctuation in the caption must
        // match exactly. The level matters where a caption stands twice: Rnd is a row at level 2
        // and another at level 3.
        if (row.caption == caption && (level < 0 || row.level == level))
            return &row;
    }
    return nullptr;
}

std::vector<std::u16string> catalogueTestCategories(std::span<const VCatalogueRow> rows)
{
    std::vector<std::u16string> captions;
    for (const VCatalogueRow& row : rows) {
        // Order and repeats are kept, so comparing the result with a list finds a missing, an
        // extra and a moved category alike.
        if (row.level == 1)
            captions.emplace_back(row.caption);
    }
    return captions;
}

TEST(VFormulaCatalogueTest, EveryTableHasItsRowsWithTheRootFirst)
{
    for (const CatalogueTestTable& table : catalogueTestTables()) {
        EXPECT_EQ(table.rows.size(), table.size) << table.name;
        for (size_t i = 0; i < table.rows.size(); ++i) {
            const VCatalogueRow& row = table.rows[i];
            ASSERT_NE(row.caption, nullptr) << table.name << " row " << i;
            // A row that inserts nothing holds an empty text, not null; later tests read its first
            // character without asking.
            ASSERT_NE(row.insertedText, nullptr) << table.name << " row " << i;
            EXPECT_LE(row.level, 3) << table.name << " row " << i;
            if (i > 0) {
                // Going down the tree takes one step at a time, while going back up may take
                // several. After a row at level 1 a row at level 2 passes, but one at level 3
                // fails because 3 is more than 1 + 1. The first row has no predecessor to compare
                // with.
                EXPECT_LE(row.level, table.rows[i - 1].level + 1) << "no level is skipped: " << table.name << " " << i;
            }
        }
    }
    const std::vector<std::span<const VCatalogueRow>> constants = catalogueTestConstantTables();
    // Kinds 0 to 26 give 27 tables, and the Basic colours make 28. The number fails when the
    // enumeration grows before ReadingOrder, which calls for a look at the size limits below.
    EXPECT_EQ(constants.size(), 28u) << "27 kinds, the colours in both syntaxes";
    for (std::span<const VCatalogueRow> table : constants) {
        EXPECT_GE(table.size(), 3u);
        EXPECT_LE(table.size(), 19u);
        EXPECT_EQ(table.front().level, 1);
        EXPECT_EQ(table.front().image, 1);
    }
    EXPECT_EQ(VFunctionCatalogue(0).front().textId, 17518u);
    EXPECT_EQ(VOperatorCatalogue(1).front().textId, 17517u);
}

TEST(VFormulaCatalogueTest, TheCategoriesComeInTheirOrder)
{
    // One list serves both syntaxes: Basic has ten function rows fewer, 537 against 547, but the
    // same 13 categories in the same order.
    const std::vector<std::u16string> functions = {u"Math", u"Summary", u"Financial", u"Strings", u"Date and Time",
        u"Date Ranges", u"Arrays", u"Ranges", u"Type Conversion", u"Programming Shortcuts", u"Evaluation Time",
        u"Print State", u"Document Properties"};
    EXPECT_EQ(catalogueTestCategories(VFunctionCatalogue(0)), functions);
    EXPECT_EQ(catalogueTestCategories(VFunctionCatalogue(1)), functions);
    EXPECT_EQ(catalogueTestCategories(VOperatorCatalogue(0)),
              (std::vector<std::u16string>{u"Arithmetic", u"Conversion", u"Comparisons", u"Strings", u"Ranges",
                                           u"Boolean", u"Arrays", u"Pattern", u"Control Structures", u"Other",
                                           u"Scope", u"Variable Declarations"}));
    // Basic has no Conversion category and ends with formula instead, so both syntaxes have 12
    // categories and a mere count would not tell them apart.
    EXPECT_EQ(catalogueTestCategories(VOperatorCatalogue(1)),
              (std::vector<std::u16string>{u"Arithmetic", u"Comparisons", u"Strings", u"Ranges", u"Boolean",
                                           u"Arrays", u"Pattern", u"Control Structures", u"Other", u"Scope",
                                           u"Variable Declarations", u"formula"}));
    EXPECT_EQ(catalogueTestCategories(VSqlOperatorCatalogue()),
              (std::vector<std::u16string>{u"Arithmetic", u"Strings"}));
}

TEST(VFormulaCatalogueTest, AnchorRowsCarryTheirHelpNumbers)
{
    struct Case {
        int32_t syntax;
        const char16_t* caption;
        // The level picks the row where a name heads a group: Sum at level 2 has help number 28,
        // while Sum (fld) at level 3 has 29.
        int level;
        uint32_t help;
    };
    // Zero means the row has no help number of its own. Group rows differ in this: Round at level
    // 2 has 0, but Sum at level 2 has 28 and Type Conversion at level 1 has 405. Abs (x) and Sum
    // keep their numbers in both syntaxes.
    const Case cases[] = {
        {0, u"Abs (x)", 2, 1},           {0, u"Sgn (x)", 2, 2},        {0, u"Round (x)", 3, 4},
        {0, u"Sum", 2, 28},              {0, u"Sum (fld)", 3, 29},     {0, u"Type Conversion", 1, 405},
        {0, u"Remainder (num, denom)", 2, 580}, {0, u"CurrentLXUserName", 2, 576}, {0, u"CurrentLXUserID", 2, 577},
        {1, u"Fix (x)", 3, 9},           {1, u"Len (str)", 2, 243},    {1, u"PreviousValue (fld)", 2, 433},
        {1, u"Abs (x)", 2, 1},           {1, u"Sum", 2, 28},           {0, u"Math", 1, 0},
        {0, u"Round", 2, 0},             {0, u"Date and Time", 1, 0},
    };
    for (const Case& c : cases) {
        const VCatalogueRow* row = catalogueTestFind(VFunctionCatalogue(c.syntax), c.caption, c.level);
        // Must end the test on a missing row, because the next line reads through the pointer.
        ASSERT_NE(row, nullptr) << CString(c.caption).ToUtf8();
        EXPECT_EQ(row->helpNumber, c.help) << CString(c.caption).ToUtf8() << " syntax " << c.syntax;
    }
    const std::span<const VCatalogueRow> alerts = VAlertCatalogue();
    EXPECT_EQ(alerts[1].helpNumber, 572u);
    EXPECT_EQ(alerts[2].helpNumber, 573u);
    EXPECT_EQ(alerts[3].helpNumber, 574u);
    // These two numbers lie outside the block 463 to 571 of the other constants, which is why the
    // range check in the next test names them separately.
    const std::span<const VCatalogueRow> reading = VConstantCatalogue(VConstantTable::ReadingOrder, 0);
    EXPECT_EQ(reading[1].helpNumber, 578u);
    EXPECT_EQ(reading[2].helpNumber, 579u);
}

TEST(VFormulaCatalogueTest, HelpNumbersRiseInTableOrderAndStayInTheirRanges)
{
    for (int32_t syntax : {0, 1}) {
        // Starts again for each syntax, since both tables begin with low numbers such as 1 for Abs
        // (x).
        uint32_t previous = 0;
        for (const VCatalogueRow& row : VFunctionCatalogue(syntax)) {
            // Number 580, the one of Remainder (num, denom), is left out of the order. If it were
            // compared, previous would become 580 and the next row with a smaller number would
            // fail.
            if (row.helpNumber == 0 || row.helpNumber == 580)
                continue;
            // Strictly greater, so two rows of one table sharing a number fail as well as two in
            // the wrong order.
            EXPECT_GT(row.helpNumber, previous) << CString(row.caption).ToUtf8();
            previous = row.helpNumber;
        }
    }
    for (std::span<const VCatalogueRow> table : catalogueTestConstantTables()) {
        // Leaves out the first row, the level 1 row that heads the constants, whose help number is
        // not held to the range.
        for (const VCatalogueRow& row : table.subspan(1)) {
            const bool inRange = (row.helpNumber >= 463 && row.helpNumber <= 571) || row.helpNumber == 578
                                 || row.helpNumber == 579;
            EXPECT_TRUE(inRange) << CString(row.caption).ToUtf8() << " " << row.helpNumber;
        }
    }
    const std::span<const VCatalogueRow> operatorTables[] = {VOperatorCatalogue(0), VOperatorCatalogue(1),
                                                             VSqlOperatorCatalogue()};
    for (std::span<const VCatalogueRow> table : operatorTables) {
        for (const VCatalogueRow& row : table) {
            const bool leaf = row.insertedText[0] != u'\0';
            // Works both ways: a row that inserts text needs a number from 1 to 168, and a row
            // that inserts nothing must not have one. The range overlaps the function numbers,
            // where Abs (x) has 1, so a help number means something only together with its kind of
            // table.
            EXPECT_EQ(leaf, row.helpNumber >= 1 && row.helpNumber <= 168) << CString(row.caption).ToUtf8();
        }
    }
    EXPECT_EQ(catalogueTestFind(VOperatorCatalogue(0), u"if x then y else z")->helpNumber, 70u);
}

TEST(VFormulaCatalogueTest, LeavesInsertTheirTextsWithTheExceptions)
{
    struct Case {
        std::span<const VCatalogueRow> table;
        const char16_t* caption;
        // The '!' marks where the caret goes after the insertion and does not stay in the formula.
        const char16_t* inserted;
    };
    // Inserted texts cannot be derived from captions by one rule, so the exceptions are spelled
    // out. Date(!) has no blank before the parenthesis, one PercentOfSum ends in a blank, Switch
    // leaves room for two arguments though its caption shows four, Pi gains the prefix lm, and
    // WeekDay goes in as Weekday.
    const Case cases[] = {
        {VFunctionCatalogue(0), u"Pi", u"lmPi!"},
        {VFunctionCatalogue(0), u"Sum (fld, condFld, cond)", u"Sum (!, , \"\")"},
        {VFunctionCatalogue(0), u"PercentOfSum (fld, innerCondFld, outerCondFld, outerCond)",
         u"PercentOfSum (!, , , \"\") "},
        {VFunctionCatalogue(0), u"PercentOfSum (fld, innerCondFld, innerCond, outerCondFld, outerCond)",
         u"PercentOfSum (!, , \"\", , \"\")"},
        {VFunctionCatalogue(0), u"ToWords (x, #places, formtype)", u"ToWords (!, ,)"},
        {VFunctionCatalogue(0), u"Date (dateTime)", u"Date(!)"},
        {VFunctionCatalogue(0), u"Time (dateTime)", u"Time(!)"},
        {VFunctionCatalogue(0), u"MakeArray (x, ...)", u"MakeArray (!)"},
        {VFunctionCatalogue(0), u"CCur (number, currency or string)", u"CCur (!)"},
        {VFunctionCatalogue(0), u"Choose (index, choice1,  ...)", u"Choose (!, )"},
        {VFunctionCatalogue(0), u"Switch (expr1, value1, expr2, value2, ...)", u"Switch (!, )"},
        {VFunctionCatalogue(0), u"Sunday", u"lmSunday!"},
        {VFunctionCatalogue(0), u"on any change.", u"\"any change\"!"},
        {VFunctionCatalogue(0), u"for each two weeks.", u"\"biweekly\"!"},
        {VFunctionCatalogue(0), u"for AM/PM.", u"\"by AMPM\"!"},
        {VFunctionCatalogue(0), u"Rnd (seed)", u"Rnd (!)"},
        {VFunctionCatalogue(0), u"Calendar3rdQtr", u"Calendar3rdQtr!"},
        {VFunctionCatalogue(0), u"Rate (nPeriods, payment, presentValue, futureValue, type, guess)",
         u"Rate (!, , , , , )"},
        {VFunctionCatalogue(1), u"WeekDay (date)", u"Weekday (!)"},
        {VFunctionCatalogue(1), u"WeekDay (date, firstDayOfWeek)", u"Weekday (!, )"},
        {VFunctionCatalogue(1), u"Array (x, ...)", u"Array (!)"},
        {VFunctionCatalogue(1), u"Fix (x, #places)", u"Fix (!, )"},
        {VConstantCatalogue(VConstantTable::FontStyle, 0), u"Bold", u"lmBold"},
        {VConstantCatalogue(VConstantTable::Color, 0), u"Color (red, green, blue)", u"Color (!, , )"},
        {VConstantCatalogue(VConstantTable::Color, 1), u"RGB (red, green, blue)", u"RGB (!, , )"},
        {VConstantCatalogue(VConstantTable::ReadingOrder, 0), u"Right To Left", u"lmRightToLeftTextReadingOrder!"},
        {VOperatorCatalogue(0), u"Integer divide ( x \\ y )", u" \\ !"},
        {VOperatorCatalogue(0), u"Insert Empty String ( \"\" )", u"\"!\""},
        {VOperatorCatalogue(0), u"select x case a : y default : z", u"select ! case  :  default: "},
        {VOperatorCatalogue(0), u"BooleanVar x := y;", u"booleanVar ! := ;"},
        {VOperatorCatalogue(0), u"StringVar range x := y to z;", u"stringVar range !:= to ;"},
        {VOperatorCatalogue(0), u"DateTimeVar arrray x := [y, z, ...];", u"dateTimeVar array ! :=  [,];"},
        {VOperatorCatalogue(0), u"DateTimeVar range array x := [a to c, y to z, ...];",
         u"dateTimeVar range array ! :=  [ to , to ];"},
        {VOperatorCatalogue(1), u"Modulus ( x Mod y )", u" Mod !"},
        {VOperatorCatalogue(1), u"If c1 Then s1 ElseIf c2 Then s2 Else sn End If",
         u"If ! Then \nElseIf Then \nElse \nEnd If"},
        {VOperatorCatalogue(1), u"Do s Loop Until c", u"Do \nLoop Until !"},
        {VOperatorCatalogue(1), u"Dim x () As String Range", u"Dim x() As String Range!"},
        {VOperatorCatalogue(1), u"formula", u"formula !"},
        {VSqlOperatorCatalogue(), u"Modulus ( x % y )", u" % !"},
        {VSqlOperatorCatalogue(), u"Insert Empty String ( '' )", u"'!'"},
    };
    for (const Case& c : cases) {
        const VCatalogueRow* row = catalogueTestFind(c.table, c.caption);
        ASSERT_NE(row, nullptr) << CString(c.caption).ToUtf8();
        // Making a string of the row's text compares characters; two plain pointers would be
        // compared by address.
        EXPECT_EQ(std::u16string(row->insertedText), c.inserted) << CString(c.caption).ToUtf8();
    }
    // Rnd needs the level, since the level 3 row inserts the call without a seed and the level 2
    // row is another one with the same caption.
    EXPECT_EQ(std::u16string(catalogueTestFind(VFunctionCatalogue(0), u"Rnd", 3)->insertedText), u"Rnd!");
    EXPECT_EQ(catalogueTestFind(VFunctionCatalogue(0), u"Rnd", 2)->textId, 24300u);
    // Each keyword is closed by a semicolon, the last one too.
    EXPECT_EQ(std::u16string(catalogueTestFind(VOperatorCatalogue(0), u"if x then y else z")->keywords),
              u"if;then;else;");
}

TEST(VFormulaCatalogueTest, TheBasicSyntaxDiffersOnlyInItsOwnRows)
{
    const std::span<const VCatalogueRow> basic = VFunctionCatalogue(1);
    const std::span<const VCatalogueRow> first = VFunctionCatalogue(0);
    // Searched at level 2 alone, so a row of the same caption at another level would not count.
    for (const char16_t* gone : {u"Truncate", u"Date", u"Time", u"DateTime", u"DayOfWeek"})
        EXPECT_EQ(catalogueTestFind(basic, gone, 2), nullptr) << CString(gone).ToUtf8();
    for (const char16_t* gone : {u"Length (str)", u"TrimLeft (str)", u"MakeArray (x, ...)", u"Previous (fld)"})
        EXPECT_EQ(catalogueTestFind(basic, gone), nullptr) << CString(gone).ToUtf8();
    // Only their absence from the first syntax is checked here; that Basic has them shows in the
    // inserted texts of Fix (x, #places) and WeekDay (date).
    for (const char16_t* own : {u"Fix", u"WeekDay"})
        EXPECT_EQ(catalogueTestFind(first, own, 2), nullptr) << CString(own).ToUtf8();
    for (const char16_t* own : {u"Len (str)", u"LTrim (str)", u"RTrim (str)", u"UCase (str)", u"LCase (str)",
                                u"IsNumeric (str)", u"NextValue (fld)"}) {
        EXPECT_NE(catalogueTestFind(basic, own), nullptr) << CString(own).ToUtf8();
        EXPECT_EQ(catalogueTestFind(first, own), nullptr) << CString(own).ToUtf8();
    }
    // The constants folders of the date functions show the icon in the first syntax only.
    for (const char16_t* folder : {u"First Day of Week Constants", u"First Week of Year Constants"}) {
        EXPECT_EQ(catalogueTestFind(first, folder)->image, 1);
        EXPECT_EQ(catalogueTestFind(basic, folder)->image, -1);
    }
    EXPECT_EQ(catalogueTestFind(first, u"Boolean Conditions")->image, 1);
    // Having rows below it does not give a row the icon: Boolean Conditions has image 1, while
    // Sum, which heads its own variants, has -1.
    EXPECT_EQ(catalogueTestFind(first, u"Sum", 2)->image, -1);
    EXPECT_EQ(catalogueTestFind(first, u"Population Variance", 2)->image, -1);
    // The group's caption is written in two words and the function's in one, so neither can be
    // built from the other.
    EXPECT_NE(catalogueTestFind(first, u"PopulationVariance (fld)", 3), nullptr);
}

// A name of the formula language: the inserted text up to its first blank, '(' or '!'.
std::u16string catalogueTestInsertedName(const char16_t* inserted)
{
    const std::u16string text(inserted);
    // With none of the three characters present the search gives npos and the whole text is kept,
    // as for lmBold. "Sum (!, , ...)" gives Sum, "Date(!)" gives Date and "lmPi!" gives lmPi.
    return text.substr(0, text.find_first_of(u" (!"));
}

TEST(VFormulaCatalogueTest, EveryInsertedFunctionIsKnownToTheFormulaLanguageByItsId)
{
    // The operator tables stay out: many of their texts, such as " Mod !", begin with a blank and
    // would yield an empty name.
    std::vector<std::span<const VCatalogueRow>> tables = catalogueTestConstantTables();
    tables.push_back(VFunctionCatalogue(0));
    tables.push_back(VFunctionCatalogue(1));
    tables.push_back(VAlertCatalogue());
    size_t resolved = 0;
    for (std::span<const VCatalogueRow> table : tables) {
        for (const VCatalogueRow& row : table) {
            const bool folder = row.insertedText[0] == u'\0';
            // Only the group conditions insert a quoted word and no function.
            if (folder || row.insertedText[0] == u'"') {
                EXPECT_EQ(row.functionId, -1) << CString(row.caption).ToUtf8();
                continue;
            }
            const CString name(catalogueTestInsertedName(row.insertedText).c_str());
            bool known = false;
            for (const FLNameRow* names : {FLBuiltInFunctionNames, FLBasicAliasNames, FLUnprefixedConstantNames}) {
                const FLNameRow* found = FindNameRow(names, name);
                // One table with the name under the row's id is enough. A name found in another
                // table with a different code does not spoil the match, and a name found nowhere
                // leaves known false.
                known = known || (found && static_cast<int32_t>(found->code) == row.functionId);
            }
            EXPECT_TRUE(known) << CString(row.caption).ToUtf8() << " id " << row.functionId;
            ++resolved;
        }
    }
    // Counts the rows looked up, whether or not they matched, so the test cannot pass by skipping
    // nearly everything as folders or quoted words.
    EXPECT_GT(resolved, 700u);
}

} // namespace
