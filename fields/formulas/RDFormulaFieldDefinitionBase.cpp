#include "fields/formulas/RDFormulaFieldDefinitionBase.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/formulas/ConditionFormulaChanges.h"
#include "report/definition/RDDesignerOptions.h"
#include "fields/manager/RDFieldManager.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/definition/RDFieldDefinitionSet.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "report/records/RecordFormat.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFormulaFieldDefinitionBase, RDFieldDefinition)

namespace {

// The legacy object array's count: a word, or 0xFFFF and then a double word.
uint32_t readLegacyCount(CSArchive& archive, uint32_t& count)
{
    uint16_t word = 0;
    if (uint32_t status = archive.readWordSafe(word))
        return status;
    count = word;
    if (word == 0xFFFF)
        return archive.readDwordSafe(count);
    return 0;
}

} // namespace

namespace {

struct UseKindRow {
    const char16_t* fixedName;
    // 0 the base default (string), else the type at creation.
    int32_t resultType;
    bool basicAllowed;
    bool alwaysDefaultSyntax;
};

constexpr int32_t ByFormatClass = -1;

// By use kind: the name it gives, the result type at creation, whether the
// Basic syntax is allowed and whether it always starts in the default one.
constexpr UseKindRow UseKindTable[RDFormulaFieldDefinitionBase::UseKindCount] = {
    {nullptr, RDFieldDefinition::StringType, true, false},
    {u"Record Selection", RDFieldDefinition::BooleanType, false, true},
    {u"Group Selection", RDFieldDefinition::BooleanType, false, true},
    {u"Record Search", RDFieldDefinition::BooleanType, false, true},
    {u"Group Search", RDFieldDefinition::BooleanType, false, true},
    {nullptr, RDFieldDefinition::NumberType, true, false},
    {nullptr, ByFormatClass, true, false},
    {nullptr, 0, false, true},
    {u"Running Total Condition Formula", RDFieldDefinition::StringType, true, false},
    {nullptr, RDFieldDefinition::StringType, true, false},
    {nullptr, RDFieldDefinition::BooleanType, false, true},
    {nullptr, 0, true, false},
    {nullptr, RDFieldDefinition::BooleanType, true, false},
    {nullptr, RDFieldDefinition::StringType, true, false},
    {nullptr, 0, false, true},
};

const UseKindRow* rowOf(uint32_t useKind)
{
    return useKind < RDFormulaFieldDefinitionBase::UseKindCount ? &UseKindTable[useKind] : nullptr;
}

uint32_t lengthOfType(int32_t type)
{
    switch (type) {
    case RDFieldDefinition::BooleanType:
        return RDFormulaFieldDefinitionBase::BooleanLength;
    case RDFieldDefinition::NumberType:
        return RDFormulaFieldDefinitionBase::NumberLength;
    default:
        return RDFieldDefinition::DefaultValueLength;
    }
}

} // namespace

const char16_t* RDFormulaFieldDefinitionBase::fixedNameOfUseKind(uint32_t useKind)
{
    const UseKindRow* row = rowOf(useKind);
    return row && row->fixedName ? row->fixedName : u"";
}

bool RDFormulaFieldDefinitionBase::allowsBasicSyntax(uint32_t useKind)
{
    const UseKindRow* row = rowOf(useKind);
    return row && row->basicAllowed;
}

uint32_t RDFormulaFieldDefinitionBase::defaultSyntaxOfUseKind(uint32_t useKind)
{
    const UseKindRow* row = rowOf(useKind);
    if (row && row->alwaysDefaultSyntax)
        return DefaultSyntax;
    return GetDesignerOptions().formulaLanguageSyntax == BasicSyntax ? BasicSyntax : DefaultSyntax;
}

int32_t RDFormulaFieldDefinitionBase::formatResultType(uint32_t formatValueClass)
{
    if (formatValueClass == 22 || formatValueClass == 32 || formatValueClass == 33)
        return BooleanType;
    if ((formatValueClass >= 1 && formatValueClass <= 21) || (formatValueClass >= 24 && formatValueClass <= 31)
        || formatValueClass == 34 || formatValueClass == 36)
        return NumberType;
    return StringType;
}

