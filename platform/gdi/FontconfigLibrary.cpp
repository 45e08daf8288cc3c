#include "platform/gdi/FontconfigLibrary.h"

namespace {

// The table over the linked library: the script layer's faces and metrics
// are not opened by name or searched for, so every process measures with
// the library it was built against.
FontconfigLibrary linkedFontconfig()
{
    FontconfigLibrary functions{};
    functions.FcCharSetAddChar = &::FcCharSetAddChar;
    functions.FcCharSetCreate = &::FcCharSetCreate;
    functions.FcCharSetDestroy = &::FcCharSetDestroy;
    functions.FcCharSetHasChar = &::FcCharSetHasChar;
    functions.FcConfigAppFontAddFile = &::FcConfigAppFontAddFile;
    functions.FcConfigSubstitute = &::FcConfigSubstitute;
    functions.FcDefaultSubstitute = &::FcDefaultSubstitute;
    functions.FcFontList = &::FcFontList;
    functions.FcFontMatch = &::FcFontMatch;
    functions.FcFontSetDestroy = &::FcFontSetDestroy;
    functions.FcFontSort = &::FcFontSort;
    functions.FcInit = &::FcInit;
    functions.FcObjectSetBuild = &::FcObjectSetBuild;
    functions.FcObjectSetDestroy = &::FcObjectSetDestroy;
    functions.FcPatternAddBool = &::FcPatternAddBool;
    functions.FcPatternAddCharSet = &::FcPatternAddCharSet;
    functions.FcPatternAddInteger = &::FcPatternAddInteger;
    functions.FcPatternAddString = &::FcPatternAddString;
    functions.FcPatternAddWeak = &::FcPatternAddWeak;
    functions.FcPatternCreate = &::FcPatternCreate;
    functions.FcPatternDestroy = &::FcPatternDestroy;
    functions.FcPatternGetCharSet = &::FcPatternGetCharSet;
    functions.FcPatternGetInteger = &::FcPatternGetInteger;
    functions.FcPatternGetString = &::FcPatternGetString;
    functions.FcWeightFromOpenType = &::FcWeightFromOpenType;
    return functions;
}

} // namespace

const FontconfigLibrary* LoadFontconfigLibrary()
{
    static const FontconfigLibrary table = linkedFontconfig();
    return &table;
}

const FontconfigLibrary& Fontconfig()
{
    return *LoadFontconfigLibrary();
}
