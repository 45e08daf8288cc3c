/*
 * Checks the map wrappers from two sides. The dispatch table is compared with a list written by
 * hand, and a recording IDispatch shows which member, flags and argument types a wrapper call
 * really sends, which are then looked up in the same table. The last test covers wrappers without
 * an object, reference counting and failing calls. A new or changed table row therefore needs the
 * same edit in the list, at the same place.
 */
#include "chartbridge/map/MapXDispatchTable.h"
#include "chartbridge/map/MapXWrappers.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every member the bridge calls, written out once more by hand: object, DISPID,
// access, then the types or the returned object.
const char* const ListedMembers = R"(
CMapX 5 get CMapXLayers|CMapX 7 getput VT_R8|CMapX 8 getput VT_R8|CMapX 9 getput VT_R8|CMapX 10 put VT_BSTR
CMapX 20 put VT_I4|CMapX 22 get CMapXDatasets|CMapX 23 get CMapXTitle|CMapX 24 put VT_BSTR
CMapX 29 put VT_DISPATCH|CMapX 30 getput CMapXCoordSys|CMapX 31 put VT_DISPATCH|CMapX 49 get CMapXFeatureFactory
CMapX 57 put VT_I2|CMapX 58 put VT_BOOL|CMapX -501 put VT_I4|CMapX 34 method|CMapX 35 method|CMapX 38 method
CMapXLayers 1 get VT_I4|CMapXLayers 4 method CMapXLayer|CMapXLayers 6 method CMapXLayer|CMapXLayers 7 method
CMapXLayers 10 method CMapXLayer|CMapXLayers 14 method
CMapXLayer 2 getput VT_BOOL|CMapXLayer 3 getput VT_BOOL|CMapXLayer 6 getput VT_BOOL|CMapXLayer 7 getput VT_BOOL
CMapXLayer 8 getput VT_BOOL|CMapXLayer 9 getput CMapXStyle|CMapXLayer 10 getput VT_R8|CMapXLayer 11 getput VT_R8
CMapXLayer 13 get VT_I2|CMapXLayer 15 get VT_I2|CMapXLayer 1 get VT_BSTR|CMapXLayer 4 get VT_BSTR
CMapXLayer 5 get CMapXLabelProperties|CMapXLayer 32 get CMapXRectangle|CMapXLayer 21 method CMapXFeature
CMapXLayer 26 method CMapXFeatures|CMapXLayer 27 method CMapXFeatures|CMapXLayer 29 method CMapXFeatures
CMapXLabelProperties 1 get CMapXStyle|CMapXLabelProperties 3 getput VT_BOOL|CMapXLabelProperties 10 getput VT_BOOL
CMapXLabelProperties 11 getput VT_BOOL|CMapXLabelProperties 4 getput VT_R8|CMapXLabelProperties 5 getput VT_R8
CMapXLabelProperties 12 getput VT_I2
CMapXStyle 11 get COleFont|CMapXStyle 12 get COleFont|CMapXStyle 5 put VT_I4|CMapXStyle 1 getput VT_I2
CMapXStyle 15 getput VT_I4|CMapXStyle 16 getput VT_I4|CMapXStyle 35 getput VT_I4|CMapXStyle 38 getput VT_I4
CMapXStyle 17 getput VT_BOOL|CMapXStyle 19 getput VT_BOOL|CMapXStyle 20 getput VT_BOOL|CMapXStyle 33 getput VT_BOOL
CMapXStyle 34 getput VT_BOOL|CMapXStyle 36 getput VT_BSTR|CMapXStyle 40 getput VT_I2
COleFont 0 getput VT_BSTR|COleFont 2 getput VT_CY|COleFont 3 getput VT_BOOL|COleFont 4 getput VT_BOOL
COleFont 5 getput VT_BOOL|COleFont 6 getput VT_BOOL|COleFont 7 getput VT_I2|COleFont 8 getput VT_I2
CMapXTitle 2 get CMapXStyle
CMapXDatasets 1 get VT_I4|CMapXDatasets 2 method CMapXDataset|CMapXDatasets 6 method
CMapXDataset 2 get VT_I4|CMapXDataset 9 get VT_VARIANT|CMapXDataset 3 get CMapXFields|CMapXDataset 4 get CMapXThemes
CMapXDataset 7 get CMapXLayer
CMapXFields 1 get VT_I4|CMapXFields 2 method CMapXField
CMapXThemes 2 method CMapXTheme|CMapXThemes 3 method CMapXTheme|CMapXThemes 5 method
CMapXTheme 2 get VT_I2|CMapXTheme 4 get CMapXLegend|CMapXTheme 7 get CMapXThemeProperties|CMapXTheme 8 method VT_BOOL
CMapXThemeProperties 1 put VT_I2|CMapXThemeProperties 2 getput VT_I2|CMapXThemeProperties 5 put VT_I2
CMapXThemeProperties 6 put VT_BOOL|CMapXThemeProperties 11 getput VT_R8|CMapXThemeProperties 12 getput VT_R8
CMapXThemeProperties 14 put VT_I2|CMapXThemeProperties 15 put VT_BOOL|CMapXThemeProperties 3 get CMapXRangeCategories
CMapXThemeProperties 13 get CMapXStyle
CMapXRangeCategories 2 method CMapXRangeCategory|CMapXRangeCategory 4 get CMapXStyle
CMapXLegend 1 put VT_BOOL|CMapXLegend 2 put VT_BOOL|CMapXLegend 9 put VT_BSTR|CMapXLegend 10 put VT_BSTR
CMapXLegend 14 get VT_R8|CMapXLegend 15 get VT_R8|CMapXLegend 17 put VT_BOOL|CMapXLegend 3 get CMapXStyle
CMapXLegend 4 get CMapXStyle|CMapXLegend 5 get CMapXStyle|CMapXLegend 6 get CMapXStyle|CMapXLegend 16 method VT_BOOL
CMapXLegend 20 method
CMapXFeatures 1 get VT_I4|CMapXFeatures 2 method CMapXFeature|CMapXFeatures 4 method|CMapXFeatures 9 method
CMapXFeatures 8 get CMapXRectangle|CMapXFeature 1 get VT_I4|CMapXFeature 17 getput VT_BSTR
CMapXFeatureFactory 2 method CMapXFeature
CMapXRectangle 1 get VT_R8|CMapXRectangle 2 get VT_R8|CMapXRectangle 3 get VT_R8|CMapXRectangle 4 get VT_R8
CMapXRectangle 5 get VT_R8|CMapXRectangle 6 get VT_R8|CMapXRectangle 7 method|CMapXPoint 3 method
CMapXCoordSys 1 get VT_I2|CMapXCoordSys 3 get VT_I2|CMapXCoordSys 5 get VT_R8|CMapXCoordSys 6 get VT_R8
CMapXCoordSys 7 get VT_R8|CMapXCoordSys 8 get VT_R8|CMapXCoordSys 9 get VT_R8|CMapXCoordSys 10 get VT_R8
CMapXCoordSys 11 get VT_R8|CMapXCoordSys 12 get VT_R8|CMapXCoordSys 13 get VT_R8|CMapXCoordSys 2 get CMapXDatum
CMapXCoordSys 4 get CMapXRectangle|CMapXCoordSys 14 get CMapXAffineTransform|CMapXCoordSys 15 method
CMapXCoordSys 16 method VT_BOOL
CMapXDatum 1 get VT_I2|CMapXDatum 2 get VT_R8|CMapXDatum 3 get VT_R8|CMapXDatum 4 get VT_R8|CMapXDatum 5 get VT_R8
CMapXDatum 6 get VT_R8|CMapXDatum 7 get VT_R8|CMapXDatum 8 get VT_R8|CMapXDatum 9 get VT_R8|CMapXDatum 14 method
CMapXAffineTransform 1 get VT_I2|CMapXAffineTransform 2 get VT_R8|CMapXAffineTransform 3 get VT_R8
CMapXAffineTransform 4 get VT_R8|CMapXAffineTransform 5 get VT_R8|CMapXAffineTransform 6 get VT_R8
CMapXAffineTransform 7 get VT_R8|CMapXAffineTransform 8 method
CMapXFindMatches 2 method CMapXFindMatch|CMapXFindMatch 1 get VT_BSTR|CMapXFindMatch 2 get VT_I4
CMapXFindMatch 3 get VT_I4
)";