RDFormulaFieldDefinitionBase::RDFormulaFieldDefinitionBase(RDFieldManager* manager, const CString& name,
    uint32_t useKind, uint32_t formatValueClass, const CString& attribute, RDFieldDefinition* currentField,
    CSObject* ownerObject)
    : RDFieldDefinition(manager), m_useKind(useKind), m_syntax(defaultSyntaxOfUseKind(useKind)),
      m_formatValueClass(formatValueClass), m_currentField(currentField), m_ownerObject(ownerObject)
{
    CString given = name;
    if (useKind == FormatFormula && !attribute.IsEmpty())
        given = attribute;
    else if (const char16_t* fixed = fixedNameOfUseKind(useKind); fixed[0] != u'\0')
        given = CString(fixed);
    setName(given);
    const UseKindRow* row = rowOf(useKind);
    int32_t type = row ? row->resultType : 0;
    if (type == ByFormatClass)
        type = formatResultType(formatValueClass);
    if (type != 0) {
        RDFieldDefinition::setValueType(type);
        RDFieldDefinition::setValueLength(lengthOfType(type));
    }
    m_previousValueLength = getValueLength();
}

RDFormulaFieldDefinitionBase::~RDFormulaFieldDefinitionBase()
{
    // A formula going away must not set off removals of other formulas in
    // the middle of the field manager's teardown: the uses it counted are
    // dropped without their kinds' reactions.
    for (int32_t i = 0; i < m_referencedFields.getSize(); ++i) {
        RDFieldDefinition* field = getReferencedField(i);
        field->removeDependent(this);
        if (getUseCount() > 0)
            field->RDFieldDefinition::releaseUse();
    }
    m_referencedFields.setSize(0);
}

bool RDFormulaFieldDefinitionBase::canCompileNow() const
{
    RDFieldManager* manager = getFieldManager();
    return !manager || !manager->isCompilationSuspended();
}

void RDFormulaFieldDefinitionBase::setFormulaText(const CString& text, uint32_t syntax)
{
    if (text == m_text && syntax == m_syntax)
        return;
    const CString old = m_text;
    m_text = text;
    m_syntax = syntax;
    NoteConditionFormulaChange();
    invalidateCode();
    notifyDependents(TextChangedHint, const_cast<CString*>(&old));
}

FormulaCompileEntry RDFormulaFieldDefinitionBase::compileEntry() const
{
    switch (m_useKind) {
    case ReportFormula:
    case GroupOrder:
    case RunningTotalCondition:
    case CustomFunction:
        return FormulaCompileEntry::FreeStanding;
    case FormatFormula:
    case GroupNameFormula:
    case AlertCondition:
    case AlertMessage:
        return FormulaCompileEntry::ExpectedType;
    default:
        return FormulaCompileEntry::Condition;
    }
}

FormulaCompileResult RDFormulaFieldDefinitionBase::compileText()
{
    FormulaCompilation compilation;
    (void)GetFormulaServices().compileFormula(*this, compileEntry(), getValueType(), compilation);
    if (compilation.result.status == 0)
        storeCompilation(compilation);
    else
        setReferencedVariables({});
    return compilation.result;
}

uint32_t RDFormulaFieldDefinitionBase::compileWhenAllowed()
{
    if (!canCompileNow()) {
        if (m_hasCode)
            invalidateCode();
        return 0;
    }
    return compile();
}

uint32_t RDFormulaFieldDefinitionBase::compile()
{
    RDReportDefinition* definition = getReportDefinition();
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    if (RDReportFormulaInterface* formulas = document ? document->getFormulaInterface() : nullptr)
        formulas->setPrintDateTime(document->getPrintDate(), document->getPrintTime());
    FormulaCompileResult result = compileText();
    // The compiler's own record carries the place of the error in the text.
    if (result.status)
        return GetCurrentError().getCode() == result.status ? result.status : ReportError(result.status);
    // Kinds that compile through their own entry store no more than this.
    m_compiled = 1;
    return 0;
}

