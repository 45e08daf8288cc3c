// The stand-in's dimension and what stands on its members: the descriptor,
// the member collection and list, members and levels, the selection and its
// cursor.
#include "engines/olap/OlapStandInObjects.h"

#include "platform/com/Bstr.h"
#include "platform/mfc/core/CString.h"

#include <algorithm>
#include <new>

namespace olap {

namespace {

// Serves one dimension of a cube as COM objects: its descriptor and levels, its members, and a
// selection that can be changed and walked. The objects hold a reference to their DimensionObject
// and name members by index into the list that the cube data returns, fetching that list again
// when they need it. Selection objects edit the dimension's one list of selected indexes; cursors
// walk a copy of it in selection order, while positionMembers turns it into axis positions in
// dimension order. NoMember stands for no parent, no match or no current member, so it must stay
// outside the range of real indexes.
constexpr size_t NoMember = static_cast<size_t>(-1);

// Turns a failed allocation into E_OUTOFMEMORY, with out left null, so that callers can pass the
// result straight on.
template <class Object, class... Arguments> HRESULT make(Object*& out, Arguments&&... arguments)
{
    out = new (std::nothrow) Object(std::forward<Arguments>(arguments)...);
    return out ? S_OK : E_OUTOFMEMORY;
}

// Shared ending of most getters here. It checks the out pointer, nulls it, then builds Object and
// hands it out as Interface. The caller receives the new object's first reference, or null
// together with E_OUTOFMEMORY.
template <class Interface, class Object, class... Arguments> HRESULT makeOut(Interface** out, Arguments&&... arguments)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    Object* made = nullptr;
    const HRESULT result = make(made, std::forward<Arguments>(arguments)...);
    *out = made;
    return result;
}

// A dimension held with a reference by the objects that stand on it.
class OnDimension {
public:
    // Takes a plain pointer and keeps it in a ComPtr, so an object handed out keeps its dimension
    // alive after the client has released the dimension itself.
    explicit OnDimension(DimensionObject* dimension) : m_dimension(dimension) {}
protected:
    // Asks the cube data on each call instead of keeping the pointer. It can fail, so callers test
    // the result before they touch the list.
    HRESULT members(const std::vector<CubeMember>*& members) const
    {
        return m_dimension->data().members(m_dimension->index(), members);
    }
    std::u16string dimensionName() const { return CString::FromUtf8(m_dimension->name()).str(); }
    ComPtr<DimensionObject> m_dimension;
};

// A snapshot of number and name; unlike the objects below it needs no dimension once made.
class Level final : public ComObject<ComInterface<IOlapLevel, IID_IOlapLevel>> {
public:
    Level(LONG number, std::u16string name) : m_number(number), m_name(std::move(name)) {}
    HRESULT getNumber(LONG* number) override
    {
        if (!number)
            return E_POINTER;
        *number = m_number;
        return S_OK;
    }
    HRESULT getName(BSTR* name) override { return HandOutText(m_name, name); }

private:
    LONG m_number;
    std::u16string m_name;
};

class LevelList final : public ComObject<ComInterface<IOlapLevelList, IID_IOlapLevelList>>, OnDimension {
public:
    using OnDimension::OnDimension;
    HRESULT getCount(LONG* count) override { return HandOutNumber(static_cast<LONG>(levels().size()), count); }
    HRESULT getItem(const VARIANT& index, IOlapLevel** level) override
    {
        if (!level)
            return E_POINTER;
        *level = nullptr;
        size_t at = 0;
        if (!ItemIndexOf(index, levels().size(), at))
            return E_INVALIDARG;
        // The zero-based position doubles as the level number, so the first level reports 0. This
        // is the same numbering that Member::getLevel reports.
        return makeOut<IOlapLevel, Level>(level, static_cast<LONG>(at), CString::FromUtf8(levels()[at].name).str());
    }

private:
    const std::vector<CubeLevel>& levels() const
    {
        // Levels come from the cube's description rather than from the member list, so reading
        // them doesn't fetch members.
        return m_dimension->data().description().dimensions[m_dimension->index()].levels;
    }
};

class DescribedDimension final : public ComObject<ComInterface<IOlapCubeDimension, IID_IOlapCubeDimension>>,
                            OnDimension {
public:
    using OnDimension::OnDimension;
    HRESULT getName(BSTR* name) override { return HandOutText(dimensionName(), name); }
    HRESULT getLevels(IOlapLevelList** levels) override
    {
        return makeOut<IOlapLevelList, LevelList>(levels, m_dimension.get());
    }
};

// Also an axis member: a member names the same texts wherever it stands.
class Member final : public ComObject<ComInterface<IOlapMember, IID_IOlapMember>,
                         ComInterface<IOlapAxisMember, IID_IOlapAxisMember>>,
                     OnDimension {
public:
    // The index isn't checked here. A bad one shows up later, when current() compares it with the
    // list and the call fails.
    Member(DimensionObject* dimension, size_t member) : OnDimension(dimension), m_member(member) {}
    const DimensionObject* dimension() const { return m_dimension.get(); }
    size_t member() const { return m_member; }

    // Moves this very object to its parent instead of returning another one, so everyone holding
    // the pointer sees the move. A caller who still needs the old member takes a copy through
    // getRelatedSet first. At a member without a parent it fails and stays where it is.
    HRESULT stepUp(LONG* ignored) override
    {
        if (ignored)
            *ignored = 0;
        const CubeMember* member = nullptr;
        if (const HRESULT result = current(member); FAILED(result))
            return result;
        if (member->parent == NoMember)
            return E_FAIL;
        m_member = member->parent;
        return S_OK;
    }
    // For kind 1, the one kind accepted, the related set is a new Member at the same index. The
    // copy is independent: a later stepUp on either object leaves the other where it was.
    HRESULT getRelatedSet(LONG kind, IUnknown** set) override
    {
        if (kind != 1)
            return E_INVALIDARG;
        IOlapMember* copy = nullptr;
        const HRESULT result = makeOut<IOlapMember, Member>(&copy, m_dimension.get(), m_member);
        // The copy is made before set is looked at, so with a null set it has to be released here,
        // or it and its hold on the dimension would leak.
        if (set)
            *set = copy;
        else if (copy)
            copy->Release();
        return set ? result : E_POINTER;
    }
    HRESULT getLevel(IOlapLevel** level) override
    {
        const CubeMember* member = nullptr;
        if (const HRESULT result = current(member); FAILED(result))
            return result;
        // A member's level() is a zero-based index into the levels of its dimension, so a member
        // at level 1 takes its name from the second entry.
        const CubeLevel& described = m_dimension->data().description().dimensions[m_dimension->index()].levels.at(
            member->level());
        return makeOut<IOlapLevel, Level>(level, static_cast<LONG>(member->level()),
            CString::FromUtf8(described.name).str());
    }
    HRESULT getIdentifier(BSTR* text) override
    {
        const CubeMember* member = nullptr;
        if (const HRESULT result = current(member); FAILED(result))
            return result;
        return HandOutText(CubeData::identifier(*member), text);
    }
    HRESULT getName(BSTR* text) override
    {
        const CubeMember* member = nullptr;
        if (const HRESULT result = current(member); FAILED(result))
            return result;
        // The member's own text is the last entry of values, which therefore must not be empty. An
        // empty text is handed out as it is; only getCaption replaces it.
        return HandOutText(member->values.back(), text);
    }
    HRESULT getCaption(BSTR* text) override
    {
        const CubeMember* member = nullptr;
        if (const HRESULT result = current(member); FAILED(result))
            return result;
        // Only the caption shows "(none)" for an empty text. Name, identifier and unique name
        // don't use this replacement, so a caption can't be relied on to find the member again.
        return HandOutText(member->values.back().empty() ? u"(none)" : member->values.back(), text);
    }
    HRESULT getUniqueName(BSTR* text) override
    {
        const CubeMember* member = nullptr;
        if (const HRESULT result = current(member); FAILED(result))
            return result;
        // Puts the dimension in brackets before the identifier: in a dimension named Region the
        // text starts with "[Region]." and the identifier follows.
        return HandOutText(u"[" + dimensionName() + u"]." + CubeData::identifier(*member), text);
    }

private:
    // Resolves the index to the member's data, and is the range check the getters and stepUp rely
    // on. The pointer leads into the cube data's list, so it is used within the call and not
    // stored.
    HRESULT current(const CubeMember*& member) const
    {
        const std::vector<CubeMember>* list = nullptr;
        if (const HRESULT result = members(list); FAILED(result))
            return result;
        if (m_member >= list->size())
            return E_FAIL;
        member = &(*list)[m_member];
        return S_OK;
    }
    size_t m_member;
};

// Works in two modes: over the whole dimension, or over a fixed list of member indexes given at
// creation. In the second mode later changes to the selection don't alter the list.
class MemberList final : public ComObject<ComInterface<IOlapMemberList, IID_IOlapMemberList>>, OnDimension {
public:
    using OnDimension::OnDimension;
    // Only the dimension's positions, by their member indexes.
    MemberList(DimensionObject* dimension, std::vector<size_t> positions)
        : OnDimension(dimension), m_positions(std::move(positions)), m_onlyPositions(true)
    {
    }
    HRESULT getItem(const VARIANT& index, IOlapMember** member) override
    {
        LONG number = 0;
        const std::vector<CubeMember>* list = nullptr;
        if (!member)
            return E_POINTER;
        *member = nullptr;
        if (const HRESULT result = members(list); FAILED(result))
            return result;
        const size_t size = m_onlyPositions ? m_positions.size() : list->size();
        // Items count from 1: with three members, 1 to 3 are accepted and become positions 0 to 2.
        // The lower bound is needed because 0 would pass the size test and then wrap to a huge
        // position.
        if (!NumberOf(index, number) || number < 1 || static_cast<size_t>(number) > size)
            return E_INVALIDARG;
        const size_t at = static_cast<size_t>(number - 1);
        // In the second mode the position is translated to a member index: with positions {1, 4},
        // item 2 gives member 4.
        return makeOut<IOlapMember, Member>(member, m_dimension.get(), m_onlyPositions ? m_positions[at] : at);
    }
    HRESULT getCount(LONG* count) override
    {
        const std::vector<CubeMember>* list = nullptr;
        if (!count)
            return E_POINTER;
        if (const HRESULT result = members(list); FAILED(result))
            return result;
        *count = static_cast<LONG>(m_onlyPositions ? m_positions.size() : list->size());
        return S_OK;
    }

private:
    std::vector<size_t> m_positions;
    // A separate flag, because an empty m_positions can be a real result. Such a list must count 0
    // and not fall back to all members.
    bool m_onlyPositions = false;
};

class MemberCollection final : public ComObject<ComInterface<IOlapMemberCollection, IID_IOlapMemberCollection>>,
                               OnDimension {
public:
    using OnDimension::OnDimension;
    HRESULT getDimensionName(BSTR* name) override
    {
        return HandOutText(CString::FromUtf8(m_dimension->name()).str(), name);
    }
    HRESULT getMember(LPCOLESTR name, IOlapMember** member) override
    {
        const std::vector<CubeMember>* list = nullptr;
        if (!member)
            return E_POINTER;
        *member = nullptr;
        if (const HRESULT result = members(list); FAILED(result))
            return result;
        // The dimension's name goes along with the text so that the search can deal with qualified
        // names. No match is an error here, while Selection::addByName reports it through its out
        // value.
        const size_t found = CubeData::findQualified(*list, dimensionName(), TextOf(name));
        if (found == NoMember)
            return E_INVALIDARG;
        return makeOut<IOlapMember, Member>(member, m_dimension.get(), found);
    }
    HRESULT getMemberList(IOlapMemberList** list) override
    {
        // Built without positions, so the list covers the whole dimension, whatever is selected or
        // opened.
        return makeOut<IOlapMemberList, MemberList>(list, m_dimension.get());
    }
};

class Descriptor final : public ComObject<ComInterface<IOlapDescriptor, IID_IOlapDescriptor>>, OnDimension {
public:
    using OnDimension::OnDimension;
    HRESULT getText1(BSTR* text) override { return HandOutText(name(), text); }
    HRESULT getText2(BSTR* text) override { return HandOutText(u"[" + name() + u"]", text); }
    HRESULT getText3(BSTR* text) override
    {
        // Joins the cube's name, without brackets, and the bracketed dimension: cube Sales with
        // dimension Region gives "Sales.[Region]".
        return HandOutText(CString::FromUtf8(m_dimension->data().description().name).str() + u".[" + name() + u"]",
            text);
    }
    HRESULT getCubeDimension(IOlapCubeDimension** dimension) override
    {
        return makeOut<IOlapCubeDimension, DescribedDimension>(dimension, m_dimension.get());
    }
    // Offers no object: a valid out pointer is set to null and the call answers E_NOTIMPL.
    HRESULT getRelatedObject(IUnknown** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        return E_NOTIMPL;
    }

private:
    std::u16string name() const { return CString::FromUtf8(m_dimension->name()).str(); }
};

// Walks the indexes selected when it was made, in the order they were selected. It starts on the
// first one, so a client asks isAtEnd before reading and moveNext after.
class Cursor final : public ComObject<ComInterface<IOlapMemberCursor, IID_IOlapMemberCursor>>, OnDimension {
public:
    Cursor(DimensionObject* dimension, std::vector<size_t> selected)
        : OnDimension(dimension), m_selected(std::move(selected))
    {
    }
    HRESULT isAtEnd(VARIANT_BOOL* end) override
    {
        if (!end)
            return E_POINTER;
        *end = m_at >= m_selected.size() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT moveNext(LONG* ignored) override
    {
        if (ignored)
            *ignored = 0;
        // With two selected members, two moves succeed and the second one reaches the end; a third
        // fails and leaves the position there.
        if (m_at >= m_selected.size())
            return E_FAIL;
        ++m_at;
        return S_OK;
    }
    HRESULT getLevelNumber(LONG* number) override
    {
        const std::vector<CubeMember>* list = nullptr;
        if (!number)
            return E_POINTER;
        if (const HRESULT result = members(list); FAILED(result))
            return result;
        // Both bounds matter: the cursor may stand at the end, and the stored index is held
        // against the list as it is now.
        if (m_at >= m_selected.size() || m_selected[m_at] >= list->size())
            return E_FAIL;
        *number = static_cast<LONG>((*list)[m_selected[m_at]].level());
        return S_OK;
    }
    HRESULT getMember(IOlapMember** member) override
    {
        if (!member)
            return E_POINTER;
        *member = nullptr;
        if (m_at >= m_selected.size())
            return E_FAIL;
        // The index isn't compared with the list here; the Member does that when it is first asked
        // for something.
        return makeOut<IOlapMember, Member>(member, m_dimension.get(), m_selected[m_at]);
    }

private:
    std::vector<size_t> m_selected;
    size_t m_at = 0;
};

class SelectedMembers final : public ComObject<ComInterface<IOlapSelectedMembers, IID_IOlapSelectedMembers>>,
                              OnDimension {
public:
    using OnDimension::OnDimension;
    HRESULT getCursor(IOlapMemberCursor** cursor) override
    {
        // The selection is copied into the cursor, so a client may add or remove members while it
        // walks without disturbing the walk.
        return makeOut<IOlapMemberCursor, Cursor>(cursor, m_dimension.get(), m_dimension->selected());
    }
};

// Edits the selection held by the DimensionObject, not one of its own. Several Selection objects
// of one dimension therefore see each other's changes at once.
class Selection final : public ComObject<ComInterface<IOlapSelection, IID_IOlapSelection>>, OnDimension {
public:
    using OnDimension::OnDimension;
    HRESULT getSelectedMembers(IOlapSelectedMembers** members) override
    {
        return makeOut<IOlapSelectedMembers, SelectedMembers>(members, m_dimension.get());
    }
    // Direction 1 selects the direct children of the named member; -1 deselects all its
    // descendants, however deep. The named member's own state doesn't change. If 0 is the parent
    // of 1 and 1 the parent of 2, expanding 0 adds only 1, while collapsing 0 removes both 1 and
    // 2. The middle argument has no effect.
    HRESULT expand(const VARIANT& member, LONG, LONG direction) override
    {
        const std::vector<CubeMember>* list = nullptr;
        if (const HRESULT result = members(list); FAILED(result))
            return result;
        if (member.vt != VT_BSTR || (direction != 1 && direction != -1))
            return E_INVALIDARG;
        const size_t found = CubeData::findQualified(*list, dimensionName(), std::u16string(member.bstrVal, SysStringLen(member.bstrVal)));
        if (found == NoMember)
            return E_INVALIDARG;
        std::vector<size_t>& selected = m_dimension->selected();
        for (size_t i = 0; i < list->size(); ++i) {
            if (!descendsFrom(*list, i, found))
                continue;
            if (direction == -1)
                selected.erase(std::remove(selected.begin(), selected.end(), i), selected.end());
            else if ((*list)[i].parent == found)
                select(i);
        }
        return S_OK;
    }
    // An unknown name isn't a failure: the call succeeds and missing holds a copy of the name. A
    // caller must look at missing, empty when the member was selected, and not only at the result.
    HRESULT addByName(const VARIANT& member, VARIANT* missing) override
    {
        const std::vector<CubeMember>* list = nullptr;
        if (!missing)
            return E_POINTER;
        // Overwrites without releasing, so the caller passes in a variant that owns nothing.
        VariantInit(missing);
        if (const HRESULT result = members(list); FAILED(result))
            return result;
        if (member.vt != VT_BSTR)
            return E_INVALIDARG;
        const size_t found = CubeData::findQualified(*list, dimensionName(), std::u16string(member.bstrVal, SysStringLen(member.bstrVal)));
        if (found == NoMember)
            return VariantCopy(missing, &member);
        return select(found);
    }
    HRESULT add(const VARIANT& object) override
    {
        size_t member = NoMember;
        // Accepts only member objects made here for this same DimensionObject. A member of another
        // one is refused, even if the names match.
        if (!MemberIndexOf(ObjectOf(object), m_dimension.get(), member))
            return E_INVALIDARG;
        return select(member);
    }
    HRESULT selectAll() override
    {
        const std::vector<CubeMember>* list = nullptr;
        if (const HRESULT result = members(list); FAILED(result))
            return result;
        // Members already selected keep their place in the selection order; the others are
        // appended in dimension order.
        for (size_t i = 0; i < list->size(); ++i) {
            if (const HRESULT result = select(i); FAILED(result))
                return result;
        }
        return S_OK;
    }
    HRESULT clear() override
    {
        m_dimension->selected().clear();
        return S_OK;
    }
    HRESULT reset() override
    {
        const std::vector<CubeMember>* list = nullptr;
        if (const HRESULT result = members(list); FAILED(result))
            return result;
        // Cleared only after the list has been fetched, so a failure to fetch it leaves the old
        // selection standing.
        m_dimension->selected().clear();
        for (size_t i = 0; i < list->size(); ++i) {
            // Members without a parent form the starting selection; those that have one are passed
            // over.
            if ((*list)[i].parent != NoMember)
                continue;
            if (const HRESULT result = select(i); FAILED(result))
                return result;
        }
        return S_OK;
    }
    // Adds the children of those selected members that stand at the given zero-based level; the
    // parents stay selected. With level 0 and member 0 selected, its children join, but the
    // children of an unselected member at level 0 don't.
    HRESULT drillDown(LONG level) override
    {
        const std::vector<CubeMember>* list = nullptr;
        if (const HRESULT result = members(list); FAILED(result))
            return result;
        if (level < 0)
            return E_INVALIDARG;
        // The members drilled are those selected before the drill: a child
        // added on the way is not drilled again.
        const std::vector<size_t> before = m_dimension->selected();
        for (size_t i = 0; i < list->size(); ++i) {
            const size_t parent = (*list)[i].parent;
            // The test for NoMember has to come first, since the next one uses parent as an index
            // into the list.
            if (parent == NoMember || (*list)[parent].level() != static_cast<size_t>(level)
                || std::find(before.begin(), before.end(), parent) == before.end())
                continue;
            if (const HRESULT result = select(i); FAILED(result))
                return result;
        }
        return S_OK;
    }

private:
    // Starts at the parent, so a member isn't its own descendant. That is why collapsing a member
    // leaves the member itself selected. The walk ends at a member whose parent is NoMember.
    static bool descendsFrom(const std::vector<CubeMember>& list, size_t member, size_t ancestor)
    {
        for (size_t at = list[member].parent; at != NoMember; at = list[at].parent) {
            if (at == ancestor)
                return true;
        }
        return false;
    }
    // The additions to the selection go through here, which keeps it free of duplicates: a member
    // already present counts as success and keeps its place.
    HRESULT select(size_t member)
    {
        std::vector<size_t>& selected = m_dimension->selected();
        if (std::find(selected.begin(), selected.end(), member) != selected.end())
            return S_OK;
        try {
            selected.push_back(member);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }
};

} // namespace

// The caller receives the new object's reference, or null when memory runs out. The index is taken
// as it is.
IOlapMember* CreateMember(DimensionObject* dimension, size_t member)
{
    return new (std::nothrow) Member(dimension, member);
}

bool MemberIndexOf(IUnknown* object, const DimensionObject* dimension, size_t& member)
{
    // The cast recognises the Member class of this file and gives null for a null pointer or a
    // foreign object, so both are refused. On refusal the member argument keeps its value.
    const auto* found = dynamic_cast<const Member*>(object);
    if (!found || found->dimension() != dimension)
        return false;
    member = found->member();
    return true;
}

const std::string& DimensionObject::name() const { return m_data->description().dimensions[m_index].name; }

// The descriptor and the objects made below hold a reference back to this dimension, so it lives
// at least as long as they do.
HRESULT DimensionObject::getDescriptor(IOlapDescriptor** descriptor)
{
    return makeOut<IOlapDescriptor, Descriptor>(descriptor, this);
}

HRESULT DimensionObject::getSelection(IOlapSelection** selection)
{
    return makeOut<IOlapSelection, Selection>(selection, this);
}

HRESULT DimensionObject::getCurrentMember(IOlapMember** member)
{
    if (!member)
        return E_POINTER;
    *member = nullptr;
    // Until setCurrentMember has stored an index there may be none, which is a failure with a null
    // out value.
    if (m_current == NoMember)
        return E_FAIL;
    *member = CreateMember(this, m_current);
    return *member ? S_OK : E_OUTOFMEMORY;
}

HRESULT DimensionObject::setCurrentMember(IOlapMember* member)
{
    size_t index = NoMember;
    if (!MemberIndexOf(member, this, index))
        return E_INVALIDARG;
    // Stores the index and not the object, so a later stepUp on the passed member doesn't move the
    // current one.
    m_current = index;
    return S_OK;
}

HRESULT DimensionObject::getMembers(IOlapMemberCollection** members)
{
    return makeOut<IOlapMemberCollection, MemberCollection>(members, this);
}

// Works out which members an axis shows, as ascending indexes. With {4, 1} selected and no level
// opened the result is {1, 4}. The output is emptied first, so nothing from an earlier call
// survives a failure.
HRESULT DimensionObject::positionMembers(std::vector<size_t>& positions)
{
    positions.clear();
    const std::vector<CubeMember>* list = nullptr;
    if (const HRESULT result = m_data->members(m_index, list); FAILED(result))
        return result;
    try {
        // An axis shows the selected members in the dimension's order; a
        // dimension nothing was selected of shows all of them.
        std::vector<bool> chosen(m_selected.empty() ? 0 : list->size(), false);
        // Marking members in a table gives dimension order and a quick test for each one. Selected
        // indexes beyond the current list are skipped.
        for (size_t member : m_selected)
            if (member < chosen.size())
                chosen[member] = true;
        // An empty table means no filter by selection. The opened level counts from 1, with 0 for
        // all levels, while level() counts from 0: opened level 2 keeps members whose level() is
        // 1.
        for (size_t i = 0; i < list->size(); ++i)
            if ((chosen.empty() || chosen[i]) && (m_openedLevel == 0 || (*list)[i].level() + 1 == m_openedLevel))
                positions.push_back(i);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT DimensionObject::openToLevel(LONG level)
{
    // With three levels, 0 to 3 are accepted. 0 removes the level filter, and 3 shows only the
    // deepest level. A refused number leaves the former setting.
    if (level < 0 || static_cast<size_t>(level) > m_data->description().dimensions[m_index].levels.size())
        return E_INVALIDARG;
    m_openedLevel = static_cast<size_t>(level);
    return S_OK;
}

HRESULT DimensionObject::getOpenedLevel(LONG* level)
{
    return HandOutNumber(static_cast<LONG>(m_openedLevel), level);
}

HRESULT DimensionObject::getPositionMembers(IOlapMemberList** members)
{
    if (!members)
        return E_POINTER;
    *members = nullptr;
    std::vector<size_t> positions;
    if (const HRESULT result = positionMembers(positions); FAILED(result))
        return result;
    // The positions are fixed at this moment; after a change to the selection or the opened level
    // the client has to ask for a new list.
    return makeOut<IOlapMemberList, MemberList>(members, this, std::move(positions));
}

HRESULT DimensionObject::getOwningView(IOlapView** view)
{
    if (!view)
        return E_POINTER;
    *view = m_view;
    // By now the out value is already null in this case, so a dimension without a view fails with
    // a clean null. Otherwise the caller gets a reference of its own to release.
    if (!m_view)
        return E_FAIL;
    m_view->AddRef();
    return S_OK;
}

HRESULT DimensionObject::getDisplaySettings(BSTR* settings) { return HandOutText(m_display, settings); }

HRESULT DimensionObject::setDisplaySettings(LPCOLESTR settings)
{
    // Text over the limit is refused before anything is stored, so the previous settings remain.
    const std::u16string text = TextOf(settings);
    if (text.size() > MaxDisplaySettingBytes)
        return E_INVALIDARG;
    try {
        m_display = text;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

} // namespace olap
