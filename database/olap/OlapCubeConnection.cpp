#include "database/olap/OlapCubeConnection.h"

namespace {

// The connection string (text 6) is copied after text 7.
constexpr size_t CopyOrder[OlapCubeConnection::TextCount] = {0, 1, 2, 3, 4, 6, 5};

} // namespace

OlapCubeConnection::~OlapCubeConnection()
{
    clear();
}

void OlapCubeConnection::clear()
{
    m_value = 0;
    m_server.reset();
    for (BSTR& text : m_texts) {
        SysFreeString(text);
        text = nullptr;
    }
}

bool OlapCubeConnection::setConnectionTexts(int32_t value, IUnknown* server,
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
    QERef<IUnknown> kept(server);
    clear();
    m_value = value;
    m_server = kept;
    m_texts = copies;
    return complete;
}

bool OlapCubeConnection::copyConnectionTexts(const OlapCubeConnection& other)
{
    std::array<const OLECHAR*, TextCount> texts{};
    for (size_t index = 0; index < TextCount; ++index)
        texts[index] = other.m_texts[index];
    return setConnectionTexts(other.m_value, other.m_server.get(), texts);
}

bool OlapCubeConnection::setText6(const OLECHAR* text)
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