void RDFormulaFieldDefinitionBase::storeCompilation(FormulaCompilation& compilation)
{
    m_compiled = 1;
    setUsesRecordData(compilation.usesRecordData);
    setUsesSummaries(compilation.usesSummaries);
    setUsesRunningTotals(compilation.usesRunningTotals);
    setUsesPrintTimeData(compilation.usesPrintTimeData);
    setSummarizesMemoField(compilation.summarizesMemoField);
    compilerFlagA = compilation.compilerFlagA;
    compilerFlagB = compilation.compilerFlagB;
    compilerFlagC = compilation.compilerFlagC;
    stringComparison = compilation.stringComparison;
    compilerFlagE = compilation.compilerFlagE;
    compilerFlagF = compilation.compilerFlagF;
    usesTotalPageCount = compilation.usesTotalPageCount;
    refersToPrintTimeField = compilation.refersToPrintTimeField;
    referencesSharedVariable = compilation.referencesSharedVariable;
    referencesGlobalVariable = compilation.referencesGlobalVariable;
    setUsesUserFunctions(compilation.usesUserFunctions);
    // A group name is at least as late as the records it names; an alert
    // is checked while the report prints.
    if (m_useKind == GroupNameFormula && !usesRecordData && !usesPrintTimeData)
        setUsesRecordData(1);
    if (m_useKind == AlertCondition || m_useKind == AlertMessage)
        setUsesPrintTimeData(1);
    storeClassResults(compilation);
    std::unique_ptr<std::vector<uint8_t>> code;
    if (compilation.hasCodeBuffer)
        code.reset(new (std::nothrow) std::vector<uint8_t>(std::move(compilation.code)));
    setCode(std::move(code));
    sharedOrGlobalVariableAssigned = compilation.sharedOrGlobalVariableAssigned;
    sharedVariableAssigned = compilation.sharedVariableAssigned;
    if (compilation.valueType != 0)
        setValueType(compilation.valueType);
    if (compilation.valueLength != 0)
        setValueLength(compilation.valueLength);
    CSObjectArray fields;
    if (getUseCount() > 0) {
        for (RDFieldDefinitionInterface* field : compilation.fields) {
            if (!fields.add(field))
                break;
        }
    }
    setReferencedVariables(std::move(compilation.variables));
    m_referencedVariableNames = std::move(compilation.variableNames);
    (void)setReferencedFields(fields);
    setUserFunctionIds(compilation.userFunctionIds);
}

void RDFormulaFieldDefinitionBase::setReferencedVariables(FormulaVariableUses variables)
{
    if (getUseCount() == 0)
        variables.clear();
    // Each variable counts the formulas of each evaluation time that refer
    // to it; the new ones are counted before the old ones go.
    const int32_t time = getEvaluationTime();
    for (const auto& variable : variables)
        variable->countFormulaAt(time, true);
    for (const auto& variable : m_referencedVariables)
        variable->countFormulaAt(time, false);
    m_referencedVariables.swap(variables);
}

void RDFormulaFieldDefinitionBase::invalidateCode()
{
    setCode(nullptr);
    m_compiled = 0;
}

void RDFormulaFieldDefinitionBase::setCode(std::unique_ptr<std::vector<uint8_t>> code)
{
    if (getUseCount() == 0)
        code.reset();
    m_code = std::move(code);
    m_hasCode = getUseCount() != 0 ? 1 : 0;
    m_lastValue.reset();
}

void RDFormulaFieldDefinitionBase::setTimeFlag(uint16_t& flag, uint16_t value)
{
    int32_t old = getEvaluationTime();
    flag = value;
    const int32_t now = getEvaluationTime();
    if (now == old)
        return;
    for (const auto& variable : m_referencedVariables) {
        variable->countFormulaAt(old, false);
        variable->countFormulaAt(now, true);
    }
    notifyDependents(EvaluationTimeChangedHint, &old);
}

void RDFormulaFieldDefinitionBase::setValueLength(uint32_t length)
{
    m_previousValueLength = getValueLength();
    RDFieldDefinition::setValueLength(length);
    if (length != m_previousValueLength)
        notifyDependents(ValueLengthChangedHint, &m_previousValueLength);
}

FormulaEngines* RDFormulaFieldDefinitionBase::userFunctionEngines() const
{
    RDReportDefinition* definition = getReportDefinition();
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    RDReportFormulaInterface* formulas = document ? document->getFormulaInterface() : nullptr;
    return formulas ? formulas->getEngines() : nullptr;
}

void RDFormulaFieldDefinitionBase::setUsesUserFunctions(uint16_t flag)
{
    const uint16_t uses = getUseCount() != 0 && flag ? 1 : 0;
    if (uses == m_usesUserFunctions)
        return;
    m_usesUserFunctions = uses;
    if (FormulaEngines* engines = userFunctionEngines())
        engines->countFormulaUsingFunctions(uses != 0);
}

void RDFormulaFieldDefinitionBase::setUserFunctionIds(std::vector<uint16_t> ids)
{
    if (getUseCount() == 0)
        ids.clear();
    // The libraries a saved report records, and those whose state a job
    // keeps, are the ones the manager counts as in use.
    if (FormulaEngines* engines = userFunctionEngines()) {
        for (uint16_t id : ids)
            engines->usingFunction(id);
        for (uint16_t id : m_userFunctionIds)
            engines->notUsingFunction(id);
    }
    m_userFunctionIds.swap(ids);
}