// These words have to match the ones used in the list, because rows are compared as text. The
// question mark is reached only by a value outside the four cases and would match no listed entry.
std::string accessName(MapXAccess access)
{
    switch (access) {
    case MapXAccess::Get:
        return "get";
    case MapXAccess::Put:
        return "put";
    case MapXAccess::GetPut:
        return "getput";
    case MapXAccess::Method:
        return "method";
    }
    return "?";
}

// A row as the list writes it: the returned object, else a get or put's
// type, else a method's result type.
std::string rowText(const MapXMember& member)
{
    // A row reads as wrapper, number and access, then one type at most. For a property without a
    // result, the value type is printed, as in CMapX 7 getput VT_R8. A method without a result
    // ends after the access word, as in CMapX 34 method, so its argument types do not show here.
    std::ostringstream text;
    text << member.wrapper << ' ' << member.dispid << ' ' << accessName(member.access);
    // The two type names are kept out of this branch and handled below, but they are printed in
    // the same way: CMapXTheme 8 gives method VT_BOOL and CMapXDataset 9 gives get VT_VARIANT.
    if (!member.result.empty() && member.result != "VT_VARIANT" && member.result != "VT_BOOL")
        text << ' ' << member.result;
    else if (member.access != MapXAccess::Method)
        text << ' ' << (member.result.empty() ? member.types : member.result);
    else if (!member.result.empty())
        text << ' ' << member.result;
    return text.str();
}

