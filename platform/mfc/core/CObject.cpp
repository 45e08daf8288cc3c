/*
 * Answers run-time type questions by following the base pointers of class records, and keeps a
 * locked list of the registered classes. Static AFX_CLASSINIT objects add to that list, and
 * FromName searches it.
 */
#include "platform/mfc/core/CObject.h"

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

struct ClassRegistry {
    std::mutex lock;
    std::vector<const CRuntimeClass*> classes;
};

// Created on first use, so static initialisers in other source files can register classes whatever
// order they run in.
ClassRegistry& registry()
{
    static ClassRegistry* classes = new ClassRegistry; // outlives static destructors
    return *classes;
}

} // namespace

// The null base pointer here ends each chain that IsDerivedFrom walks.
const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int32_t>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

bool CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

CObject* CRuntimeClass::CreateObject() const
{
    if (!m_pfnCreateObject)
        return nullptr;
    // Only exhausted memory becomes null; any other exception from the constructor reaches the
    // caller.
    try {
        return m_pfnCreateObject();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // Starts at the record itself, so a class counts as derived from itself. Records are compared
    // by address, not by name.
    for (const CRuntimeClass* each = this; each; each = each->m_pBaseClass)
        if (each == base)
            return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* name)
{
    if (!name)
        return nullptr;
    ClassRegistry& classes = registry();
    std::lock_guard guard(classes.lock);
    // If two classes share a name, the one registered first is returned.
    for (const CRuntimeClass* each : classes.classes)
        if (std::strcmp(each->m_lpszClassName, name) == 0)
            return each;
    return nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* runtimeClass)
{
    ClassRegistry& classes = registry();
    std::lock_guard guard(classes.lock);
    classes.classes.push_back(runtimeClass);
}