bool RDFormulaFieldDefinitionBase::dependsOnlyOnFields() const
{
    return !sharedOrGlobalVariableAssigned && m_userFunctionIds.empty() && !compilerFlagB
        && !referencesSharedVariable && !referencesGlobalVariable;
}

void RDFormulaFieldDefinitionBase::refersToSelectionFormulaText(bool& recordFlag, bool& groupFlag) const
{
    recordFlag = false;
    groupFlag = false;
    for (int32_t i = 0; i < m_referencedFields.getSize(); ++i) {
        RDFieldDefinition* field = getReferencedField(i);
        if (!field->isSpecialVarField())
            continue;
        const uint32_t kind = static_cast<RDSpecialVarFieldDefinition*>(field)->getSpecialKind();
        recordFlag = recordFlag || kind == RecordSelectionTextKind;
        groupFlag = groupFlag || kind == GroupSelectionTextKind;
    }
}

bool RDFormulaFieldDefinitionBase::usesDatabaseFieldOnlyOnce() const
{
    for (int32_t i = 0; i < m_referencedFields.getSize(); ++i) {
        if (getReferencedField(i)->usesDatabaseFieldOnlyOnce())
            return true;
    }
    return false;
}

bool RDFormulaFieldDefinitionBase::isBeforeReadingRecords() const
{
    return !usesRecordData && !isWhilePrintingRecords();
}

bool RDFormulaFieldDefinitionBase::isWhileReadingRecords() const
{
    return usesRecordData && !isWhilePrintingRecords();
}

bool RDFormulaFieldDefinitionBase::isWhilePrintingRecords() const
{
    return usesSummaries || usesRunningTotals || usesPrintTimeData;
}

void RDFormulaFieldDefinitionBase::addUse()
{
    RDFieldDefinition::addUse();
    if (getUseCount() != 1)
        return;
    for (int32_t i = 0; i < m_referencedFields.getSize(); ++i)
        getReferencedField(i)->addUse();
    // Suspended, the formula is in use without code until the change ends.
    if (canCompileNow())
        (void)compile();
    else
        invalidateCode();
}

void RDFormulaFieldDefinitionBase::releaseUse()
{
    if (getUseCount() == 0)
        return;
    RDFieldDefinition::releaseUse();
    if (getUseCount() != 0)
        return;
    releaseReferencedFields(true);
    setReferencedVariables({});
    setUserFunctionIds({});
    setUsesUserFunctions(0);
    invalidateCode();
    releaseLastUse();
}

void RDFormulaFieldDefinitionBase::update(CSObject* sender, int32_t hint, void* data)
{
    auto* field = dynamic_cast<RDFieldDefinition*>(sender);
    if (!field)
        return;
    const bool searchFormula = m_useKind == RecordSearch || m_useKind == GroupSearch;
    if (hint == DestroyedHint) {
        // The sender is going away: no reference to it may outlive this.
        int32_t removed = 0;
        while (m_referencedFields.remove(sender, false) >= 0) {
            field->removeDependent(this);
            ++removed;
        }
        if (getUseCount() > 0) {
            for (int32_t i = 0; i < removed; ++i)
                field->releaseUse();
        }
        if (!searchFormula) {
            invalidateCode();
            return;
        }
    }
    if (searchFormula && (hint == DestroyedHint || hint == DeleteIfPossibleHint)) {
        setFormulaText(CString(), DefaultSyntax);
        (void)compileWhenAllowed();
        return;
    }
    if (!refersTo(sender))
        return;
    if (!canCompileNow()) {
        invalidateCode();
        notifyDependents(DependencyChangedHint, nullptr);
    } else if (hint == ParameterOptionsChangedHint) {
        recompilingForParameters = 1;
        (void)compile();
        recompilingForParameters = 0;
    } else if (hint == TextChangedHint) {
        invalidateCode();
    } else if (hint != DescriptionChangedHint) {
        (void)compile();
    }
    if (m_useKind == AlertCondition || m_useKind == AlertMessage)
        notifyDependents(hint, data);
}

