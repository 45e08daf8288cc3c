#include "fields/definitions/RDSpecialVarFieldDefinition.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/strings/CSString.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/manager/RDFieldManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/records/RecordFormat.h"

#include <array>
#include <new>

IMPLEMENT_DYNAMIC(RDSpecialVarFieldDefinition, RDFieldDefinition)

namespace {

constinit ProxyMakerSlot<RDSpecialVarFieldDefinition::ProxyMaker> specialFieldProxyMaker;

} // namespace

RDSpecialVarFieldDefinition::ProxyMaker RDSpecialVarFieldDefinition::setProxyMaker(ProxyMaker maker)
{
    return specialFieldProxyMaker.set(maker);
}

CSProxy* RDSpecialVarFieldDefinition::createProxy()
{
    return specialFieldProxyMaker.make(this, [this] { return RDFieldDefinition::createProxy(); });
}

namespace {

constexpr int32_t kUnsigned32Type = 5;
constexpr uint32_t kNumberLength = 4;

struct SpecialKind {
    UINT nameId;
    // The string table's text, used when the table lacks the entry.
    const char16_t* name;
    const char16_t* keyword;
    int32_t valueType;
};

// By kind 0 to 20.
constexpr std::array<SpecialKind, RDSpecialVarFieldDefinition::KindCount> kSpecialKinds = {{
    {21472, u"Print Date", u"PrintDate", RDFieldDefinition::DateType},
    {21473, u"Print Time", u"PrintTime", RDFieldDefinition::TimeType},
    {21474, u"Modification Date", u"ModificationDate", RDFieldDefinition::DateType},
    {21475, u"Modification Time", u"ModificationTime", RDFieldDefinition::TimeType},
    {21476, u"Data Date", u"DataDate", RDFieldDefinition::DateType},
    {21477, u"Data Time", u"DataTime", RDFieldDefinition::TimeType},
    {21478, u"Record Number", u"RecordNumber", kUnsigned32Type},
    {21479, u"Page Number", u"PageNumber", kUnsigned32Type},
    {21480, u"Group Number", u"GroupNumber", kUnsigned32Type},
    {21481, u"Total Page Count", u"TotalPageCount", kUnsigned32Type},
    {21482, u"Report Title", u"ReportTitle", RDFieldDefinition::StringType},
    {21483, u"Report Comments", u"ReportComments", RDFieldDefinition::StringType},
    {21484, u"Record Selection Formula", u"RecordSelection", RDFieldDefinition::StringType},
    {21485, u"Group Selection Formula", u"GroupSelection", RDFieldDefinition::StringType},
    {21486, u"File Path and Name", u"Filename", RDFieldDefinition::StringType},
    {21487, u"File Author", u"FileAuthor", RDFieldDefinition::StringType},
    {21488, u"File Creation Date", u"FileCreationDate", RDFieldDefinition::DateType},
    {21489, u"Page N of M", u"PageNofM", RDFieldDefinition::StringType},
    {21545, u"Horizontal Page Number", u"HPageNumber", kUnsigned32Type},
    {21546, u"Current LX User Name", u"CurrentUserName", RDFieldDefinition::StringType},
    {21547, u"Current LX User ID", u"CurrentUserID", kUnsigned32Type},
}};

} // namespace

RDSpecialVarFieldDefinition::RDSpecialVarFieldDefinition(RDFieldManager* manager, uint32_t specialKind, bool typed)
    : RDFieldDefinition(manager), m_specialKind(specialKind)
{
    if (typed && specialKind < kSpecialKinds.size()) {
        setName(getKindName(specialKind));
        const int32_t valueType = kSpecialKinds[specialKind].valueType;
        setValueType(valueType);
        setValueLength(valueType == StringType ? DefaultValueLength : kNumberLength);
    }
}

uint32_t RDSpecialVarFieldDefinition::createSpecialVarFromArchive(CSRecordArchive& archive,
    RDFieldManager* manager, RDSpecialVarFieldDefinition*& field)
{
    return ReadNewFieldDefinition(field, [&](RDSpecialVarFieldDefinition& made) {
        return made.loadSpecialVarRecord(archive, manager);
    });
}

CString RDSpecialVarFieldDefinition::getKindName(uint32_t specialKind)
{
    if (specialKind >= kSpecialKinds.size())
        return CString();
    CSString text;
    if (!text.loadStringSafe(kSpecialKinds[specialKind].nameId))
        return CString(kSpecialKinds[specialKind].name);
    return CString(text);
}

CString RDSpecialVarFieldDefinition::getKindKeyword(uint32_t specialKind)
{
    if (specialKind >= kSpecialKinds.size())
        return CString();
    return CString(kSpecialKinds[specialKind].keyword);
}

