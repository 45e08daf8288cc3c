// The name tables checked row by row against one transcription of the
// language's vocabulary: each line below is a family of "name code" items
// (aliases joined by " / "), written as the language's reference lists
// them, and every item must be found, with its code, in its table, which
// must hold nothing else.
#include "formula/names/FormulaNameTables.h"
#include "formula/names/FormulaReservedWords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Aliases become separate rows with the same code, so a code can occur more than once in a list.
struct TranscribedRow {
    std::string name;
    uint32_t code;
};

// Splits each family at ", " into items and each item at its last space into names and code, then
// gives every alias its own row. "Truncate / Fix 87" yields {Truncate, 87} and {Fix, 87}, in that
// order. Order is kept throughout, which the test of the unprefixed constants relies on.
std::vector<TranscribedRow> readFamilies(std::initializer_list<const char*> families)
{
    std::vector<TranscribedRow> rows;
    for (const char* family : families) {
        const std::string text(family);
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find(", ", at);
            if (end == std::string::npos)
                end = text.size();
            const std::string item = text.substr(at, end - at);
            // The search runs from the end because an item with aliases has spaces between its
            // names too. Only the last space stands before the code.
            const size_t space = item.rfind(' ');
            // An item without a number makes stoul throw, so a slip in the transcription ends the
            // test instead of passing as code 0.
            const uint32_t code = static_cast<uint32_t>(std::stoul(item.substr(space + 1)));
            std::string names = item.substr(0, space);
            size_t from = 0;
            for (;;) {
                const size_t slash = names.find(" / ", from);
                rows.push_back({names.substr(from, slash == std::string::npos ? std::string::npos : slash - from), code});
                if (slash == std::string::npos)
                    break;
                // Moves past the three characters of " / " to the next alias.
                from = slash + 3;
            }
            // After the last item this lands beyond the end of the text, which is what ends the
            // loop.
            at = end + 2;
        }
    }
    return rows;
}

// Equal counts and a hit for every row together mean that the table holds nothing else, as long as
// no name is repeated in the rows. An extra table row would break the count, and a replaced one
// would break a lookup.
void expectTableHolds(const FLNameRow* table, const std::vector<TranscribedRow>& rows, const char* what)
{
    EXPECT_EQ(CountNameRows(table), rows.size()) << what;
    for (const TranscribedRow& row : rows) {
        const CString name = CString::FromUtf8(row.name);
        const FLNameRow* found = FindNameRow(table, name);
        // A missing name ends this helper, since the next lines read the row. The calling test
        // carries on with its own checks.
        ASSERT_NE(found, nullptr) << what << ": " << row.name;
        EXPECT_EQ(found->code, row.code) << what << ": " << row.name;
        // FindNameRow ignores case, so the spelling needs a check of its own.
        EXPECT_EQ(CString(found->name), name) << what << ": spelled " << row.name;
        CString upper = name;
        // The pointers are compared, not the codes: capitals must lead to the very same row, not
        // to an alias with an equal code.
        EXPECT_EQ(FindNameRow(table, upper.MakeUpper()), found) << what << ": " << row.name << " in capitals";
    }
}

