/*
 * Implements the explorer's model: a tree in which each item owns its children and points back to
 * its parent without owning it. Connection settings live in one text of "name=value" pairs split
 * by ";", which nextProperty walks and the other property methods read or rewrite through the same
 * pair reader. Lookups can climb the parents, so an item inherits what its ancestors set. An
 * engine object attached to an item fills in its name, kind and library.
 */
#include "database/explorer/DbItem.h"

#include "database/engine/DBDatabaseOptions.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEConnectionManager.h"
#include "foundation/strings/TextComparison.h"
#include "platform/com/Bstr.h"

#include <algorithm>

namespace {

constexpr const char16_t* DbItemFavoritesName = u"Favorites";

// The engine's text, or false when the call failed.
bool dbItemEngineText(IQEDriverInfo& info, HRESULT (IQEDriverInfo::*read)(BSTR*), CString& text)
{
    // Starts null, so a call that succeeds without giving a text yields an empty string.
    // SysStringLen keeps zeros inside the text that a terminator search would cut at.
    BSTR value = nullptr;
    if (FAILED((info.*read)(&value)))
        return false;
    text = value ? CString(std::u16string_view(value, SysStringLen(value))) : CString();
    SysFreeString(value);
    return true;
}

// The text from `start` up to a ";" or the end; a leading double quote opens
// a quoted value in which a doubled quote stands for one. `end` is where the
// pair's text stops (at its ";" or the end).
CString dbItemReadValue(std::u16string_view text, size_t start, size_t& end)
{
    // Reached when "=" is the last character: the value is empty.
    if (start >= text.size()) {
        end = text.size();
        return CString();
    }
    if (text[start] != u'"') {
        end = std::min(text.find(u';', start), text.size());
        return CString(text.substr(start, end - start));
    }
    std::u16string value;
    size_t at = start + 1;
    while (at < text.size()) {
        if (text[at] == u'"') {
            if (at + 1 < text.size() && text[at + 1] == u'"') {
                value.push_back(u'"');
                at += 2;
                continue;
            }
            ++at;
            break;
        }
        value.push_back(text[at++]);
    }
    // Text between the closing quote and the next ";" is dropped. In `x="a;b";y=1` the value from
    // position 2 is `a;b` and `end` is 7, the second ";". Without a closing quote the value takes
    // the rest of the text.
    end = std::min(text.find(u';', at), text.size());
    return CString(std::move(value));
}

// The pair at `start`: name up to its "=" (or its ";" for a pair without a
// value), then the value. Returns the position past the pair's ";".
size_t dbItemReadPair(std::u16string_view text, size_t start, CString& name, CString& value)
{
    const size_t equals = text.find(u'=', start);
    const size_t separator = std::min(text.find(u';', start), text.size());
    // An "=" beyond the separator belongs to a later pair: in "a;b=1" the first pair is "a" with
    // no value, and the next starts at 2. For the last pair the result is one past the text's
    // length, which callers must allow for.
    if (equals == std::u16string_view::npos || equals > separator) {
        name = CString(text.substr(start, separator - start));
        value.Empty();
        return separator + 1;
    }
    name = CString(text.substr(start, equals - start));
    size_t end = 0;
    value = dbItemReadValue(text, equals + 1, end);
    return end + 1;
}

CString dbItemSafeName(const CString& name)
{
    // Names are never quoted, so a ";" or "=" inside one would end it early when read back; "a=b"
    // is stored as "ab".
    CString safe = name;
    safe.Replace(u";", u"");
    safe.Replace(u"=", u"");
    return safe;
}

} // namespace

DbItem::DbItem(int32_t kind) : m_stamp(DBDatabaseOptions::getOptionsChangeCounter()), m_kind(kind) {}

// Starts as temporary; attachInfo replaces the kind when the engine reports a known type.
DbItem::DbItem(IQEDriverInfo* info) : DbItem(TemporaryKind)
{
    attachInfo(info);
}

DbItem::DbItem(const CString& uri, IUnknown* session) : DbItem(TemporaryKind)
{
    m_uri = uri;
    m_session = ComPtr<IUnknown>(session);
}

DbItem::~DbItem() = default;

