#pragma once
// What the OLAP grid tests build their grids of: the generation field of a
// dimension named as the server names it, and the captions of a
// dimension's members read straight from the stand-in.
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "engines/olap/IOlapComponent.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <gtest/gtest.h>

#include <vector>

namespace olaptest {

// The dimension field of `dimension` (matching name in brackets), then its
// generation field.
inline RDOlapGenerationFieldDefinition* GenerationField(RDFieldManager& fields, RDOlapCubeInfo* cube,
    const CString& dimension, int16_t generation)
{
    RDOlapDimensionFieldDefinition* field = nullptr;
    const CString matching = CString(u"[") + dimension + CString(u"]");
    EXPECT_EQ(fields.findOrCreateDimensionField(cube, dimension, &matching, field), 0u);
    RDOlapGenerationFieldDefinition* generationField = nullptr;
    EXPECT_EQ(fields.findOrCreateGenerationField(field, generation, generationField), 0u);
    return generationField;
}

// The captions of every member of the list's item `item`.
inline std::vector<CString> MemberCaptions(IOlapDimensionList* list, LONG item)
{
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I4;
    at.lVal = item;
    ComPtr<IOlapDimension> dimension;
    ComPtr<IOlapMemberCollection> members;
    ComPtr<IOlapMemberList> memberList;
    EXPECT_EQ(list->getItem(at, dimension.out()), S_OK);
    EXPECT_EQ(dimension->getMembers(members.out()), S_OK);
    EXPECT_EQ(members->getMemberList(memberList.out()), S_OK);
    LONG count = 0;
    EXPECT_EQ(memberList->getCount(&count), S_OK);
    std::vector<CString> texts;
    for (LONG m = 1; m <= count; ++m) {
        at.lVal = m;
        ComPtr<IOlapMember> member;
        EXPECT_EQ(memberList->getItem(at, member.out()), S_OK);
        BSTR caption = nullptr;
        EXPECT_EQ(member->getCaption(&caption), S_OK);
        texts.emplace_back(caption ? caption : u"");
        SysFreeString(caption);
    }
    return texts;
}

} // namespace olaptest
