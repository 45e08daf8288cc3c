// Reads arbitrary bytes as an OLAP grid object of a report file (record
// 353 with its run lists, save infos and viewpoint texts, then its
// selections, parts, conditions, heading and parameters) in a report that
// lists one cube; a grid that loads is stored again. With bit 1 of the
// first byte set, the bytes after it are a section heading's copy form
// read for a grid of three conditions; with bit 2 set, they are a grid's
// copy form after a grid object's part written in the report; with bit 3
// set, they are a legacy archive of OLAP generation objects (each with the
// dimension and cube it names, made by the read or referred back to). Every
// input must end with a status, never a crash or a leak; a stored index
// outside its list fails the read, and a failed read leaves no object.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

void readHeadingCopy(const uint8_t* data, size_t size, RDReportDefinition& definition, RDSection* section,
    RDOlapCubeInfo* cube)
{
    std::unique_ptr<RDOlapGridObject> grid(
        RDOlapGridObject::createNew(section, cube, new (std::nothrow) RDOlapGridStyle, nullptr, nullptr, nullptr));
    auto* fields = static_cast<RDFieldManager*>(definition.getFieldManager());
    if (!grid)
        return;
    for (const char16_t* name : {u"Time", u"Geography", u"Product"}) {
        RDOlapDimensionFieldDefinition* dimension = nullptr;
        const CString matching = CString(u"[") + CString(name) + CString(u"]");
        auto* condition = new (std::nothrow) RDOlapGridQualifyDimCondition;
        if (!condition || fields->findOrCreateDimensionField(cube, name, &matching, dimension)) {
            delete condition;
            return;
        }
        condition->setDimension(dimension);
        if (!condition->setMemberName(CString(name), 0) ||
            !grid->getOlapGridDefinition()->getQualifyDimConditions().add(condition)) {
            delete condition;
            return;
        }
    }
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    CSArchive archive(&file, CArchive::load);
    const CRuntimeClass* kind = nullptr;
    UINT schema = 0;
    if (archive.readClassSafe(kind, schema) == 0 && kind == RUNTIME_CLASS(RDOlapGridSectionHeadingObject)) {
        RDOlapGridSectionHeadingObject heading(grid.get());
        if (heading.loadLegacyForPaste(archive, nullptr, section) == 0)
            heading.arrangeRows();
    }
    archive.Abort();
}

void readGridCopy(const uint8_t* data, size_t size, RDSection* section, RDOlapCubeInfo* cube)
{
    // The grid object's part names the report by a token made in this
    // process: a grid of the report writes it, the input follows.
    CSMemFile file;
    {
        std::unique_ptr<RDOlapGridObject> copied(
            RDOlapGridObject::createNew(section, cube, new (std::nothrow) RDOlapGridStyle, nullptr, nullptr, nullptr));
        if (!copied)
            return;
        CSArchive out(&file, CArchive::store, 4096);
        if (copied->RDGridObject::storeLegacy(out))
            return;
        out.Close();
    }
    if (size > 0 && file.write(data, static_cast<uint32_t>(size)) != 0)
        return;
    if (file.seekToBegin() != 0)
        return;
    CSArchive archive(&file, CArchive::load, 4096);
    const CRuntimeClass* kind = nullptr;
    UINT schema = 0;
    if (archive.readClassSafe(kind, schema) == 0) {
        RDOlapGridObject pasted;
        if (pasted.loadLegacyForPaste(archive, nullptr, section) == 0) {
            CSMemFile again;
            CSArchive out(&again, CArchive::store, 4096);
            static_cast<void>(pasted.storeLegacy(out));
            out.Abort();
        }
    }
    archive.Abort();
}

// The reader enters the field manager, the listed cube and a cube outside
// the list first, as an older report's earlier objects would.
void readLegacyGenerations(const uint8_t* data, size_t size, RDReportDocument& document, RDOlapCubeInfo* cube)
{
    auto* fields = static_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
    RDOlapCubeInfo stray;
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    CSArchive archive(&file, CArchive::load);
    archive.m_pDocument = &document;
    if (archive.mapObjectSafe(fields) == 0 && archive.mapObjectSafe(cube) == 0 && archive.mapObjectSafe(&stray) == 0) {
        CObject* read = nullptr;
        while (archive.readObjectSafe(RUNTIME_CLASS(RDOlapGenerationFieldDefinition), read) == 0 && read) {
            // What the read made or named belongs to the report's lists.
            auto* generation = static_cast<RDOlapGenerationFieldDefinition*>(read);
            RDOlapDimensionFieldDefinition* dimension = generation->getDimension();
            if (!fields->listsField(generation) || !dimension || !fields->listsField(dimension)
                || dimension->getCubeInfo() == &stray)
                std::abort();
        }
    }
    archive.Abort();
}

void readGrid(const uint8_t* data, size_t size)
{
    std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    RDReportDefinition* definition = document->getReportDefinition();
    if (definition->createDefaultAreaPairs())
        return;
    definition->setFontManager(std::make_unique<FontManager>());
    RDSection* section = definition->getSection(4, 0, 0, true);
    RDOLAPCubeManager* cubes = definition->getOlapCubeManager();
    auto* cube = new (std::nothrow) RDOlapCubeInfo;
    if (!section || !cubes || !cube || !cubes->add(cube)) {
        delete cube;
        return;
    }
    if (size > 0 && (data[0] & 8)) {
        readLegacyGenerations(data + 1, size - 1, *document, cube);
        return;
    }
    if (size > 0 && (data[0] & 4)) {
        readGridCopy(data + 1, size - 1, section, cube);
        return;
    }
    if (size > 0 && (data[0] & 2)) {
        readHeadingCopy(data + 1, size - 1, *definition, section, cube);
        return;
    }
    std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
    if (!archive)
        return;
    RDReportObject* read = nullptr;
    const uint32_t status = createObjectFromRecord(*archive, section, read);
    if (status != 0 && read)
        std::abort();
    std::unique_ptr<RDReportObject> grid(read);
    if (!grid)
        return;
    if (!grid->isOlapGridObject())
        std::abort();
    auto* file = new CSMemFile(4096);
    CSRecordArchive out(file, 0x700, 0);
    out.setDocument(&document->getArchiveState());
    static_cast<void>(grid->store(out));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (fuzzhost::startHost(), installOlapGridObjectKind(), true);
    (void)started;
    if (size > (1u << 16))
        return 0;
    readGrid(data, size);
    return 0;
}
