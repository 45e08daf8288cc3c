// Every text of the formula errors, as the string table holds it, against
// the list of formula error ids and texts transcribed once, spelling and
// spacing included. Ids not listed here have no text.
#include "formula/errors/FormulaErrorIds.h"
#include "foundation/strings/CSString.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// Pairs an id with the raw text expected for it. Placeholders such as %1s or %1d stay unfilled,
// because the tests load the strings and compare them without formatting.
struct ErrorText {
    uint32_t id;
    const char16_t* text;
};

// The entries must stand in rising order of id, each id once, because the first test walks the
// list with one index that only moves forward. If 29130 stood before 29129, the index would wait
// on 29130 while 29129 came by, then wait on 29129 for good, and every later id with a text would
// be reported. The entry for 31685 has to stay last, since it is read by position.
const ErrorText errorTexts[] = {
    {29120, u"Lumora Reports: Formula Parser Error"},
    {29121, u"The matching ' for this string is missing."},
    {29122, u"The matching \" for this string is missing."},
    {29123, u"The matching } for this field name is missing."},
    {29124, u"There are too many characters in this string."},
    {29125, u"There are too many characters in this field name."},
    {29126, u"There are too many digits in this number."},
    {29127, u"There are too many letters and digits in this name."},
    {29128, u"The keyword '%1s' is missing."},
    {29129, u"A ( is expected here."},
    {29130, u"A [ is expected here."},
    {29131, u"The ) is missing."},
    {29132, u"The ] is missing."},
    {29133, u"A number, currency amount, boolean, date, time, date-time, or string is expected here."},
    {29134, u"This field name is not known."},
    {29135, u"A boolean range variable is not allowed."},
    {29136, u"A variable cannot be redeclared with a different type."},
    {29137, u"A variable name is expected here."},
    {29138, u"The remaining text does not appear to be part of the formula."},
    {29139, u"A variable type (for example, '%1s') is missing."},
    {29140, u"There are too many characters in this date time literal."},
    {29141, u"This date time literal was not understood."},
    {29142, u"The matching # for this date time literal is missing."},
    {29143, u"A statement is expected here."},
    {29144, u"A function name is expected here."},
    {29145, u"An equals sign is expected here."},
    {29146, u"A variable cannot be redeclared."},
    {29147, u"The following statement should start on a new line."},
    {29148, u"Matching 'For' and 'Next' counter variables must have the same name."},
    {29149, u"An assignment is expected here."},
    {29150, u"A colon is expected here."},
    {29151, u"The 'As' clause is required when an explicit array dimension is given."},
    {29152, u"One of the comparison operators <, <=, > or >= is expected here."},
    {29153, u"The formula is too long."},
    {29154, u"The custom function name '%1s' is expected here."},
    {29155, u"Only local variables can be used within a custom function."},
    {29156, u"A positive integer is expected here."},
    {29157, u"UFL '%1s.dll' that implements this function is missing."},
    {29158, u"The Visual Basic UFL that implements this function is missing (or Xplcom.dll is missing)."},
    {29159, u"'%1s' is expected here."},
    {29184, u"Lumora Reports: Formula Compiler Error"},
    {29185, u"A number is required here."},
    {29186, u"A currency amount is required here."},
    {29187, u"A boolean is required here."},
    {29188, u"A date is required here."},
    {29189, u"A string is required here."},
    {29190, u"A function is required here."},
    {29191, u"A number range is required here."},
    {29192, u"A currency range is required here."},
    {29193, u"A date range is required here."},
    {29194, u"A number array is required here."},
    {29195, u"A dollar array is required here."},
    {29196, u"A boolean array is required here."},
    {29197, u"A date array is required here."},
    {29198, u"A string array is required here."},
    {29199, u"A number, currency amount, boolean, date, time, date-time, or string is required here."},
    {29200, u"A number, or currency amount is required here."},
    {29201, u"A number, currency amount, date, time, date-time, or string is required here."},
    {29202, u"A number, currency amount, date, time, or date-time is required here."},
    {29203, u"A string or an array of values is required here."},
    {29204, u"A number array or currency array is required here."},
    {29205, u"An array of values is required here."},
    {29206, u"A number field or currency amount field is required here."},
    {29207, u"This field cannot be summarized."},
    {29208, u"A field is required here."},
    {29209, u"This field cannot be used as a group condition field."},
    {29210, u"A group condition is not allowed here."},
    {29211, u"A group condition must be a string."},
    {29212, u"This group condition is not known."},
    {29213, u"There must be a group that matches this field."},
    {29214, u"The summary / running total field could not be created."},
    {29215, u"The special variable field could not be created."},
    {29216, u"Too many arguments have been given to this function."},
    {29217, u"Not enough arguments have been given to this function."},
    {29218, u"Too many items have been given to this array."},
    {29219, u"The result of a formula cannot be a range."},
    {29220, u"The result of selection formula must be a boolean."},
    {29221, u"This field must be in the same section as the current formula."},
    {29222, u"This field must be earlier in the same section as the current formula."},
    {29223, u"This array must be subscripted.  For example: Array [i]."},
    {29224, u"The result of a formula cannot be an array."},
    {29225, u"Dates must be between year 1 and year 9999"},
    {29226, u"A formula cannot refer to itself, either directly or indirectly."},
    {29227, u"There is an error in this formula.  Please edit it for more details."},
    {29228, u"A blob field cannot be used in a formula."},
    {29229, u"This field has no previous or next value."},
    {29230, u"A variable is required here."},
    {29231, u"The variable could not be created."},
    {29232, u"A variable cannot be redeclared with a different type."},
    {29233, u"The formula cannot be evaluated at the time specified."},
    {29234, u"This field cannot be used because it must be evaluated later."},
    {29235, u"This formula cannot be used because it must be evaluated later."},
    {29236, u"This function cannot be used because it must be evaluated later."},
    {29237, u"Sorry, this feature is not yet implemented.  Try again later."},
    {29238, u"Error in parse tree.  Please contact Pellaris."},
    {29239, u"The word 'else' is missing."},
    {29240, u"Error in dBASE expression: %1s."},
    {29241, u"Unknown error in dBASE expression."},
    {29242, u"%1s"},
    {29243, u"The group name field could not be created."},
    {29244, u"A time is required here."},
    {29245, u"A date-time is required here."},
    {29246, u"A time range is required here."},
    {29247, u"A date-time range is required here."},
    {29248, u"Lumora Reports: Formula Code Error"},
    {29249, u"A string range is required here."},
    {29250, u"A time array is required here."},
    {29251, u"A date-time array is required here."},
    {29252, u"A number must be between 0 and 255."},
    {29253, u"The formula result must be a number."},
    {29254, u"The formula result must be a boolean."},
    {29255, u"The formula result must be a string."},
    {29256, u"Invalid time: hour must be between 0 and 23, minutes between 0 and 59, and seconds between 0 and 59."},
    {29257, u"This function can only be used in formatting formulas."},
    {29258, u"This function can only be used in field formatting formulas."},
    {29259, u"This number must be an integer between 0 and 100."},
    {29260, u"This number must be an integer between 1 and 100."},
    {29261, u"A 'shared' variable can only be used while printing records."},
    {29262, u"The special variable 'Formula' must be assigned a value within the formula."},
    {29263, u"An array is required here."},
    {29264, u"An array variable is required here."},
    {29265, u"This is not the name of a grid group for the field being formatted."},
    {29266, u"This function cannot be used within a custom function."},
    {29267, u"Fields cannot be used within a custom function."},
    {29268, u"A constant expression is required here."},
    {29269, u"'%1s' must be assigned a value within the custom function."},
    {29270, u"There is an error in this custom function. Please edit it for more details."},
    {29271, u"The alert name was not recognized."},
    {29272, u"This field is not constant over the group that the Alert applies to."},
    {29273, u"One of the previous fields is not constant over group level of this field."},
    {29274, u"The other formula is using a group level where this field is not constant."},
    {29275, u"The other formula is using a field which is not constant for the group level of this field."},
    {29276, u"Alert formulas can only use local variables."},
    {29277, u"One of operands is a running total field which is using this formula. "},
    {29300, u"Lumora Reports: Formula Encoder Error"},
    {29301, u"Error encoding parse tree.  Please contact Pellaris."},
    {29302, u"'exit while' without an enclosing 'while' loop."},
    {29303, u"'Exit Do' without an enclosing 'Do' loop."},
    {29304, u"'exit for' without an enclosing 'for' loop."},
    {29312, u"Lumora Reports: Formula Evaluator Error"},
    {29313, u"Numeric overflow."},
    {29314, u"Division by zero."},
    {29315, u"Dates must be between year 1 and year 9999."},
    {29316, u"A month number must be between 1 and 12."},
    {29317, u"A day number must be between 1 and the number of days in the month."},
    {29318, u"The number of days is out of range."},
    {29319, u"A string can be at most 65534 characters long."},
    {29320, u"A subscript must be between 1 and the length of the string."},
    {29321, u"A subscript must be between 1 and the size of the array."},
    {29322, u"The formula is too complex. Try simplifying it."},
    {29323, u"The result of the selection formula must be boolean."},
    {29324, u"The number of decimal places is too large or not an integer."},
    {29325, u"The string is non-numeric."},
    {29326, u"Cannot find \"RORiVezer_??.DLL\"."},
    {29327, u"\"RORiVezer_??.DLL\" is damaged."},
    {29328, u"The number of copies of the string is too large or not an integer."},
    {29329, u"%1s"},
    {29330, u"Sorry this feature is not yet implemented.  Try again later."},
    {29331, u"Error in formula code.  Please contact Pellaris."},
    {29332, u"Error in dBASE expression: %1s"},
    {29333, u"Unknown error in dBASE expression."},
    {29334, u"Hour must be between 0 and 23."},
    {29335, u"Minutes must be between 0 and 59."},
    {29336, u"Seconds must be between 0 and 59."},
    {29337, u"Bad number format string."},
    {29338, u"Bad date format string."},
    {29339, u"Bad time format string."},
    {29340, u"Bad date-time format string."},
    {29341, u"Compare condition must be 0 or 1."},
    {29342, u"String length is less than 0 or not an integer."},
    {29343, u"Start position is less than 1 or not an integer."},
    {29344, u"Invalid date or time."},
    {29345, u"Number must be between 0 and 255."},
    {29346, u"There is no business calendar set for the report."},
    {29347, u"Business calendar function failed."},
    {29348, u"The date is out of the business calendar's range."},
    {29349, u"The argument to 'Log' must be positive."},
    {29350, u"The argument to 'Sqr' must be nonnegative."},
    {29351, u"Numerical method did not converge; try another value for 'guess'."},
    {29352, u"A loop was evaluated more than the maximum number of times allowed."},
    {29353, u"An array's dimension must be an integer between 1 and 1000."},
    {29354, u"Argument #%1d of '%2s' is out of range."},
    {29355, u"%1s"},
    {29356, u"A combination of the arguments of '%1s' are out of range."},
    {29357, u"The 'values' array argument of '%1s' must have both positive and negative entries."},
    {29358, u"An error occurred when calling the custom function '%1s'."},
    {29359, u"In '%1s', argument #%2d must be earlier than argument #%3d."},
    {29360, u"In '%1s', argument #%2d must be smaller than argument #%3d."},
    {29361, u"The size of the arrays must be the same."},
    {29362, u"The numeric method failed.  Try different parameter values."},
    {29363, u"The number of form type is out of range.  Valid numbers are 0, 1, 2."},
    {29364, u"The size of the array must be greater than %1s"},
    {29370, u"The print date and time are known only while a report runs the formula."},
    {31685, u"ufmanager.dll is not found."},
};

