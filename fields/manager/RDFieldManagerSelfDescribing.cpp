/*
 * Reads self-describing field references from an archive and turns each into a field of this
 * manager. A reference opens with its kind, and the kind decides what follows and in what order it
 * is read. Several kinds first look for a field that already exists and make a new one when there
 * is none. Summaries, running totals and OLAP generations contain further references, so the
 * reader calls itself, and running totals also read two conditions that may hold references of
 * their own. The data has no skipping mechanism here: values that end up unused must still be read
 * to keep the archive in step.
 */
#include "fields/manager/RDFieldManager.h"

#include "foundation/object/CSArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDAreaPair.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "report/definition/RDReportDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "report/sections/RDSection.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "fields/olap/RDOlapGridSummaryFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/document/ReportStatus.h"

#include <memory>
#include <new>

namespace {

// Use kinds whose formulas belong to one user each: a reference to one
// always makes a new formula, never shares one found by name.
bool alwaysNewFormula(int16_t useKind)
{
    // For these kinds loadFieldDefinitionRef skips the search by name. A FormatFormula reference
    // therefore goes straight to createFormulaField, even when a formula of the same name is
    // already there.
    switch (useKind) {
    case RDFormulaFieldDefinition::GroupOrder:
    case RDFormulaFieldDefinition::FormatFormula:
    case RDFormulaFieldDefinition::RunningTotalCondition:
    case RDFormulaFieldDefinition::GroupNameFormula:
    case RDFormulaFieldDefinition::AlertCondition:
    case RDFormulaFieldDefinition::AlertMessage:
        return true;
    default:
        return false;
    }
}

// The summarized and second field of a summary or running total: operation,
// summarized field, second-field flag, second field when the flag is set,
// operation parameter.
struct SummaryKey {
    int16_t operation = 0;
    RDFieldDefinition* field = nullptr;
    // Stays null when the stored flag is 0, and is passed on as null to the creation of the
    // summary or running total.
    RDFieldDefinition* secondField = nullptr;
    uint16_t parameter = 0;
};

// An optional text of the form: empty when absent.
uint32_t readOptionalIdentityText(CSArchive& archive, CString& text)
{
    char16_t* read = nullptr;
    if (uint32_t status = archive.readOptionalBSTRSafe(read))
        return status;
    // The text is copied before the BSTR is freed. An absent text and a stored empty one both come
    // out empty, so callers can't tell them apart.
    text = read ? CString(read) : CString();
    SysFreeString(read);
    return 0;
}

} // namespace

