/*
 * Holds the word lists of the formula language, decides whether two names are the same, and finds
 * the row of a name in a list. A lookup hashes the name first: if the name is plain and the list
 * is indexed, slots built at compile time from the same array give the row, and otherwise the list
 * is walked with FormulaNamesEqual. Both routes must report the earliest matching row, so the
 * order of rows matters. The arrays are constant, so lookups share no state that changes.
 */
#include "formula/names/FormulaNameTables.h"

#include "formula/names/NameTableIndex.h"

#include "platform/nls/StringComparison.h"

#include <cstdint>
#include <string>

// Being constexpr lets MakeSlots read the rows during compilation, while the extern declaration in
// the header gives the array external linkage, which constexpr alone would not. The closing
// {nullptr, 0} row stops the walks; without it they would run past the end of the array.
constexpr FLNameRow FLCommonKeywords[] = {
    {u"shared", 15},   {u"global", 16},  {u"local", 17},      {u"range", 27},    {u"not", 37},
    {u"to", 47},       {u"_to", 48},     {u"to_", 49},        {u"_to_", 50},     {u"upTo", 51},
    {u"upTo_", 52},    {u"then", 69},    {u"optional", 13},   {u"upFrom", 53},   {u"upFrom_", 54},
    {u"is", 55},       {u"in", 56},      {u"and", 63},        {u"or", 64},       {u"xor", 65},
    {u"eqv", 66},      {u"imp", 67},     {u"mod", 42},        {u"if", 68},       {u"else", 70},
    {u"option", 9},    {u"do", 73},      {u"for", 74},        {u"while", 75},    {u"exit", 78},
    {u"step", 81},     {u"select", 82},  {u"case", 83},       {u"startsWith", 91}, {u"like", 90},
    {u"redim", 92},    {u"preserve", 93}, {u"function", 12},  {u"loop", 77},     {nullptr, 0},
};

// Codes 20 to 26 are shared with FLBasicKeywords: numberVar here and both "number" and "double"
// there are 20, so one token code serves the type in either syntax.
constexpr FLNameRow FLDeclaratorNames[] = {
    {u"numberVar", 20}, {u"currencyVar", 21}, {u"booleanVar", 22}, {u"dateVar", 23}, {u"timeVar", 24},
    {u"dateTimeVar", 25}, {u"stringVar", 26}, {u"array", 28},      {u"default", 84}, {nullptr, 0},
};

// Some words also stand in other tables under other codes: "next" is 80 here, while Next is 5 in
// FLUnprefixedConstantNames, and "date" is 23 here but 117 there. A caller has to choose the table
// first, since the word alone does not settle the code.
constexpr FLNameRow FLBasicKeywords[] = {
    {u"dim", 18},     {u"as", 19},     {u"number", 20}, {u"double", 20}, {u"currency", 21}, {u"boolean", 22},
    {u"date", 23},    {u"time", 24},   {u"let", 86},    {u"dateTime", 25}, {u"string", 26}, {u"elseIf", 71},
    {u"end", 72},     {u"until", 76},  {u"wend", 79},   {u"next", 80},   {u"rem", 85},      {u"call", 87},
    {nullptr, 0},
};

constexpr FLNameRow FLBooleanNames[] = {
    {u"True", 1}, {u"False", 0}, {u"Yes", 1}, {u"No", 0}, {nullptr, 0},
};

// PreviousValue and NextValue carry ids 4 and 5, the same as Previous and Next in
// FLUnprefixedConstantNames, so both spellings lead to the same function.
constexpr FLNameRow FLBasicAliasNames[] = {
    {u"Array", 85}, {u"PreviousValue", 4}, {u"NextValue", 5}, {nullptr, 0},
};

