#include "fields/formulas/RDSQLExpressionFieldDefinition.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/manager/RDFieldManager.h"
#include "report/records/RecordFormat.h"
#include "report/document/ReportStatus.h"
#include "fields/formulas/SQLExpressionDatabase.h"
#include "fields/formulas/SQLExpressionErrorInfo.h"
#include "fields/formulas/SQLExpressionScanner.h"

IMPLEMENT_DYNAMIC(RDSQLExpressionFieldDefinition, RDFieldDefinition)

namespace {

constinit ProxyMakerSlot<RDSQLExpressionFieldDefinition::ProxyMaker> sqlExpressionProxyMaker;

} // namespace

RDSQLExpressionFieldDefinition::ProxyMaker RDSQLExpressionFieldDefinition::setProxyMaker(ProxyMaker maker)
{
    return sqlExpressionProxyMaker.set(maker);
}

CSProxy* RDSQLExpressionFieldDefinition::createProxy()
{
    return sqlExpressionProxyMaker.make(this, [this] { return RDFieldDefinition::createProxy(); });
}

RDSQLExpressionFieldDefinition::RDSQLExpressionFieldDefinition() : RDFieldDefinition(nullptr) {}

RDSQLExpressionFieldDefinition::RDSQLExpressionFieldDefinition(RDFieldManager* manager, const CString& name)
    : RDFieldDefinition(manager)
{
    RDFieldDefinition::setName(name);
}

RDSQLExpressionFieldDefinition::~RDSQLExpressionFieldDefinition()
{
    clearReferencedFields();
}

uint32_t RDSQLExpressionFieldDefinition::createSQLExpressionFromArchive(CSRecordArchive& archive,
    RDFieldManager* manager, RDSQLExpressionFieldDefinition*& field, RDFieldDefinitionReferenceList& references)
{
    return ReadNewFieldDefinitionDeferred(field, references, [&](RDSQLExpressionFieldDefinition& made) {
        return made.loadSQLExpressionRecord(archive, manager, references);
    });
}

void RDSQLExpressionFieldDefinition::addUse()
{
    RDFieldDefinition::addUse();
    RDFieldManager* manager = getFieldManager();
    if (getUseCount() == 1 && manager && !manager->isCompilationSuspended() && !m_compiled) {
        // A failure is reported to the current error; the use stands.
        static_cast<void>(compileWithDatabase());
    }
}

void RDSQLExpressionFieldDefinition::releaseUse()
{
    RDFieldDefinition::releaseUse();
    if (getUseCount() == 0)
        clearReferencedFields();
}

void RDSQLExpressionFieldDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    if (sender && m_referencedFields.find(sender) >= 0) {
        auto* field = static_cast<RDFieldDefinition*>(sender);
        if (hint == 2) {
            while (m_referencedFields.remove(sender, false) >= 0) {
                field->removeDependent(this);
                field->releaseUse();
            }
            m_compiled = 0;
        } else {
            RDFieldManager* manager = getFieldManager();
            if (manager && manager->isCompilationSuspended()) {
                m_compiled = 0;
                notifyDependents(InvalidatedHint, nullptr);
            } else {
                static_cast<void>(compileWithDatabase());
            }
        }
    }
    RDFieldDefinition::update(sender, hint, data);
}

void RDSQLExpressionFieldDefinition::setName(const CString& name)
{
    if (name == getName())
        return;
    RDFieldDefinition::setName(name);
    notifyDependents(DescriptionChangedHint, nullptr);
}

CString RDSQLExpressionFieldDefinition::getDisplayText() const
{
    CString text = RDFieldDefinition::getDisplayText();
    if (text == getFormulaName() && text.GetLength() > 0 && text[0] == u'%')
        return text.Mid(1);
    return text;
}

bool RDSQLExpressionFieldDefinition::setText(const CString& text)
{
    if (text == m_text)
        return true;
    CString old = m_text;
    m_text = text;
    notifyDependents(TextChangedHint, &old);
    m_compiled = 0;
    return true;
}

void RDSQLExpressionFieldDefinition::setLengthAndNotify(uint32_t length)
{
    uint32_t old = getValueLength();
    if (old == length)
        return;
    setValueLength(length);
    notifyDependents(LengthChangedHint, &old);
}

uint32_t RDSQLExpressionFieldDefinition::checkText(RDReportDefinition* definition, const CString& text)
{
    std::unique_ptr<SQLExpressionDatabase> database = SQLExpressionDatabase::create(definition);
    if (!database)
        return ReportError(Status::MemoryFull);
    return SQLExpressionScanner::check(text, database->getSqlDialect());
}

