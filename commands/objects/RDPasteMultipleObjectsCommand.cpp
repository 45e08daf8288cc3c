/*
 * Turns one multi-object copy into child insert commands and runs them as a single step. perform
 * has readChildren build a child for each object that is not skipped, then performs the children
 * in order. undo works from the live report: it saves the objects it can still find, rewrites the
 * entries to match that saved copy, and takes the objects out. redo reads from m_ownData, so it
 * needs an undo to have filled it first. Entries and skipped indices are positions in the copy
 * m_data points to, so the three must change together.
 */
#include "commands/objects/RDPasteMultipleObjectsCommand.h"

#include "commands/objects/RDPasteObjectCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/drawing/RDLineObject.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDPasteMultipleObjectsCommand, RDInsertObjectCommand)

RDPasteMultipleObjectsCommand::RDPasteMultipleObjectsCommand(RDReportDocument* document,
    const RDClipboardData* data, RDSection* section, const RECT& rectangle)
    : RDInsertObjectCommand(document, InsertObjectNameId, section, rectangle), m_data(data)
{
}

RDPasteMultipleObjectsCommand::~RDPasteMultipleObjectsCommand()
{
    deleteChildren();
}

void RDPasteMultipleObjectsCommand::deleteChildren()
{
    // A child that was never performed still owns its object and deletes it in its destructor, so
    // this also disposes of objects that were read but not inserted.
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child)
        delete *child;
    m_children.clear();
}

void RDPasteMultipleObjectsCommand::addEntry(RDSection* section, const RECT& content, RDSection* endSection,
    const POINT& end)
{
    // Sections are kept as indices, not pointers, and turned back into sections by getSectionAt
    // when the children are made.
    uint16_t index = getSectionIndex(section);
    m_entries.push_back(Entry{index, endSection ? getSectionIndex(endSection) : index, content, end});
}

void RDPasteMultipleObjectsCommand::addSkippedIndex(uint16_t index)
{
    m_skipped.push_back(index);
}

uint32_t RDPasteMultipleObjectsCommand::createObject(RDReportObject*& object)
{
    object = nullptr;
    return ReportError(Status::NotSupported);
}

RDPasteMultipleObjectsCommand::Entry RDPasteMultipleObjectsCommand::entryFor(uint16_t index) const
{
    // Entries are matched by position in the copy, skipped objects included: with index 1 of three
    // skipped, the third object still takes m_entries[2]. An index past the list falls back to the
    // command's own section and rectangle, ending at the bottom right corner.
    if (index < m_entries.size())
        return m_entries[index];
    const RECT& rectangle = getRectangle();
    return Entry{getTargetSectionIndex(), getTargetSectionIndex(), rectangle, POINT{rectangle.right, rectangle.bottom}};
}

uint32_t RDPasteMultipleObjectsCommand::readChildren()
{
    // Starting from an empty list keeps children of an earlier run from being performed a second
    // time.
    deleteChildren();
    if (!m_data)
        return ReportError(Status::NotSupported);
    RDObjectClipboard::MultiObjectReader reader;
    if (uint32_t status = reader.open(*m_data))
        return status;
    for (uint16_t i = 0; i < reader.getCount(); ++i) {
        Entry entry = entryFor(i);
        RDSection* section = getSectionAt(entry.section);
        if (!section)
            return ReportError(Status::NotSupported);
        RDReportObject* read = nullptr;
        if (uint32_t status = reader.readNext(section, read))
            return status;
        // The reader hands objects out in sequence, so a skipped one has to be read too; it is
        // freed here when the loop continues.
        std::unique_ptr<RDReportObject> object(read);
        if (std::find(m_skipped.begin(), m_skipped.end(), i) != m_skipped.end())
            continue;
        RECT content = entry.content;
        POINT end = entry.end;
        if (const auto* line = dynamic_cast<const RDLineObject*>(object.get())) {
            // A line must stay exactly straight, so the rectangle and end point are flattened onto
            // its start. A horizontal line with top 200, bottom 215 and end.y 215 gets 200 for
            // both.
            if (line->isHorizontal()) {
                content.bottom = content.top;
                end.y = content.top;
            } else {
                content.right = content.left;
                end.x = content.left;
            }
        }
        auto* child = new (std::nothrow) RDPasteSingleObjectCommand(getDocument(), object.get(), section, content,
            getSectionAt(entry.endSection), end.x, end.y);
        if (!child) {
            deleteChildren();
            return ReportError(Status::MemoryFull);
        }
        (void)object.release();
        // The child owns the object from its construction on, which is why the unique_ptr lets go
        // only after the allocation has succeeded.
        m_children.push_back(child);
    }
    return 0;
}

uint32_t RDPasteMultipleObjectsCommand::perform()
{
    if (uint32_t status = readChildren())
        return status;
    for (size_t i = 0; i < m_children.size(); ++i) {
        uint32_t status = m_children[i]->perform();
        if (status == 0)
            continue;
        // A paste is all or nothing: the objects pasted before the failing
        // one leave the report again.
        while (i-- > 0)
            (void)m_children[i]->undo();
        return status;
    }
    return 0;
}

uint32_t RDPasteMultipleObjectsCommand::undo()
{
    std::vector<RDReportObject*> objects;
    std::vector<RDPasteSingleObjectCommand*> pasted;
    std::vector<Entry> entries;
    for (RDPasteSingleObjectCommand* child : m_children) {
        // The object is looked up in the report again; one no longer found is left out of the copy
        // and the entries, so redo does not bring it back.
        RDReportObject* object = child->getObject();
        if (!object)
            continue;
        objects.push_back(object);
        pasted.push_back(child);
        uint16_t section = child->getTargetSectionIndex();
        uint16_t endSection = object->getEndSection() ? getSectionIndex(object->getEndSection()) : section;
        entries.push_back(Entry{section, endSection, child->getRectangle(), object->getEndPoint()});
    }
    if (objects.empty())
        return ReportError(Status::NotSupported);
    // Every object is saved before the first one goes.
    RDClipboardData saved;
    if (uint32_t status = RDObjectClipboard::copyObjectsToDataSource(objects, saved))
        return status;
    // m_data is moved over to the command's own copy only once the save has succeeded, and from
    // here on the caller's data is not read again.
    m_ownData = std::move(saved);
    m_data = &m_ownData;
    // The saved copy holds only what was pasted, in the children's order.
    m_entries = std::move(entries);
    m_skipped.clear();
    for (size_t i = 0; i < pasted.size(); ++i)
        pasted[i]->setObject(objects[i]);
    // Last first: taking an object out moves the ones after it in their
    // section's list, where the later children's locations point.
    for (size_t i = pasted.size(); i-- > 0;) {
        if (uint32_t status = pasted[i]->undo())
            return status;
    }
    return 0;
}

uint32_t RDPasteMultipleObjectsCommand::redo()
{
    deleteChildren();
    m_data = &m_ownData;
    return perform();
}
