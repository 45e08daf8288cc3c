#include "database/olap/OlapDimensionTexts.h"

#include "database/olap/OlapMemberTexts.h"
#include "database/olap/OlapOrientations.h"
#include "database/olap/OlapStatus.h"
#include "database/olap/OlapUndoScope.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Bstr.h"

namespace {

// The text a read handed out, which is then freed; `result` is the read's
// answer, made before this is called.
HRESULT takeText(HRESULT result, BSTR text, CString& out)
{
    if (SUCCEEDED(result))
        out = CString(text ? std::u16string(text, SysStringLen(text)) : std::u16string());
    SysFreeString(text);
    return result;
}

using DescriptorText = HRESULT (IOlapDescriptor::*)(BSTR*);

uint32_t descriptorText(IOlapDimension* dimension, DescriptorText read, CString& text)
{
    ComPtr<IOlapDescriptor> descriptor;
    if (const uint32_t status = GetOlapDescriptor(dimension, descriptor))
        return status;
    BSTR value = nullptr;
    const HRESULT result = ((*descriptor).*read)(&value);
    if (FAILED(takeText(result, value, text)))
        return ReportError(OlapStatus::MetaDataFailed);
    return Status::Ok;
}

// A member of the component as the display rules read it.
class ComponentMember final : public OlapMemberLevels {
public:
    explicit ComponentMember(IOlapMember* member) : m_member(member) {}
    HRESULT text(int position, CString& out) override
    {
        BSTR value = nullptr;
        HRESULT result = E_INVALIDARG;
        if (position == 16)
            result = m_member->getIdentifier(&value);
        else if (position == 17)
            result = m_member->getName(&value);
        else if (position == 19)
            result = m_member->getCaption(&value);
        return takeText(result, value, out);
    }
    HRESULT levelNumber(int32_t& level) override
    {
        ComPtr<IOlapLevel> read;
        LONG number = -1;
        if (const HRESULT result = m_member->getLevel(read.out()); FAILED(result))
            return result;
        if (const HRESULT result = read->getNumber(&number); FAILED(result))
            return result;
        level = number;
        return S_OK;
    }
    HRESULT stepUp() override
    {
        LONG ignored = 0;
        return m_member->stepUp(&ignored);
    }

private:
    IOlapMember* m_member;
};

// An axis member of the component, whose texts sit at other positions.
class ComponentAxisMember final : public OlapMemberTextSource {
public:
    explicit ComponentAxisMember(IOlapAxisMember* member) : m_member(member) {}
    HRESULT text(int position, CString& out) override
    {
        BSTR value = nullptr;
        HRESULT result = E_INVALIDARG;
        if (position == 17)
            result = m_member->getName(&value);
        else if (position == 20)
            result = m_member->getCaption(&value);
        else if (position == 21)
            result = m_member->getUniqueName(&value);
        return takeText(result, value, out);
    }

private:
    IOlapAxisMember* m_member;
};

class ComponentCursor final : public OlapSelectionCursor {
public:
    explicit ComponentCursor(IOlapMemberCursor* cursor) : m_cursor(cursor) {}
    HRESULT atEnd(bool& end) override
    {
        VARIANT_BOOL flag = VARIANT_TRUE;
        const HRESULT result = m_cursor->isAtEnd(&flag);
        end = flag != VARIANT_FALSE;
        return result;
    }
    HRESULT levelNumber(int32_t& level) override
    {
        LONG number = 0;
        const HRESULT result = m_cursor->getLevelNumber(&number);
        level = static_cast<int16_t>(number & 0xFFFF);
        return result;
    }
    HRESULT next() override
    {
        LONG ignored = 0;
        return m_cursor->moveNext(&ignored);
    }

private:
    IOlapMemberCursor* m_cursor;
};

uint32_t findMember(IOlapDimension* dimension, const CString& name, ComPtr<IOlapMember>& member)
{
    ComPtr<IOlapMemberCollection> members;
    if (!dimension || FAILED(dimension->getMembers(members.out())) ||
        FAILED(members->getMember(name.GetString(), member.out())))
        return ReportError(OlapStatus::MetaDataFailed);
    return Status::Ok;
}

uint32_t memberLevel(IOlapMember* member, int32_t& level)
{
    ComponentMember read(member);
    int32_t number = -1;
    if (FAILED(read.levelNumber(number)))
        return ReportError(OlapStatus::MetaDataFailed);
    level = number;
    return Status::Ok;
}

} // namespace

uint32_t GetOlapDescriptor(IOlapDimension* dimension, ComPtr<IOlapDescriptor>& descriptor)
{
    if (!dimension || FAILED(dimension->getDescriptor(descriptor.out())))
        return ReportError(OlapStatus::MetaDataFailed);
    return Status::Ok;
}

uint32_t GetOlapObjectText1(IOlapDimension* dimension, CString& text)
{
    return descriptorText(dimension, &IOlapDescriptor::getText1, text);
}

uint32_t GetOlapObjectText2(IOlapDimension* dimension, CString& text)
{
    return descriptorText(dimension, &IOlapDescriptor::getText2, text);
}

uint32_t GetOlapObjectText3(IOlapDimension* dimension, CString& text)
{
    return descriptorText(dimension, &IOlapDescriptor::getText3, text);
}

