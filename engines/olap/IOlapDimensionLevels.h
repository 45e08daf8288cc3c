#pragma once
// How deep a dimension of a view is opened on its axis. A dimension opened
// to level n (1 the top level) shows the members of that level as its
// positions, each standing for everything below it; one not opened (0, as
// a view makes it) shows every member of every level. The cell set counts
// positions the same way. Answered by a dimension beside IOlapDimension.
#include "engines/olap/IOlapComponent.h"

constexpr IID IID_IOlapDimensionLevels = OlapComponentGuid(0x180);
constexpr IID IID_IOlapAxisMember = OlapComponentGuid(0x181);

struct IOlapDimensionLevels : IUnknown {
    // E_INVALIDARG for a level below 0 or past the dimension's levels.
    virtual HRESULT openToLevel(LONG level) = 0;
    virtual HRESULT getOpenedLevel(LONG* level) = 0;
    // The members the dimension shows as positions, in the server's order.
    virtual HRESULT getPositionMembers(IOlapMemberList** members) = 0;

protected:
    ~IOlapDimensionLevels() = default;
};

// A member as an axis position shows it, answered by a dimension's members
// beside IOlapMember. Its unique name is its identifying text qualified by
// the dimension ("[Time].[2020].[Q2]"), as a cell set names its positions.
struct IOlapAxisMember : IUnknown {
    virtual HRESULT getName(BSTR* text) = 0;
    virtual HRESULT getCaption(BSTR* text) = 0;
    virtual HRESULT getUniqueName(BSTR* text) = 0;

protected:
    ~IOlapAxisMember() = default;
};