uint32_t RDSQLExpressionFieldDefinition::compileWithDatabase()
{
    RDFieldManager* manager = getFieldManager();
    if (manager && manager->isCompilationSuspended())
        return 0;
    m_compiled = 0;
    std::unique_ptr<SQLExpressionDatabase> database = SQLExpressionDatabase::create(getReportDefinition());
    if (!database)
        return ReportError(ReportStatus::SQLExpressionError, ReportError(Status::MemoryFull));
    std::vector<SQLExpressionTable> tables;
    if (uint32_t status = database->getTables(tables))
        return ReportError(ReportStatus::SQLExpressionError, status);
    std::vector<SQLExpressionReference> references;
    if (uint32_t status = SQLExpressionScanner::scan(m_text, database->getSqlDialect(), tables, references))
        return status;
    CSObjectArray fields;
    for (const SQLExpressionReference& reference : references) {
        RDFieldDefinition* field = nullptr;
        uint32_t status = manager ? manager->findOrCreateDatabaseField(reference.tableAlias, reference.fieldName,
                                        reference.valueType, field)
                                  : 0;
        if (status || !field)
            return ReportError(ReportStatus::SQLExpressionError, status, reference.getQualifiedName());
        if (fields.find(field) < 0 && !fields.add(field))
            return ReportError(ReportStatus::SQLExpressionError, ReportError(Status::MemoryFull));
    }
    int32_t valueType = UnknownValueType;
    uint32_t length = 0;
    CString errorText;
    if (uint32_t status = database->compileSQLExpression(m_text, fields, valueType, length, errorText)) {
        if (status == ReportStatus::LogonFailed)
            return status;
        // The record names the expression, so that its editor and the call
        // stack can tell which one the database refused.
        return reportSQLExpressionError(ReportStatus::SQLExpressionError, this, 0, 0, status, errorText);
    }
    setValueTypeAndNotify(valueType);
    setLengthAndNotify(length);
    if (!setReferencedFields(fields, false))
        return ReportError(ReportStatus::SQLExpressionError, ReportError(Status::MemoryFull));
    m_compiled = getUseCount() > 0 ? 1 : 0;
    return 0;
}

bool RDSQLExpressionFieldDefinition::setReferencedFields(const CSObjectArray& fields, bool force)
{
    if (getUseCount() == 0 && !force)
        return true;
    CSObjectArray next;
    CSObjectArray old;
    if (!next.copy(fields) || !old.copy(m_referencedFields) || !m_referencedFields.copy(next))
        return false;
    for (int32_t i = 0; i < old.getSize(); ++i)
        static_cast<RDFieldDefinition*>(old.getAt(i))->removeDependent(this);
    for (int32_t i = 0; i < next.getSize(); ++i)
        static_cast<RDFieldDefinition*>(next.getAt(i))->addUse();
    for (int32_t i = 0; i < old.getSize(); ++i)
        static_cast<RDFieldDefinition*>(old.getAt(i))->releaseUse();
    for (int32_t i = 0; i < next.getSize(); ++i)
        static_cast<RDFieldDefinition*>(next.getAt(i))->addDependent(this);
    return true;
}

void RDSQLExpressionFieldDefinition::clearReferencedFields()
{
    for (int32_t i = 0; i < m_referencedFields.getSize(); ++i) {
        auto* field = getReferencedField(i);
        field->removeDependent(this);
        field->releaseUse();
    }
    m_referencedFields.setSize(0);
    m_compiled = 0;
}

uint32_t RDSQLExpressionFieldDefinition::store(CSRecordArchive& archive)
{
    if (uint32_t status = beginKindRecord(archive, RecordTag, 4))
        return status;
    if (uint32_t status = archive.writeString(m_text))
        return status;
    if (uint32_t status = archive.writeShort(m_compiled))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_referencedFields.getSize())))
        return status;
    for (int32_t i = 0; i < m_referencedFields.getSize(); ++i) {
        if (uint32_t status = RDFieldManager::storeReference(getReferencedField(i), archive))
            return status;
    }
    return archive.endRecord();
}

uint32_t RDSQLExpressionFieldDefinition::loadSQLExpressionRecord(CSRecordArchive& archive, RDFieldManager* manager,
    RDFieldDefinitionReferenceList& references)
{
    setFieldManager(manager);
    uint32_t counter = 0;
    if (uint32_t status = openKindRecord(archive, RecordTag, counter))
        return status;
    if (uint32_t status = archive.readString(m_text))
        return status;
    if (uint32_t status = archive.readShort(m_compiled))
        return status;
    uint16_t count = 0;
    if (uint32_t status = archive.readWord(count))
        return status;
    uint32_t inner = 0;
    for (uint16_t i = 0; i < count; ++i) {
        if (uint32_t status = RDFieldManager::loadFieldDefinitionReference(references, archive, inner, this))
            return status;
    }
    return archive.endRecordRead();
}

uint32_t RDSQLExpressionFieldDefinition::resolveReferences(const RDFieldDefinitionReferenceList& references)
{
    CSObjectArray found;
    if (uint32_t status = RDFieldManager::collectReferencedFields(getFieldManager(), references, found))
        return status;
    return setReferencedFields(found, true) ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDSQLExpressionFieldDefinition::writeIdentity(CSArchive& archive) const
{
    if (uint32_t status = RDFieldDefinition::writeIdentity(archive))
        return status;
    if (uint32_t status = archive.writeStringSafe(getName()))
        return status;
    return archive.writeStringSafe(m_text);
}
