#pragma once
// The functions of fontconfig that the font catalog calls, from the library
// opened on the first font (SystemLibrary.h): the complex-script layer finds
// its faces through it.
#include <fontconfig/fontconfig.h>

struct FontconfigLibrary {
    decltype(&::FcCharSetAddChar) FcCharSetAddChar;
    decltype(&::FcCharSetCreate) FcCharSetCreate;
    decltype(&::FcCharSetDestroy) FcCharSetDestroy;
    decltype(&::FcCharSetHasChar) FcCharSetHasChar;
    decltype(&::FcConfigAppFontAddFile) FcConfigAppFontAddFile;
    decltype(&::FcConfigSubstitute) FcConfigSubstitute;
    decltype(&::FcDefaultSubstitute) FcDefaultSubstitute;
    decltype(&::FcFontList) FcFontList;
    decltype(&::FcFontMatch) FcFontMatch;
    decltype(&::FcFontSetDestroy) FcFontSetDestroy;
    decltype(&::FcFontSort) FcFontSort;
    decltype(&::FcInit) FcInit;
    decltype(&::FcObjectSetBuild) FcObjectSetBuild;
    decltype(&::FcObjectSetDestroy) FcObjectSetDestroy;
    decltype(&::FcPatternAddBool) FcPatternAddBool;
    decltype(&::FcPatternAddCharSet) FcPatternAddCharSet;
    decltype(&::FcPatternAddInteger) FcPatternAddInteger;
    decltype(&::FcPatternAddString) FcPatternAddString;
    decltype(&::FcPatternAddWeak) FcPatternAddWeak;
    decltype(&::FcPatternCreate) FcPatternCreate;
    decltype(&::FcPatternDestroy) FcPatternDestroy;
    decltype(&::FcPatternGetCharSet) FcPatternGetCharSet;
    decltype(&::FcPatternGetInteger) FcPatternGetInteger;
    decltype(&::FcPatternGetString) FcPatternGetString;
    decltype(&::FcWeightFromOpenType) FcWeightFromOpenType;
};

// The functions, or null when the library or one of them is missing.
const FontconfigLibrary* LoadFontconfigLibrary();

// The functions, for the font code; without them the process ends with the
// loader's message (SystemLibrary::exitForFailure), as text has no way on.
const FontconfigLibrary& Fontconfig();
