#include "report/olap/RDOlapCubeInfo.h"

#include <string_view>

namespace {

// The connection string (text 6) is copied after text 7.
constexpr size_t CopyOrder[RDOlapCubeInfo::TextCount] = {0, 1, 2, 3, 4, 6, 5};

// The server type text, empty when there is none.
std::u16string_view textOf(BSTR text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

bool sameText(BSTR first, BSTR second)
{
    return textOf(first) == textOf(second);
}

} // namespace

RDOlapCubeInfo::~RDOlapCubeInfo()
{
    clear();
}

void RDOlapCubeInfo::clear()
{
    m_value = 0;
    m_server.reset();
    for (BSTR& text : m_texts) {
        SysFreeString(text);
        text = nullptr;
    }
}

bool RDOlapCubeInfo::setConnectionTexts(int32_t value, IUnknown* server,
    const std::array<const OLECHAR*, TextCount>& texts)
{
    // The texts may be another connection's own, so they are copied before
    // anything is freed.
    std::array<BSTR, TextCount> copies{};
    bool complete = true;
    for (const size_t index : CopyOrder) {
        if (!texts[index])
            continue;
        copies[index] = m_copy(texts[index]);
        if (!copies[index])
            complete = false;
    }
    ComPtr<IUnknown> kept(server);
    clear();
    m_value = value;
    m_server = kept;
    m_texts = copies;
    return complete;
}

bool RDOlapCubeInfo::copyConnectionTexts(const RDOlapCubeInfo& other)
{
    std::array<const OLECHAR*, TextCount> texts{};
    for (size_t index = 0; index < TextCount; ++index)
        texts[index] = other.m_texts[index];
    return setConnectionTexts(other.m_value, other.m_server.get(), texts);
}

bool RDOlapCubeInfo::setText6(const OLECHAR* text)
{
    if (!text)
        return false;
    BSTR copy = m_copy(text);
    if (!copy)
        return false;
    SysFreeString(m_texts[5]);
    m_texts[5] = copy;
    return true;
}

bool RDOlapCubeInfo::isEqual(const RDOlapCubeInfo& other) const
{
    if (m_value != other.m_value)
        return false;
    for (size_t index = 0; index < TextCount; ++index)
        if (!sameText(m_texts[index], other.m_texts[index]))
            return false;
    return true;
}

bool RDOlapCubeInfo::isOleDbForOlap() const
{
    const std::u16string_view serverType = textOf(m_texts[0]);
    return serverType.find(u"OLE DB") != std::u16string_view::npos
        || serverType.find(u"OLEDB for OLAP") != std::u16string_view::npos;
}

bool RDOlapCubeInfo::isOleDbForOlap8() const
{
    const std::u16string_view serverType = textOf(m_texts[0]);
    return isOleDbForOlap() && serverType.find(u'8', 1) != std::u16string_view::npos;
}

bool RDOlapCubeInfo::isEssbaseServer() const
{
    const std::u16string_view serverType = textOf(m_texts[0]);
    return serverType.size() < 20 && serverType.find(u"Hyperion Essbase") != std::u16string_view::npos;
}
