/*
 * Carries a placed map through the report's life: its records, its copy form for paste, its page
 * record, the design view and its automation proxy. The object itself keeps just the saved size;
 * the theme, grid and style sit in the map definition, which both loaders build separately and
 * hand over once it has been read. Stored order is load order in both forms, so a change on one
 * side needs the same change on the other. installMapObjectKind connects the kind to the record
 * readers.
 */
#include "analysis/map/RDMapObject.h"

#include "analysis/gridobject/RDGridObject.h"
#include "analysis/map/RDMapDefinition.h"
#include "analysis/map/RDMapInstanceAdapters.h"
#include "analysis/map/RDMapStyle.h"
#include "analysis/object/RDAnalysisObjectDefinition.h"
#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/user/MessageBox.h"
#include "report/datasources/DSMapInterfaceBase.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/PFFormattingInterfaces.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/MapObject.h"

#include <memory>
#include <new>

IMPLEMENT_SERIAL(RDMapObject, RDAnalysisObject, 0)

namespace {

constexpr UINT MapDesignerCaption = 57344;
constexpr UINT MapAcrossReportsMessage = 17315;

} // namespace

RDMapObject::RDMapObject(RDSection* section, RDMapDefinition* definition) : RDAnalysisObject(section, definition)
{
    // Asked for its side effect: getName() may generate the name. An object made without a
    // section, as both loaders and the maker do, is not named here.
    if (section)
        static_cast<void>(getName());
}

RDMapDefinition* RDMapObject::getMapDefinition() const
{
    // Null both for no definition and for a definition of another kind, so callers test the result
    // before using it.
    return dynamic_cast<RDMapDefinition*>(getDefinition());
}

RDMapStyle* RDMapObject::getStyle() const
{
    RDMapDefinition* definition = getMapDefinition();
    return definition ? definition->getStyle() : nullptr;
}

bool RDMapObject::getClassId(CLSID& classId) const
{
    classId = CLSID_MapObject;
    return true;
}

CString RDMapObject::getObjectLabel() const
{
    CString text;
    // A failed read and an empty text are treated alike: both fall back to the fixed label.
    if (getFormulaText(text) && !text.IsEmpty())
        return text;
    return CString(u"Map");
}

// The flag is not 1 shifted by the code: code 0 gives 0x04 while code 1 gives 0x01 and code 2
// gives 0x02. Code 3 gives 0x08, and code 4 or above sets no bit.
uint8_t RDMapObject::layoutFlag(uint32_t layoutCode)
{
    switch (layoutCode) {
    case 1:
        return 0x01;
    case 2:
        return 0x02;
    case 0:
        return 0x04;
    case 3:
        return 0x08;
    default:
        return 0x00;
    }
}

// ---- records ----

uint32_t RDMapObject::storeRecord(CSRecordArchive& archive)
{
    // In these chains the first failure is kept and the later calls are skipped. The analysis
    // object's record is written inside this one, ahead of the size, and loadRecords reads it in
    // that place.
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    status = status ? status : RDAnalysisObject::storeRecord(archive);
    status = status ? status : archive.writePackedLong(m_savedSize.cx);
    status = status ? status : archive.writePackedLong(m_savedSize.cy);
    return status ? status : archive.endRecord();
}

uint32_t RDMapObject::storeAfterPlacement(CSRecordArchive& archive)
{
    // The definition goes between the placement records and the closing record, where loadRecords
    // searches for it.
    if (RDMapDefinition* definition = getMapDefinition()) {
        if (uint32_t status = definition->store(archive))
            return status;
    }
    uint32_t status = archive.beginRecord(EndRecordTag, RecordVersion, 0);
    return status ? status : archive.endRecord();
}

