#include "platform/gdi/FontconfigLibrary.h"

#include "platform/kernel/SystemLibrary.h"

namespace {

SystemLibrary& fontconfigLibraryFile()
{
    static SystemLibrary opened("libfontconfig.so.1");
    return opened;
}

const FontconfigLibrary* openFontconfigLibrary()
{
    SystemLibrary& library = fontconfigLibraryFile();
    static FontconfigLibrary functions;
    library.resolve(functions.FcCharSetAddChar, "FcCharSetAddChar");
    library.resolve(functions.FcCharSetCreate, "FcCharSetCreate");
    library.resolve(functions.FcCharSetDestroy, "FcCharSetDestroy");
    library.resolve(functions.FcCharSetHasChar, "FcCharSetHasChar");
    library.resolve(functions.FcConfigAppFontAddFile, "FcConfigAppFontAddFile");
    library.resolve(functions.FcConfigSubstitute, "FcConfigSubstitute");
    library.resolve(functions.FcDefaultSubstitute, "FcDefaultSubstitute");
    library.resolve(functions.FcFontList, "FcFontList");
    library.resolve(functions.FcFontMatch, "FcFontMatch");
    library.resolve(functions.FcFontSetDestroy, "FcFontSetDestroy");
    library.resolve(functions.FcFontSort, "FcFontSort");
    library.resolve(functions.FcInit, "FcInit");
    library.resolve(functions.FcObjectSetBuild, "FcObjectSetBuild");
    library.resolve(functions.FcObjectSetDestroy, "FcObjectSetDestroy");
    library.resolve(functions.FcPatternAddBool, "FcPatternAddBool");
    library.resolve(functions.FcPatternAddCharSet, "FcPatternAddCharSet");
    library.resolve(functions.FcPatternAddInteger, "FcPatternAddInteger");
    library.resolve(functions.FcPatternAddString, "FcPatternAddString");
    library.resolve(functions.FcPatternAddWeak, "FcPatternAddWeak");
    library.resolve(functions.FcPatternCreate, "FcPatternCreate");
    library.resolve(functions.FcPatternDestroy, "FcPatternDestroy");
    library.resolve(functions.FcPatternGetCharSet, "FcPatternGetCharSet");
    library.resolve(functions.FcPatternGetInteger, "FcPatternGetInteger");
    library.resolve(functions.FcPatternGetString, "FcPatternGetString");
    library.resolve(functions.FcWeightFromOpenType, "FcWeightFromOpenType");
    return library.usable() ? &functions : nullptr;
}

} // namespace

const FontconfigLibrary* LoadFontconfigLibrary()
{
    static const FontconfigLibrary* loaded = openFontconfigLibrary();
    return loaded;
}

const FontconfigLibrary& Fontconfig()
{
    const FontconfigLibrary* loaded = LoadFontconfigLibrary();
    if (!loaded)
        fontconfigLibraryFile().exitForFailure("fonts need fontconfig");
    return *loaded;
}
