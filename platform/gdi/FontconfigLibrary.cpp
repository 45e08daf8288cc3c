/*
 * Binds fontconfig's functions by name from libfontconfig.so.1 and hands them out as one table
 * shared by the whole process. Both accessors go through the same static table and differ only in
 * what a failed load means to the caller.
 */
#include "platform/gdi/FontconfigLibrary.h"

#include "platform/kernel/SystemLibrary.h"

namespace {

void resolveFontconfigLibrary(SystemLibrary& library, FontconfigLibrary& functions)
{
    // Each string must be the exported symbol for the field beside it. The compiler checks only
    // the field's type, not the text, so a new function needs both a struct field and a matching
    // line here.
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
}

const SystemLibraryTable<FontconfigLibrary>& fontconfigLibraryTable()
{
    // A function-local static is built once, on the first call from either accessor, even when
    // threads race to it.
    static const SystemLibraryTable<FontconfigLibrary> table("libfontconfig.so.1", resolveFontconfigLibrary);
    return table;
}

} // namespace

// For callers that can carry on without fontconfig: they must test for null.
const FontconfigLibrary* LoadFontconfigLibrary()
{
    return fontconfigLibraryTable().functions();
}

// For callers with no fallback: the reference needs no test.
const FontconfigLibrary& Fontconfig()
{
    return fontconfigLibraryTable().required("fonts need fontconfig");
}
