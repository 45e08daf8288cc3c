/*
 * Keeps a deleted section as a class-tagged archive plus a list of object entries, and rebuilds it
 * from both. Saving opens the archive and lets the section write itself. Restoring reads the class
 * first, makes an empty section of that kind, lets it load the rest and then fits its code to the
 * receiving area. Reads must follow the order of the writes exactly, since the archive holds
 * values without names. Archive and geometry belong together: the archive holds no objects, and
 * the geometry nothing of the section itself.
 */
#include "report/sections/RDSectionUndo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDXmlTag.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"

#include <array>
#include <memory>
#include <new>
#include <string>

namespace {

// Gives each kind a plain function address for the table. Null when memory is out, which the
// restoring side turns into a status.
template <typename Kind> RDSection* makeSection()
{
    return new (std::nothrow) Kind;
}

// Pairs a class with its maker, so that finding the class also settles what is built.
struct UndoKind {
    const CRuntimeClass* runtimeClass;
    RDSection* (*make)();
};

// Only the seven kinds come back: a class read from the archive is checked
// against them before anything is made.
const std::array<UndoKind, 7>& undoKinds()
{
    static const std::array<UndoKind, 7> kinds = {{
        {RUNTIME_CLASS(RDReportHeaderSection), makeSection<RDReportHeaderSection>},
        {RUNTIME_CLASS(RDReportFooterSection), makeSection<RDReportFooterSection>},
        {RUNTIME_CLASS(RDPageHeaderSection), makeSection<RDPageHeaderSection>},
        {RUNTIME_CLASS(RDPageFooterSection), makeSection<RDPageFooterSection>},
        {RUNTIME_CLASS(RDDetailSection), makeSection<RDDetailSection>},
        {RUNTIME_CLASS(RDGroupHeaderSection), makeSection<RDGroupHeaderSection>},
        {RUNTIME_CLASS(RDGroupFooterSection), makeSection<RDGroupFooterSection>},
    }};
    return kinds;
}

} // namespace

// The class goes first because restoring must choose what to make before any value can be read
// into it. Stops at the first failing write and returns its status.
uint32_t RDSection::storeForUndo(CSArchive& archive, RDSectionUndoGeometry& geometry)
{
    if (uint32_t status = archive.writeClassSafe(GetRuntimeClass()))
        return status;
    if (uint32_t status = m_code.serialize(archive))
        return status;
    if (uint32_t status = archive.writeLongSafe(m_height))
        return status;
    if (uint32_t status = m_options.writeOptionValues(archive))
        return status;
    // The word tells the loader whether guidelines follow; without it the name would be read from
    // the wrong place for a section without a ruler.
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_ruler ? 1 : 0)))
        return status;
    if (m_ruler) {
        if (uint32_t status = m_ruler->storeGuidelinesLegacy(archive))
            return status;
    }
    if (uint32_t status = archive.writeStringSafe(getName()))
        return status;
    if (uint32_t status = m_xmlTag->serialize(archive))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_objectXmlFlag)))
        return status;

    // Emptied before sizing, so that entries left from an earlier save cannot mix their data with
    // the new ones.
    geometry.clear();
    try {
        geometry.resize(static_cast<size_t>(m_objects.getSize()));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        RDReportObject* object = m_objects.object(i);
        POINT topLeft = object->getTopLeft();
        SIZE size = object->getSize();
        RDSectionUndoObject& entry = geometry[static_cast<size_t>(i)];
        // An object at left 1440 with width 720 gets right 2160; loading takes 2160 - 1440 and has
        // the width 720 again.
        entry.bounds = RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy};
        if (uint32_t status = RDObjectClipboard::copyToDataSource(*object, entry.data, nullptr))
            return status;
    }
    return 0;
}

