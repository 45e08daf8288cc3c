/*
 * Opens libcups at run time and hands out its functions as a table of pointers. LoadCupsLibrary
 * owns the one table and passes the resolver that fills it. Callers test the result for null
 * before the first CUPS call, as the entry points in CupsPrinters.cpp do.
 */
#include "platform/spooler/CupsLibrary.h"

#include "platform/kernel/SystemLibrary.h"

namespace {

// Ties each member of CupsLibrary to the exported symbol of the same name. A function added to the
// struct needs a line here too, since nothing else in this code looks its symbol up.
void resolveCupsLibrary(SystemLibrary& library, CupsLibrary& functions)
{
    library.resolve(functions.cupsAddOption, "cupsAddOption");
    library.resolve(functions.cupsCopyDestInfo, "cupsCopyDestInfo");
    library.resolve(functions.cupsEncryption, "cupsEncryption");
    library.resolve(functions.cupsFindDestDefault, "cupsFindDestDefault");
    library.resolve(functions.cupsFindDestSupported, "cupsFindDestSupported");
    library.resolve(functions.cupsFreeDestInfo, "cupsFreeDestInfo");
    library.resolve(functions.cupsFreeDests, "cupsFreeDests");
    library.resolve(functions.cupsFreeOptions, "cupsFreeOptions");
    library.resolve(functions.cupsGetDestMediaByIndex, "cupsGetDestMediaByIndex");
    library.resolve(functions.cupsGetDestMediaCount, "cupsGetDestMediaCount");
    library.resolve(functions.cupsGetDestMediaDefault, "cupsGetDestMediaDefault");
    library.resolve(functions.cupsGetDests2, "cupsGetDests2");
    library.resolve(functions.cupsGetOption, "cupsGetOption");
    library.resolve(functions.cupsLastError, "cupsLastError");
    library.resolve(functions.cupsLocalizeDestValue, "cupsLocalizeDestValue");
    library.resolve(functions.cupsPrintFile2, "cupsPrintFile2");
    library.resolve(functions.cupsServer, "cupsServer");
    library.resolve(functions.cupsSetServer, "cupsSetServer");
    library.resolve(functions.httpClose, "httpClose");
    library.resolve(functions.httpConnect2, "httpConnect2");
    library.resolve(functions.ippContainsString, "ippContainsString");
    library.resolve(functions.ippGetCount, "ippGetCount");
    library.resolve(functions.ippGetRange, "ippGetRange");
    library.resolve(functions.ippGetResolution, "ippGetResolution");
    library.resolve(functions.ippGetString, "ippGetString");
    library.resolve(functions.ippGetValueTag, "ippGetValueTag");
    library.resolve(functions.ippPort, "ippPort");
}

} // namespace

const CupsLibrary* LoadCupsLibrary()
{
    // A function-local static is initialised once even when several threads make the first call
    // together, so they share one table.
    static const SystemLibraryTable<CupsLibrary> table("libcups.so.2", resolveCupsLibrary);
    return table.functions();
}
