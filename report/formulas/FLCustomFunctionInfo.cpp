#include "report/formulas/FLCustomFunctionInfo.h"

#include <new>

IMPLEMENT_DYNAMIC(FLCustomFunctionArgMapInfo, CSObject)
IMPLEMENT_DYNAMIC(FLCustomFunctionArgMapInfoList, CSObjectArray)

int32_t FLCustomFunctionInfo::getRequiredArgumentCount() const
{
    int32_t required = 0;
    while (required < getNArguments() && !argumentHasDefault(required))
        ++required;
    return required;
}

bool FLCustomFunctionInfo::addArgument(const CString& name, int32_t type, bool hasDefault)
{
    try {
        m_arguments.push_back({name, type, hasDefault});
    } catch (const std::bad_alloc&) {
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
        if (!copy->addArgument(info->getArgumentName(i), info->getArgumentType(i), info->argumentHasDefault(i))) {
            delete copy;
            return nullptr;
        }
        copy->setArgumentDefault(i, info->m_arguments[static_cast<size_t>(i)].defaultValue);
    }
    copy->keepBody(info->getKeptBody());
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
    for (int32_t i = 0; i < getSize(); ++i) {
        if (entry(i)->position == position)
            return i;
    }
    return -1;
}

bool FLCustomFunctionArgMapInfoList::copyEntries(const FLCustomFunctionArgMapInfoList& other)
{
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
    if (a.getSize() != b.getSize())
        return false;
    for (int32_t i = 0; i < a.getSize(); ++i) {
        if (a.getAt(i) != b.getAt(i))
            return false;
    }
    return true;
}
