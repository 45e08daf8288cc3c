#include "fields/definitions/RDUseFieldDefinitionList.h"

#include "foundation/object/CSArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/definitions/RDFieldDefinition.h"

IMPLEMENT_DYNAMIC(RDUseFieldDefinitionList, RDFieldDefinitionList)
IMPLEMENT_DYNAMIC(RDDependencyUseFieldDefinitionList, RDUseFieldDefinitionList)

RDUseFieldDefinitionList::~RDUseFieldDefinitionList()
{
    removeAll();
}

bool RDUseFieldDefinitionList::onMemberRemoved(RDFieldDefinition* field)
{
    field->releaseUse();
    return true;
}

bool RDUseFieldDefinitionList::onMemberAdded(RDFieldDefinition* field)
{
    field->addUse();
    return true;
}

int32_t RDUseFieldDefinitionList::add(RDFieldDefinition* field)
{
    if (!CSObjectArray::add(field))
        return 0;
    if (field)
        onMemberAdded(field);
    return 1;
}

bool RDUseFieldDefinitionList::setAt(RDFieldDefinition* field, int32_t index)
{
    if (index < 0 || index >= getSize())
        return false;
    if (RDFieldDefinition* old = this->field(index)) {
        onMemberRemoved(old);
        CSObjectArray::setAt(index, nullptr);
    }
    CSObjectArray::setAt(index, field);
    if (field)
        onMemberAdded(field);
    return true;
}

void RDUseFieldDefinitionList::removeAll()
{
    for (int32_t i = 0; i < getSize(); ++i) {
        if (RDFieldDefinition* member = field(i))
            onMemberRemoved(member);
    }
    setSize(0);
}

int32_t RDUseFieldDefinitionList::copyFrom(const RDUseFieldDefinitionList& other)
{
    if (&other == this)
        return 1;
    removeAll();
    if (!setSize(other.getSize()))
        return 0;
    for (int32_t i = 0; i < other.getSize(); ++i)
        setAt(other.field(i), i);
    return 1;
}

uint32_t RDUseFieldDefinitionList::serialize(CSArchive& archive)
{
    if (archive.IsLoading())
        removeAll();
    if (uint32_t status = RDFieldDefinitionList::serialize(archive))
        return status;
    if (!archive.IsLoading())
        return Status::Ok;
    for (int32_t i = 0; i < getSize(); ++i) {
        CSObject* element = getAt(i);
        if (element && !element->IsKindOf(RUNTIME_CLASS(RDFieldDefinition))) {
            setSize(0);
            return ReportError(Status::BadVersion);
        }
    }
    for (int32_t i = 0; i < getSize(); ++i) {
        if (RDFieldDefinition* member = field(i))
            onMemberAdded(member);
    }
    return Status::Ok;
}

RDDependencyUseFieldDefinitionList::~RDDependencyUseFieldDefinitionList()
{
    // The base destructor would only reach the base's onMemberRemoved.
    removeAll();
}

bool RDDependencyUseFieldDefinitionList::onMemberRemoved(RDFieldDefinition* field)
{
    if (m_owner)
        field->removeDependent(m_owner);
    return RDUseFieldDefinitionList::onMemberRemoved(field);
}

bool RDDependencyUseFieldDefinitionList::onMemberAdded(RDFieldDefinition* field)
{
    RDUseFieldDefinitionList::onMemberAdded(field);
    if (m_owner)
        field->addDependent(m_owner);
    return true;
}