uint32_t RDFieldManager::loadFieldDefinitionRef(CSArchive& archive, RDSection* section, RDFieldDefinition*& field)
{
    // Cleared first, so that a read that fails early leaves the caller with null instead of an old
    // pointer.
    field = nullptr;
    int32_t kind = 0;
    if (uint32_t status = archive.readShortAsLongSafe(kind))
        return status;

    // Both summing kinds start alike; the second field is always read
    // without a section.
    auto readSummaryKey = [&](RDSection* summarizedSection, SummaryKey& key) -> uint32_t {
        if (uint32_t status = archive.readShortSafe(key.operation))
            return status;
        // This is a full reference with its own kind, so a summarized field can itself be a
        // formula, a summary or another kind. It is resolved, and created if need be, before the
        // outer field is.
        if (uint32_t status = loadFieldDefinitionRef(archive, summarizedSection, key.field))
            return status;
        int16_t secondPresent = 0;
        if (uint32_t status = archive.readShortSafe(secondPresent))
            return status;
        if (secondPresent != 0) {
            if (uint32_t status = loadFieldDefinitionRef(archive, nullptr, key.secondField))
                return status;
        }
        // The parameter is stored whether or not there is a second field, so it is read outside
        // the test of the flag.
        return archive.readWordSafe(key.parameter);
    };

    switch (kind) {
    case RDFieldDefinition::DatabaseKind: {
        CString alias;
        CString fieldName;
        if (uint32_t status = archive.readStringSafe(alias))
            return status;
        if (uint32_t status = archive.readStringSafe(fieldName))
            return status;
        // Spaces around the alias are dropped for the search and for the qualified name: " Orders
        // " with field "Id" is looked up and made as "Orders.Id". The error text below keeps the
        // alias as it was read.
        CString trimmed = alias;
        trimmed.TrimLeft();
        trimmed.TrimRight();
        // The name map is lower-cased: the comparison ignores case.
        if ((field = findDatabaseField(trimmed, fieldName)) != nullptr)
            return 0;
        // Made from the report's database when a table of that alias has
        // the column; without a database there is nothing to make it from.
        if (!m_definition || !m_definition->getDataInterface())
            return ReportError(ReportStatus::DatabaseFieldMissing, 0, alias + u"." + fieldName);
        return findOrCreateDatabaseFieldByName(trimmed + u"." + fieldName, field);
    }
    case RDFieldDefinition::FormulaKind: {
        CString name;
        CString text;
        int16_t syntax = 0;
        int16_t useKind = 0;
        int16_t valueClass = 0;
        int16_t formulaFlag = 0;
        int16_t sharedFlag = 0;
        int32_t storedWord = 0;
        if (uint32_t status = archive.readStringSafe(name))
            return status;
        if (uint32_t status = archive.readStringSafe(text))
            return status;
        // The order of this list is the order in the archive; rearranging it would put the values
        // into the wrong variables without any read failing.
        for (int16_t* word : {&syntax, &useKind, &valueClass, &formulaFlag, &sharedFlag}) {
            if (uint32_t status = archive.readShortSafe(*word))
                return status;
        }
        if (uint32_t status = archive.readShortAsLongSafe(storedWord))
            return status;
        // The decision comes after the whole reference has been read. When a formula of that name
        // is shared, the text, syntax and flags just read are dropped and the existing formula
        // keeps its own, while the archive already stands behind this reference.
        const bool always = alwaysNewFormula(useKind);
        if (!always) {
            if (RDFormulaFieldDefinition* found = findFormulaFieldByName(name)) {
                field = found;
                return 0;
            }
        }
        RDFormulaFieldDefinition* formula = nullptr;
        if (uint32_t status = createFormulaField(name, formula, static_cast<uint32_t>(useKind)))
            return status;
        formula->setFormatValueClass(static_cast<uint32_t>(valueClass));
        formula->setFormulaText(text, static_cast<uint32_t>(syntax));
        formula->compilerFlagJ = static_cast<uint16_t>(formulaFlag);
        formula->sharedVariableAssigned = static_cast<uint16_t>(sharedFlag);
        formula->setSpareValue(static_cast<uint32_t>(storedWord));
        field = formula;
        return 0;
    }
    case RDFieldDefinition::SummaryKind: {
        SummaryKey key;
        if (uint32_t status = readSummaryKey(section, key))
            return status;
        int16_t hierarchicalType = 0;
        int16_t percentageFlag = 0;
        uint16_t percentageGroup = 0;
        int16_t unused = 0;
        if (uint32_t status = archive.readShortSafe(hierarchicalType))
            return status;
        if (uint32_t status = archive.readShortSafe(percentageFlag))
            return status;
        // The group is stored only with a nonzero flag. Without it the group stays 0, and reading
        // it anyway would take the next value in its place.
        if (percentageFlag != 0) {
            if (uint32_t status = archive.readWordSafe(percentageGroup))
                return status;
        }
        // Read for its place in the form only; nothing below uses it.
        if (uint32_t status = archive.readShortSafe(unused))
            return status;
        RDAreaPair* areaPair = section ? section->getAreaPair() : nullptr;
        // Nested references carry no section: such a summary is a report one.
        if (!section && m_definition)
            areaPair = m_definition->getReportAreaPair();
        // The percentage group must lie below the level of the summary's area pair. At level 3 a
        // stored 5 becomes 2 and a stored 2 stays. At level 1 a stored 1 becomes 0, and at level
        // 0, or without an area pair, the result is 0 and not -1.
        int32_t group = percentageGroup;
        const int32_t pairGroup = areaPair ? areaPair->getLevel() : 0;
        if (group >= pairGroup)
            group = pairGroup - 1 < 1 ? 0 : pairGroup - 1;
        RDSummaryFieldDefinition* summary = nullptr;
        // The type keeps its sign on the way to 32 bits: a stored -1 arrives as 4294967295, not as
        // 65535.
        if (uint32_t status = createSummaryField(areaPair, key.field, key.operation, key.secondField, key.parameter,
                summary, static_cast<uint32_t>(static_cast<int32_t>(hierarchicalType)), group, percentageFlag))
            return status;
        field = summary;
        return 0;
    }
    case RDFieldDefinition::SpecialVarKind: {
        int16_t specialKind = 0;
        if (uint32_t status = archive.readShortSafe(specialKind))
            return status;
        RDSpecialVarFieldDefinition* special = nullptr;
        if (uint32_t status = createSpecialVarField(static_cast<uint32_t>(static_cast<int32_t>(specialKind)), special))
            return status;
        field = special;
        return 0;
    }
    case RDFieldDefinition::GroupNameKind: {
        int16_t groupKind = 0;
        uint16_t groupNumber = 0;
        if (uint32_t status = archive.readShortSafe(groupKind))
            return status;
        if (uint32_t status = archive.readWordSafe(groupNumber))
            return status;
        // A group past the report's last one names the last; with no groups
        // the number wraps to 65535 as the stored word would.
        const int32_t groups = m_definition ? m_definition->getNGroups() : 0;
        // Group numbers count from 0 here: with 3 groups a stored 7 becomes 2, and 2 stays as it
        // is. The conditions of running totals count from 1 instead, so the two must not be mixed.
        if (groupNumber >= groups)
            groupNumber = static_cast<uint16_t>(groups - 1);
        RDGroupNameFieldDefinition* groupName = nullptr;
        if (uint32_t status = getGroupNameField(groupKind, groupNumber, groupName))
            return status;
        field = groupName;
        return 0;
    }
    case RDFieldDefinition::RunningTotalKind: {
        SummaryKey key;
        // No section is passed, so a summary nested as the summarized field is placed on the
        // report's own area pair when there is a report definition.
        if (uint32_t status = readSummaryKey(nullptr, key))
            return status;
        int16_t unused = 0;
        int16_t lastValue = 0;
        CString name;
        if (uint32_t status = archive.readShortSafe(unused))
            return status;
        if (uint32_t status = archive.readShortSafe(lastValue))
            return status;
        if (uint32_t status = archive.readStringSafe(name))
            return status;
        RDRTotalConditionRef* evaluate = nullptr;
        if (uint32_t status = loadRunningTotalConditionRef(archive, evaluate))
            return status;
        RDRTotalConditionRef* reset = nullptr;
        if (uint32_t status = loadRunningTotalConditionRef(archive, reset)) {
            // No reference is held on the first condition yet, so it is deleted directly when the
            // second can't be read. A zero status from loadRunningTotalConditionRef means that its
            // slot is filled, which is why both are used below without a null test.
            delete evaluate;
            return status;
        }
        // Held across the creation: a running total found by name takes
        // neither, and the release then deletes them.
        evaluate->addReference();
        reset->addReference();
        RDRunningTotalFieldDefinition* runningTotal = nullptr;
        const uint32_t status = createRunningTotalField(key.field, key.operation, key.secondField, key.parameter,
            name, evaluate, reset, lastValue, runningTotal);
        evaluate->releaseReference();
        reset->releaseReference();
        // Tested after both releases, so that a failed creation gives up the two conditions as
        // well.
        if (status)
            return status;
        field = runningTotal;
        return 0;
    }
    case RDFieldDefinition::SQLExpressionKind: {
        CString name;
        CString text;
        if (uint32_t status = archive.readStringSafe(name))
            return status;
        if (uint32_t status = archive.readStringSafe(text))
            return status;
        // As with shared formulas, name and text are both read before the search. An expression
        // found by name keeps its own text; only a new one takes the text that was read.
        if (RDSQLExpressionFieldDefinition* found = findSQLExpressionField(name)) {
            field = found;
            return 0;
        }
        RDSQLExpressionFieldDefinition* expression = nullptr;
        if (uint32_t status = createSQLExpressionField(name, expression))
            return status;
        expression->setText(text);
        field = expression;
        return 0;
    }
    case RDFieldDefinition::OlapDimensionKind: {
        CString first;
        if (uint32_t status = readOptionalIdentityText(archive, first))
            return status;
        RDOLAPCubeManager* cubes = m_definition ? m_definition->getOlapCubeManager() : nullptr;
        // The cube description that follows can only be read by the cube manager, so without one
        // the reference can't be followed any further.
        if (!cubes)
            return ReportError(Status::NotSupported);
        RDOlapCubeInfo* cube = nullptr;
        if (uint32_t status = cubes->readFromClipboard(archive, cube))
            return status;
        CString second;
        if (uint32_t status = readOptionalIdentityText(archive, second))
            return status;
        RDOlapDimensionFieldDefinition* dimension = nullptr;
        // The search key is the second text, or the first when the second is absent or empty. The
        // first is passed separately in either case.
        const CString key = second.IsEmpty() ? first : second;
        if (uint32_t status = findOrCreateDimensionField(cube, first, &key, dimension))
            return status;
        field = dimension;
        return 0;
    }
    case RDFieldDefinition::OlapGenerationKind: {
        int16_t level = 0;
        if (uint32_t status = archive.readShortSafe(level))
            return status;
        RDFieldDefinition* nested = nullptr;
        if (uint32_t status = loadFieldDefinitionRef(archive, nullptr, nested))
            return status;
        // The nested reference may name a field of another kind. The cast then gives null, and the
        // reference is refused instead of a generation being made on a wrong parent.
        auto* dimension = dynamic_cast<RDOlapDimensionFieldDefinition*>(nested);
        if (!dimension)
            return ReportError(Status::NotSupported);
        RDOlapGenerationFieldDefinition* generation = nullptr;
        if (uint32_t status = findOrCreateGenerationField(dimension, level, generation))
            return status;
        field = generation;
        return 0;
    }
    case RDFieldDefinition::OlapGridSummaryKind: {
        RDOlapGridSummaryFieldDefinition* summary = nullptr;
        // Nothing more is read from the archive for this kind; the manager supplies the field
        // without any key.
        if (uint32_t status = getOlapGridSummaryField(summary))
            return status;
        field = summary;
        return 0;
    }
    case RDFieldDefinition::ParameterKind: {
        RDPromptingVarFieldDefinition* read = nullptr;
        if (uint32_t status = RDPromptingVarFieldDefinition::createParameterFromIdentity(archive, this, read))
            return status;
        // The parameter has to be built in full before its name is known. The owner here deletes
        // it when a field of that name exists or when adding it fails.
        std::unique_ptr<RDPromptingVarFieldDefinition> made(read);
        // A parameter of that name is the one the reference names.
        if (RDPromptingVarFieldDefinition* found = findPromptingVarFieldByName(made->getName())) {
            field = found;
            return 0;
        }
        if (!addField(static_cast<RDFieldDefinition*>(made.get())))
            return ReportError(Status::MemoryFull);
        // Ownership is given up only after addField has succeeded; releasing earlier would leak
        // the parameter on failure.
        field = made.release();
        return 0;
    }
    case RDFieldDefinition::CustomFunctionKind:
        return ReportError(Status::NotSupported);
    default:
        return ReportError(Status::NotImplemented);
    }
}

