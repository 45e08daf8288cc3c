/*
 * Frees the context's four linked lists, moving the head on before each delete because the entry
 * holds the link.
 */
#include "export/records/ExportRecordContext.h"

namespace {

void destroyList(DistinctThing*& head)
{
    while (DistinctThing* entry = head) {
        head = entry->next;
        delete entry;
    }
}

} // namespace

ExportRecordContext::~ExportRecordContext()
{
    destroyList(fonts);
    destroyList(fieldDefinitions);
    destroyList(fieldObjects);
    destroyList(formatInfos);
}