uint32_t RDMapObject::loadRecords(CSRecordArchive& archive, RDSection* section)
{
    // The header of the opening record has already been read by the caller. Width and height wait
    // in locals, so the saved size changes only after this record and the placement have been read
    // without failure.
    uint32_t bytesRead = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t status = RDAnalysisObject::loadRecord(archive, bytesRead);
    status = status ? status : archive.readPackedLong(width, bytesRead);
    status = status ? status : archive.readPackedLong(height, bytesRead);
    status = status ? status : archive.endRecordRead();
    status = status ? status : loadPlacement(archive, section);
    if (status)
        return status;
    m_savedSize = SIZE{width, height};
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    // A map stored without its definition is reported at once: an object
    // without a definition could not be drawn, formatted or stored again.
    if ((status = archive.findRecord(RDMapDefinition::OpeningTag, version, EndRecordTag, length)))
        return status;
    // Held by the unique_ptr until it is loaded in full: a failure on the way destroys it and the
    // object never sees a half-read definition.
    std::unique_ptr<RDMapDefinition> definition(new (std::nothrow)
            RDMapDefinition(section ? section->getReportDefinition() : nullptr));
    if (!definition)
        return ReportError(Status::MemoryFull);
    if ((status = definition->load(archive)))
        return status;
    setDefinition(definition.release());
    takeSectionAreaPair();
    // Set again so that the second search starts from this object's version, whatever the first
    // one left there.
    version = RecordVersion;
    status = archive.findRecord(EndRecordTag, version, RecordFormat::StopTag, length);
    return status ? status : archive.endRecordRead();
}

uint32_t RDMapObject::loadMap(CSRecordArchive& archive, RDSection* section, RDReportObject*& object)
{
    object = nullptr;
    std::unique_ptr<RDMapObject> made(new (std::nothrow) RDMapObject());
    if (!made)
        return ReportError(Status::MemoryFull);
    // On a failure the unique_ptr destroys the partly read map and the caller's pointer stays
    // null.
    if (uint32_t status = made->loadRecords(archive, section))
        return status;
    object = made.release();
    return 0;
}

uint32_t RDMapObject::resolveAfterLoad()
{
    RDAnalysisObjectDefinition* definition = getDefinition();
    // A map without a definition has nothing to resolve and counts as success.
    return definition ? definition->resolveReferences() : 0;
}

uint32_t RDMapObject::writeEncapsulatedDefinition(CSRecordArchive& archive, RDFontColourIndexer*) const
{
    CString label;
    // A failure here does not stop the record; the status is dropped on purpose.
    static_cast<void>(getFormulaText(label));
    // Naming the object may generate its name: the record is the object's own.
    const CString name = const_cast<RDMapObject*>(this)->getName();
    uint32_t status = archive.beginRecord(PageRecordTag, PageRecordVersion, 2);
    status = status ? status : RDReportObject::writeLayout(archive);
    // The value grid's kind is turned into its flag first: kind 3 is written as 0x08, not as 3.
    status = status ? status : archive.writeByte(layoutFlag(getValueGridKind()));
    status = status ? status : archive.writeString(label.GetString());
    status = status ? status : archive.writeString(name.GetString());
    return status ? status : archive.endRecord();
}

// ---- the copy form ----

CString RDMapObject::sourceReportText() const
{
    return RDGridObject::reportToken(getReportDefinition());
}

uint32_t RDMapObject::storeLegacy(CSArchive& archive)
{
    RDMapDefinition* definition = getMapDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // Called on RDGraphicObject by name, so the form starts with the graphic object's part and not
    // with one of RDAnalysisObject. loadLegacyForPaste starts the same way.
    uint32_t status = RDGraphicObject::storeLegacy(archive);
    status = status ? status : definition->storeCopy(archive);
    status = status ? status : archive.writePairSafe(m_savedSize.cx, m_savedSize.cy);
    if (status)
        return status;
    // A report without a data engine has no instances to carry.
    static_cast<void>(storeInstances(archive));
    return archive.writeStringSafe(sourceReportText());
}