// The rows do not follow id order: LongYear (253) stands before ShortYear (252), and TrueOrFalse
// (282) comes after BracketedNegatives (290). Read a code from its row rather than working it out
// from the position.
constexpr FLNameRow FLUnprefixedConstantNames[] = {
    {u"Date", 117},
    {u"Time", 118},
    {u"DateTime", 119},
    {u"Previous", 4},
    {u"Next", 5},
    {u"Black", 213},
    {u"Maroon", 214},
    {u"Green", 215},
    {u"Olive", 216},
    {u"Navy", 217},
    {u"Purple", 218},
    {u"Teal", 219},
    {u"Gray", 220},
    {u"Silver", 221},
    {u"Red", 222},
    {u"Lime", 223},
    {u"Yellow", 224},
    {u"Blue", 225},
    {u"Fuchsia", 226},
    {u"Aqua", 227},
    {u"White", 228},
    {u"NoColor", 229},
    {u"DefaultHorAligned", 231},
    {u"LeftAligned", 232},
    {u"RightAligned", 233},
    {u"CenteredHorizontally", 234},
    {u"Justified", 235},
    {u"DefaultVerAligned", 236},
    {u"TopAligned", 237},
    {u"BottomAligned", 238},
    {u"CenteredVertically", 239},
    {u"NoLine", 240},
    {u"SingleLine", 241},
    {u"DoubleLine", 242},
    {u"DashedLine", 243},
    {u"DottedLine", 244},
    {u"DateThenTime", 245},
    {u"TimeThenDate", 246},
    {u"DateOnly", 247},
    {u"TimeOnly", 248},
    {u"YearMonthDay", 249},
    {u"MonthDayYear", 250},
    {u"DayMonthYear", 251},
    {u"LongYear", 253},
    {u"ShortYear", 252},
    {u"NoYear", 254},
    {u"NumericMonth", 255},
    {u"LeadingZeroMonth", 256},
    {u"ShortMonth", 257},
    {u"LongMonth", 258},
    {u"NoMonth", 259},
    {u"NumericDay", 260},
    {u"LeadingZeroDay", 261},
    {u"NoDay", 262},
    {u"NoLeadingDay", 263},
    {u"ShortLeadingDay", 264},
    {u"LongLeadingDay", 265},
    {u"WindowsLong", 266},
    {u"WindowsShort", 267},
    {u"Custom", 268},
    {u"TwelveHour", 269},
    {u"TwentyFourHour", 270},
    {u"NoHour", 271},
    {u"LeadingZeroHour", 272},
    {u"NumericHour", 273},
    {u"NoMinute", 274},
    {u"LeadingZeroMinute", 275},
    {u"NumericMinute", 276},
    {u"NoSecond", 277},
    {u"LeadingZeroSecond", 278},
    {u"NumericSecond", 279},
    {u"AMPMBefore", 280},
    {u"AMPMAfter", 281},
    {u"NoNegativeSign", 287},
    {u"LeadingMinus", 288},
    {u"TrailingMinus", 289},
    {u"BracketedNegatives", 290},
    {u"TrueOrFalse", 282},
    {u"TOrF", 283},
    {u"YesOrNo", 284},
    {u"YOrN", 285},
    {u"OneOrZero", 286},
    {u"LeadingCurrencyInsideNegative", 291},
    {u"LeadingCurrencyOutsideNegative", 292},
    {u"TrailingCurrencyInsideNegative", 293},
    {u"TrailingCurrencyOutsideNegative", 294},
    {u"NoCurrencySymbol", 295},
    {u"FixedCurrencySymbol", 296},
    {u"FloatingCurrencySymbol", 297},
    {u"ShortDayOfWeek", 301},
    {u"LongDayOfWeek", 302},
    {u"NoDayOfWeek", 303},
    {u"LeadingDayOfWeek", 304},
    {u"TrailingDayOfWeek", 305},
    {u"ShortEra", 311},
    {u"LongEra", 312},
    {u"NoEra", 313},
    {u"GregorianCalendar", 314},
    {u"GregorianEnglishCalendar", 315},
    {u"JapaneseCalendar", 316},
    {nullptr, 0},
};

// A word's position, counted from zero, is all that identifies it: "change to No" is 2. Inserting
// or moving a word renumbers those after it.
const char16_t* const FLBooleanGroupConditionWords[] = {
    u"any change", u"change to Yes", u"change to No", u"every Yes", u"every No", u"next is Yes", u"next is No",
    nullptr,
};

const char16_t* const FLDateGroupConditionWords[] = {
    u"daily", u"weekly", u"biweekly", u"semimonthly", u"monthly", u"quarterly", u"semiannually", u"annually",
    nullptr,
};

const char16_t* const FLTimeGroupConditionWords[] = {
    u"by second", u"by minute", u"by hour", u"by AMPM", nullptr,
};

const char16_t* const FLDateRangeNames[] = {
    u"WeekToDateFromSun!", u"MonthToDate!", u"YearToDate!", u"Last7Days!", u"Last4WeeksToSun!",
    u"LastFullWeek!", u"LastFullMonth!", u"AllDatesToToday!", u"AllDatesToYesterday!", u"AllDatesFromToday!",
    u"AllDatesFromTomorrow!", u"Aged0To30Days!", u"Aged31To60Days!", u"Aged61To90Days!", u"Over90Days!",
    u"Next30Days!", u"Next31To60Days!", u"Next61To90Days!", u"Next91To365Days!", u"Calendar1stQtr!",
    u"Calendar2ndQtr!", u"Calendar3rdQtr!", u"Calendar4thQtr!", u"Calendar1stHalf!", u"Calendar2ndHalf!",
    u"LastYearMTD!", u"LastYearYTD!", nullptr,
};

