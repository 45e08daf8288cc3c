#include "analysis/olap/printing/RDOlapKeyApplication.h"

#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"
#include "database/olap/OlapAxisDimensions.h"
#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"

#include <new>
#include <vector>

namespace {

// The member's unique name and level; false when the server fails.
bool identify(IOlapMember* member, CString& identifier, LONG& level)
{
    BSTR text = nullptr;
    ComPtr<IOlapLevel> levelObject;
    if (FAILED(member->getIdentifier(&text)) || FAILED(member->getLevel(levelObject.out())) || !levelObject
        || FAILED(levelObject->getNumber(&level))) {
        SysFreeString(text);
        return false;
    }
    identifier = CString(text ? text : u"");
    SysFreeString(text);
    return true;
}

} // namespace

uint32_t FindOlapViewDimension(IOlapView& view, const CString& name, ComPtr<IOlapDimension>& found, LONG first,
    LONG last)
{
    for (LONG orientation = first; orientation <= last; ++orientation) {
        std::vector<ComPtr<IOlapDimension>> dimensions;
        if (uint32_t status = GetOlapAxisDimensions(&view, orientation, dimensions))
            return status;
        for (ComPtr<IOlapDimension>& dimension : dimensions) {
            CString own;
            CString matching;
            if (GetOlapObjectText1(dimension.get(), own) != 0 || GetOlapObjectText2(dimension.get(), matching) != 0)
                return ReportError(OlapStatus::MetaDataFailed);
            if (matching == name || own == name) {
                found = std::move(dimension);
                return 0;
            }
        }
    }
    return 0;
}