TEST(MapXDispatchTable, EveryRowIsTheListedMember)
{
    std::vector<std::string> listed;
    std::string line;
    std::istringstream in(ListedMembers);
    // The list is split twice. Its lines are first joined with a bar, so that the last entry of
    // one line and the first of the next stay apart, and the result is then cut at the bars. The
    // text opens with a line break, which yields an empty piece; the loop drops it.
    std::string all;
    while (std::getline(in, line))
        all += line + "|";
    std::istringstream rows(all);
    while (std::getline(rows, line, '|'))
        if (!line.empty())
            listed.push_back(line);
    std::vector<std::string> ours;
    // A set, so that a wrapper with many rows counts once. The list names 26 wrappers, and
    // CMapXField makes 27.
    std::set<std::string> wrappers;
    for (const MapXMember& member : MapXMemberTable()) {
        ours.push_back(rowText(member));
        wrappers.insert(std::string(member.wrapper));
    }
    // Compares whole vectors, so order and repeated rows count as well as content. Two swapped
    // rows fail although nothing is missing.
    EXPECT_EQ(ours, listed);
    // CMapXField has no member of its own; every other wrapper has rows.
    EXPECT_EQ(wrappers.size() + 1, 27u);
    // The argument types of methods are not part of the row text, so two of them are checked
    // directly here. An unknown number must give null.
    ASSERT_NE(FindMapXMember("CMapX", 38), nullptr);
    EXPECT_EQ(FindMapXMember("CMapX", 38)->types, "VT_I4 ×5");
    EXPECT_EQ(FindMapXMember("CMapXCoordSys", 15)->types, "VT_I2, VT_VARIANT ×13");
    EXPECT_EQ(FindMapXMember("CMapX", 99), nullptr);
}

