/*
 * Fills one struct of function pointers from the FreeType shared library, looking up each entry
 * point by name. The struct sits in a function-local static, so it is set up on first use and both
 * public functions read the same one. They differ in how a failed load shows: one passes on a null
 * pointer, the other hands over a message.
 */
#include "platform/gdi/FreeTypeLibrary.h"

#include "platform/kernel/SystemLibrary.h"

namespace {

// A function added to the struct also needs its line here, or its pointer stays unresolved.
void resolveFreeTypeLibrary(SystemLibrary& library, FreeTypeLibrary& functions)
{
    library.resolve(functions.FT_Done_Face, "FT_Done_Face");
    library.resolve(functions.FT_Get_Advance, "FT_Get_Advance");
    library.resolve(functions.FT_Get_Char_Index, "FT_Get_Char_Index");
    library.resolve(functions.FT_Get_First_Char, "FT_Get_First_Char");
    library.resolve(functions.FT_Get_Next_Char, "FT_Get_Next_Char");
    library.resolve(functions.FT_Get_Sfnt_Table, "FT_Get_Sfnt_Table");
    library.resolve(functions.FT_Init_FreeType, "FT_Init_FreeType");
    library.resolve(functions.FT_Load_Glyph, "FT_Load_Glyph");
    library.resolve(functions.FT_Load_Sfnt_Table, "FT_Load_Sfnt_Table");
    library.resolve(functions.FT_New_Face, "FT_New_Face");
    library.resolve(functions.FT_Select_Charmap, "FT_Select_Charmap");
    library.resolve(functions.FT_Set_Char_Size, "FT_Set_Char_Size");
}

const SystemLibraryTable<FreeTypeLibrary>& freeTypeLibraryTable()
{
    static const SystemLibraryTable<FreeTypeLibrary> table("libfreetype.so.6", resolveFreeTypeLibrary);
    return table;
}

} // namespace

const FreeTypeLibrary* LoadFreeTypeLibrary()
{
    return freeTypeLibraryTable().functions();
}

const FreeTypeLibrary& FreeType()
{
    return freeTypeLibraryTable().required("fonts need FreeType");
}
