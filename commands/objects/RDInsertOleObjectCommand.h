#pragma once
// Inserting an OLE object around an item the caller made.
#include "commands/objects/RDInsertObjectCommand.h"

class RDOleItem;

class RDInsertOleObjectCommand : public RDInsertObjectCommand {
    DECLARE_DYNAMIC(RDInsertOleObjectCommand)
public:
    // The command owns `item` until the object it makes takes it.
    RDInsertOleObjectCommand(RDReportDocument* document, RDSection* section, const RECT& rectangle, RDOleItem* item);
    ~RDInsertOleObjectCommand() override;
    // 14596 once the item has gone to an object.
    [[nodiscard]] uint32_t createObject(RDReportObject*& object) override;

private:
    RDOleItem* m_item;
};