// Adds nothing of its own to the base; the string table is all these tests read, and the derived
// name keeps their suite apart from other report tests.
class FormulaErrorTextsTest : public reporttest::ReportTest {};

// Walks the ids and the list side by side, like a merge. An id that equals the next list entry
// must load exactly that text; any other id must fail to load. One pass thus finds missing,
// altered and surplus strings alike.
TEST_F(FormulaErrorTextsTest, EveryFormulaErrorHasItsTextAndNoOtherIdHasOne)
{
    // Index of the first list entry not yet met. Entries before it have been compared, and the
    // entry it points at has an id no lower than the current one as long as the list is in order.
    size_t next = 0;
    // The start must not lie above the first listed id, or the index would stay at 0 and no entry
    // would match. The end, 29400, lies past 29370, the last entry of this range, so 29371 to
    // 29399 are checked for having no text. A new id from 29400 up would need a higher bound to be
    // met here.
    for (uint32_t id = FormulaError::ParserCaption; id < 29400; ++id) {
        // The same assertions run for 280 ids, so a failure has to say which one it was for.
        SCOPED_TRACE(id);
        CSString text;
        // The result, not the content of the text, tells whether the table holds the id; it is
        // kept because both branches judge it, in opposite ways.
        const bool found = text.loadStringSafe(id);
        // The bound is tested first, so the list is not read past its end. Id 29159 matches and
        // moves the index on to 29184; ids 29160 to 29183 then find no match and go to the other
        // branch, until 29184 matches again.
        if (next < std::size(errorTexts) && errorTexts[next].id == id) {
            EXPECT_TRUE(found);
            EXPECT_EQ(text, CString(errorTexts[next].text));
            // Moves on even when a check above failed, as EXPECT macros do not leave the test. One
            // wrong text is thus reported alone and does not throw the later entries out of step.
            ++next;
        } else {
            // Reached for the gaps in the numbering, such as 29278 to 29299, 29305 to 29311 and
            // 29365 to 29369. The surplus text is printed, since the id alone would not show what
            // was loaded.
            EXPECT_FALSE(found) << text.ToUtf8();
        }
    }
    // Id 31685 lies far above the loop's end, so it is looked up by itself. When the loop ends,
    // the index rests on this entry.
    CSString manager;
    // ASSERT stops the test here if the string is missing, as a comparison would then add nothing.
    ASSERT_TRUE(manager.loadStringSafe(31685));
    // Takes the expected text from the last entry by position and not by id, so an entry appended
    // after 31685 would be compared in its place.
    EXPECT_EQ(manager, CString(errorTexts[std::size(errorTexts) - 1].text));
}

