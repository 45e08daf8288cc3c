#pragma once
// The base of every command that places a new report object in a section.
// The subclass makes the object (createObject); perform fits the placement
// rectangle to the section (default size, first detail column, border
// inside the section), grows the section when the object does not fit,
// appends the object, attaches it to the guidelines along its edges and
// records its location. Undo saves the object into the command's own
// clipboard data before it changes anything, then removes and destroys it;
// redo makes it again from that data at the same index of the section's
// object list. The command never keeps a pointer to the object between its
// operations: it finds it through the location.
#include "commands/framework/RDReportCommand.h"
#include "report/objects/RDObjectClipboard.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDGuideline.h"

#include <cstdint>

class RDChangeSectionHeightCommand;

class RDInsertObjectCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDInsertObjectCommand)
public:
    // "Insert Object", which the paste commands carry.
    static constexpr int32_t InsertObjectNameId = 30290;
    // The failure of a section growth or of the insertion itself.
    static constexpr uint32_t InsertFailedStatus = 30274;

    // `section` is kept by its index in the definition's section list.
    RDInsertObjectCommand(RDReportDocument* document, int32_t nameId, RDSection* section, const RECT& rectangle);
    ~RDInsertObjectCommand() override;
    RDInsertObjectCommand(const RDInsertObjectCommand&) = delete;
    RDInsertObjectCommand& operator=(const RDInsertObjectCommand&) = delete;

    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

    // A new object for the command's section, not yet in any section; the
    // caller owns it on success.
    [[nodiscard]] virtual uint32_t createObject(RDReportObject*& object) = 0;

    uint16_t getTargetSectionIndex() const { return m_sectionIndex; }
    RDSection* getTargetSection() const { return getSectionAt(m_sectionIndex); }
    // Filled by the first successful perform.
    const RDObjectIdentity& getLocation() const { return m_location; }
    // As perform adjusted it.
    const RECT& getRectangle() const { return m_rectangle; }
    const RDGuidelinePositions& getAttachments() const { return m_attachments; }
    // The object at the location now, or none.
    RDReportObject* getInsertedObject() const { return getObjectAtLocation(m_location); }

protected:
    void setRectangle(const RECT& rectangle) { m_rectangle = rectangle; }
    // The section the object goes into, chosen or made after construction.
    void setTargetSection(const RDSection* section) { m_sectionIndex = getSectionIndex(section); }
    // What undo does once the object is saved: the object-height command
    // taken back, the object detached from its guidelines, removed and
    // destroyed, then the section growth taken back.
    [[nodiscard]] uint32_t takeOutInsertedObject(RDReportObject* object);

private:
    // Steps 2 to 4 of perform: the rectangle fitted to the section.
    void fitRectangle(const RDReportObject& object, const RDSection& section, RECT& frame);
    // The section grown for the object, which is appended; on failure the
    // growth is taken back and 30274 reported with the cause.
    [[nodiscard]] uint32_t growAndInsert(RDReportObject* object, RDSection* section, const RECT& frame);
    void finishInsertedObject(RDReportObject& object, RDSection& section, const RECT& frame, int32_t baseline);

    uint16_t m_sectionIndex = NoSectionIndex;
    RDObjectIdentity m_location;
    RECT m_rectangle;
    RDChangeSectionHeightCommand* m_sectionHeightCommand = nullptr;
    RDReportCommand* m_objectHeightCommand = nullptr;
    RDGuidelinePositions m_attachments;
    uint16_t m_dataSaved = 0;
    RDClipboardData m_dataSource;
    CString m_repositoryId;
};
