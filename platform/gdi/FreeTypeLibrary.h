#pragma once
// The functions of FreeType that the font catalog and the font metrics
// call, from the library opened on the first font (SystemLibrary.h): the
// complex-script layer measures its faces through it.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

struct FreeTypeLibrary {
    decltype(&::FT_Done_Face) FT_Done_Face;
    decltype(&::FT_Get_Advance) FT_Get_Advance;
    decltype(&::FT_Get_Char_Index) FT_Get_Char_Index;
    decltype(&::FT_Get_First_Char) FT_Get_First_Char;
    decltype(&::FT_Get_Next_Char) FT_Get_Next_Char;
    decltype(&::FT_Get_Sfnt_Table) FT_Get_Sfnt_Table;
    decltype(&::FT_Init_FreeType) FT_Init_FreeType;
    decltype(&::FT_Load_Glyph) FT_Load_Glyph;
    decltype(&::FT_Load_Sfnt_Table) FT_Load_Sfnt_Table;
    decltype(&::FT_New_Face) FT_New_Face;
    decltype(&::FT_Select_Charmap) FT_Select_Charmap;
    decltype(&::FT_Set_Char_Size) FT_Set_Char_Size;
};

// The functions, or null when the library or one of them is missing.
const FreeTypeLibrary* LoadFreeTypeLibrary();

// The functions, for the font code; without them the process ends with the
// loader's message (SystemLibrary::exitForFailure), as text has no way on.
const FreeTypeLibrary& FreeType();