TEST(FormulaNameTablesTest, BuiltInFunctionsMatchTheTranscription)
{
    // A comma outside the quotes starts a new family, while neighbouring literals are joined into
    // one. A literal that continues on the next line must therefore end in ", ", or the items on
    // both sides of the seam would run together.
    const std::vector<TranscribedRow> rows = readFamilies({
    "BeforeReadingRecords 0, WhileReadingRecords 1, WhilePrintingRecords 2, EvaluateAfter 3, "
    "PreviousIsNull 6, IsNull 7, NextIsNull 8, InRepeatedGroupHeader 9, OnFirstRecord 10, "
    "OnLastRecord 11, DrillDownGroupLevel 12",
    "Remainder 13, Abs 14, Int 15, Sgn 16, lmPi 17, Sin 18, Cos 19, Tan 20, Atn 21, Sqr 22, Exp 23, "
    "Log 24, Rnd 25, Roman 26",
    "DDB 27, FV 28, IPmt 29, IRR 30, MIRR 31, NPer 32, NPV 33, Pmt 34, PPmt 35, PV 36, Rate 37, "
    "SLN 38, SYD 81",
    "DB 39, Effect 40, Nominal 41, CUMIPMT 42, CUMPRINC 43, FVSchedule 44, IntRate 45, CoupDayBS 46, "
    "CoupDaysNC 47, CoupDays 48, CoupNCD 49, CoupPCD 50, CoupNum 51, DollarFR 52, DollarDE 53, "
    "ISPMT 54, XIRR 55, XNPV 56, DISC 57, TBillEq 58, TBillPrice 59, TBillYield 60, ACCRINT 61, "
    "ACCRINTM 62, DAYS360 63, Received 64, Duration 65, MDuration 66, Price 67, PriceDisc 68, "
    "PriceMat 69, Yield 70, YieldDisc 71, YieldMat 72, YearFrac 73, AmorLINC 74, AmorDEGRC 75, "
    "VDB 76, OddFPrice 77, OddFYield 78, OddLPrice 79, OddLYield 80",
    "Choose 82, IIf 83, Switch 84, MakeArray 85",
    "Round 86, Truncate / Fix 87",
    "HasLowerBound 88, HasUpperBound 89, IncludesLowerBound 90, IncludesUpperBound 91",
    "Sum 92, Average 93, StdDev 94, PopulationStdDev 95, Variance 96, PopulationVariance 97, "
    "Maximum 98, Minimum 99, Count 100, DistinctCount 101",
    "Correlation 102, Covariance 103, WeightedAverage 104, Median 105, PthPercentile 106, "
    "NthLargest 107, NthSmallest 108, Mode 109, NthMostFrequent 110, PercentOfSum 111, "
    "PercentOfAverage 112, PercentOfMaximum 113, PercentOfMinimum 114, PercentOfCount 115, "
    "PercentOfDistinctCount 116",
    "CDate / DateValue 117, CTime / TimeValue 118, CDateTime / DateTimeValue 119, IsDate 120, "
    "IsTime 121, IsDateTime 122, MonthName 123, WeekdayName 124, DateAdd 125, DateDiff 126, "
    "DatePart 127, DateSerial 128, TimeSerial 129, Timer 130",
    "lmUseSystem 131, lmSunday 132, lmMonday 133, lmTuesday 134, lmWednesday 135, lmThursday 136, "
    "lmFriday 137, lmSaturday 138, lmFirstJan1 139, lmFirstFourDays 140, lmFirstFullWeek 141",
    "Hour 142, Minute 143, Second 144, CurrentTime / PrintTime 145, "
    "CurrentDate / Today / PrintDate 146, CurrentDateTime 147, Year 148, Month 149, Day 150, "
    "DayOfWeek / Weekday 151",
    "Length / Len 152, TrimLeft / LTrim 153, TrimRight / RTrim 154, UpperCase / UCase 155, "
    "LowerCase / LCase 156, ProperCase 157, IsNumeric / NumericText 158, ToNumber / CDbl 159, "
    "CCur 160, ToText / CStr 161, CBool 162, ToWords 163, ReplicateString 164, Mid 165, InStr 166, "
    "Space 167, StrCmp 168, Trim 169, Left 170, Right 171, Filter 172, Replace 173, Join 174, "
    "Split 175, UBound 176, InStrRev 177, StrReverse 178, Val 179, Chr 180, ChrW 181, Asc 182, "
    "AscW 183",
    "NextNBusinessDays 184, IsBusinessDay 185",
    "WeekToDateFromSun 186, MonthToDate 187, YearToDate 188, Last7Days 189, Last4WeeksToSun 190, "
    "LastFullWeek 191, LastFullMonth 192, AllDatesToToday 193, AllDatesToYesterday 194, "
    "AllDatesFromToday 195, AllDatesFromTomorrow 196, Aged0To30Days 197, Aged31To60Days 198, "
    "Aged61To90Days 199, Over90Days 200, Next30Days 201, Next31To60Days 202, Next61To90Days 203, "
    "Next91To365Days 204, Calendar1stQtr 205, Calendar2ndQtr 206, Calendar3rdQtr 207, "
    "Calendar4thQtr 208, Calendar1stHalf 209, Calendar2ndHalf 210, LastYearMTD 211, LastYearYTD 212",
    "lmBlack 213, lmMaroon 214, lmGreen 215, lmOlive 216, lmNavy 217, lmPurple 218, lmTeal 219, "
    "lmGray 220, lmSilver 221, lmRed 222, lmLime 223, lmYellow 224, lmBlue 225, lmFuchsia 226, "
    "lmAqua 227, lmWhite 228, lmNoColor 229, Color / RGB 230",
    "lmDefaultHorAligned 231, lmLeftAligned 232, lmRightAligned 233, lmCenteredHorizontally 234, "
    "lmJustified 235, lmDefaultVerAligned 236, lmTopAligned 237, lmBottomAligned 238, "
    "lmCenteredVertically 239, lmNoLine 240, lmSingleLine 241, lmDoubleLine 242, lmDashedLine 243, "
    "lmDottedLine 244, lmDateThenTime 245, lmTimeThenDate 246, lmDateOnly 247, lmTimeOnly 248, "
    "lmYearMonthDay 249, lmMonthDayYear 250, lmDayMonthYear 251, lmShortYear 252, lmLongYear 253, "
    "lmNoYear 254, lmNumericMonth 255, lmLeadingZeroMonth 256, lmShortMonth 257, lmLongMonth 258, "
    "lmNoMonth 259, lmNumericDay 260, lmLeadingZeroDay 261, lmNoDay 262, lmNoLeadingDay 263, "
    "lmShortLeadingDay 264, lmLongLeadingDay 265, lmWindowsLong 266, lmWindowsShort 267, "
    "lmCustom 268, lmTwelveHour 269, lmTwentyFourHour 270, lmNoHour 271, lmLeadingZeroHour 272, "
    "lmNumericHour 273, lmNoMinute 274, lmLeadingZeroMinute 275, lmNumericMinute 276, lmNoSecond 277, "
    "lmLeadingZeroSecond 278, lmNumericSecond 279, lmAMPMBefore 280, lmAMPMAfter 281, "
    "lmTrueOrFalse 282, lmTOrF 283, lmYesOrNo 284, lmYOrN 285, lmOneOrZero 286, lmNoNegativeSign 287, "
    "lmLeadingMinus 288, lmTrailingMinus 289, lmBracketedNegatives 290, "
    "lmLeadingCurrencyInsideNegative 291, lmLeadingCurrencyOutsideNegative 292, "
    "lmTrailingCurrencyInsideNegative 293, lmTrailingCurrencyOutsideNegative 294, "
    "lmNoCurrencySymbol 295, lmFixedCurrencySymbol 296, lmFloatingCurrencySymbol 297, "
    "lmUninterpretedText 298, lmRTFText 299, lmHTMLText 300, lmShortDayOfWeek 301, "
    "lmLongDayOfWeek 302, lmNoDayOfWeek 303, lmLeadingDayOfWeek 304, lmTrailingDayOfWeek 305, "
    "lmDayOfWeekNotEnclosed 306, lmDayOfWeekInParentheses 307, lmDayOfWeekInFWParentheses 308, "
    "lmDayOfWeekInSquareBrackets 309, lmDayOfWeekInFWSquareBrackets 310, lmShortEra 311, "
    "lmLongEra 312, lmNoEra 313, lmGregorianCalendar 314, lmGregorianEnglishCalendar 315, "
    "lmJapaneseCalendar 316, lmRegular 317, lmBold 318, lmItalic 319, lmBoldItalic 320, "
    "lmLeftToRightTextReadingOrder 348, lmRightToLeftTextReadingOrder 349",
    "DefaultAttribute 321, CurrentFieldValue 322, GridRowColumnValue 323",
    "ModificationDate 324, ModificationTime 325, DataDate 326, DataTime 327, PageNumber 328, "
    "TotalPageCount 329, RecordNumber 330, GroupNumber 331, ReportTitle 332, ReportComments 333, "
    "GroupName 334, RecordSelection 335, GroupSelection 336, Filename 337, FileAuthor 338, "
    "FileCreationDate 339, PageNofM 340, IsAlertEnabled 341, IsAlertTriggered 342, AlertMessage 343, "
    "CurrentLXUserName 346, CurrentLXUserID 347",
    });
    expectTableHolds(FLBuiltInFunctionNames, rows, "functions");
    std::set<uint32_t> ids;
    for (const TranscribedRow& row : rows)
        ids.insert(row.code);
    // Ids run from 0 to 349 with four left out, which makes 346. The other 17 rows are aliases,
    // such as Today and PrintDate for 146.
    EXPECT_EQ(rows.size(), 363u);
    EXPECT_EQ(ids.size(), 346u);
    // Ids 4 and 5 are reached through Previous and Next in the table of unprefixed constants, not
    // through this one.
    EXPECT_EQ(ids.count(4) + ids.count(5) + ids.count(344) + ids.count(345), 0u);
}