// An object that records the calls it is given and answers from a table.
class RecordingObject : public IDispatch {
public:
    // Holds one Invoke, with types and values in the order the wrapper's caller wrote them.
    struct Call {
        DISPID member;
        WORD flags;
        std::vector<VARTYPE> types;
        // Plain copies of the variants. Text or objects in them still belong to the caller and may
        // be gone after the call, so read only the type and simple numbers.
        std::vector<VARIANT> values;
    };
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++count; }
    // Only counts and never deletes, since the tests keep the object on the stack and read the
    // count after the last release.
    ULONG Release() override { return --count; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
        UINT*) override
    {
        Call call{member, flags, {}, {}};
        // IDispatch receives arguments last first, so the loop walks backwards to restore the
        // written order. For Add with a name and position 2, rgvarg[0] is the number and rgvarg[1]
        // the name, and the recorded types are VT_BSTR, VT_I4. Without parameters the loop does
        // not run.
        for (UINT n = parameters ? parameters->cArgs : 0; n > 0; --n) {
            call.types.push_back(parameters->rgvarg[n - 1].vt);
            call.values.push_back(parameters->rgvarg[n - 1]);
        }
        // Recorded before the failure check, so a failing call is listed too.
        calls.push_back(call);
        if (failing)
            return E_FAIL;
        // The answer is 2.5 for any member, whatever type the wrapper wants. The tests that use
        // this object look at the call sent and not at the value returned.
        if (result) {
            result->vt = VT_R8;
            result->dblVal = 2.5;
        }
        return S_OK;
    }
    std::vector<Call> calls;
    ULONG count = 1;
    bool failing = false;
};

TEST(MapXWrappers, EachMemberMakesItsTablesCall)
{
    // One object serves all rows; its list of calls is emptied before each of them.
    RecordingObject object;
    struct Row {
        const char* wrapper;
        std::function<void(IDispatch*)> call;
        DISPID member;
        WORD flags;
        std::vector<VARTYPE> types;
    };
    // Several rows come in pairs that differ in one point. Add with position 0 sends an omitted
    // argument, VT_ERROR, while position 2 is sent as VT_I4. SetSymbolSetting picks the type from
    // the member number: 40 goes out as VT_I2 and 33 as VT_BOOL.
    const Row table[] = {
        {"CMapXLayers", [](IDispatch* o) { CMapXLayers(o, false).Add(u"a.gst", 0); }, 4, DISPATCH_METHOD,
            {VT_BSTR, VT_ERROR}},
        {"CMapXLayers", [](IDispatch* o) { CMapXLayers(o, false).Add(u"a.gst", 2); }, 4, DISPATCH_METHOD,
            {VT_BSTR, VT_I4}},
        {"COleFont", [](IDispatch* o) { COleFont(o, false).SetSize(16); }, 2, DISPATCH_PROPERTYPUT, {VT_CY}},
        {"CMapXLayer", [](IDispatch* o) { CMapXLayer(o, false).SetFlag(8, true); }, 8, DISPATCH_PROPERTYPUT,
            {VT_BOOL}},
        {"CMapXStyle", [](IDispatch* o) { CMapXStyle(o, false).SetSymbolSetting(40, 3); }, 40, DISPATCH_PROPERTYPUT,
            {VT_I2}},
        {"CMapXStyle", [](IDispatch* o) { CMapXStyle(o, false).SetSymbolSetting(33, 1); }, 33, DISPATCH_PROPERTYPUT,
            {VT_BOOL}},
        {"CMapXThemeProperties", [](IDispatch* o) { CMapXThemeProperties(o, false).SetDistMethod(2); }, 1,
            DISPATCH_PROPERTYPUT, {VT_I2}},
        {"CMapXRectangle", [](IDispatch* o) { CMapXRectangle(o, false).Set(1, 2, 3, 4); }, 7, DISPATCH_METHOD,
            {VT_R8, VT_R8, VT_R8, VT_R8}},
        {"CMapXLayers", [](IDispatch* o) { CMapXLayers(o, false).CreateLayer(u"Combined"); }, 10, DISPATCH_METHOD,
            {VT_BSTR, VT_ERROR, VT_ERROR, VT_ERROR, VT_ERROR}},
        {"CMapXTheme", [](IDispatch* o) { static_cast<void>(CMapXTheme(o, false).ThemeDlg()); }, 8, DISPATCH_METHOD,
            {VT_ERROR, VT_ERROR}},
        {"CMapXLegend", [](IDispatch* o) { static_cast<void>(CMapXLegend(o, false).GetWidth()); }, 14,
            DISPATCH_PROPERTYGET, {}},
    };
    for (const Row& row : table) {
        object.calls.clear();
        row.call(&object);
        // Exactly one call, and a fatal check, because the next line reads the first entry.
        ASSERT_EQ(object.calls.size(), 1u) << row.wrapper << " " << row.member;
        const RecordingObject::Call& made = object.calls[0];
        EXPECT_EQ(made.member, row.member);
        EXPECT_EQ(made.flags, row.flags);
        EXPECT_EQ(made.types, row.types) << row.wrapper << " " << row.member;
        // Looks the call up by wrapper name and number, which ties the wrapper's code to the
        // dispatch table: a number used by the code but absent from the table fails here.
        const MapXMember* listed = FindMapXMember(row.wrapper, row.member);
        ASSERT_NE(listed, nullptr) << row.wrapper << " " << row.member;
        // Only method against property is compared. Whether a property may be read or written is
        // not checked in this loop.
        const bool methodCall = row.flags == DISPATCH_METHOD;
        EXPECT_EQ(methodCall, listed->access == MapXAccess::Method) << row.wrapper << " " << row.member;
        for (const VARIANT& value : made.values) {
            if (value.vt == VT_ERROR) {
                // COM takes VT_ERROR as an omitted argument only with this code; any other code
                // would reach the member as a real error value.
                EXPECT_EQ(value.scode, DISP_E_PARAMNOTFOUND);
            }
        }
    }
    object.calls.clear();
    COleFont(&object, false).SetSize(16);
    ASSERT_EQ(object.calls.size(), 1u);
    // A CY counts in units of 1/10000, so size 16 is stored as 160000. The table above checks only
    // the type and would miss a wrong scale.
    EXPECT_EQ(object.calls[0].values[0].cyVal.int64, 160000);
}

