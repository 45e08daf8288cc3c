#pragma once
// Pasting one report object: from clipboard data (RDPasteObjectCommand), or
// an object a multiple paste has already read (RDPasteSingleObjectCommand).
// Both are inserts: placement, section growth, guidelines, undo and redo
// are those of RDInsertObjectCommand.
#include "commands/objects/RDInsertObjectCommand.h"

class RDPasteObjectCommand : public RDInsertObjectCommand {
    DECLARE_DYNAMIC(RDPasteObjectCommand)
public:
    // `data` is the caller's and must stay as it is until perform; a line
    // or box ends at (endX, endY) of `endSection` (none: its own section).
    RDPasteObjectCommand(RDReportDocument* document, const RDClipboardData* data, RDSection* section,
        const RECT& rectangle, RDSection* endSection, int32_t endX, int32_t endY);
    [[nodiscard]] uint32_t createObject(RDReportObject*& object) override;

private:
    const RDClipboardData* m_data;
    uint16_t m_endSectionIndex;
    POINT m_end;
};

class RDPasteSingleObjectCommand : public RDInsertObjectCommand {
    DECLARE_DYNAMIC(RDPasteSingleObjectCommand)
public:
    // The command owns `object` until perform hands it to the report.
    RDPasteSingleObjectCommand(RDReportDocument* document, RDReportObject* object, RDSection* section,
        const RECT& rectangle, RDSection* endSection, int32_t endX, int32_t endY);
    ~RDPasteSingleObjectCommand() override;

    // The held object, once; 14596 when it has been handed over already.
    [[nodiscard]] uint32_t createObject(RDReportObject*& object) override;
    // The inserted object, found through the location.
    virtual RDReportObject* getObject() const { return getInsertedObject(); }
    // The object the command now stands for (the report holds it).
    virtual void setObject(RDReportObject* object);

    // Takes the object out without saving it: the multiple paste that owns
    // the command has saved it.
    [[nodiscard]] uint32_t undo() override;
    // 14596: undo destroyed the object without saving it, so there is
    // nothing to put back; a multiple paste makes new children instead.
    [[nodiscard]] uint32_t redo() override;

private:
    RDReportObject* m_object;
    bool m_ownsObject = true;
};