namespace {

// Whether both names are plain (NameTableIndex.h); any other character may
// compare equal to another under the locale's comparison.
bool bothPlainAscii(const char16_t* left, const char16_t* right)
{
    // Folding comes before the test because IsPlainFolded accepts lower-case letters only.
    // "Next31" passes, a name with a space or an accented letter fails, and an empty text passes.
    for (const char16_t* text : {left, right}) {
        for (const char16_t* c = text; *c; ++c) {
            if (!nameindex::IsPlainFolded(FoldAsciiLetter(*c)))
                return false;
        }
    }
    return true;
}

} // namespace

bool FormulaNamesEqual(const char16_t* left, const char16_t* right)
{
    // Two null names are equal and a null never equals a text, not even an empty one. The test
    // must come first, as the steps below read through both pointers.
    if (!left || !right)
        return left == right;
    // One character outside the plain set, in either name, sends the pair to the locale's
    // comparison, because folding A-Z alone could miss a match there.
    if (!bothPlainAscii(left, right))
        return lstrcmpiW(left, right) == 0;
    return nameindex::SamePlainName(left, right);
}

std::u16string FoldedPlainFormulaName(const char16_t* name)
{
    // The second argument is an empty text, which is always plain, so the answer depends on `name`
    // alone. Null, an empty name and a name that is not plain all give the same empty result.
    if (!name || !bothPlainAscii(name, u""))
        return {};
    std::u16string folded;
    // "LeftAligned" becomes "leftaligned"; digits and "_" stay as they are.
    for (const char16_t* c = name; *c; ++c)
        folded.push_back(FoldAsciiLetter(*c));
    return folded;
}

namespace {

// MakeSlots needs the arrays defined above as constant expressions. The slot count comes from the
// array size with its empty row: the five rows of FLBooleanNames need at least 10 slots and get
// 16, the next power of two. The built-in function table is reached through
// FindPlainBuiltInFunctionRow instead.
constexpr auto commonSlots = nameindex::MakeSlots(FLCommonKeywords);
constexpr auto declaratorSlots = nameindex::MakeSlots(FLDeclaratorNames);
constexpr auto basicSlots = nameindex::MakeSlots(FLBasicKeywords);
constexpr auto booleanSlots = nameindex::MakeSlots(FLBooleanNames);
constexpr auto aliasSlots = nameindex::MakeSlots(FLBasicAliasNames);
constexpr auto constantSlots = nameindex::MakeSlots(FLUnprefixedConstantNames);

// The row of a plain name in one of the language's tables; false for a
// table without an index.
bool findPlainRow(const FLNameRow* table, const char16_t* name, uint64_t hash, const FLNameRow*& row)
{
    // A table is recognised by its address, so each index is used only with the array it was built
    // from. A pointer to a copy, or to a later row of a table, matches no branch and leaves the
    // search to the walk in FindNameRow.
    if (table == FLCommonKeywords)
        row = nameindex::FindPlainRow(commonSlots, FLCommonKeywords, name, hash);
    else if (table == FLDeclaratorNames)
        row = nameindex::FindPlainRow(declaratorSlots, FLDeclaratorNames, name, hash);
    else if (table == FLBasicKeywords)
        row = nameindex::FindPlainRow(basicSlots, FLBasicKeywords, name, hash);
    else if (table == FLBooleanNames)
        row = nameindex::FindPlainRow(booleanSlots, FLBooleanNames, name, hash);
    else if (table == FLBasicAliasNames)
        row = nameindex::FindPlainRow(aliasSlots, FLBasicAliasNames, name, hash);
    else if (table == FLUnprefixedConstantNames)
        row = nameindex::FindPlainRow(constantSlots, FLUnprefixedConstantNames, name, hash);
    else if (table == FLBuiltInFunctionNames)
        row = FindPlainBuiltInFunctionRow(name, hash);
    else
        return false;
    // True means that an index was consulted, not that a row was found: `row` is null when the
    // table lacks the name.
    return true;
}

} // namespace

// Tries the index and falls back on a walk. For a plain name in an indexed table the index's
// answer is final even when it is null, which spares a full walk for each ordinary identifier that
// is no keyword.
const FLNameRow* FindNameRow(const FLNameRow* table, const CString& name)
{
    const char16_t* wanted = name.GetString();
    uint64_t hash = 0;
    const FLNameRow* found = nullptr;
    if (nameindex::HashPlainName(wanted, hash) && findPlainRow(table, wanted, hash, found))
        return found;
    // Reached by names that are not plain and by tables without an index. The walk goes from the
    // top and stops at the first match, so an earlier row hides a later one of the same name.
    for (const FLNameRow* row = table; row->name; ++row) {
        if (FormulaNamesEqual(row->name, wanted))
            return row;
    }
    return nullptr;
}

uint32_t CountNameRows(const FLNameRow* table)
{
    uint32_t count = 0;
    // The empty row is not counted: FLBooleanNames gives 4.
    while (table[count].name)
        ++count;
    return count;
}
