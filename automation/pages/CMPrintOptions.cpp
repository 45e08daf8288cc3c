/*
 * Carries one print request from automation arguments through the optional dialog to the job.
 * fromArguments validates everything before it changes the caller's options; toDialogOptions and
 * takeDialogOptions must agree on the order of the dialog's values, which are signed 16-bit cells.
 */
#include "automation/pages/CMPrintOptions.h"

#include "export/RFPrintJob.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/printers/PrintDialogs.h"

#include <algorithm>

namespace {

constexpr LONG LargestCount = 65535;
// The stop page a host gives for "to the end", as a 16-bit or a 32-bit
// integer.
constexpr LONG ToTheEndArgument = -1;

// Looks only at the outer type, so a reference to an empty VARIANT does not count as absent.
bool isAbsent(const VARIANT& value)
{
    return value.vt == VT_EMPTY || value.vt == VT_ERROR;
}

// A count from 1 to 65535, or `fallback` when absent.
bool readCount(const VARIANT& argument, uint16_t fallback, uint16_t& count)
{
    if (isAbsent(argument)) {
        count = fallback;
        return true;
    }
    // Compared at full width before narrowing: 65537 cut to 16 bits would pass as 1.
    const LONG value = VariantToLong(argument);
    if (value < 1 || value > LargestCount)
        return false;
    count = static_cast<uint16_t>(value);
    return true;
}

bool readFlag(const VARIANT& argument, uint16_t fallback)
{
    return isAbsent(argument) ? fallback != 0 : VariantToShort(argument) != 0;
}

} // namespace

HRESULT CMPrintOptions::fromArguments(const VARIANT& promptUser, const VARIANT& numberOfCopy, const VARIANT& collated,
    const VARIANT& startPageN, const VARIANT& stopPageN, bool& prompt, CMPrintOptions& options)
{
    // All types are checked before any value is converted, so a wrong type is reported ahead of a
    // number out of range.
    if (!IsVariantBoolLike(promptUser, true) || !IsVariantBoolLike(collated, true)
        || !IsVariantIntegerLike(numberOfCopy, true) || !IsVariantIntegerLike(startPageN, true)
        || !IsVariantIntegerLike(stopPageN, true))
        return DISP_E_TYPEMISMATCH;
    // Filled separately so that a refused number leaves options untouched; prompt, however, is
    // already set by then.
    CMPrintOptions read;
    prompt = readFlag(promptUser, 1);
    read.collated = readFlag(collated, 1) ? 1 : 0;
    if (!readCount(numberOfCopy, 1, read.copies) || !readCount(startPageN, 1, read.startPage))
        return E_INVALIDARG;
    // Caught before readCount, which would refuse -1 as below 1.
    if (!isAbsent(stopPageN) && VariantToLong(stopPageN) == ToTheEndArgument)
        read.stopPage = ToTheEnd;
    else if (!readCount(stopPageN, ToTheEnd, read.stopPage))
        return E_INVALIDARG;
    // Copied field by field, so a printFileName already in options survives.
    options.startPage = read.startPage;
    options.stopPage = read.stopPage;
    options.collated = read.collated;
    options.copies = read.copies;
    return S_OK;
}

PrintOptions CMPrintOptions::toDialogOptions() const
{
    PrintOptions dialog;
    // ToTheEnd does not fit a signed cell and travels as -1; the cast back to unsigned in
    // takeDialogOptions restores 65535.
    dialog.values = {static_cast<int16_t>(startPage), static_cast<int16_t>(stopPage), static_cast<int16_t>(collated),
        static_cast<int16_t>(copies)};
    dialog.text = printFileName;
    return dialog;
}

void CMPrintOptions::takeDialogOptions(const PrintOptions& chosen)
{
    // The unsigned cast comes before the comparison: page 40000 is held as -25536, and a signed
    // maximum would turn it into 1.
    startPage = std::max<uint16_t>(static_cast<uint16_t>(chosen.values[0]), 1);
    stopPage = static_cast<uint16_t>(chosen.values[1]);
    if (stopPage == 0)
        stopPage = ToTheEnd;
    collated = chosen.values[2] != 0 ? 1 : 0;
    copies = std::max<uint16_t>(static_cast<uint16_t>(chosen.values[PrintOptions::CopiesOption]), 1);
    printFileName = chosen.text;
}

RFPrintOptions CMPrintOptions::toJobOptions() const
{
    RFPrintOptions job;
    job.firstPage = startPage;
    job.lastPage = stopPage;
    job.collate = collated;
    job.copies = copies;
    job.outputFile = printFileName;
    return job;
}