TEST(FormulaNameTablesTest, KeywordTablesMatchTheTranscription)
{
    // These codes are token codes, not function ids, so the two ranges overlap: 23 is the keyword
    // dateVar here, but the function Sqr is 23 among the functions... each number has meaning only
    // within its table.
    expectTableHolds(FLDeclaratorNames,
                     readFamilies({"numberVar 20, currencyVar 21, booleanVar 22, dateVar 23, timeVar 24, "
                                   "dateTimeVar 25, stringVar 26, array 28, default 84"}),
                     "declarators");
    expectTableHolds(FLBasicKeywords,
                     readFamilies({"dim 18, as 19, number 20, double 20, currency 21, boolean 22, date 23, time 24, "
                                   "let 86, dateTime 25, string 26, elseIf 71, end 72, until 76, wend 79, next 80, "
                                   "rem 85, call 87"}),
                     "Basic keywords");
    // The underscores belong to the words: to, _to, to_ and _to_ are four keywords with codes 47
    // to 50, and a lookup must not take one for another.
    expectTableHolds(FLCommonKeywords,
                     readFamilies({"shared 15, global 16, local 17, range 27, not 37, to 47, _to 48, to_ 49, _to_ 50, "
                                   "upTo 51, upTo_ 52, then 69, optional 13, upFrom 53, upFrom_ 54, is 55, in 56, "
                                   "and 63, or 64, xor 65, eqv 66, imp 67, mod 42, if 68, else 70, option 9, do 73, "
                                   "for 74, while 75, exit 78, step 81, select 82, case 83, startsWith 91, like 90, "
                                   "redim 92, preserve 93, function 12, loop 77"}),
                     "common keywords");
    // The codes here are the values of the words, 1 or 0, so Yes and True cannot be told apart
    // afterwards.
    expectTableHolds(FLBooleanNames, readFamilies({"True 1, False 0, Yes 1, No 0"}), "booleans");
    // These codes are function ids: Array stands for MakeArray, 85, although the declarator table
    // lists the same word with code 28. Which meaning applies depends on the table that is
    // searched.
    expectTableHolds(FLBasicAliasNames, readFamilies({"Array 85, PreviousValue 4, NextValue 5"}), "Basic aliases");
}