// ---- the tree of items ----

bool DbItem::getChildAt(int32_t index, DbItem*& child) const
{
    child = nullptr;
    if (index < 0 || index >= getChildCount())
        return false;
    child = m_children[static_cast<size_t>(index)].get();
    return true;
}

void DbItem::addChild(std::unique_ptr<DbItem> child, bool sorted, bool byDescription)
{
    if (!child)
        return;
    child->m_parent = this;
    auto place = m_children.end();
    if (sorted) {
        const auto keyOf = [byDescription](const DbItem& item) -> const CString& {
            return byDescription && !item.m_description.IsEmpty() ? item.m_description : item.m_name;
        };
        const CString& key = keyOf(*child);
        // Goes before the first child whose key is not smaller, so a newcomer stands ahead of its
        // equals: "c" added to "B", "D" lands between them. This holds only while the children are
        // already in the same order, by name or by description.
        place = std::find_if(m_children.begin(), m_children.end(), [&](const std::unique_ptr<DbItem>& each) {
            return CompareStringsNoCase(keyOf(*each).GetString(), key.GetString()) >= 0;
        });
    }
    m_children.insert(place, std::move(child));
}

void DbItem::insertFirstChild(std::unique_ptr<DbItem> child)
{
    if (!child)
        return;
    child->m_parent = this;
    m_children.insert(m_children.begin(), std::move(child));
}

std::unique_ptr<DbItem> DbItem::removeChild(const DbItem* child)
{
    for (int32_t i = 0; i < getChildCount(); ++i)
        if (m_children[static_cast<size_t>(i)].get() == child)
            return removeChildAt(i);
    return nullptr;
}

std::unique_ptr<DbItem> DbItem::removeChildAt(int32_t index)
{
    if (index < 0 || index >= getChildCount())
        return nullptr;
    std::unique_ptr<DbItem> child = std::move(m_children[static_cast<size_t>(index)]);
    m_children.erase(m_children.begin() + index);
    // The caller now owns the item, which may outlive this one, so the pointer back must not
    // remain.
    child->m_parent = nullptr;
    return child;
}

void DbItem::deleteAllChildren()
{
    // Empties each subtree before dropping its top, from the last child to the first.
    while (!m_children.empty()) {
        m_children.back()->deleteAllChildren();
        m_children.pop_back();
    }
}

void DbItem::removePlaceholderChildren()
{
    std::erase_if(m_children, [](const std::unique_ptr<DbItem>& each) { return each->m_kind == PlaceholderKind; });
}

bool DbItem::findChildIndex(const DbItem& item, int32_t& index) const
{
    // Looks by name only: a different child with an equal name counts as found.
    index = findChild(item.m_name);
    return index >= 0;
}

int32_t DbItem::findChild(const CString& name) const
{
    // Compares exactly, unlike findChildByName and findChildByDll, which ignore case.
    for (int32_t i = 0; i < getChildCount(); ++i)
        if (m_children[static_cast<size_t>(i)]->m_name == name)
            return i;
    return -1;
}

DbItem* DbItem::findChildByName(const CString& name) const
{
    for (const auto& child : m_children)
        if (child->m_name.CompareNoCase(name) == 0)
            return child.get();
    return nullptr;
}

DbItem* DbItem::findChildByDll(const CString& dllName) const
{
    for (const auto& child : m_children)
        if (child->m_databaseDllName.CompareNoCase(dllName) == 0)
            return child.get();
    return nullptr;
}

DbItem* DbItem::findItem(bool upward, const CString& name, int32_t depth)
{
    if (m_name == name)
        return this;
    if (depth == 0)
        return nullptr;
    // A negative depth stays as it is and so sets no limit; 0 looks at this item alone, and 1 also
    // at its children or its parent. Downward, a child's whole subtree is searched before its next
    // sibling.
    const int32_t left = depth < 0 ? depth : depth - 1;
    if (upward)
        return m_parent ? m_parent->findItem(true, name, left) : nullptr;
    for (const auto& child : m_children)
        if (DbItem* found = child->findItem(false, name, left))
            return found;
    return nullptr;
}