BOOL RDSpecialVarFieldDefinition::isEqual(const CSObject* other) const
{
    if (!other || !other->IsKindOf(RUNTIME_CLASS(RDSpecialVarFieldDefinition)))
        return FALSE;
    return static_cast<const RDSpecialVarFieldDefinition*>(other)->m_specialKind == m_specialKind ? TRUE : FALSE;
}

bool RDSpecialVarFieldDefinition::isBeforeReadingRecords() const
{
    return m_specialKind <= DataTime || (m_specialKind >= ReportTitle && m_specialKind <= FileCreationDate)
        || (m_specialKind >= HPageNumber && m_specialKind <= CurrentUserID);
}

bool RDSpecialVarFieldDefinition::isWhilePrintingRecords() const
{
    return (m_specialKind >= RecordNumber && m_specialKind <= TotalPageCount) || m_specialKind == PageNOfM;
}

CString RDSpecialVarFieldDefinition::makeFormulaName() const
{
    if (m_specialKind >= kSpecialKinds.size())
        return RDFieldDefinition::makeFormulaName();
    return getKindName(m_specialKind);
}

CString RDSpecialVarFieldDefinition::getFormulaForm() const
{
    return getKindKeyword(m_specialKind);
}

void RDSpecialVarFieldDefinition::addUse()
{
    RDFieldDefinition::addUse();
    if (getUseCount() == 1)
        adjustPageNOfMParts(0, true);
}

void RDSpecialVarFieldDefinition::releaseUse()
{
    const bool wasUsed = getUseCount() > 0;
    RDFieldDefinition::releaseUse();
    if (wasUsed && getUseCount() == 0)
        adjustPageNOfMParts(0, false);
}

void RDSpecialVarFieldDefinition::addHold()
{
    RDFieldDefinition::addHold();
    if (getHoldCount() == 1)
        adjustPageNOfMParts(1, true);
}

void RDSpecialVarFieldDefinition::releaseHold()
{
    const bool wasHeld = getHoldCount() > 0;
    RDFieldDefinition::releaseHold();
    if (wasHeld && getHoldCount() == 0)
        adjustPageNOfMParts(1, false);
}

void RDSpecialVarFieldDefinition::adjustPageNOfMParts(int32_t mode, bool take)
{
    RDFieldManager* manager = getFieldManager();
    if (m_specialKind != PageNOfM || !manager)
        return;
    for (uint32_t partKind : {PageNumber, TotalPageCount}) {
        RDSpecialVarFieldDefinition* part = nullptr;
        if (const uint32_t status = manager->getSpecialField(partKind, part)) {
            RDReportDefinition* definition = manager->getReportDefinition();
            if (definition && definition->getDocument())
                definition->getDocument()->reportError(status);
            return;
        }
        if (mode == 0)
            take ? part->addUse() : part->releaseUse();
        else
            take ? part->addHold() : part->releaseHold();
    }
}

uint32_t RDSpecialVarFieldDefinition::store(CSRecordArchive& archive)
{
    if (uint32_t status = beginKindRecord(archive, RecordTag, 2))
        return status;
    if (uint32_t status = archive.writePackedWord(m_specialKind))
        return status;
    return archive.endRecord();
}

uint32_t RDSpecialVarFieldDefinition::loadSpecialVarRecord(CSRecordArchive& archive, RDFieldManager* manager)
{
    setFieldManager(manager);
    uint32_t counter = 0;
    if (uint32_t status = openKindRecord(archive, RecordTag, counter))
        return status;
    if (uint32_t status = archive.readPackedWord(m_specialKind))
        return status;
    return archive.endRecordRead();
}

uint32_t RDSpecialVarFieldDefinition::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFieldDefinition::serialize(archive); }))
        return status;
    int16_t kind = 0;
    if (uint32_t status = archive.readShortSafe(kind))
        return status;
    m_specialKind = static_cast<uint32_t>(static_cast<int32_t>(kind));
    return 0;
}

uint32_t RDSpecialVarFieldDefinition::writeIdentity(CSArchive& archive) const
{
    if (uint32_t status = RDFieldDefinition::writeIdentity(archive))
        return status;
    return archive.writeWordSafe(static_cast<uint16_t>(m_specialKind));
}

uint32_t RDSpecialVarFieldDefinition::storeDescription(CSRecordArchive& archive) const
{
    if (uint32_t status = beginDescriptionRecord(archive, DescriptionRecordTag))
        return status;
    if (uint32_t status = archive.writePackedWord(m_specialKind))
        return status;
    return endDescriptionRecord(archive, getUseCount() > 0 ? 1 : 0);
}
