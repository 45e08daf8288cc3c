/*
 * Ties an open object to its element and its file: construction counts the element as open and
 * registers the object, and destruction undoes both.
 */
#include "platform/storage/OpenElement.h"

namespace cfb {

OpenElement::OpenElement(std::shared_ptr<CompoundFile> file, Element* element, DWORD mode)
    : m_file(std::move(file)), m_element(element), m_mode(mode)
{
    // Nothing locks here, so the caller must already hold the file's mutex, as rootStorage does.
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
    // The null element keeps the destructor from lowering openCount a second time. The object
    // stays registered until then, so the file can walk its list while invalidating.
    m_element = nullptr;
}

bool OpenElement::canRead() const
{
    // The two low bits hold the access: 0 reads, 1 writes, 2 does both. Mode 0x12 gives 2, so both
    // tests pass.
    return (m_mode & 3) != STGM_WRITE;
}

bool OpenElement::canWrite() const
{
    return (m_mode & 3) != STGM_READ;
}

} // namespace cfb
