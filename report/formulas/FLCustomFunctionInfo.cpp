/*
 * Copies, compares and searches the signatures of custom functions and their argument map entries.
 * The lists own their elements through plain pointers, so each copy allocates new elements and
 * deletes one by hand if the list cannot take it. Full copies share the immutable default values
 * and the return declaration, while a clone carries only types and names. Searches run from the
 * front and give the first match.
 */
#include "report/formulas/FLCustomFunctionInfo.h"

#include <new>

IMPLEMENT_DYNAMIC(FLCustomFunctionArgInfo, CSObject)
IMPLEMENT_DYNAMIC(FLCustomFunctionArgInfoList, CSObjectArray)
IMPLEMENT_DYNAMIC(FLCustomFunctionInfo, CSObject)
IMPLEMENT_DYNAMIC(FLCustomFunctionArgMapInfo, CSObject)
IMPLEMENT_DYNAMIC(FLCustomFunctionArgMapInfoList, CSObjectArray)

FLCustomFunctionInfo::FLCustomFunctionInfo(const FLCustomFunctionInfo& other)
    : CSObject(), m_returnType(other.m_returnType), m_returnDeclaration(other.m_returnDeclaration)
{
    for (int32_t i = 0; i < other.getNArguments(); ++i) {
        const FLCustomFunctionArgInfo& source = other.getArgument(i);
        auto* copy = new FLCustomFunctionArgInfo(source.getName(), source.getValueType(), source.hasDefault());
        // Set directly and not through setDefaultValue, which would derive the optional flag from
        // the value. An argument can be optional without a known value, and the copy must keep
        // that flag.
        copy->m_defaultValue = source.m_defaultValue;
        if (!m_arguments.add(copy)) {
            // The list has not taken this element, so it is deleted here; the ones already added
            // are freed with m_arguments when the constructor throws.
            delete copy;
            throw std::bad_alloc();
        }
    }
}

FLCustomFunctionInfo& FLCustomFunctionInfo::operator=(const FLCustomFunctionInfo& other)
{
    if (&other != this) {
        // All allocation happens in the local copy, so running out of memory throws before this
        // object changes. After the swap the copy holds the old arguments and deletes them on
        // leaving the block.
        FLCustomFunctionInfo copy(other);
        m_returnType = copy.m_returnType;
        m_returnDeclaration = std::move(copy.m_returnDeclaration);
        m_arguments.swap(copy.m_arguments);
    }
    return *this;
}

void FLCustomFunctionInfo::setArguments(FLCustomFunctionArgInfoList& arguments)
{
    // Emptying the list first means that the swap hands the caller an empty list and not the old
    // arguments.
    m_arguments.deleteAll();
    m_arguments.swap(arguments);
}

int32_t FLCustomFunctionInfo::getNRequiredArguments() const
{
    int32_t required = 0;
    // Counting stops at the first argument with a default: required, required, optional gives 2,
    // and an optional first argument gives 0.
    while (required < getNArguments() && !argumentHasDefault(required))
        ++required;
    return required;
}

bool FLCustomFunctionInfo::addArgument(const CString& name, int32_t type, bool hasDefault)
{
    auto* argument = new (std::nothrow) FLCustomFunctionArgInfo(name, type, hasDefault);
    if (!argument || !m_arguments.add(argument)) {
        delete argument;
        return false;
    }
    return true;
}

int32_t FLCustomFunctionInfo::findArgument(const CString& name, int32_t type) const
{
    for (int32_t i = 0; i < getNArguments(); ++i) {
        if (getArgumentType(i) == type && getArgumentName(i) == name)
            return i;
    }
    return -1;
}

FLCustomFunctionInfo* CloneCustomFunctionInfo(const FLCustomFunctionInfo* info)
{
    if (!info)
        return nullptr;
    auto* copy = new (std::nothrow) FLCustomFunctionInfo(info->getReturnType());
    if (!copy)
        return nullptr;
    for (int32_t i = 0; i < info->getNArguments(); ++i) {
        if (!copy->addArgument(info->getArgumentName(i), info->getArgumentType(i))) {
            // Deleting the copy also frees the arguments added so far, so the caller, who owns the
            // result, gets a complete signature or null.
            delete copy;
            return nullptr;
        }
    }
    return copy;
}

FLCustomFunctionArgMapInfo::FLCustomFunctionArgMapInfo(uint16_t position, const CString& name, int32_t type,
    const CString& description, const CSStringArray& defaultValues)
    : position(position), name(name), type(type), description(description), defaultValues(defaultValues)
{
}

int32_t FLCustomFunctionArgMapInfoList::find(const CString& name, int32_t type) const
{
    for (int32_t i = 0; i < getSize(); ++i) {
        if (entry(i)->type == type && entry(i)->name == name)
            return i;
    }
    return -1;
}

int32_t FLCustomFunctionArgMapInfoList::findPosition(uint16_t position) const
{
    // Several entries can be Unplaced at once; searching for that position finds only the first of
    // them.
    for (int32_t i = 0; i < getSize(); ++i) {
        if (entry(i)->position == position)
            return i;
    }
    return -1;
}

bool FLCustomFunctionArgMapInfoList::copyEntries(const FLCustomFunctionArgMapInfoList& other)
{
    // Without this test a self-copy would delete the entries it is about to read.
    if (&other == this)
        return true;
    deleteAll();
    for (int32_t i = 0; i < other.getSize(); ++i) {
        const FLCustomFunctionArgMapInfo* source = other.entry(i);
        auto* copy = new (std::nothrow)
            FLCustomFunctionArgMapInfo(source->position, source->name, source->type, source->description,
                source->defaultValues);
        if (!copy || !add(copy)) {
            delete copy;
            return false;
        }
    }
    return true;
}

bool SameDefaultValues(const CSStringArray& a, const CSStringArray& b)
{
    // Comparing the sizes first lets one index serve both lists.
    if (a.getSize() != b.getSize())
        return false;
    for (int32_t i = 0; i < a.getSize(); ++i) {
        if (a.getAt(i) != b.getAt(i))
            return false;
    }
    return true;
}