uint32_t RDMapObject::loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source, RDSection* section)
{
    if (uint32_t status = RDGraphicObject::loadLegacyForPaste(archive, source, section))
        return status;
    if (!section)
        return ReportError(Status::NotSupported);
    // Made for the report of the section pasted into, not for the one the copy came from.
    std::unique_ptr<RDMapDefinition> definition(new (std::nothrow) RDMapDefinition(section->getReportDefinition()));
    if (!definition)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = definition->loadCopy(archive, section))
        return status;
    setDefinition(definition.release());
    takeSectionAreaPair();
    SIZE size{};
    // The instances lie between the size and the token, so they are restored before the token is
    // read. As in storeLegacy, their outcome does not decide the result.
    uint32_t status = archive.readSizeSafe(size);
    if (!status)
        static_cast<void>(restoreInstances(archive));
    CString stored;
    status = status ? status : archive.readStringSafe(stored);
    if (status)
        return status;
    // Everything has been read by now. A refusal below returns with the definition and the size
    // already set, so the status alone tells the caller that the paste did not succeed. An empty
    // token is refused even if this report's own token is empty too.
    m_savedSize = size;
    // The token names the open report the map was copied from: a map of
    // another report refers to its fields and groups.
    if (stored.IsEmpty() || stored != sourceReportText()) {
        // Under the designer's caption: a box without a caption is not shown.
        static_cast<void>(MessageBoxFromResources(MapDesignerCaption, MapAcrossReportsMessage, MB_OK));
        return ReportError(Status::UserCancelled);
    }
    return 0;
}

// ---- the design view ----

void RDMapObject::drawContent(CSPort& port, int32_t dx, int32_t dy, uint32_t)
{
    RDReportDefinition* report = getReportDefinition();
    // Each step may be missing, and a null at one of them carries through to the test below, which
    // leaves the area undrawn.
    RDReportDocument* document = report ? report->getDocument() : nullptr;
    DSMapInterfaceBase* maps = document ? document->getApplicationMapInterface() : nullptr;
    if (!maps)
        return;
    const POINT topLeft = getTopLeft();
    const SIZE size = getSize();
    // The offset moves the rectangle without resizing it: top left (1000, 500), size 1440 by 1440
    // and offset (20, -500) give left 1020, top 0, right 2460, bottom 1440. The size is the placed
    // one, not the saved one.
    const RECT rectangle{topLeft.x + dx, topLeft.y + dy, topLeft.x + dx + size.cx, topLeft.y + dy + size.cy};
    // No report data in the design view: the engine's own picture.
    static_cast<void>(maps->drawMap(nullptr, 0));
    maps->drawMapAndLegend(port, rectangle, nullptr);
}

// ---- the kind ----

namespace {

RDReportObject* makeMapObject()
{
    // Gives null when memory runs out, so whoever calls the maker has to test for it.
    return new (std::nothrow) RDMapObject;
}

} // namespace

void installMapObjectKind()
{
    // Two ways to the same kind: the maker gives a blank object, the record reader one filled from
    // its records.
    RDReportObjectKinds::installMaker(RDMapObject::RecordTag, makeMapObject, RUNTIME_CLASS(RDMapObject));
    RDReportObjectKinds::installRecordReader(RDMapObject::RecordTag, RDMapObject::loadMap);
    InstallMapInstanceAdapters();
}

uint32_t RDMapObject::createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context)
{
    out = context.makeFormattedMapObject(*this);
    return out ? Status::Ok : ReportError(Status::MemoryFull);
}

namespace {

// constinit has the slot initialised at compile time, so a maker set from another file's static
// initialiser is not overwritten later by this one's.
constinit ProxyMakerSlot<RDMapObject::ProxyMaker> mapObjectProxyMaker;

} // namespace

RDMapObject::ProxyMaker RDMapObject::setProxyMaker(ProxyMaker maker)
{
    return mapObjectProxyMaker.set(maker);
}

CSProxy* RDMapObject::createProxy()
{
    // The base is named in full in the fallback; a plain createProxy() would come back to this
    // override without end.
    return mapObjectProxyMaker.make(this, [this] { return RDReportObject::createProxy(); });
}