TEST(FormulaNameTablesTest, UnprefixedConstantsShareTheIdsOfTheirPrefixedNames)
{
    std::vector<TranscribedRow> rows = readFamilies({"Date 117, Time 118, DateTime 119, Previous 4, Next 5"});
    // The order is part of the check, because the last loop compares position by position. It is
    // not quite the order of the ids: LongYear, 253, stands before ShortYear, 252.
    const char* const prefixed[] = {
        "Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray", "Silver", "Red", "Lime", "Yellow",
        "Blue", "Fuchsia", "Aqua", "White", "NoColor", "DefaultHorAligned", "LeftAligned", "RightAligned",
        "CenteredHorizontally", "Justified", "DefaultVerAligned", "TopAligned", "BottomAligned",
        "CenteredVertically", "NoLine", "SingleLine", "DoubleLine", "DashedLine", "DottedLine", "DateThenTime",
        "TimeThenDate", "DateOnly", "TimeOnly", "YearMonthDay", "MonthDayYear", "DayMonthYear", "LongYear",
        "ShortYear", "NoYear", "NumericMonth", "LeadingZeroMonth", "ShortMonth", "LongMonth", "NoMonth",
        "NumericDay", "LeadingZeroDay", "NoDay", "NoLeadingDay", "ShortLeadingDay", "LongLeadingDay",
        "WindowsLong", "WindowsShort", "Custom", "TwelveHour", "TwentyFourHour", "NoHour", "LeadingZeroHour",
        "NumericHour", "NoMinute", "LeadingZeroMinute", "NumericMinute", "NoSecond", "LeadingZeroSecond",
        "NumericSecond", "AMPMBefore", "AMPMAfter", "NoNegativeSign", "LeadingMinus", "TrailingMinus",
        "BracketedNegatives", "TrueOrFalse", "TOrF", "YesOrNo", "YOrN", "OneOrZero",
        "LeadingCurrencyInsideNegative", "LeadingCurrencyOutsideNegative", "TrailingCurrencyInsideNegative",
        "TrailingCurrencyOutsideNegative", "NoCurrencySymbol", "FixedCurrencySymbol", "FloatingCurrencySymbol",
        "ShortDayOfWeek", "LongDayOfWeek", "NoDayOfWeek", "LeadingDayOfWeek", "TrailingDayOfWeek", "ShortEra",
        "LongEra", "NoEra", "GregorianCalendar", "GregorianEnglishCalendar", "JapaneseCalendar"};
    for (const char* name : prefixed) {
        // The expected code is taken from the prefixed row instead of being written again: "Red"
        // looks up "lmRed" and gets 222. The built-in function test pins those codes to numbers.
        const FLNameRow* row = FindNameRow(FLBuiltInFunctionNames, CString::FromUtf8(std::string("lm") + name));
        ASSERT_NE(row, nullptr) << name;
        rows.push_back({name, row->code});
    }
    // Five rows with written codes and 95 looked-up ones. The total catches a name dropped from
    // the list above.
    EXPECT_EQ(rows.size(), 100u);
    expectTableHolds(FLUnprefixedConstantNames, rows, "unprefixed constants");
    // The table is in the transcription's order.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(CString(FLUnprefixedConstantNames[i].name), CString::FromUtf8(rows[i].name));
}

