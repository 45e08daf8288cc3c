/*
 * Looks up the libtiff functions by name in the shared library and hands them out as one table
 * through LoadTiffLibrary. The table is a static built on the first call, and later calls reuse
 * it.
 */
#include "platform/images/TiffLibrary.h"

#include "platform/kernel/SystemLibrary.h"

namespace {

// A function added to TiffLibrary needs its line here too, or nothing looks its address up.
void resolveTiffLibrary(SystemLibrary& library, TiffLibrary& functions)
{
    library.resolve(functions.TIFFClientOpenExt, "TIFFClientOpenExt");
    library.resolve(functions.TIFFClose, "TIFFClose");
    library.resolve(functions.TIFFGetField, "TIFFGetField");
    library.resolve(functions.TIFFGetFieldDefaulted, "TIFFGetFieldDefaulted");
    library.resolve(functions.TIFFOpenOptionsAlloc, "TIFFOpenOptionsAlloc");
    library.resolve(functions.TIFFOpenOptionsFree, "TIFFOpenOptionsFree");
    library.resolve(functions.TIFFOpenOptionsSetErrorHandlerExtR, "TIFFOpenOptionsSetErrorHandlerExtR");
    library.resolve(functions.TIFFOpenOptionsSetMaxSingleMemAlloc, "TIFFOpenOptionsSetMaxSingleMemAlloc");
    library.resolve(functions.TIFFOpenOptionsSetWarningHandlerExtR, "TIFFOpenOptionsSetWarningHandlerExtR");
    library.resolve(functions.TIFFRGBAImageOK, "TIFFRGBAImageOK");
    library.resolve(functions.TIFFReadRGBAImageOriented, "TIFFReadRGBAImageOriented");
}

} // namespace

const TiffLibrary* LoadTiffLibrary()
{
    // The soname has to fit the tiffio.h that gives the pointers their types.
    static const SystemLibraryTable<TiffLibrary> table("libtiff.so.6", resolveTiffLibrary);
    return table.functions();
}
