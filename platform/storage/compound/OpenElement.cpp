/*
 * Counts open objects on an element and registers each with its file; once invalidated, an object
 * has no element and its destructor does not lower the count again.
 */
#include "platform/storage/compound/OpenElement.h"

namespace cfb {

OpenElement::OpenElement(std::shared_ptr<CompoundFile> file, Element* element, DWORD mode)
    : m_file(std::move(file)), m_element(element), m_mode(mode)
{
    ++m_element->openCount;
    m_file->attach(this);
}

OpenElement::~OpenElement()
{
    std::lock_guard lock(m_file->mutex());
    if (m_element)
        --m_element->openCount;
    m_file->detach(this);
}

void OpenElement::invalidate()
{
    if (m_element)
        --m_element->openCount;
    m_element = nullptr;
}

HRESULT OpenElement::usable(Need need) const
{
    if (!m_element)
        return STG_E_REVERTED;
    if ((need == Need::Read && !canRead()) || (need == Need::Write && !canWrite()))
        return STG_E_ACCESSDENIED;
    return S_OK;
}

bool OpenElement::canRead() const
{
    // The low two bits hold the access mode: 0 reads, 1 writes, 2 does both.
    return (m_mode & 3) != STGM_WRITE;
}

bool OpenElement::canWrite() const
{
    return (m_mode & 3) != STGM_READ;
}

} // namespace cfb