uint32_t ApplyOlapKeyToCube(IUnknown* query, const RDOlapGridRowColumnParameterList& parameters,
    const std::vector<CString>& keyValues, bool& changed, std::vector<CString>& captions)
{
    changed = keyValues.size() == static_cast<size_t>(parameters.getSize());
    captions.clear();
    if (!changed)
        return 0;
    ComPtr<IOlapView> view = query ? ComPtr<IOlapView>::query(query, IID_IOlapView) : ComPtr<IOlapView>();
    if (!view)
        return ReportError(OlapStatus::MetaDataFailed);
    try {
        captions.assign(keyValues.size(), CString());
        for (int32_t i = 0; i < parameters.getSize(); ++i) {
            const RDOlapGridRowColumnParameter* parameter = parameters.parameter(i);
            if (!parameter || !parameter->getParameterField())
                continue;
            ComPtr<IOlapDimension> dimension;
            if (uint32_t status = FindOlapViewDimension(*view, parameter->getName(), dimension))
                return status;
            if (!dimension)
                continue;
            ComPtr<IOlapMemberCollection> members;
            ComPtr<IOlapMember> member;
            BSTR caption = nullptr;
            if (FAILED(dimension->getMembers(members.out())) || !members
                || FAILED(members->getMember(keyValues[static_cast<size_t>(i)].GetString(), member.out())) || !member
                || FAILED(dimension->setCurrentMember(member.get())) || FAILED(member->getCaption(&caption)))
                return ReportError(OlapStatus::MetaDataFailed);
            captions[static_cast<size_t>(i)] = CString(caption ? caption : u"");
            SysFreeString(caption);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t SelectOlapMembers(IOlapDimension* dimension, const std::vector<CString>& texts)
{
    ComPtr<IOlapSelection> selection;
    ComPtr<IOlapMemberCollection> members;
    if (!dimension || FAILED(dimension->getSelection(selection.out())) || !selection || FAILED(selection->clear())
        || FAILED(dimension->getMembers(members.out())) || !members)
        return ReportError(OlapStatus::MetaDataFailed);
    for (const CString& text : texts) {
        ComPtr<IOlapMember> member;
        if (FAILED(members->getMember(text.GetString(), member.out())) || !member)
            continue;
        VARIANT object;
        VariantInit(&object);
        object.vt = VT_UNKNOWN;
        object.punkVal = member.get();
        if (FAILED(selection->add(object)))
            return ReportError(OlapStatus::MetaDataFailed);
    }
    return 0;
}

uint32_t AddOlapMemberRange(IOlapDimension* dimension, const CString& start, const CString& end, uint8_t flags)
{
    ComPtr<IOlapSelection> selection;
    ComPtr<IOlapMemberCollection> members;
    ComPtr<IOlapMemberList> list;
    LONG count = 0;
    if (!dimension || FAILED(dimension->getSelection(selection.out())) || !selection
        || FAILED(dimension->getMembers(members.out())) || !members || FAILED(members->getMemberList(list.out()))
        || !list || FAILED(list->getCount(&count)))
        return ReportError(OlapStatus::MetaDataFailed);
    const bool open[2] = {(flags & OlapRangeFlags::NoLowerBound) != 0, (flags & OlapRangeFlags::NoUpperBound) != 0};
    const CString* bounds[2] = {&start, &end};
    CString identifiers[2];
    LONG level = -1;
    for (int b = 1; b >= 0; --b) {
        if (open[b])
            continue;
        ComPtr<IOlapMember> member;
        LONG own = 0;
        if (FAILED(members->getMember(bounds[b]->GetString(), member.out())) || !member
            || !identify(member.get(), identifiers[b], own))
            return ReportError(OlapStatus::MetaDataFailed);
        level = own;
    }
    // Before the lower bound, inside, past the upper bound.
    bool inside = open[0];
    for (LONG m = 1; m <= count; ++m) {
        VARIANT at;
        VariantInit(&at);
        at.vt = VT_I4;
        at.lVal = m;
        ComPtr<IOlapMember> member;
        CString identifier;
        LONG own = 0;
        if (FAILED(list->getItem(at, member.out())) || !member || !identify(member.get(), identifier, own))
            return ReportError(OlapStatus::MetaDataFailed);
        const bool isStart = !open[0] && identifier == identifiers[0];
        const bool isEnd = !open[1] && identifier == identifiers[1];
        bool take = false;
        if (isStart) {
            inside = true;
            take = (flags & OlapRangeFlags::IncludeLowerBound) != 0;
        } else if (isEnd) {
            take = inside && (flags & OlapRangeFlags::IncludeUpperBound) != 0;
        } else {
            take = inside;
        }
        if (take && (level < 0 || own == level)) {
            VARIANT object;
            VariantInit(&object);
            object.vt = VT_UNKNOWN;
            object.punkVal = member.get();
            if (FAILED(selection->add(object)))
                return ReportError(OlapStatus::MetaDataFailed);
        }
        if (isEnd)
            break;
    }
    return 0;
}

uint32_t SelectParameterMembers(IOlapDimension* dimension, const RDOlapParameterValues& values)
{
    if (values.rangeFlags.empty())
        return SelectOlapMembers(dimension, values.values);
    if (values.values.size() != 2 * values.rangeFlags.size())
        return ReportError(Status::NotSupported);
    // The bound parameter's defaults come first, then each range.
    if (uint32_t status = SelectOlapMembers(dimension, values.defaults))
        return status;
    for (size_t r = 0; r < values.rangeFlags.size(); ++r)
        if (uint32_t status = AddOlapMemberRange(dimension, values.values[2 * r], values.values[2 * r + 1],
                values.rangeFlags[r]))
            return status;
    return 0;
}

uint32_t ResolveOlapParameters(IUnknown* query, const RDOlapGridRowColumnParameterList& parameters,
    const RDOlapParameterValueSource& valuesOf)
{
    ComPtr<IOlapView> view = query ? ComPtr<IOlapView>::query(query, IID_IOlapView) : ComPtr<IOlapView>();
    if (!view)
        return ReportError(OlapStatus::MetaDataFailed);
    try {
        for (int32_t i = 0; i < parameters.getSize(); ++i) {
            const RDOlapGridRowColumnParameter* parameter = parameters.parameter(i);
            if (!parameter)
                continue;
            // Axis 0 lies on the view's columns (orientation 1), else rows (2).
            const LONG orientation = parameter->getAxis() == 0 ? 1 : 2;
            ComPtr<IOlapDimension> dimension;
            if (uint32_t status = FindOlapViewDimension(*view, parameter->getName(), dimension, orientation, orientation))
                return status;
            if (!dimension)
                continue;
            RDOlapParameterValues values;
            if (uint32_t status = valuesOf(*parameter, values))
                return status;
            if (uint32_t status = SelectParameterMembers(dimension.get(), values))
                return status;
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}