void RDFormulaFieldDefinitionBase::releaseReferencedFields(bool counted)
{
    for (int32_t i = 0; i < m_referencedFields.getSize(); ++i)
        getReferencedField(i)->removeDependent(this);
    CSObjectArray old;
    if (counted)
        (void)old.copy(m_referencedFields);
    m_referencedFields.setSize(0);
    for (int32_t i = 0; i < old.getSize(); ++i)
        static_cast<RDFieldDefinition*>(old.getAt(i))->releaseUse();
}

bool RDFormulaFieldDefinitionBase::setReferencedFields(const CSObjectArray& fields)
{
    const bool counted = getUseCount() > 0;
    CSObjectArray added;
    bool complete = true;
    for (int32_t i = 0; i < fields.getSize(); ++i) {
        auto* field = static_cast<RDFieldDefinition*>(fields.getAt(i));
        if (!field || added.find(field) >= 0)
            continue;
        if (!added.add(field)) {
            complete = false;
            break;
        }
    }
    // New uses first, so that a field referenced before and after never
    // reaches a use count of 0.
    if (counted) {
        for (int32_t i = 0; i < added.getSize(); ++i)
            static_cast<RDFieldDefinition*>(added.getAt(i))->addUse();
    }
    releaseReferencedFields(counted);
    if (!m_referencedFields.copy(added)) {
        for (int32_t i = 0; counted && i < added.getSize(); ++i)
            static_cast<RDFieldDefinition*>(added.getAt(i))->releaseUse();
        return false;
    }
    for (int32_t i = 0; i < m_referencedFields.getSize(); ++i)
        getReferencedField(i)->addDependent(this);
    return complete;
}

uint32_t RDFormulaFieldDefinitionBase::storeFormulaBaseRecord(CSRecordArchive& archive)
{
    if (uint32_t status = beginKindRecord(archive, FormulaBaseRecordTag, 4))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_referencedFields.getSize())))
        return status;
    for (int32_t i = 0; i < m_referencedFields.getSize(); ++i) {
        if (uint32_t status = RDFieldManager::storeReference(getReferencedField(i), archive))
            return status;
    }
    if (uint32_t status = archive.writeString(m_text))
        return status;
    if (uint32_t status = archive.writePackedWord(m_useKind))
        return status;
    if (uint32_t status = archive.writePackedWord(m_formatValueClass))
        return status;
    for (uint16_t flag : {usesRecordData, usesSummaries, usesPrintTimeData, compilerFlagC, stringComparison,
             sharedOrGlobalVariableAssigned, usesRunningTotals}) {
        if (uint32_t status = archive.writeShort(static_cast<int16_t>(flag)))
            return status;
    }
    if (uint32_t status = archive.writePackedWord(m_syntax))
        return status;
    if (uint32_t status = archive.writePackedWord(m_spareValue))
        return status;
    return archive.endRecord();
}

uint32_t RDFormulaFieldDefinitionBase::readFormulaBaseRecord(CSRecordArchive& archive, uint32_t& counter,
    RDFieldDefinitionReferenceList* references)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(FormulaBaseRecordTag, version, RecordFormat::StopTag, length, &counter))
        return status;
    uint32_t inner = 0;
    if (uint32_t status = RDFieldDefinition::loadRecord(archive, inner))
        return status;
    uint16_t count = 0;
    if (uint32_t status = archive.readWord(count))
        return status;
    CSObjectArray found;
    RDFieldManager* manager = getFieldManager();
    for (uint16_t i = 0; i < count; ++i) {
        if (references) {
            if (uint32_t status = RDFieldManager::loadFieldDefinitionReference(*references, archive, inner, this))
                return status;
            continue;
        }
        RDFieldDefinition* field = nullptr;
        uint32_t status = manager ? manager->loadFieldDefinitionName(field, archive, inner)
                                  : RDFieldManager::loadReference(archive, field);
        if (status)
            return status;
        if (field && found.find(field) < 0 && !found.add(field))
            return ReportError(Status::MemoryFull);
    }
    if (!references && !setReferencedFields(found))
        return ReportError(Status::MemoryFull);
    NoteConditionFormulaChange();
    if (uint32_t status = archive.readString(m_text))
        return status;
    uint16_t useKind = 0;
    if (uint32_t status = archive.readPackedWord(useKind))
        return status;
    m_useKind = useKind;
    uint16_t valueClass = 0;
    if (uint32_t status = archive.readPackedWord(valueClass))
        return status;
    m_formatValueClass = valueClass;
    for (uint16_t* flag : {&usesRecordData, &usesSummaries, &usesPrintTimeData, &compilerFlagC, &stringComparison,
             &sharedOrGlobalVariableAssigned, &usesRunningTotals}) {
        int16_t value = 0;
        if (uint32_t status = archive.readShort(value))
            return status;
        *flag = static_cast<uint16_t>(value);
    }
    m_syntax = 0;
    m_spareValue = 0;
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readPackedWord(m_syntax))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readPackedWord(m_spareValue))
            return status;
    }
    invalidateCode();
    if (uint32_t status = archive.endRecordRead())
        return status;
    counter += length;
    return 0;
}