TEST(FormulaNameTablesTest, WordListsKeepTheirPositions)
{
    // The word lists carry no length; a null pointer closes them.
    const auto count = [](const char16_t* const* words) {
        size_t n = 0;
        while (words[n])
            ++n;
        return n;
    };
    EXPECT_EQ(count(FLBooleanGroupConditionWords), 7u);
    // Positions count from 0, so index 4 is the fifth word. A word inserted earlier in the list
    // would shift it and fail here.
    EXPECT_EQ(CString(FLBooleanGroupConditionWords[4]), CString(u"every No"));
    EXPECT_EQ(count(FLDateGroupConditionWords), 8u);
    EXPECT_EQ(CString(FLDateGroupConditionWords[3]), CString(u"semimonthly"));
    EXPECT_EQ(count(FLTimeGroupConditionWords), 4u);
    EXPECT_EQ(CString(FLTimeGroupConditionWords[3]), CString(u"by AMPM"));
    EXPECT_EQ(count(FLDateRangeNames), 27u);
    // Each date-range name is a date-range function with a "!" after it.
    for (size_t i = 0; FLDateRangeNames[i]; ++i) {
        CString name(FLDateRangeNames[i]);
        // The mark is checked first because the next line cuts off the last character without
        // looking at it.
        ASSERT_EQ(name.Right(1), CString(u"!"));
        const FLNameRow* row = FindNameRow(FLBuiltInFunctionNames, name.Left(name.GetLength() - 1));
        ASSERT_NE(row, nullptr) << name.ToUtf8();
        // The list runs parallel to the function ids: index 0 is WeekToDateFromSun, 186, and index
        // 26 is LastYearYTD, 212. Reordering either side breaks the match.
        EXPECT_EQ(row->code, 186u + i);
    }
}

