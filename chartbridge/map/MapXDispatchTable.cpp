/*
 * Describes, as constant data, which numbered members of the map objects can be called and with
 * what types. One function builds the list on first use and hands out a reference to it; the other
 * searches that same list and returns a pointer into it, so both share a single copy and no caller
 * owns anything. Nothing here makes an automation call or converts a value. The type columns are
 * plain text that this code stores but does not parse, so a wrong type in a row raises no error
 * here.
 */
#include "chartbridge/map/MapXDispatchTable.h"

namespace {

// These short names let a row state its access kind in one word. They sit in the unnamed namespace
// because Get, Put and Method are general words that should not be visible outside this source
// file.
constexpr MapXAccess Get = MapXAccess::Get;
constexpr MapXAccess Put = MapXAccess::Put;
constexpr MapXAccess GetPut = MapXAccess::GetPut;
constexpr MapXAccess Method = MapXAccess::Method;

} // namespace

// How to read a row: for a get or a put the fourth column is the value's type, for a method it is
// the argument list. A count after a type repeats it, so "VT_I4, VT_VARIANT ×7" means eight
// arguments, which is what CMapXDatasets::Add passes. A get that answers an object leaves the
// fourth column empty and names the wrapper in the fifth, as CMapX 5 does with CMapXLayers. CMapX
// 30 fills both, since the object can be put as well as got. CMapXDataset 9 is a get that takes
// two arguments, so its fourth column lists those and its fifth gives the result.
const std::vector<MapXMember>& MapXMemberTable()
{
    // Built once, on the first call, and the language makes that first initialisation thread-safe.
    // The rows hold string views, so each text must outlive the table; string literals do, while a
    // view of a temporary string would dangle. Keep the pair of wrapper and number unique when
    // adding a row, because the lookup stops at the first match. Rows are grouped by wrapper but
    // not sorted by number: in CMapX, -501 stands between 58 and 34, so a binary search would
    // fail.
    static const std::vector<MapXMember> table = {
        {"CMapX", 5, Get, "", "CMapXLayers"},
        {"CMapX", 7, GetPut, "VT_R8", ""},
        {"CMapX", 8, GetPut, "VT_R8", ""},
        {"CMapX", 9, GetPut, "VT_R8", ""},
        {"CMapX", 10, Put, "VT_BSTR", ""},
        {"CMapX", 20, Put, "VT_I4", ""},
        {"CMapX", 22, Get, "", "CMapXDatasets"},
        {"CMapX", 23, Get, "", "CMapXTitle"},
        {"CMapX", 24, Put, "VT_BSTR", ""},
        {"CMapX", 29, Put, "VT_DISPATCH", ""},
        {"CMapX", 30, GetPut, "VT_DISPATCH", "CMapXCoordSys"},
        {"CMapX", 31, Put, "VT_DISPATCH", ""},
        {"CMapX", 49, Get, "", "CMapXFeatureFactory"},
        {"CMapX", 57, Put, "VT_I2", ""},
        {"CMapX", 58, Put, "VT_BOOL", ""},
        {"CMapX", -501, Put, "VT_I4", ""},
        {"CMapX", 34, Method, "VT_R4 by reference, VT_R4 by reference, VT_R8 by reference, VT_R8 by reference, VT_I2", ""},
        {"CMapX", 35, Method, "VT_R8, VT_R8, VT_R8", ""},
        {"CMapX", 38, Method, "VT_I4 ×5", ""},

        {"CMapXLayers", 1, Get, "VT_I4", ""},
        {"CMapXLayers", 4, Method, "VT_BSTR, VT_VARIANT", "CMapXLayer"},
        {"CMapXLayers", 6, Method, "VT_VARIANT", "CMapXLayer"},
        {"CMapXLayers", 7, Method, "VT_VARIANT", ""},
        {"CMapXLayers", 10, Method, "VT_BSTR, VT_VARIANT ×4", "CMapXLayer"},
        {"CMapXLayers", 14, Method, "", ""},

        {"CMapXLayer", 2, GetPut, "VT_BOOL", ""},
        {"CMapXLayer", 3, GetPut, "VT_BOOL", ""},
        {"CMapXLayer", 6, GetPut, "VT_BOOL", ""},
        {"CMapXLayer", 7, GetPut, "VT_BOOL", ""},
        {"CMapXLayer", 8, GetPut, "VT_BOOL", ""},
        {"CMapXLayer", 9, GetPut, "VT_DISPATCH", "CMapXStyle"},
        {"CMapXLayer", 10, GetPut, "VT_R8", ""},
        {"CMapXLayer", 11, GetPut, "VT_R8", ""},
        {"CMapXLayer", 13, Get, "VT_I2", ""},
        {"CMapXLayer", 15, Get, "VT_I2", ""},
        {"CMapXLayer", 1, Get, "VT_BSTR", ""},
        {"CMapXLayer", 4, Get, "VT_BSTR", ""},
        {"CMapXLayer", 5, Get, "", "CMapXLabelProperties"},
        {"CMapXLayer", 32, Get, "", "CMapXRectangle"},
        {"CMapXLayer", 21, Method, "VT_DISPATCH", "CMapXFeature"},
        {"CMapXLayer", 26, Method, "", "CMapXFeatures"},
        {"CMapXLayer", 27, Method, "", "CMapXFeatures"},
        {"CMapXLayer", 29, Method, "VT_DISPATCH", "CMapXFeatures"},

        {"CMapXLabelProperties", 1, Get, "", "CMapXStyle"},
        {"CMapXLabelProperties", 3, GetPut, "VT_BOOL", ""},
        {"CMapXLabelProperties", 10, GetPut, "VT_BOOL", ""},
        {"CMapXLabelProperties", 11, GetPut, "VT_BOOL", ""},
        {"CMapXLabelProperties", 4, GetPut, "VT_R8", ""},
        {"CMapXLabelProperties", 5, GetPut, "VT_R8", ""},
        {"CMapXLabelProperties", 12, GetPut, "VT_I2", ""},

        {"CMapXStyle", 11, Get, "", "COleFont"},
        {"CMapXStyle", 12, Get, "", "COleFont"},
        {"CMapXStyle", 5, Put, "VT_I4", ""},
        {"CMapXStyle", 1, GetPut, "VT_I2", ""},
        {"CMapXStyle", 15, GetPut, "VT_I4", ""},
        {"CMapXStyle", 16, GetPut, "VT_I4", ""},
        {"CMapXStyle", 35, GetPut, "VT_I4", ""},
        {"CMapXStyle", 38, GetPut, "VT_I4", ""},
        {"CMapXStyle", 17, GetPut, "VT_BOOL", ""},
        {"CMapXStyle", 19, GetPut, "VT_BOOL", ""},
        {"CMapXStyle", 20, GetPut, "VT_BOOL", ""},
        {"CMapXStyle", 33, GetPut, "VT_BOOL", ""},
        {"CMapXStyle", 34, GetPut, "VT_BOOL", ""},
        {"CMapXStyle", 36, GetPut, "VT_BSTR", ""},
        {"CMapXStyle", 40, GetPut, "VT_I2", ""},

        {"COleFont", 0, GetPut, "VT_BSTR", ""},
        {"COleFont", 2, GetPut, "VT_CY", ""},
        {"COleFont", 3, GetPut, "VT_BOOL", ""},
        {"COleFont", 4, GetPut, "VT_BOOL", ""},
        {"COleFont", 5, GetPut, "VT_BOOL", ""},
        {"COleFont", 6, GetPut, "VT_BOOL", ""},
        {"COleFont", 7, GetPut, "VT_I2", ""},
        {"COleFont", 8, GetPut, "VT_I2", ""},

        {"CMapXTitle", 2, Get, "", "CMapXStyle"},

        {"CMapXDatasets", 1, Get, "VT_I4", ""},
        {"CMapXDatasets", 2, Method, "VT_I4, VT_VARIANT ×7", "CMapXDataset"},
        {"CMapXDatasets", 6, Method, "", ""},

        {"CMapXDataset", 2, Get, "VT_I4", ""},
        {"CMapXDataset", 9, Get, "VT_VARIANT, VT_VARIANT", "VT_VARIANT"},
        {"CMapXDataset", 3, Get, "", "CMapXFields"},
        {"CMapXDataset", 4, Get, "", "CMapXThemes"},
        {"CMapXDataset", 7, Get, "", "CMapXLayer"},

        {"CMapXFields", 1, Get, "VT_I4", ""},
        {"CMapXFields", 2, Method, "VT_VARIANT ×4", "CMapXField"},

        {"CMapXThemes", 2, Method, "VT_VARIANT ×4", "CMapXTheme"},
        {"CMapXThemes", 3, Method, "VT_VARIANT", "CMapXTheme"},
        {"CMapXThemes", 5, Method, "", ""},

        {"CMapXTheme", 2, Get, "VT_I2", ""},
        {"CMapXTheme", 4, Get, "", "CMapXLegend"},
        {"CMapXTheme", 7, Get, "", "CMapXThemeProperties"},
        {"CMapXTheme", 8, Method, "VT_VARIANT, VT_VARIANT", "VT_BOOL"},

        {"CMapXThemeProperties", 1, Put, "VT_I2", ""},
        {"CMapXThemeProperties", 2, GetPut, "VT_I2", ""},
        {"CMapXThemeProperties", 5, Put, "VT_I2", ""},
        {"CMapXThemeProperties", 6, Put, "VT_BOOL", ""},
        {"CMapXThemeProperties", 11, GetPut, "VT_R8", ""},
        {"CMapXThemeProperties", 12, GetPut, "VT_R8", ""},
        {"CMapXThemeProperties", 14, Put, "VT_I2", ""},
        {"CMapXThemeProperties", 15, Put, "VT_BOOL", ""},
        {"CMapXThemeProperties", 3, Get, "", "CMapXRangeCategories"},
        {"CMapXThemeProperties", 13, Get, "", "CMapXStyle"},

        {"CMapXRangeCategories", 2, Method, "VT_VARIANT", "CMapXRangeCategory"},
        {"CMapXRangeCategory", 4, Get, "", "CMapXStyle"},

        {"CMapXLegend", 1, Put, "VT_BOOL", ""},
        {"CMapXLegend", 2, Put, "VT_BOOL", ""},
        {"CMapXLegend", 9, Put, "VT_BSTR", ""},
        {"CMapXLegend", 10, Put, "VT_BSTR", ""},
        {"CMapXLegend", 14, Get, "VT_R8", ""},
        {"CMapXLegend", 15, Get, "VT_R8", ""},
        {"CMapXLegend", 17, Put, "VT_BOOL", ""},
        {"CMapXLegend", 3, Get, "", "CMapXStyle"},
        {"CMapXLegend", 4, Get, "", "CMapXStyle"},
        {"CMapXLegend", 5, Get, "", "CMapXStyle"},
        {"CMapXLegend", 6, Get, "", "CMapXStyle"},
        {"CMapXLegend", 16, Method, "VT_VARIANT, VT_VARIANT", "VT_BOOL"},
        {"CMapXLegend", 20, Method, "VT_I4 ×5", ""},

        {"CMapXFeatures", 1, Get, "VT_I4", ""},
        {"CMapXFeatures", 2, Method, "VT_VARIANT", "CMapXFeature"},
        {"CMapXFeatures", 4, Method, "VT_DISPATCH", ""},
        {"CMapXFeatures", 9, Method, "VT_I4", ""},
        {"CMapXFeatures", 8, Get, "", "CMapXRectangle"},

        {"CMapXFeature", 1, Get, "VT_I4", ""},
        {"CMapXFeature", 17, GetPut, "VT_BSTR", ""},

        {"CMapXFeatureFactory", 2, Method, "VT_DISPATCH, VT_VARIANT", "CMapXFeature"},

        {"CMapXRectangle", 1, Get, "VT_R8", ""},
        {"CMapXRectangle", 2, Get, "VT_R8", ""},
        {"CMapXRectangle", 3, Get, "VT_R8", ""},
        {"CMapXRectangle", 4, Get, "VT_R8", ""},
        {"CMapXRectangle", 5, Get, "VT_R8", ""},
        {"CMapXRectangle", 6, Get, "VT_R8", ""},
        {"CMapXRectangle", 7, Method, "VT_R8 ×4", ""},

        {"CMapXPoint", 3, Method, "VT_R8, VT_R8", ""},

        {"CMapXCoordSys", 1, Get, "VT_I2", ""},
        {"CMapXCoordSys", 3, Get, "VT_I2", ""},
        {"CMapXCoordSys", 5, Get, "VT_R8", ""},
        {"CMapXCoordSys", 6, Get, "VT_R8", ""},
        {"CMapXCoordSys", 7, Get, "VT_R8", ""},
        {"CMapXCoordSys", 8, Get, "VT_R8", ""},
        {"CMapXCoordSys", 9, Get, "VT_R8", ""},
        {"CMapXCoordSys", 10, Get, "VT_R8", ""},
        {"CMapXCoordSys", 11, Get, "VT_R8", ""},
        {"CMapXCoordSys", 12, Get, "VT_R8", ""},
        {"CMapXCoordSys", 13, Get, "VT_R8", ""},
        {"CMapXCoordSys", 2, Get, "", "CMapXDatum"},
        {"CMapXCoordSys", 4, Get, "", "CMapXRectangle"},
        {"CMapXCoordSys", 14, Get, "", "CMapXAffineTransform"},
        {"CMapXCoordSys", 15, Method, "VT_I2, VT_VARIANT ×13", ""},
        {"CMapXCoordSys", 16, Method, "VT_VARIANT, VT_VARIANT", "VT_BOOL"},

        {"CMapXDatum", 1, Get, "VT_I2", ""},
        {"CMapXDatum", 2, Get, "VT_R8", ""},
        {"CMapXDatum", 3, Get, "VT_R8", ""},
        {"CMapXDatum", 4, Get, "VT_R8", ""},
        {"CMapXDatum", 5, Get, "VT_R8", ""},
        {"CMapXDatum", 6, Get, "VT_R8", ""},
        {"CMapXDatum", 7, Get, "VT_R8", ""},
        {"CMapXDatum", 8, Get, "VT_R8", ""},
        {"CMapXDatum", 9, Get, "VT_R8", ""},
        {"CMapXDatum", 14, Method, "VT_I2, VT_R8 ×8", ""},

        {"CMapXAffineTransform", 1, Get, "VT_I2", ""},
        {"CMapXAffineTransform", 2, Get, "VT_R8", ""},
        {"CMapXAffineTransform", 3, Get, "VT_R8", ""},
        {"CMapXAffineTransform", 4, Get, "VT_R8", ""},
        {"CMapXAffineTransform", 5, Get, "VT_R8", ""},
        {"CMapXAffineTransform", 6, Get, "VT_R8", ""},
        {"CMapXAffineTransform", 7, Get, "VT_R8", ""},
        {"CMapXAffineTransform", 8, Method, "VT_I2, VT_R8 ×6", ""},

        {"CMapXFindMatches", 2, Method, "VT_VARIANT", "CMapXFindMatch"},
        {"CMapXFindMatch", 1, Get, "VT_BSTR", ""},
        {"CMapXFindMatch", 2, Get, "VT_I4", ""},
        {"CMapXFindMatch", 3, Get, "VT_I4", ""},
    };
    // The vector is const and static, so its rows do not move while the program runs. That is what
    // lets FindMapXMember hand out row addresses that callers may keep.
    return table;
}

// Looks a member up by wrapper name and number together. The name is compared by content and case,
// so it must be spelled exactly as in the table. For example, "CMapXLegend" with 16 gives the
// method row whose result is VT_BOOL, while "CMapX" with 1 gives null. The access kind is not part
// of the search: a caller that wants to put a value must still check that the row says Put or
// GetPut.
const MapXMember* FindMapXMember(std::string_view wrapper, DISPID dispid)
{
    // The number alone does not identify a member: 2 is a flag in CMapXLayer, a style in
    // CMapXTitle and a method in CMapXThemes. The loop variable must stay a reference, because its
    // address is returned; a copy would leave the caller with a pointer to a dead local.
    for (const MapXMember& member : MapXMemberTable())
        if (member.wrapper == wrapper && member.dispid == dispid)
            return &member;
    // An unknown wrapper and an unknown number of a known wrapper both end here, so callers must
    // test for null before reading the row.
    return nullptr;
}
