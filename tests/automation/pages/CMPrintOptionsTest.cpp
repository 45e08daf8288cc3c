// A print request read from PrintOut's arguments: the defaults of absent
// ones, the types refused, the counts and pages kept in 1 to 65535 (never
// cut to 16 bits) with -1 as the end, and the way to the print dialog, back
// from it and on to the print job.
#include "automation/pages/CMPrintOptions.h"

#include "export/RFPrintJob.h"
#include "foundation/printers/PrintDialogs.h"
#include "platform/com/IDispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// VT_ERROR gets the code for an argument the caller left out, and VT_EMPTY needs no value. Both
// must lead to the same defaults.
VARIANT printOptionsAbsent(VARTYPE type)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    if (type == VT_ERROR)
        value.scode = DISP_E_PARAMNOTFOUND;
    return value;
}

VARIANT printOptionsBool(VARIANT_BOOL flag)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = flag;
    return value;
}

VARIANT printOptionsLong(LONG number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    return value;
}

// Passes a number as 16 bits, so that a -1 in this type can be checked against a -1 in 32 bits.
VARIANT printOptionsShort(SHORT number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I2;
    value.iVal = number;
    return value;
}

// Used for a start of 2.0, which is refused for its type although the value is whole.
VARIANT printOptionsDouble(double number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = number;
    return value;
}