void DbItem::ensureActionChild(const CString& name)
{
    // The search covers this item and everything below it, so the action is not added when any of
    // them already has the name.
    if (findItem(false, name, -1))
        return;
    auto action = std::make_unique<DbItem>(ActionKind);
    action->setName(name);
    action->setHasChildren(false);
    action->setImage(ActionImage);
    action->setSelectedImage(ActionImage);
    insertFirstChild(std::move(action));
}

bool DbItem::hasRealChildren() const
{
    return std::any_of(m_children.begin(), m_children.end(),
        [](const std::unique_ptr<DbItem>& each) { return each->m_kind != PlaceholderKind; });
}

bool DbItem::isFavorite() const
{
    // Only a direct child of the favorites item counts, not one deeper down.
    return m_parent && m_parent->m_name == DbItemFavoritesName;
}

CString DbItem::getParentName() const
{
    return m_parent ? m_parent->m_name : m_name;
}

CString DbItem::getCategoryName() const
{
    const DbItem* item = this;
    // Climbs until the parent is the top item: under root > A > B > C, the item C gives "A". The
    // top item gives its own name.
    while (item->m_parent && item->m_parent->m_parent)
        item = item->m_parent;
    return item->m_name;
}

// ---- stored properties ----

std::vector<std::pair<CString, CString>> DbItem::getProperties() const
{
    std::vector<std::pair<CString, CString>> pairs;
    CString name;
    CString value;
    // Position 0 both starts the walk and signals its end. For "a=1;b=2" the positions are 4, then
    // 7, the text's length, and the next call gives 0. Pairs with an empty name, as between two
    // ";", are left out.
    for (int32_t position = nextProperty(name, value, 0); position; position = nextProperty(name, value, position))
        if (!name.IsEmpty())
            pairs.emplace_back(name, value);
    return pairs;
}

int32_t DbItem::nextProperty(CString& name, CString& value, int32_t position) const
{
    const std::u16string_view text = m_properties.view();
    if (position < 0 || static_cast<size_t>(position) >= text.size())
        return 0;
    const size_t next = dbItemReadPair(text, static_cast<size_t>(position), name, value);
    // The reader may return one past the length; the cap keeps the last pair's result non-zero, so
    // that callers still handle that pair.
    return static_cast<int32_t>(std::min(next, text.size()));
}

bool DbItem::getProperty(const CString& name, CString& value) const
{
    CString pairName;
    CString pairValue;
    for (int32_t position = nextProperty(pairName, pairValue, 0); position;
         position = nextProperty(pairName, pairValue, position)) {
        // The first pair of that name wins, and `value` is untouched when none matches.
        if (pairName.CompareNoCase(name) == 0) {
            value = pairValue;
            return true;
        }
    }
    return false;
}

bool DbItem::getPropertyInherited(const CString& name, bool inherit, CString& value) const
{
    // The nearest item that has the property decides; an empty value there still hides an
    // ancestor's.
    for (const DbItem* item = this; item; item = inherit ? item->m_parent : nullptr)
        if (item->getProperty(name, value))
            return true;
    return false;
}

void DbItem::setProperty(const CString& name, const CString& value)
{
    const CString pairName = dbItemSafeName(name);
    const std::u16string_view text = m_properties.view();
    CString eachName;
    CString eachValue;
    size_t start = 0;
    while (start < text.size()) {
        const size_t next = dbItemReadPair(text, start, eachName, eachValue);
        if (eachName.CompareNoCase(pairName) == 0) {
            // Steps back onto the pair's ";" so that it stays with the tail. Setting a to 9 in
            // "a=1;b=2" gives `next` 4 and `end` 3, hence "a=9" and ";b=2". For the last pair
            // `end` is the text's length and the tail is empty.
            const size_t end = std::min(next, text.size() + 1) - 1;
            CString replaced(text.substr(0, start));
            replaced += pairName + u"=" + quoteValue(value);
            replaced += CString(text.substr(std::min(end, text.size())));
            // `text` looks into m_properties, so the new text must be complete before this
            // assignment.
            m_properties = replaced;
            return;
        }
        start = next;
    }
    addProperty(pairName, value);
}