uint32_t GetOlapDescriptorObject(IOlapDimension* dimension, ComPtr<IUnknown>& object)
{
    ComPtr<IOlapDescriptor> descriptor;
    if (const uint32_t status = GetOlapDescriptor(dimension, descriptor))
        return status;
    if (FAILED(descriptor->getRelatedObject(object.out())))
        return ReportError(OlapStatus::MetaDataFailed);
    return Status::Ok;
}

uint32_t GetOlapSubobjectText(IOlapDimension* dimension, CString& text)
{
    ComPtr<IOlapMemberCollection> members;
    BSTR name = nullptr;
    if (!dimension || FAILED(dimension->getMembers(members.out())))
        return ReportError(OlapStatus::MetaDataFailed);
    const HRESULT result = members->getDimensionName(&name);
    if (FAILED(takeText(result, name, text)))
        return ReportError(OlapStatus::MetaDataFailed);
    return Status::Ok;
}

void SetDimensionDisplayMode(IOlapDimension* dimension, int32_t mode)
{
    CString xml;
    if (dimension && BuildOlapDisplaySetting(mode, xml))
        (void)dimension->setDisplaySettings(xml.GetString());
}

void GetDimensionDisplayMode(IOlapDimension* dimension, int32_t& mode, bool captionDefault)
{
    CString setting;
    BSTR text = nullptr;
    const HRESULT result = dimension ? dimension->getDisplaySettings(&text) : E_POINTER;
    if (FAILED(takeText(result, text, setting)))
        setting = CString();
    mode = ReadOlapDisplaySetting(setting, captionDefault);
}

uint32_t GetMemberDisplayText(IOlapMember* member, int32_t mode, CString& text)
{
    if (!member)
        return ReportError(Status::NotSupported);
    ComponentMember read(member);
    return GetOlapMemberDisplayText(read, mode, text);
}

uint32_t GetAxisMemberDisplayText(IOlapAxisMember* member, int32_t mode, CString& text)
{
    if (!member)
        return ReportError(Status::NotSupported);
    ComponentAxisMember read(member);
    return GetOlapMemberDisplayText(read, mode, text, true);
}

uint32_t GetAxisMemberDisplayTextForGrid(IOlapDimension* dimension, IOlapAxisMember* member, CString& text,
    IOlapView* gridView, bool captionDefault)
{
    ComPtr<IOlapDimension> mapped;
    if (const uint32_t status = MapDimensionToGridView(gridView, dimension, mapped))
        return status;
    int32_t mode = 0;
    GetDimensionDisplayMode(mapped.get(), mode, captionDefault);
    return GetAxisMemberDisplayText(member, mode, text);
}

uint32_t GetMemberDisplayTextForDimension(IOlapDimension* dimension, IOlapMember* member, CString& text,
    bool captionDefault)
{
    int32_t mode = 0;
    GetDimensionDisplayMode(dimension, mode, captionDefault);
    return GetMemberDisplayText(member, mode, text);
}

uint32_t GetMemberDisplayTextByName(IOlapDimension* dimension, const CString& member, CString& text,
    bool captionDefault)
{
    ComPtr<IOlapMember> found;
    if (const uint32_t status = findMember(dimension, member, found))
        return status;
    return GetMemberDisplayTextForDimension(dimension, found.get(), text, captionDefault);
}

uint32_t GetMemberLevelNumber(IOlapDimension* dimension, const CString& member, int32_t& level,
    IOlapUndoManager* undo)
{
    OlapUndoScope scope;
    if (const uint32_t status = scope.open(undo))
        return status;
    ComPtr<IOlapMember> found;
    if (const uint32_t status = findMember(dimension, member, found))
        return status;
    int32_t number = -1;
    if (const uint32_t status = memberLevel(found.get(), number))
        return status;
    level = number;
    return scope.close();
}

uint32_t GetAncestorDisplayText(IOlapDimension* dimension, IOlapUndoManager* undo, const CString& member,
    int32_t level, CString& text, CString& identifier)
{
    OlapUndoScope scope;
    if (const uint32_t status = scope.open(undo))
        return status;
    ComPtr<IOlapMember> found;
    if (const uint32_t status = findMember(dimension, member, found))
        return status;
    int32_t mode = 0;
    GetDimensionDisplayMode(dimension, mode, true);
    ComponentMember read(found.get());
    if (const uint32_t status = GetOlapAncestorDisplayText(read, level, mode, text, identifier))
        return status;
    return scope.close();
}

uint32_t GetSelectedLevelRange(IOlapDimension* dimension, int32_t& lowest, int32_t& highest, IOlapUndoManager* undo)
{
    lowest = 0;
    highest = 0;
    OlapUndoScope scope;
    if (const uint32_t status = scope.open(undo))
        return status;
    ComPtr<IOlapSelection> selection;
    if (!dimension || FAILED(dimension->getSelection(selection.out())))
        return ReportError(OlapStatus::MetaDataFailed);
    ComPtr<IOlapSelectedMembers> selected;
    if (FAILED(selection->getSelectedMembers(selected.out())))
        return ReportComError(OlapStatus::MetaDataFailed);
    ComPtr<IOlapMemberCursor> cursor;
    if (FAILED(selected->getCursor(cursor.out())))
        return ReportError(OlapStatus::MetaDataFailed);
    ComponentCursor read(cursor.get());
    if (const uint32_t status = GetOlapSelectedLevelRange(read, lowest, highest))
        return status;
    return scope.close();
}
