#include "platform/gdi/FreeTypeLibrary.h"

namespace {

// The table over the linked library: the script layer's faces and metrics
// are not opened by name or searched for, so every process measures with
// the library it was built against.
FreeTypeLibrary linkedFreeType()
{
    FreeTypeLibrary functions{};
    functions.FT_Done_Face = &::FT_Done_Face;
    functions.FT_Get_Advance = &::FT_Get_Advance;
    functions.FT_Get_Char_Index = &::FT_Get_Char_Index;
    functions.FT_Get_First_Char = &::FT_Get_First_Char;
    functions.FT_Get_Next_Char = &::FT_Get_Next_Char;
    functions.FT_Get_Sfnt_Table = &::FT_Get_Sfnt_Table;
    functions.FT_Init_FreeType = &::FT_Init_FreeType;
    functions.FT_Load_Glyph = &::FT_Load_Glyph;
    functions.FT_Load_Sfnt_Table = &::FT_Load_Sfnt_Table;
    functions.FT_New_Face = &::FT_New_Face;
    functions.FT_Select_Charmap = &::FT_Select_Charmap;
    functions.FT_Set_Char_Size = &::FT_Set_Char_Size;
    return functions;
}

} // namespace

const FreeTypeLibrary* LoadFreeTypeLibrary()
{
    static const FreeTypeLibrary table = linkedFreeType();
    return &table;
}

const FreeTypeLibrary& FreeType()
{
    return *LoadFreeTypeLibrary();
}