// Expects the class to have been read already and starts at the code. A failure leaves the section
// partly filled, so the caller has to discard it.
uint32_t RDSection::loadForUndo(CSArchive& archive, RDFieldManagerInterface* manager,
    const RDSectionUndoGeometry& geometry)
{
    if (uint32_t status = m_code.serialize(archive))
        return status;
    if (uint32_t status = archive.readLongSafe(m_height))
        return status;
    if (uint32_t status = m_options.readOptionValues(archive, manager))
        return status;
    // Objects come from the geometry and take nothing from the archive. Going through the entries
    // in their kept order adds the objects in the order they had.
    for (const RDSectionUndoObject& entry : geometry) {
        RDReportObject* object = nullptr;
        if (uint32_t status = RDObjectClipboard::pasteObject(entry.data, this, object))
            return status;
        object->setLeft(entry.bounds.left);
        object->setTop(entry.bounds.top);
        object->setWidth(entry.bounds.right - entry.bounds.left);
        object->setHeight(entry.bounds.bottom - entry.bounds.top);
        // Adding hands the object the section.
        if (!addObject(object)) {
            // The section did not take the object, so it is still this function's to delete.
            delete object;
            return ReportError(Status::MemoryFull);
        }
    }
    uint16_t hasRuler = 0;
    if (uint32_t status = archive.readWordSafe(hasRuler))
        return status;
    // The ruler is replaced by a fresh one, so that only the kept guidelines end up in it.
    if (hasRuler) {
        deleteRuler();
        if (!ensureVerticalRuler())
            return ReportError(Status::MemoryFull);
        if (uint32_t status = m_ruler->loadGuidelinesLegacy(archive))
            return status;
    }
    CString name;
    if (uint32_t status = archive.readStringSafe(name))
        return status;
    // A name another section took meanwhile is refused; the section then
    // takes a generated one.
    static_cast<void>(CSObjectName::setName(name));
    if (uint32_t status = m_xmlTag->serialize(archive))
        return status;
    uint16_t flag = 0;
    if (uint32_t status = archive.readWordSafe(flag))
        return status;
    // The flag travels as an unsigned word and comes back with its sign: -1 is written as 0xFFFF
    // and read as -1.
    m_objectXmlFlag = static_cast<int16_t>(flag);
    return 0;
}

// On failure the archive is abandoned, not closed, and the first error is returned; `geometry` may
// then be partly filled.
uint32_t saveSectionForUndo(RDSection& section, CSMemFile& file, RDSectionUndoGeometry& geometry)
{
    CSArchive archive(&file, CArchive::store, 4096);
    if (uint32_t status = section.storeForUndo(archive, geometry)) {
        archive.Abort();
        return status;
    }
    return RecordFormat::closeArchive(archive);
}

uint32_t restoreSectionForUndo(CSArchive& archive, RDArea* area, const RDAreaCode& areaCode,
    const RDSectionUndoGeometry& geometry, RDSection*& section)
{
    section = nullptr;
    const CRuntimeClass* runtimeClass = nullptr;
    UINT schema = 0;
    if (uint32_t status = archive.readClassSafe(runtimeClass, schema))
        return status;
    RDSection* (*make)() = nullptr;
    for (const UndoKind& kind : undoKinds()) {
        // Compares addresses, as each class has a single runtime class object. Only an exact match
        // counts; a class derived from a kind is refused.
        if (kind.runtimeClass == runtimeClass)
            make = kind.make;
    }
    if (!make) {
        CString detail = CString::FromUtf8(std::string("the kept class ")
            + (runtimeClass ? runtimeClass->m_lpszClassName : "(none)") + " is no section kind");
        return ReportError(Status::NotSupported, 0, detail);
    }
    // Owns the section until everything has succeeded, so each early return below deletes it while
    // `section` stays null.
    std::unique_ptr<RDSection> made(make());
    if (!made)
        return ReportError(Status::MemoryFull);
    made->setArea(area);
    RDReportDefinition* definition = area ? area->getReportDefinition() : nullptr;
    if (uint32_t status = made->loadForUndo(archive, definition ? definition->getFieldManager() : nullptr, geometry))
        return status;
    // The area the section comes back into decides its group and side: its
    // group may have been renumbered while the section was away. The
    // command that puts it back gives it its place in the area.
    RDSectionCode code = made->getSectionCode();
    // Only these three parts change, the rest of the code stays as read. A section kept from group
    // 2 whose area is now group 1 comes back with group 1.
    code.setGroupIndex(areaCode.getGroupIndex());
    code.setHeader(areaCode.getHeader());
    code.setNumber(0);
    made->setSectionCode(code);
    // From here the section is the caller's.
    section = made.release();
    return 0;
}