uint32_t RDFieldManager::loadRunningTotalConditionRef(CSArchive& archive, RDRTotalConditionRef*& condition)
{
    condition = nullptr;
    int32_t kind = 0;
    if (uint32_t status = archive.readShortAsLongSafe(kind))
        return status;
    // At most one of these three is filled, depending on the kind, and the others go to the
    // condition as null.
    RDFieldDefinition* field = nullptr;
    RDGroupAreaPair* areaPair = nullptr;
    RDFormulaFieldDefinition* formula = nullptr;
    switch (kind) {
    case RDRTotalConditionRef::OnChangeOfField:
        if (uint32_t status = loadFieldDefinitionRef(archive, nullptr, field))
            return status;
        break;
    case RDRTotalConditionRef::OnChangeOfGroup: {
        uint16_t groupNumber = 0;
        if (uint32_t status = archive.readWordSafe(groupNumber))
            return status;
        // Stored group numbers count from 1 and area pairs from 0, so a stored 1 asks for pair 0.
        // Without a report definition the pair stays null and the condition is still made.
        if (m_definition)
            areaPair = m_definition->getGroupAreaPair(static_cast<int32_t>(groupNumber) - 1);
        break;
    }
    case RDRTotalConditionRef::OnFormula: {
        RDFieldDefinition* read = nullptr;
        if (uint32_t status = loadFieldDefinitionRef(archive, nullptr, read))
            return status;
        // Only a formula can be a condition formula.
        if (read && read->isFormulaField())
            formula = static_cast<RDFormulaFieldDefinition*>(read);
        break;
    }
    // Other kinds carry nothing after the kind itself, so no further read may be added here
    // without changing the form.
    default:
        break;
    }
    auto* made = new (std::nothrow) RDRTotalConditionRef(static_cast<uint32_t>(kind), field, areaPair, formula);
    if (!made)
        return ReportError(Status::NotSupported);
    made->activate();
    // The slot is filled only once the condition is complete. The caller gets it without a
    // reference taken here and must delete it or hold it itself.
    condition = made;
    return 0;
}