// Refusals come in two kinds. A value of the wrong type gives DISP_E_TYPEMISMATCH, and a number of
// the right type outside its range gives E_INVALIDARG.
TEST(PrintOptionsTest, TheArgumentsGiveTheRequestOrAreRefused)
{
    const VARIANT none = printOptionsAbsent(VT_ERROR);
    const VARIANT empty = printOptionsAbsent(VT_EMPTY);
    const VARIANT no = printOptionsBool(VARIANT_FALSE);
    const VARIANT yes = printOptionsBool(VARIANT_TRUE);
    const struct {
        const char* name;
        // The arguments stand in the order prompt, copies, collation, start, stop, which differs
        // from `options` below. So (False, 2, False, 3, 5) becomes {3, 5, 0, 2}. Cutting to 16
        // bits would turn 70000 copies into 4464 and a start of 65537 into 1, which is why both
        // rows expect a refusal.
        std::vector<VARIANT> arguments;
        HRESULT result;
        bool prompt;
        // start, stop, collated, copies
        std::vector<int> options;
    } cases[] = {
        {"absent", {none, none, none, none, none}, S_OK, true, {1, 65535, 1, 1}},
        {"empty", {empty, empty, empty, empty, empty}, S_OK, true, {1, 65535, 1, 1}},
        {"(False, 2, False, 3, 5)", {no, printOptionsLong(2), no, printOptionsLong(3), printOptionsLong(5)}, S_OK,
            false, {3, 5, 0, 2}},
        {"16-bit numbers", {yes, printOptionsShort(3), yes, printOptionsShort(2), printOptionsShort(9)}, S_OK, true,
            {2, 9, 1, 3}},
        {"a stop of -1 in 32 bits", {no, none, none, none, printOptionsLong(-1)}, S_OK, false, {1, 65535, 1, 1}},
        {"a stop of -1 in 16 bits", {no, none, none, none, printOptionsShort(-1)}, S_OK, false, {1, 65535, 1, 1}},
        {"the largest counts", {no, printOptionsLong(65535), none, printOptionsLong(65535), printOptionsLong(65535)},
            S_OK, false, {65535, 65535, 1, 65535}},
        // A start past the stop is the print job's to deal with.
        {"a start past the stop", {no, none, none, printOptionsLong(5), printOptionsLong(3)}, S_OK, false,
            {5, 3, 1, 1}},
        {"no copies", {no, printOptionsLong(0)}, E_INVALIDARG, false, {}},
        {"70000 copies", {no, printOptionsLong(70000)}, E_INVALIDARG, false, {}},
        {"negative copies", {no, printOptionsShort(-3)}, E_INVALIDARG, false, {}},
        {"a stop of 0", {no, none, none, printOptionsLong(1), printOptionsLong(0)}, E_INVALIDARG, false, {}},
        {"a stop of -2", {no, none, none, printOptionsLong(1), printOptionsLong(-2)}, E_INVALIDARG, false, {}},
        {"a stop of 65536", {no, none, none, printOptionsLong(1), printOptionsLong(65536)}, E_INVALIDARG, false, {}},
        {"a start of 0", {no, none, none, printOptionsLong(0)}, E_INVALIDARG, false, {}},
        {"a start of 65537", {no, none, none, printOptionsLong(65537)}, E_INVALIDARG, false, {}},
        {"a number for the prompt", {printOptionsLong(0)}, DISP_E_TYPEMISMATCH, false, {}},
        {"a number for the collation", {no, none, printOptionsLong(1)}, DISP_E_TYPEMISMATCH, false, {}},
        {"a boolean for the copies", {no, yes}, DISP_E_TYPEMISMATCH, false, {}},
        {"a real start", {no, none, none, printOptionsDouble(2.0)}, DISP_E_TYPEMISMATCH, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<VARIANT> arguments = c.arguments;
        // Rows may list only the arguments they care about; the rest are filled in as omitted
        // ones.
        arguments.resize(5, none);
        CMPrintOptions options;
        // The value 7 differs from the default start of 1, so a refused call that had reset or
        // partly filled the request would show.
        options.startPage = 7;
        // The flag starts as the opposite of the expected answer, so an accepted call has to write
        // it.
        bool prompt = !c.prompt;
        ASSERT_EQ(CMPrintOptions::fromArguments(arguments[0], arguments[1], arguments[2], arguments[3], arguments[4],
                      prompt, options),
            c.result);
        if (FAILED(c.result)) {
            // A refusal changes nothing.
            EXPECT_EQ(options.startPage, 7);
            continue;
        }
        EXPECT_EQ(prompt, c.prompt);
        EXPECT_EQ((std::vector<int>{options.startPage, options.stopPage, options.collated, options.copies}),
            c.options);
    }
}

// The dialog works with signed 16-bit values, so the request has to be translated on the way in
// and again on the way out.
TEST(PrintOptionsTest, TheDialogStartsFromTheRequestAndItsChoicesComeBack)
{
    CMPrintOptions options;
    options.startPage = 2;
    // The end of the report is -1 for the dialog and 65535 for the print job, so this one request
    // checks both translations.
    options.stopPage = CMPrintOptions::ToTheEnd;
    options.collated = 0;
    options.copies = 3;
    options.printFileName = u"/tmp/printed.pdf";
    const PrintOptions shown = options.toDialogOptions();
    EXPECT_EQ(shown.values, (std::array<int16_t, 4>{2, -1, 0, 3}));
    EXPECT_EQ(shown.text, CString(u"/tmp/printed.pdf"));

    // start, stop, collated, copies chosen, and what the request holds then.
    const struct {
        std::array<int16_t, 4> chosen;
        std::vector<int> taken;
    } cases[] = {
        {{4, 6, 1, 2}, {4, 6, 1, 2}},
        {{4, 6, 5, 2}, {4, 6, 1, 2}},
        {{0, 0, 0, 0}, {1, 65535, 0, 1}},
        {{1, -1, 1, 1}, {1, 65535, 1, 1}},
    };
    for (const auto& c : cases) {
        PrintOptions chosen = shown;
        chosen.values = c.chosen;
        // An empty file name from the dialog must replace the old one, so the request no longer
        // prints to the earlier file.
        chosen.text = u"";
        // Each case works on a copy, so `options` still holds the original request for the job
        // check after the loop.
        CMPrintOptions taken = options;
        taken.takeDialogOptions(chosen);
        EXPECT_EQ((std::vector<int>{taken.startPage, taken.stopPage, taken.collated, taken.copies}), c.taken);
        EXPECT_TRUE(taken.printFileName.IsEmpty());
    }

    // The job is built from the unchanged request: its last page is the number 65535 and not the
    // dialog's -1, and the file name goes along.
    const RFPrintOptions job = options.toJobOptions();
    EXPECT_EQ(job.firstPage, 2);
    EXPECT_EQ(job.lastPage, 65535);
    EXPECT_EQ(job.collate, 0);
    EXPECT_EQ(job.copies, 3);
    EXPECT_EQ(job.outputFile, CString(u"/tmp/printed.pdf"));
}

} // namespace
