/*
 * Serves fixed row tables as spans, picked through a VConstantTable value or, for the alerts, by a
 * function of their own. Each table opens with a title row whose first value is 1, followed by
 * entry rows whose first value is 2. An entry pairs a display text with a second, formula text.
 * The sixth value of an entry differs from table to table, except that the two colour tables share
 * 464 to 480. The last value follows its own numbering, which does not always rise with the row
 * order.
 */
#include "designer/formula/VFormulaCatalogue.h"

// The formatting formulas' constants, a table per kind of value, and the alert functions.

namespace {

// Returned for syntax 0. Only the function entry differs from colorRowsBasic; a change to a named
// colour belongs in both tables.
const VCatalogueRow colorRowsDefault[] = {
    {1, 20710, u"Color Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"Color (red, green, blue)", u"Color (!, , )", -1, 463, nullptr, 230},
    {2, 0, u"Black", u"lmBlack!", -1, 464, nullptr, 213},
    {2, 0, u"Maroon", u"lmMaroon!", -1, 465, nullptr, 214},
    {2, 0, u"Green", u"lmGreen!", -1, 466, nullptr, 215},
    {2, 0, u"Olive", u"lmOlive!", -1, 467, nullptr, 216},
    {2, 0, u"Navy", u"lmNavy!", -1, 468, nullptr, 217},
    {2, 0, u"Purple", u"lmPurple!", -1, 469, nullptr, 218},
    {2, 0, u"Teal", u"lmTeal!", -1, 470, nullptr, 219},
    {2, 0, u"Gray", u"lmGray!", -1, 471, nullptr, 220},
    {2, 0, u"Silver", u"lmSilver!", -1, 472, nullptr, 221},
    {2, 0, u"Red", u"lmRed!", -1, 473, nullptr, 222},
    {2, 0, u"Lime", u"lmLime!", -1, 474, nullptr, 223},
    {2, 0, u"Yellow", u"lmYellow!", -1, 475, nullptr, 224},
    {2, 0, u"Blue", u"lmBlue!", -1, 476, nullptr, 225},
    {2, 0, u"Fuchsia", u"lmFuchsia!", -1, 477, nullptr, 226},
    {2, 0, u"Aqua", u"lmAqua!", -1, 478, nullptr, 227},
    {2, 0, u"White", u"lmWhite!", -1, 479, nullptr, 228},
    {2, 0, u"NoColor", u"lmNoColor!", -1, 480, nullptr, 229},
};

// Returned for any syntax other than 0. The RGB entry has 481 where the Color entry has 463, yet
// both end in 230. The two tables must keep the same number of rows, because VConstantCatalogue
// picks between them in one conditional expression.
const VCatalogueRow colorRowsBasic[] = {
    {1, 20710, u"Color Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"RGB (red, green, blue)", u"RGB (!, , )", -1, 481, nullptr, 230},
    {2, 0, u"Black", u"lmBlack!", -1, 464, nullptr, 213},
    {2, 0, u"Maroon", u"lmMaroon!", -1, 465, nullptr, 214},
    {2, 0, u"Green", u"lmGreen!", -1, 466, nullptr, 215},
    {2, 0, u"Olive", u"lmOlive!", -1, 467, nullptr, 216},
    {2, 0, u"Navy", u"lmNavy!", -1, 468, nullptr, 217},
    {2, 0, u"Purple", u"lmPurple!", -1, 469, nullptr, 218},
    {2, 0, u"Teal", u"lmTeal!", -1, 470, nullptr, 219},
    {2, 0, u"Gray", u"lmGray!", -1, 471, nullptr, 220},
    {2, 0, u"Silver", u"lmSilver!", -1, 472, nullptr, 221},
    {2, 0, u"Red", u"lmRed!", -1, 473, nullptr, 222},
    {2, 0, u"Lime", u"lmLime!", -1, 474, nullptr, 223},
    {2, 0, u"Yellow", u"lmYellow!", -1, 475, nullptr, 224},
    {2, 0, u"Blue", u"lmBlue!", -1, 476, nullptr, 225},
    {2, 0, u"Fuchsia", u"lmFuchsia!", -1, 477, nullptr, 226},
    {2, 0, u"Aqua", u"lmAqua!", -1, 478, nullptr, 227},
    {2, 0, u"White", u"lmWhite!", -1, 479, nullptr, 228},
    {2, 0, u"NoColor", u"lmNoColor!", -1, 480, nullptr, 229},
};

// The last values run 231, 232, 234, 233, 235: centred is listed before right but numbered after
// it, so a row's position cannot stand in for its number.
const VCatalogueRow horizontalAlignmentRows[] = {
    {1, 20700, u"Horizontal Alignment Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"DefaultHorAligned", u"lmDefaultHorAligned!", -1, 482, nullptr, 231},
    {2, 0, u"LeftAligned", u"lmLeftAligned!", -1, 483, nullptr, 232},
    {2, 0, u"CenteredHorizontally", u"lmCenteredHorizontally!", -1, 484, nullptr, 234},
    {2, 0, u"RightAligned", u"lmRightAligned!", -1, 485, nullptr, 233},
    {2, 0, u"Justified", u"lmJustified!", -1, 486, nullptr, 235},
};

// As with the horizontal table, the centred entry sits third but ends in 239, ahead of the bottom
// entry with 238.
const VCatalogueRow verticalAlignmentRows[] = {
    {1, 20730, u"Vertical Alignment Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"DefaultVerAligned", u"lmDefaultVerAligned!", -1, 487, nullptr, 236},
    {2, 0, u"TopAligned", u"lmTopAligned!", -1, 488, nullptr, 237},
    {2, 0, u"CenteredVertically", u"lmCenteredVertically!", -1, 489, nullptr, 239},
    {2, 0, u"BottomAligned", u"lmBottomAligned!", -1, 490, nullptr, 238},
};

// Here both numberings rise together, 491 to 495 beside 240 to 244.
const VCatalogueRow lineStyleRows[] = {
    {1, 20690, u"Line Style Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"NoLine", u"lmNoLine!", -1, 491, nullptr, 240},
    {2, 0, u"SingleLine", u"lmSingleLine!", -1, 492, nullptr, 241},
    {2, 0, u"DoubleLine", u"lmDoubleLine!", -1, 493, nullptr, 242},
    {2, 0, u"DashedLine", u"lmDashedLine!", -1, 494, nullptr, 243},
    {2, 0, u"DottedLine", u"lmDottedLine!", -1, 495, nullptr, 244},
};

// Day first is listed before month first, but their last values are 251 and 250, so sorting by
// that value would change the displayed order.
const VCatalogueRow dateOrderRows[] = {
    {1, 0, u"Date Order Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"YearMonthDay", u"lmYearMonthDay!", -1, 496, nullptr, 249},
    {2, 0, u"DayMonthYear", u"lmDayMonthYear!", -1, 497, nullptr, 251},
    {2, 0, u"MonthDayYear", u"lmMonthDayYear!", -1, 498, nullptr, 250},
};

// The entry for leaving the year out comes last, as in the month, day and day of week tables; the
// hour, minute and second tables put theirs first.
const VCatalogueRow yearRows[] = {
    {1, 0, u"Year Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"ShortYear", u"lmShortYear!", -1, 499, nullptr, 252},
    {2, 0, u"LongYear", u"lmLongYear!", -1, 500, nullptr, 253},
    {2, 0, u"NoYear", u"lmNoYear!", -1, 501, nullptr, 254},
};

// Covers two numeric and two named forms plus omission, five entries against the three of the day
// table.
const VCatalogueRow monthRows[] = {
    {1, 0, u"Month Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"NumericMonth", u"lmNumericMonth!", -1, 502, nullptr, 255},
    {2, 0, u"LeadingZeroMonth", u"lmLeadingZeroMonth!", -1, 503, nullptr, 256},
    {2, 0, u"ShortMonth", u"lmShortMonth!", -1, 504, nullptr, 257},
    {2, 0, u"LongMonth", u"lmLongMonth!", -1, 505, nullptr, 258},
    {2, 0, u"NoMonth", u"lmNoMonth!", -1, 506, nullptr, 259},
};

// The last values stop at 262, and the day of week table does not carry on from there: its own
// start at 301.
const VCatalogueRow dayRows[] = {
    {1, 0, u"Day Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"NumericDay", u"lmNumericDay!", -1, 507, nullptr, 260},
    {2, 0, u"LeadingZeroDay", u"lmLeadingZeroDay!", -1, 508, nullptr, 261},
    {2, 0, u"NoDay", u"lmNoDay!", -1, 509, nullptr, 262},
};

// Separate from the day table, since this one concerns the weekday's name. Where the weekday
// stands and what encloses it have tables of their own further down.
const VCatalogueRow dayOfWeekRows[] = {
    {1, 0, u"Day of Week Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"ShortDayOfWeek", u"lmShortDayOfWeek!", -1, 510, nullptr, 301},
    {2, 0, u"LongDayOfWeek", u"lmLongDayOfWeek!", -1, 511, nullptr, 302},
    {2, 0, u"NoDayOfWeek", u"lmNoDayOfWeek!", -1, 512, nullptr, 303},
};

// Two entries name Windows date formats and the third a custom one.
const VCatalogueRow dateTypeRows[] = {
    {1, 0, u"Date Type Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"WindowsLong", u"lmWindowsLong!", -1, 513, nullptr, 266},
    {2, 0, u"WindowsShort", u"lmWindowsShort!", -1, 514, nullptr, 267},
    {2, 0, u"Custom", u"lmCustom!", -1, 515, nullptr, 268},
};

// Has only two entries, with no form for leaving the time out; that choice appears in the hour,
// minute and second tables and as DateOnly in the date and time order.
const VCatalogueRow timeBaseRows[] = {
    {1, 0, u"Time Base Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"TwelveHour", u"lmTwelveHour!", -1, 516, nullptr, 269},
    {2, 0, u"TwentyFourHour", u"lmTwentyFourHour!", -1, 517, nullptr, 270},
};

// Numeric is listed before leading zero, but their last values are 273 and 272. The minute and
// second tables have the same swap.
const VCatalogueRow hourRows[] = {
    {1, 0, u"Hour Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"NoHour", u"lmNoHour!", -1, 518, nullptr, 271},
    {2, 0, u"NumericHour", u"lmNumericHour!", -1, 519, nullptr, 273},
    {2, 0, u"LeadingZeroHour", u"lmLeadingZeroHour!", -1, 520, nullptr, 272},
};

// Same shape as the hour table, with last values 274, 276, 275.
const VCatalogueRow minuteRows[] = {
    {1, 0, u"Minute Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"NoMinute", u"lmNoMinute!", -1, 521, nullptr, 274},
    {2, 0, u"NumericMinute", u"lmNumericMinute!", -1, 522, nullptr, 276},
    {2, 0, u"LeadingZeroMinute", u"lmLeadingZeroMinute!", -1, 523, nullptr, 275},
};

// Same shape again, with last values 277, 279, 278; keep the pairs together when rows are moved.
const VCatalogueRow secondRows[] = {
    {1, 0, u"Second Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"NoSecond", u"lmNoSecond!", -1, 524, nullptr, 277},
    {2, 0, u"NumericSecond", u"lmNumericSecond!", -1, 525, nullptr, 279},
    {2, 0, u"LeadingZeroSecond", u"lmLeadingZeroSecond!", -1, 526, nullptr, 278},
};

// Decides only on which side of the time the marker stands; its last values, 280 and 281, are
// followed by those of the boolean table.
const VCatalogueRow ampmOrderRows[] = {
    {1, 0, u"AMPM Order Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"AMPMBefore", u"lmAMPMBefore!", -1, 527, nullptr, 280},
    {2, 0, u"AMPMAfter", u"lmAMPMAfter!", -1, 528, nullptr, 281},
};

// Besides the two orders it offers one part alone. The last values 245 to 248 come before those of
// the date order table, although this table stands much later.
const VCatalogueRow dateTimeOrderRows[] = {
    {1, 0, u"DateTime Order Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"DateThenTime", u"lmDateThenTime!", -1, 529, nullptr, 245},
    {2, 0, u"TimeThenDate", u"lmTimeThenDate!", -1, 530, nullptr, 246},
    {2, 0, u"DateOnly", u"lmDateOnly!", -1, 531, nullptr, 247},
    {2, 0, u"TimeOnly", u"lmTimeOnly!", -1, 532, nullptr, 248},
};

// The last values 287 to 290 follow on from the boolean table, which stands further down.
const VCatalogueRow negativeSignRows[] = {
    {1, 0, u"Negative Sign Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"NoNegativeSign", u"lmNoNegativeSign!", -1, 533, nullptr, 287},
    {2, 0, u"LeadingMinus", u"lmLeadingMinus!", -1, 534, nullptr, 288},
    {2, 0, u"TrailingMinus", u"lmTrailingMinus!", -1, 535, nullptr, 289},
    {2, 0, u"BracketedNegatives", u"lmBracketedNegatives!", -1, 536, nullptr, 290},
};

// The four entries are every pairing of leading or trailing symbol with inside or outside the
// negative sign.
const VCatalogueRow currencyOrderRows[] = {
    {1, 0, u"Currency Order Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"LeadingCurrencyInsideNegative", u"lmLeadingCurrencyInsideNegative!", -1, 537, nullptr, 291},
    {2, 0, u"LeadingCurrencyOutsideNegative", u"lmLeadingCurrencyOutsideNegative!", -1, 538, nullptr, 292},
    {2, 0, u"TrailingCurrencyInsideNegative", u"lmTrailingCurrencyInsideNegative!", -1, 539, nullptr, 293},
    {2, 0, u"TrailingCurrencyOutsideNegative", u"lmTrailingCurrencyOutsideNegative!", -1, 540, nullptr, 294},
};

// Deals with whether the symbol is shown and whether it is fixed or floating; its side is left to
// the currency order table.
const VCatalogueRow currencySymbolRows[] = {
    {1, 0, u"Currency Symbol Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"NoCurrencySymbol", u"lmNoCurrencySymbol!", -1, 541, nullptr, 295},
    {2, 0, u"FixedCurrencySymbol", u"lmFixedCurrencySymbol!", -1, 542, nullptr, 296},
    {2, 0, u"FloatingCurrencySymbol", u"lmFloatingCurrencySymbol!", -1, 543, nullptr, 297},
};

// Three word or letter pairs and one numeric pair; the last values 282 to 286 lie between those of
// the AMPM and negative sign tables.
const VCatalogueRow booleanRows[] = {
    {1, 0, u"Boolean Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"TrueOrFalse", u"lmTrueOrFalse!", -1, 544, nullptr, 282},
    {2, 0, u"TOrF", u"lmTOrF!", -1, 545, nullptr, 283},
    {2, 0, u"YesOrNo", u"lmYesOrNo!", -1, 546, nullptr, 284},
    {2, 0, u"YOrN", u"lmYOrN!", -1, 547, nullptr, 285},
    {2, 0, u"OneOrZero", u"lmOneOrZero!", -1, 548, nullptr, 286},
};

// Short, long and none, in the same order as the year and day of week tables.
const VCatalogueRow eraRows[] = {
    {1, 0, u"Era Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"ShortEra", u"lmShortEra!", -1, 549, nullptr, 311},
    {2, 0, u"LongEra", u"lmLongEra!", -1, 550, nullptr, 312},
    {2, 0, u"NoEra", u"lmNoEra!", -1, 551, nullptr, 313},
};

// The two Gregorian entries are separate choices with numbers of their own, 314 and 315.
const VCatalogueRow calendarRows[] = {
    {1, 0, u"Calendar Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"GregorianCalendar", u"lmGregorianCalendar!", -1, 552, nullptr, 314},
    {2, 0, u"GregorianEnglishCalendar", u"lmGregorianEnglishCalendar!", -1, 553, nullptr, 315},
    {2, 0, u"JapaneseCalendar", u"lmJapaneseCalendar!", -1, 554, nullptr, 316},
};

// Places the weekday before or after the date; the last values 304 and 305 continue from the day
// of week table.
const VCatalogueRow dayOfWeekPositionRows[] = {
    {1, 0, u"Day of Week Position Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"LeadingDayOfWeek", u"lmLeadingDayOfWeek!", -1, 555, nullptr, 304},
    {2, 0, u"TrailingDayOfWeek", u"lmTrailingDayOfWeek!", -1, 556, nullptr, 305},
};

// Lets a text be taken as it stands or read as RTF or HTML.
const VCatalogueRow textInterpretationRows[] = {
    {1, 0, u"Text Interpretation Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"UninterpretedText", u"lmUninterpretedText!", -1, 557, nullptr, 298},
    {2, 0, u"RTFText", u"lmRTFText!", -1, 558, nullptr, 299},
    {2, 0, u"HTMLText", u"lmHTMLText!", -1, 559, nullptr, 300},
};

// Parentheses and square brackets each come in two forms, the second marked FW, with separate
// numbers: 307 and 308, then 309 and 310.
const VCatalogueRow dayOfWeekEnclosureRows[] = {
    {1, 0, u"Day of Week Enclosure Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"DayOfWeekNotEnclosed", u"lmDayOfWeekNotEnclosed!", -1, 560, nullptr, 306},
    {2, 0, u"DayOfWeekInParentheses", u"lmDayOfWeekInParentheses!", -1, 561, nullptr, 307},
    {2, 0, u"DayOfWeekInFWParentheses", u"lmDayOfWeekInFWParentheses!", -1, 562, nullptr, 308},
    {2, 0, u"DayOfWeekInSquareBrackets", u"lmDayOfWeekInSquareBrackets!", -1, 563, nullptr, 309},
    {2, 0, u"DayOfWeekInFWSquareBrackets", u"lmDayOfWeekInFWSquareBrackets!", -1, 564, nullptr, 310},
};

// Bold and italic together form an entry of their own, so one constant is enough for any of the
// four styles.
const VCatalogueRow fontStyleRows[] = {
    {1, 24594, u"Font Style Constants", u"", 1, 0, nullptr, -1},
    {2, 0, u"Regular", u"lmRegular", -1, 565, nullptr, 317},
    {2, 0, u"Bold", u"lmBold", -1, 566, nullptr, 318},
    {2, 0, u"Italic", u"lmItalic", -1, 567, nullptr, 319},
    {2, 0, u"BoldItalic", u"lmBoldItalic", -1, 568, nullptr, 320},
};

// Unlike in the other constant tables, the display texts are spaced words and differ from the
// names in the formula texts, so neither can be derived from the other. The sixth values jump to
// 578 after 568 in the font style table.
const VCatalogueRow readingOrderRows[] = {
    {1, 31690, u"Reading Order", u"", 1, 0, nullptr, -1},
    {2, 0, u"Left To Right", u"lmLeftToRightTextReadingOrder!", -1, 578, nullptr, 348},
    {2, 0, u"Right To Left", u"lmRightToLeftTextReadingOrder!", -1, 579, nullptr, 349},
};

// These entries are functions, not constants: the display text names the argument, while the
// formula text has "!" in its place.
const VCatalogueRow alertRows[] = {
    {1, 25102, u"Alerts", u"", 1, 0, nullptr, -1},
    {2, 0, u"IsAlertEnabled (alertName)", u"IsAlertEnabled (!)", -1, 572, nullptr, 341},
    {2, 0, u"IsAlertTriggered (alertName)", u"IsAlertTriggered (!)", -1, 573, nullptr, 342},
    {2, 0, u"AlertMessage (alertName)", u"AlertMessage (!)", -1, 574, nullptr, 343},
};

} // namespace

// The spans point at constant arrays that last as long as the program, so callers need not copy or
// free them. Each span takes its length from its array, so an added row needs no count changed
// here. Only Color looks at `syntax`.
std::span<const VCatalogueRow> VConstantCatalogue(VConstantTable table, int32_t syntax)
{
    switch (table) {
    case VConstantTable::Color:
        // Both arrays have 19 rows and thus one type. If only one of them grew, the expression
        // would yield a plain pointer, which does not convert to a span, and the line would not
        // compile.
        return syntax != 0 ? colorRowsBasic : colorRowsDefault;
    case VConstantTable::HorizontalAlignment:
        return horizontalAlignmentRows;
    case VConstantTable::VerticalAlignment:
        return verticalAlignmentRows;
    case VConstantTable::LineStyle:
        return lineStyleRows;
    case VConstantTable::DateOrder:
        return dateOrderRows;
    case VConstantTable::Year:
        return yearRows;
    case VConstantTable::Month:
        return monthRows;
    case VConstantTable::Day:
        return dayRows;
    case VConstantTable::DayOfWeek:
        return dayOfWeekRows;
    case VConstantTable::DateType:
        return dateTypeRows;
    case VConstantTable::TimeBase:
        return timeBaseRows;
    case VConstantTable::Hour:
        return hourRows;
    case VConstantTable::Minute:
        return minuteRows;
    case VConstantTable::Second:
        return secondRows;
    case VConstantTable::AMPMOrder:
        return ampmOrderRows;
    case VConstantTable::DateTimeOrder:
        return dateTimeOrderRows;
    case VConstantTable::NegativeSign:
        return negativeSignRows;
    case VConstantTable::CurrencyOrder:
        return currencyOrderRows;
    case VConstantTable::CurrencySymbol:
        return currencySymbolRows;
    case VConstantTable::Boolean:
        return booleanRows;
    case VConstantTable::Era:
        return eraRows;
    case VConstantTable::Calendar:
        return calendarRows;
    case VConstantTable::DayOfWeekPosition:
        return dayOfWeekPositionRows;
    case VConstantTable::TextInterpretation:
        return textInterpretationRows;
    case VConstantTable::DayOfWeekEnclosure:
        return dayOfWeekEnclosureRows;
    case VConstantTable::FontStyle:
        return fontStyleRows;
    case VConstantTable::ReadingOrder:
        return readingOrderRows;
    }
    // Reached for a value without a case above; the caller gets an empty span, and a loop over it
    // does nothing.
    return {};
}

// The alerts have no VConstantTable value and do not depend on the syntax.
std::span<const VCatalogueRow> VAlertCatalogue()
{
    return alertRows;
}
