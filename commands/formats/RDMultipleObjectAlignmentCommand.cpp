/*
 * Turns a selection into one child command per object, so that the whole alignment runs and is
 * undone as one step. setup asks makeChild for each child, collects them all and only then gives
 * them to the base; from there the base does the work. changeMultipleObjectAlignment is the entry
 * that builds the command and passes it to the document.
 */
#include "commands/formats/RDMultipleObjectAlignmentCommand.h"

#include "commands/formats/RDChangeObjectFormatCommand.h"
#include "commands/formats/RDChangeTextObjectAlignmentCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextObject.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(RDMultipleObjectAlignmentCommand, RDMultipleCommandSetupPerformTogetherCommand)

RDMultipleObjectAlignmentCommand::RDMultipleObjectAlignmentCommand(RDReportDocument* document,
    const RDReportObjectList& objects, int32_t alignment)
    : RDMultipleCommandSetupPerformTogetherCommand(document, NameId), m_alignment(alignment),
      m_copied(m_objects.copy(objects))
{
}

// Picks the child by the object's kind. A field object that has no object format is refused like
// an object of another kind, since the alignment would have no format to go into; so is a null
// entry.
uint32_t RDMultipleObjectAlignmentCommand::makeChild(RDReportObject* object, std::unique_ptr<CSCommand>& child) const
{
    if (object && object->isTextObject()) {
        child.reset(new (std::nothrow)
                RDChangeTextObjectAlignmentCommand(getDocument(), static_cast<RDTextObject*>(object), m_alignment));
    } else if (object && object->isFieldObject() && object->getObjectFormat()) {
        std::unique_ptr<RDReportObjectFormatInterface> format(object->getObjectFormat()->clone());
        if (!format)
            return ReportError(Status::MemoryFull);
        // Only the clone takes the alignment; the object itself stays unchanged until the child
        // performs.
        format->setHorizontalAlignment(m_alignment);
        // The object's own bookmark goes with the format, so that the
        // alignment leaves it on the object.
        child.reset(new (std::nothrow) RDChangeObjectFormatCommand(getDocument(), object, *format, NameId,
            object->getReportPartBookmark()));
    } else {
        return ReportError(Status::NotSupported);
    }
    // Covers a failed allocation in either branch above.
    return child ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDMultipleObjectAlignmentCommand::setup()
{
    // The constructor cannot return a status, so a failed copy of the list shows up here.
    // m_objects has to stay declared before m_copied, whose initializer calls copy on it.
    if (!m_copied)
        return ReportError(Status::MemoryFull);
    // Made apart first, so that a refused selection keeps no child.
    std::vector<std::unique_ptr<CSCommand>> made;
    // For a field, a text and a line object the third call is refused; the vector then deletes the
    // first two children, and the base has received none.
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        std::unique_ptr<CSCommand> child;
        if (uint32_t status = makeChild(m_objects.object(i), child))
            return status;
        made.push_back(std::move(child));
    }
    for (auto& child : made)
        if (!addCommand(child.release()))
            return ReportError(Status::MemoryFull);
    // The children now refer to the objects themselves, so the list's pointers are dropped before
    // the base's setup.
    static_cast<void>(m_objects.setSize(0));
    return RDMultipleCommandSetupPerformTogetherCommand::setup();
}

uint32_t changeMultipleObjectAlignment(RDReportDocument* document, const RDReportObjectList& objects,
    int32_t alignment)
{
    if (!document)
        return ReportError(Status::NotSupported);
    auto* command = new (std::nothrow) RDMultipleObjectAlignmentCommand(document, objects, alignment);
    if (!command)
        return ReportError(Status::MemoryFull);
    // The command passes to the document with this call: nothing here deletes it, and it must not
    // be used afterwards.
    return document->executeCommand(command);
}
