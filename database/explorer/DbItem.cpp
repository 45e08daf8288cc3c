#include "database/explorer/DbItem.h"

#include "platform/com/Variant.h"

#include <algorithm>

bool DbItem::getChild(int32_t index, DbItem*& child) const
{
    child = nullptr;
    if (index < 0 || index >= getChildCount())
        return false;
    child = m_children[static_cast<size_t>(index)].get();
    return true;
}

void DbItem::addChild(std::unique_ptr<DbItem> child, bool sorted)
{
    if (!child)
        return;
    child->m_parent = this;
    auto place = m_children.end();
    if (sorted)
        place = std::find_if(m_children.begin(), m_children.end(),
            [&](const std::unique_ptr<DbItem>& each) { return each->m_name.Compare(child->m_name) > 0; });
    m_children.insert(place, std::move(child));
}

std::unique_ptr<DbItem> DbItem::releaseChild(int32_t index)
{
    if (index < 0 || index >= getChildCount())
        return nullptr;
    std::unique_ptr<DbItem> child = std::move(m_children[static_cast<size_t>(index)]);
    m_children.erase(m_children.begin() + index);
    child->m_parent = nullptr;
    return child;
}

int32_t DbItem::findChild(const CString& name) const
{
    for (int32_t i = 0; i < getChildCount(); ++i)
        if (m_children[static_cast<size_t>(i)]->m_name == name)
            return i;
    return -1;
}

void DbItem::removePlaceholderChildren()
{
    std::erase_if(m_children, [](const std::unique_ptr<DbItem>& each) { return each->m_kind == PlaceholderKind; });
}

std::vector<std::pair<CString, CString>> DbItem::getProperties() const
{
    std::vector<std::pair<CString, CString>> entries;
    const std::u16string_view text = m_propertyString.view();
    size_t position = 0;
    while (position < text.size()) {
        const size_t equals = text.find(u'=', position);
        const size_t separator = text.find(u';', position);
        if (equals == std::u16string_view::npos || (separator != std::u16string_view::npos && separator < equals)) {
            // An entry without a value.
            const size_t end = separator == std::u16string_view::npos ? text.size() : separator;
            if (end > position)
                entries.emplace_back(CString(text.substr(position, end - position)), CString());
            position = end + 1;
            continue;
        }
        CString name(text.substr(position, equals - position));
        size_t valueStart = equals + 1;
        size_t end = 0;
        CString value;
        if (valueStart < text.size() && text[valueStart] == u'"') {
            const size_t closing = text.find(u'"', valueStart + 1);
            const size_t valueEnd = closing == std::u16string_view::npos ? text.size() : closing;
            value = CString(text.substr(valueStart + 1, valueEnd - valueStart - 1));
            end = closing == std::u16string_view::npos ? text.size() : text.find(u';', closing);
        } else {
            end = text.find(u';', valueStart);
            const size_t valueEnd = end == std::u16string_view::npos ? text.size() : end;
            value = CString(text.substr(valueStart, valueEnd - valueStart));
        }
        entries.emplace_back(std::move(name), std::move(value));
        position = end == std::u16string_view::npos ? text.size() : end + 1;
    }
    return entries;
}

bool DbItem::findProperty(const CString& name, CString& value) const
{
    for (const DbItem* item = this; item; item = item->m_parent) {
        for (const auto& [entryName, entryValue] : item->getProperties()) {
            if (entryName.CompareNoCase(name) == 0) {
                value = entryValue;
                return true;
            }
        }
    }
    return false;
}

void DbItem::addProperty(const CString& name, const CString& value)
{
    if (!m_propertyString.IsEmpty())
        m_propertyString += u";";
    // A name cannot hold the characters that end it.
    CString safeName = name;
    safeName.Replace(u";", u"");
    safeName.Replace(u"=", u"");
    m_propertyString += safeName;
    m_propertyString += u"=";
    const bool quoted = value.Find(u';') >= 0 || (!value.IsEmpty() && value[0] == u'"');
    if (quoted && value.Find(u'"', 1) < 0) {
        m_propertyString += u"\"" + value + u"\"";
        return;
    }
    // A value holding a quote after its start and a separator cannot be
    // written so that it reads back whole; its separators are dropped.
    CString safe = value;
    if (quoted)
        safe.Replace(u";", u"");
    m_propertyString += safe;
}

HRESULT DbItem::getEngineProperty(int32_t index, DbEngineProperty& property) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_engineProperties.size()))
        return DISP_E_BADINDEX;
    property = m_engineProperties[static_cast<size_t>(index)];
    return S_OK;
}