TEST(FormulaNameTablesTest, ReservedWordsAndValidNames)
{
    // The words come from different tables and in mixed case. "Formula" is in none of the tables
    // transcribed above and is still reserved.
    for (const char16_t* word : {u"IF", u"numberVar", u"Dim", u"Red", u"lmRed", u"Array", u"yes", u"Formula",
                                 u"ToText", u"upFrom_"})
        EXPECT_TRUE(IsReservedWord(word)) << CString(word).ToUtf8();
    // A longer word, "formulas", or a bare prefix, "lm", does not count as a match.
    for (const char16_t* word : {u"Total", u"formulas", u"lm", u"x"})
        EXPECT_FALSE(IsReservedWord(word)) << CString(word).ToUtf8();

    // A name may begin with an underscore but cannot consist of one alone, and letters beyond
    // ASCII are allowed.
    EXPECT_TRUE(IsValidFormulaName(u"_total2"));
    EXPECT_TRUE(IsValidFormulaName(u"Größe"));
    EXPECT_TRUE(IsValidFormulaName(CString(u'a', 254)));
    // 254 characters is the limit, as for names in the lexer, where the 255th brings an error.
    EXPECT_FALSE(IsValidFormulaName(CString(u'a', 255)));
    // The refused names cover the empty text, a leading digit, and a space, hyphen or exclamation
    // mark inside the name.
    for (const char16_t* name : {u"", u"_", u"2x", u"a b", u"a-b", u"a!"})
        EXPECT_FALSE(IsValidFormulaName(name)) << CString(name).ToUtf8();
}

TEST(FormulaNameTablesTest, KeywordListsDifferBySyntax)
{
    CString defaultWords;
    // The second argument picks the syntax: 0 is the default one and 1 is Basic.
    GetFormulaKeywordList(defaultWords, 0);
    CString basicWords;
    GetFormulaKeywordList(basicWords, 1);
    EXPECT_EQ(defaultWords.Left(7), CString(u"shared "));
    // The words are separated by spaces, and the search text includes one on both sides so that
    // part of a longer word cannot match.
    EXPECT_GE(defaultWords.Find(u" numberVar "), 0);
    EXPECT_GE(defaultWords.Find(u" NoColor "), 0);
    // No space follows the word here, so it would be noticed even as the last word of the list.
    // Find gives a negative number when there is no match.
    EXPECT_LT(defaultWords.Find(u" wend"), 0);
    EXPECT_GE(basicWords.Find(u" wend "), 0);
    EXPECT_EQ(basicWords.Right(8), CString(u" formula"));
    EXPECT_LT(basicWords.Find(u" numberVar "), 0);
}

TEST(FormulaNameTablesTest, NamesCompareWithoutCaseBeyondAsciiToo)
{
    EXPECT_TRUE(FormulaNamesEqual(u"WhilePrintingRecords", u"whileprintingRECORDS"));
    // The capital and small forms of U+00F6 match, while U+00DF is the same on both sides and
    // needs no folding.
    EXPECT_TRUE(FormulaNamesEqual(u"Gr\u00F6\u00DFe", u"GR\u00D6\u00DFE"));
    EXPECT_TRUE(FormulaNamesEqual(u"_a1", u"_A1"));
    // A name is not equal to its own beginning, and neither a trailing underscore nor an accent is
    // overlooked.
    EXPECT_FALSE(FormulaNamesEqual(u"ab", u"a"));
    EXPECT_FALSE(FormulaNamesEqual(u"a_", u"a"));
    EXPECT_FALSE(FormulaNamesEqual(u"G\u00F6", u"Go"));
}