void DbItem::addProperty(const CString& name, const CString& value)
{
    // Appends without looking for an equal name; an earlier pair keeps winning in getProperty, so
    // setProperty is the one that replaces.
    if (!m_properties.IsEmpty() && m_properties.Right(1) != u";")
        m_properties += u";";
    m_properties += dbItemSafeName(name) + u"=" + quoteValue(value);
}

CString DbItem::buildFullProperties(bool includeSelf) const
{
    CString full;
    // Nearest item first, so a reader that takes the first match gets the same value as the
    // inherited lookup. Trailing ";" are cut so that one separator joins the parts: "a=1;" under a
    // parent with "b=2" gives "a=1;b=2".
    for (const DbItem* item = includeSelf ? this : m_parent; item; item = item->m_parent) {
        CString own = item->m_properties;
        while (own.Right(1) == u";")
            own = own.Left(own.GetLength() - 1);
        if (own.IsEmpty())
            continue;
        if (!full.IsEmpty())
            full += u";";
        full += own;
    }
    return full;
}

CString DbItem::quoteValue(const CString& value)
{
    // Undone by dbItemReadValue: `a;b` becomes `"a;b"` and `a"b` becomes `"a""b"`. A plain value
    // is stored unchanged.
    if (value.Find(u';') < 0 && value.Find(u'=') < 0 && value.Find(u'"') < 0)
        return value;
    CString doubled = value;
    doubled.Replace(u"\"", u"\"\"");
    return u"\"" + doubled + u"\"";
}

// ---- the engine's object ----

void DbItem::attachInfo(IQEDriverInfo* info)
{
    m_info = ComPtr<IQEDriverInfo>(info);
    if (!info)
        return;
    // A name given earlier is kept, together with its description; the engine's texts fill in only
    // an unnamed item.
    if (m_name.IsEmpty()) {
        CString text;
        if (dbItemEngineText(*info, &IQEDriverInfo::getName, text))
            m_name = text;
        if (dbItemEngineText(*info, &IQEDriverInfo::getDescription, text))
            m_description = text;
    }
    // Stays outside the table's range if the call succeeds without setting it.
    LONG type = -1;
    if (SUCCEEDED(info->getInfoType(&type))) {
        // Indexed by the engine's type, so the order must follow the QEInfo constants from
        // QEInfoObject to QEInfoTable. A type outside that range leaves kind and child flag alone.
        static constexpr int32_t KindOfType[] = {EngineObjectKind, FolderKind, DriverKind, SavedConnectionKind,
            QualifierKind, TableKind};
        if (type >= QEInfoObject && type <= QEInfoTable) {
            m_kind = KindOfType[type];
            m_hasChildren = type == QEInfoTable ? 0 : 1;
        }
    }
    CString library;
    if (dbItemEngineText(*info, &IQEDriverInfo::getDatabaseDllName, library) && !library.IsEmpty())
        m_databaseDllName = library;
}

IQEDriverInfo* DbItem::getInfo() const
{
    return m_info.handOut();
}

bool DbItem::hasSameConnection(const DbItem& other) const
{
    if (!m_info || !other.m_info)
        return false;
    ComPtr<IQEConnection> mine;
    ComPtr<IQEConnection> theirs;
    if (FAILED(m_info->getConnection(mine.out())) || FAILED(other.m_info->getConnection(theirs.out())) || !mine ||
        !theirs)
        return false;
    // COM promises one fixed pointer per object only for IUnknown; other interface pointers to the
    // same connection may differ, so both are queried before comparing.
    const auto mineIdentity = ComPtr<IUnknown>::query(mine.get(), IID_IUnknown);
    const auto theirIdentity = ComPtr<IUnknown>::query(theirs.get(), IID_IUnknown);
    return mineIdentity && mineIdentity.get() == theirIdentity.get();
}

HRESULT DbItem::getEngineProperty(int32_t index, DbEngineProperty& property) const
{
    // A bad index leaves `property` as it was.
    if (index < 0 || index >= static_cast<int32_t>(m_engineProperties.size()))
        return DISP_E_BADINDEX;
    property = m_engineProperties[static_cast<size_t>(index)];
    return S_OK;
}