// Ids are grouped in blocks of 64, each opened by the id of its caption, so a message's caption
// can be worked out from its id alone. The test holds the list to that rule: a message put in a
// block without a caption would fail.
TEST_F(FormulaErrorTextsTest, EveryMessageFallsUnderOneOfTheFourCaptions)
{
    // Id 29300 also reads like a caption but is not among the four. It is treated as a message and
    // falls in the block of 29248.
    const uint32_t captions[] = {FormulaError::ParserCaption, FormulaError::CompilerCaption, FormulaError::CodeCaption,
                                 FormulaError::EvaluatorCaption};
    for (const ErrorText& entry : errorTexts) {
        // Passes over the captions themselves and the ids above 29364. That second part leaves out
        // 29370 and 31685; the latter would round down to 31680, which opens no captioned block.
        if (entry.id > 29364 || std::find(std::begin(captions), std::end(captions), entry.id) != std::end(captions))
            continue;
        SCOPED_TRACE(entry.id);
        // Clearing the low six bits rounds the id down to a multiple of 64. For example, 29157 is
        // 29120 + 37 and gives 29120; 29245 is 29184 + 61 and gives 29184; 29301 is 29248 + 53 and
        // gives 29248; 29354 is 29312 + 42 and gives 29312.
        const uint32_t caption = entry.id & ~0x3Fu;
        EXPECT_NE(std::find(std::begin(captions), std::end(captions), caption), std::end(captions));
        CSString text;
        // Being one of the four constants does not prove that the caption has a text, so its
        // string is loaded as well.
        EXPECT_TRUE(text.loadStringSafe(caption));
    }
}

} // namespace
