#pragma once
// The functions of fontconfig that the font catalog calls, from
// libfontconfig opened on the first font looked up instead of at every
// start.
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

// The functions, resolved on the first call; null when libfontconfig.so.1
// or one of them is missing.
const FontconfigLibrary* LoadFontconfigLibrary();

// The functions, for the font code. Without the library the process ends
// with the loader's message (exit status 127, as for a missing program)
// instead of calling through null.
const FontconfigLibrary& Fontconfig();
