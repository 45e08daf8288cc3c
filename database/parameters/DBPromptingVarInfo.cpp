/*
 * Implements the groups of remembered values and the two hooks through which concrete values are
 * made and read. An installer stores a function pointer in a shared slot, and make or readRecord
 * calls whatever the slot holds, so installing must come first. CopyPromptingVarValues relies on
 * each value's own clone.
 */
#include "database/parameters/DBPromptingVarInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/InstalledMaker.h"

IMPLEMENT_DYNAMIC(DBPromptingVarInfo, CSAssociationItem)
IMPLEMENT_DYNAMIC(DBPromptingVarValueItem, CSAssociationItem)

namespace {

InstalledMaker<DBPromptingVarValueItem::RecordReader>& recordReader()
{
    // Created at first use, so an installer that runs during static initialisation finds the slot
    // ready.
    static InstalledMaker<DBPromptingVarValueItem::RecordReader> reader;
    return reader;
}

InstalledMaker<DBPromptingVarValueItem::Maker>& valueMaker()
{
    static InstalledMaker<DBPromptingVarValueItem::Maker> maker;
    return maker;
}

} // namespace

DBPromptingVarInfo::DBPromptingVarInfo(const CString& name, DSPromptingVarInfo* values)
    : m_values(values), m_name(name)
{
}

DBPromptingVarValueItem::RecordReader DBPromptingVarValueItem::installRecordReader(RecordReader reader)
{
    return recordReader().exchange(reader);
}

uint32_t DBPromptingVarValueItem::readRecord(CSRecordArchive& archive, DBPromptingVarValueItem*& made)
{
    // Cleared first, so the caller gets null when no reader is installed.
    made = nullptr;
    const RecordReader reader = recordReader().get();
    return reader ? reader(archive, made) : ReportError(Status::NotSupported);
}

DBPromptingVarValueItem::Maker DBPromptingVarValueItem::installMaker(Maker maker)
{
    return valueMaker().exchange(maker);
}

uint32_t DBPromptingVarValueItem::make(RDPromptingVarFieldDefinition* field, DBPromptingVarValueItem*& made)
{
    const Maker maker = valueMaker().get();
    // A missing maker and a maker that returned null both leave made null; the statuses below tell
    // them apart.
    made = maker ? maker(field) : nullptr;
    if (!maker)
        return ReportError(Status::NotSupported);
    return made ? Status::Ok : ReportError(Status::MemoryFull);
}

std::unique_ptr<DSPromptingVarInfo> CopyPromptingVarValues(const DSPromptingVarInfo* group)
{
    auto copies = std::make_unique<DSPromptingVarInfo>();
    for (int32_t index = 0; group && index < group->getSize(); ++index) {
        const auto* value = dynamic_cast<const DBPromptingVarValueItem*>(group->getAt(index));
        DBPromptingVarValueItem* copy = value ? value->clone() : nullptr;
        // The list owns the copy only once add accepts it; a refused copy is deleted here.
        if (copy && !copies->add(copy))
            delete copy;
    }
    return copies;
}
