#include "platform/images/TiffLibrary.h"

#include "platform/kernel/SystemLibrary.h"

namespace {

const TiffLibrary* openTiffLibrary()
{
    static SystemLibrary library("libtiff.so.6");
    static TiffLibrary functions;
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
    return library.usable() ? &functions : nullptr;
}

} // namespace

const TiffLibrary* LoadTiffLibrary()
{
    static const TiffLibrary* loaded = openTiffLibrary();
    return loaded;
}