TEST(FormulaNameTablesTest, AFunctionNameComesFromTheFirstRowOfItsId)
{
    // Where an id has aliases, the order of the table decides: 161 gives ToText and not CStr, and
    // 146 gives CurrentDate and not Today. Moving an alias ahead of its main name would change the
    // result.
    EXPECT_EQ(GetFunctionNameById(161), CString(u"ToText"));
    EXPECT_EQ(GetFunctionNameById(146), CString(u"CurrentDate"));
    // Id 4 gives an empty name although Previous carries it, because that name is absent from the
    // built-in function table.
    EXPECT_EQ(GetFunctionNameById(4), CString());
    EXPECT_EQ(GetFunctionNameById(349), CString(u"lmRightToLeftTextReadingOrder"));
}

// The first row the locale's comparison calls equal, row by row.
const FLNameRow* findByWalking(const FLNameRow* table, const CString& name)
{
    // A row with a null name closes the table. The plain walk serves as the yardstick for
    // FindNameRow: its first match is the answer expected from the index.
    for (const FLNameRow* row = table; row->name; ++row) {
        if (FormulaNamesEqual(row->name, name.GetString()))
            return row;
    }
    return nullptr;
}

TEST(FormulaNameTablesTest, TheIndexFindsTheRowsAWalkOverEachTableFinds)
{
    // The names tried include letters whose case mapping crosses into ASCII: U+017F has S as its
    // capital, and U+212A has k as its small letter. An index that folds such letters differently
    // from FormulaNamesEqual would disagree with the walk on them.
    const FLNameRow* const tables[] = {FLCommonKeywords, FLDeclaratorNames, FLBasicKeywords, FLBooleanNames,
                                       FLBasicAliasNames, FLUnprefixedConstantNames, FLBuiltInFunctionNames};
    // Every name of every table in its own, lower, upper and alternating
    // case, cut short and lengthened, and names in none of them.
    std::vector<std::u16string> names = {u"", u"_", u"0", u"zzz", u"if_", u"Gr\u00F6\u00DFe", u"\u017Fhared",
                                         u"\u212Aeep", u"to\u0301", u"Total\u00A0Pages", u"\u0130n", u"ToText "};
    for (const FLNameRow* table : tables) {
        for (const FLNameRow* row = table; row->name; ++row) {
            const std::u16string name(row->name);
            std::u16string lower = name;
            std::u16string upper = name;
            std::u16string alternating = name;
            for (size_t i = 0; i < name.size(); ++i) {
                const char16_t c = name[i];
                // The cases are made by hand for ASCII letters, where capital and small lie 32
                // apart. Other characters stay as they are.
                lower[i] = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
                upper[i] = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
                // Even positions are capitals and odd ones small, so numberVar becomes NuMbErVaR.
                alternating[i] = i % 2 ? lower[i] : upper[i];
            }
            // A shortened or lengthened name can be a real one: "to_" without its last character
            // is "to". The expected result therefore comes from the walk and is not assumed to be
            // a miss.
            names.insert(names.end(), {name, lower, upper, alternating, name.substr(0, name.size() - 1), name + u"x",
                                       name + u"\u00E9"});
        }
    }
    size_t found = 0;
    for (const FLNameRow* table : tables) {
        // Names from one table are tried against the others as well, which covers words found in
        // several, such as Array, and those found in one alone.
        for (const std::u16string& text : names) {
            const CString name(text.c_str());
            const FLNameRow* walked = findByWalking(table, name);
            // Equal pointers mean the same row, or null from both when the table lacks the name.
            EXPECT_EQ(FindNameRow(table, name), walked) << std::string(text.begin(), text.end());
            found += walked ? 1 : 0;
        }
    }
    // Each name of each table is found in its four cases at least.
    size_t rows = 0;
    for (const FLNameRow* table : tables)
        rows += CountNameRows(table);
    // Without this floor the test would also pass if both searches found nothing. Every row adds
    // its name in four cases, and each of them must be found at least in its own table.
    EXPECT_GE(found, 4 * rows);
}

} // namespace
