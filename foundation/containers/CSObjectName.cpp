#include "foundation/containers/CSObjectName.h"

#include "foundation/text/IdentifierSyntax.h"
#include "foundation/strings/TextComparison.h"
#include "platform/nls/StringComparison.h"

#include <string>

namespace {

// The registry's key of a name; false when memory cannot be had.
bool lowerForm(const CString& name, CSString& lower)
{
    return CSRunArrayOperation([&] {
        lower = name;
        lower.makeLower();
    });
}

bool numberedName(const CSString& base, uint32_t number, CSString& candidate, CSString& lower)
{
    return CSRunArrayOperation([&] {
        std::string digits = std::to_string(number);
        candidate = base;
        for (char digit : digits)
            candidate += static_cast<char16_t>(digit);
        lower = candidate;
        lower.makeLower();
    });
}

} // namespace

CSObjectNameManager::CSObjectNameManager() : m_names(10), m_counters(10) {}

CSObjectName* CSObjectNameManager::findObject(const CString& name) const
{
    CSString lower;
    if (!lowerForm(name, lower))
        return nullptr;
    return findLower(lower);
}

uint32_t CSObjectNameManager::nextNumber(uint16_t kind)
{
    void* stored = nullptr;
    uint32_t number = m_counters.lookup(kind, stored) ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(stored)) : 1;
    // Without memory for a new kind's counter the kind starts at 1 again.
    (void)m_counters.setAt(kind, reinterpret_cast<void*>(static_cast<uintptr_t>(number + 1)));
    return number;
}

CSObjectName* CSObjectNameManager::findLower(const CString& lowerName) const
{
    void* object = nullptr;
    return m_names.lookup(lowerName, object) ? static_cast<CSObjectName*>(object) : nullptr;
}

bool CSObjectNameManager::enterLower(const CString& lowerName, CSObjectName* object)
{
    return m_names.setAt(lowerName, object);
}

bool CSObjectNameManager::removeLower(const CString& lowerName)
{
    return m_names.removeKey(lowerName);
}

CSObjectName::~CSObjectName()
{
    unregister();
}

CSObjectNameManager* CSObjectName::getNameRegistry()
{
    return nullptr;
}

void CSObjectName::getBaseName(CSString& baseName) const
{
    baseName.Empty();
}

uint16_t CSObjectName::getNameKind() const
{
    return 0;
}

CSObjectNameManager* CSObjectName::knownRegistry()
{
    if (!m_registry)
        m_registry = getNameRegistry();
    return m_registry;
}

const CSString& CSObjectName::getName()
{
    if (m_name.IsEmpty())
        generateName();
    return m_name;
}

void CSObjectName::generateName()
{
    CSObjectNameManager* registry = knownRegistry();
    CSString base;
    if (!registry || !CSRunArrayOperation([&] { getBaseName(base); }) || base.IsEmpty())
        return;

    uint16_t kind = getNameKind();
    CSString candidate;
    CSString lower;
    uint32_t previous = 0;
    for (;;) {
        uint32_t number = kind == 0 ? previous + 1 : registry->nextNumber(kind);
        // A counter that cannot move on (no memory for it) or has run out
        // would offer the same taken name for ever.
        if (number <= previous)
            return;
        previous = number;
        if (!numberedName(base, number, candidate, lower))
            return;
        if (!registry->findLower(lower))
            break;
    }
    if (!registry->enterLower(lower, this))
        return;
    m_name = std::move(candidate);
}

bool CSObjectName::hasName(const CString& name) const
{
    return LocaleCompareStrings(NORM_IGNORECASE, m_name.GetString(), m_name.GetLength(), name.GetString(),
                         name.GetLength()) == CSTR_EQUAL;
}

bool CSObjectName::isNameUnique(const CString& name)
{
    CSObjectNameManager* registry = knownRegistry();
    if (!registry)
        return true;
    CSString lower;
    if (!lowerForm(name, lower))
        return false;
    CSObjectName* holder = registry->findLower(lower);
    return !holder || holder == this;
}

bool CSObjectName::isValidName(const CString& name)
{
    return IsValidIdentifier(name.GetString()) && isNameUnique(name);
}

bool CSObjectName::setName(const CString& name)
{
    if (hasName(name))
        return true;
    if (!isValidName(name))
        return false;

    CSString newName;
    CSString newLower;
    CSString oldLower;
    if (!CSRunArrayOperation([&] { newName = name; }) || !lowerForm(name, newLower) || !lowerForm(m_name, oldLower))
        return false;
    // The new name is entered before the old one leaves, so that a failure
    // leaves the old registration as it was.
    if (CSObjectNameManager* registry = knownRegistry()) {
        if (!registry->enterLower(newLower, this))
            return false;
        if (!m_name.IsEmpty() && oldLower != newLower && registry->findLower(oldLower) == this)
            registry->removeLower(oldLower);
    }
    m_name = std::move(newName);
    return true;
}

bool CSObjectName::registerName(CSObjectNameManager* registry)
{
    if (registry) {
        if (m_registry && m_registry != registry)
            unregister();
        m_registry = registry;
    } else {
        registry = knownRegistry();
    }
    if (!registry || m_name.IsEmpty())
        return true;
    CSString lower;
    if (!lowerForm(m_name, lower))
        return false;
    if (CSObjectName* holder = registry->findLower(lower))
        return holder == this;
    return registry->enterLower(lower, this);
}

bool CSObjectName::unregister()
{
    if (!m_registry || m_name.IsEmpty())
        return true;
    CSString lower;
    // Another object holding the name keeps it.
    if (!lowerForm(m_name, lower) || m_registry->findLower(lower) != this)
        return false;
    return m_registry->removeLower(lower);
}

bool CSObjectName::clearName()
{
    unregister();
    m_name.Empty();
    return true;
}

bool CSObjectName::setNameUnchecked(const CString& name)
{
    unregister();
    if (CSRunArrayOperation([&] { m_name = name; }))
        return true;
    m_name.Empty();
    return false;
}