TEST(MapXWrappers, EmptyWrappersDoNothingAndCopiesCountTheirReferences)
{
    // A wrapper without an object answers zero, or another empty wrapper, and does not throw.
    // Chained calls on a missing map can therefore run through.
    CMapX never;
    EXPECT_DOUBLE_EQ(never.GetZoom(), 0.0);
    EXPECT_TRUE(never.GetLayers().empty());
    CMapXTheme theme;
    EXPECT_EQ(theme.GetType(), 0);
    RecordingObject object;
    // This one reference is the one that first takes over below. Constructing first adds none,
    // which is why the copy raises the count to 2 and not to 3.
    object.count = 1;
    {
        CMapXLayer first(&object);
        {
            const CMapXLayer second = first;
            EXPECT_EQ(object.count, 2u);
            CMapXLayer third;
            // Assigning to an empty wrapper adds a reference just as copying does, which makes 3
            // with first, second and third.
            third = second;
            EXPECT_EQ(object.count, 3u);
        }
        // Both inner wrappers have released theirs, and only the reference held by first is left.
        EXPECT_EQ(object.count, 1u);
    }
    // The wrapper also gives up the reference it took over, so the count ends at 0.
    EXPECT_EQ(object.count, 0u);
    // Copying and releasing must not call any member of the object.
    EXPECT_TRUE(object.calls.empty());
    // A failing call is raised to the caller.
    RecordingObject failing;
    // Invoke now returns E_FAIL, which the wrapper has to turn into a MapXException. A wrapper
    // with no object gives a default instead, so callers can tell the two cases apart.
    failing.failing = true;
    EXPECT_THROW(static_cast<void>(CMapXLayer(&failing, false).GetName()), MapXException);
}

} // namespace