uint32_t RDFormulaFieldDefinitionBase::loadRecord(CSRecordArchive& archive, uint32_t& counter)
{
    return readFormulaBaseRecord(archive, counter, nullptr);
}

uint32_t RDFormulaFieldDefinitionBase::loadRecordDeferred(CSRecordArchive& archive, uint32_t& counter,
    RDFieldDefinitionReferenceList& references)
{
    return readFormulaBaseRecord(archive, counter, &references);
}

uint32_t RDFormulaFieldDefinitionBase::resolveReferences(const RDFieldDefinitionReferenceList& references)
{
    CSObjectArray found;
    if (uint32_t status = RDFieldManager::collectReferencedFields(getFieldManager(), references, found))
        return status;
    return setReferencedFields(found) ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDFormulaFieldDefinitionBase::serializeFormulaBase(CSArchive& archive)
{
    if (archive.IsStoring()) {
        if (uint32_t status = RDFieldDefinition::serialize(archive))
            return status;
        if (uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion))
            return status;
        if (uint32_t status = archive.writeStringSafe(m_text))
            return status;
        for (uint32_t value : {m_useKind, m_formatValueClass}) {
            if (uint32_t status = archive.writeShortSafe(static_cast<int16_t>(value)))
                return status;
        }
        for (uint16_t flag :
            {usesRecordData, usesSummaries, usesPrintTimeData, compilerFlagC, sharedOrGlobalVariableAssigned}) {
            if (uint32_t status = archive.writeWordSafe(flag))
                return status;
        }
        // The referenced fields are the compiler's to find again.
        return archive.writeWordSafe(static_cast<uint16_t>(0));
    }
    m_syntax = 0;
    if (uint32_t status = RDFieldDefinition::serialize(archive))
        return status;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    NoteConditionFormulaChange();
    if (uint32_t status = archive.readStringSafe(m_text))
        return status;
    int32_t useKind = 0;
    if (uint32_t status = archive.readShortAsLongSafe(useKind))
        return status;
    m_useKind = static_cast<uint32_t>(useKind);
    int32_t valueClass = 0;
    if (uint32_t status = archive.readShortAsLongSafe(valueClass))
        return status;
    m_formatValueClass = static_cast<uint32_t>(valueClass);
    for (uint16_t* flag :
        {&usesRecordData, &usesSummaries, &usesPrintTimeData, &compilerFlagC, &sharedOrGlobalVariableAssigned}) {
        if (uint32_t status = archive.readWordSafe(*flag))
            return status;
    }
    uint32_t count = 0;
    if (uint32_t status = readLegacyCount(archive, count))
        return status;
    CSObjectArray fields;
    for (uint32_t i = 0; i < count; ++i) {
        CObject* object = nullptr;
        if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(RDFieldDefinition), object))
            return status;
        if (object && fields.find(static_cast<CSObject*>(object)) < 0
            && !fields.add(static_cast<RDFieldDefinition*>(object)))
            return ReportError(Status::MemoryFull);
    }
    if (!setReferencedFields(fields))
        return ReportError(Status::MemoryFull);
    invalidateCode();
    return 0;
}

void RDFormulaFieldDefinitionBase::visitFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly,
    bool passOn, bool includeFormatFormulas)
{
    if ((!includeFormatFormulas && getUseKind() == FormatFormula) || m_walking)
        return;
    RDFieldDefinition::visitFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    m_walking = true;
    for (int32_t i = 0; i < getNReferencedFields(); ++i)
        VisitFieldDefinition(getReferencedField(i), visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    m_walking = false;
}

bool RDFormulaFieldDefinitionBase::referencesAnyOf(RDFieldDefinitionSet set) const
{
    if (m_walking)
        return false;
    m_walking = true;
    bool found = false;
    for (int32_t i = 0; !found && i < getNReferencedFields(); ++i) {
        if (const RDFieldDefinition* field = getReferencedField(i))
            found = field->referencesAnyOf(set);
    }
    m_walking = false;
    return found || set.containsField(this);
}
