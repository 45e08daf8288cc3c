/*
 * Passes manager creation to the installed makers, writes and reads field references, and searches
 * fields by formula name, reaching the field lists through virtual calls. Storing turns a field
 * into kind and index with getFieldIndex and loading turns the pair back with getFieldDefinition,
 * so the storing and the loading manager must number fields alike. The name form returns archive
 * errors as they come, while the legacy forms wrap them in FieldReferenceFailed. The makers are
 * the only state kept here and must be installed before create or createAndLoad is called.
 */
#include "report/fields/RDFieldManagerInterface.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/object/InstalledMaker.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/records/RecordFormat.h"
#include "report/document/ReportStatus.h"
#include "platform/nls/CaseFolding.h"

IMPLEMENT_DYNAMIC(RDFieldManagerInterface, RDFieldManagerBase)

namespace {

// One installation serves every report definition. Each creator reads it once into a local, so the
// null test and the call use the same pointer.
InstalledMaker<const RDFieldManagerInterface::Makers*> installedMakers;

uint32_t reportNothingInstalled()
{
    return ReportError(Status::NotImplemented, 0, u"No field definitions are installed: a report cannot have fields.");
}

// A numbered field's identity as both legacy forms write it.
uint32_t writeKindAndIndex(const RDFieldDefinitionInterface* field, uint16_t index, CSArchive& archive)
{
    // Kind first, then index, both 16 bits wide: loadIdentity reads them back in this order, so
    // the two must change together.
    uint32_t status = archive.writeShortSafe(static_cast<int16_t>(field->getFieldKind()));
    if (status == 0)
        status = archive.writeWordSafe(index);
    return status ? ReportError(ReportStatus::FieldReferenceFailed, status) : 0;
}

// Reads the name form and resolves it through the manager `managerOf`
// gives, asked only for a reference that names a field: most name none.
template <typename ManagerOf>
uint32_t loadNamedField(CSRecordArchive& archive, uint32_t& counter, ManagerOf&& managerOf,
    RDFieldDefinitionInterface*& field)
{
    // Cleared first, so null with status 0 means a stored "none", while null with an error means a
    // failed read or lookup.
    field = nullptr;
    uint16_t kind = 0;
    uint16_t index = 0;
    if (uint32_t status = RDFieldManagerInterface::readStoredReference(archive, counter, kind, index))
        return status;
    // The index alone decides that there is no reference; the kind is not looked at. A field that
    // could not be numbered was stored with its name and kind but this index, so it also loads as
    // none without an error.
    if (index == RDFieldManagerInterface::NoIndex)
        return 0;
    // From here the reference names a field, so a missing manager counts the same as a field that
    // is not found: both end in BadVersion.
    const RDFieldManagerInterface* manager = managerOf();
    field = manager ? manager->getFieldDefinition(kind, index) : nullptr;
    return field ? 0 : ReportError(Status::BadVersion);
}

} // namespace

const RDFieldManagerInterface::Makers* RDFieldManagerInterface::setMakers(const Makers* makers)
{
    return installedMakers.exchange(makers);
}

uint32_t RDFieldManagerInterface::create(RDReportDefinition* definition, RDFieldManagerInterface*& manager)
{
    manager = nullptr;
    const Makers* makers = installedMakers.get();
    if (!makers)
        return reportNothingInstalled();
    // The make function returns no status, only a pointer, so null is turned into MemoryFull here;
    // load reports its own status.
    manager = makers->make(definition);
    return manager ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDFieldManagerInterface::createAndLoad(CSRecordArchive& archive, RDReportDefinition* definition,
    RDFieldManagerInterface*& manager)
{
    manager = nullptr;
    const Makers* makers = installedMakers.get();
    if (!makers)
        return reportNothingInstalled();
    return makers->load(archive, definition, manager);
}

uint32_t RDFieldManagerInterface::storeFieldDefinitionName(const RDFieldManagerInterface* manager,
    const RDFieldDefinitionInterface* field, CSRecordArchive& archive)
{
    // None still writes all three values, because readStoredReference reads a fixed sequence;
    // leaving one out would shift every later read in the record.
    if (!field) {
        if (uint32_t status = archive.writeString(u""))
            return status;
        if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(0)))
            return status;
        return archive.writeWord(NoIndex);
    }
    if (uint32_t status = archive.writeString(field->getFormulaName()))
        return status;
    if (uint32_t status = archive.writePackedWord(field->getFieldKind()))
        return status;
    uint16_t index = manager ? manager->getFieldIndex(field) : NoIndex;
    // The three newest special variables are written as the older ones
    // that earlier readers know.
    if (field->isSpecialVarField() && (index == 18 || index == 20))
        index = 17;
    else if (field->isSpecialVarField() && index == 19)
        index = 11;
    // The replacement is one way: special variable 20 is written as 17 and loads as whatever field
    // the manager holds at 17. Other kinds keep their index, even when it is 18, 19 or 20.
    return archive.writeWord(index);
}

uint32_t RDFieldManagerInterface::readStoredReference(CSRecordArchive& archive, uint32_t& counter, uint16_t& kind,
    uint16_t& index)
{
    // The formula name is kept for older readers only.
    if (uint32_t status = archive.skipString(counter))
        return status;
    if (uint32_t status = archive.readPackedWord(kind, counter))
        return status;
    return archive.readWord(index, counter);
}

uint32_t RDFieldManagerInterface::loadFieldDefinitionName(const RDFieldManagerInterface* manager,
    RDFieldDefinitionInterface*& field, CSRecordArchive& archive, uint32_t& counter)
{
    return loadNamedField(archive, counter, [manager] { return manager; }, field);
}

uint32_t RDFieldManagerInterface::storeReference(const RDFieldDefinitionInterface* field, CSRecordArchive& archive)
{
    return storeFieldDefinitionName(field ? field->getFieldManagerInterface() : nullptr, field, archive);
}

uint32_t RDFieldManagerInterface::loadReference(CSRecordArchive& archive, RDFieldDefinitionInterface*& field)
{
    // The count stays local: callers of this form do not learn how much was read, unlike those of
    // loadFieldDefinitionName.
    uint32_t counter = 0;
    const auto managerOfReport = [&archive]() -> const RDFieldManagerInterface* {
        const RDReportDefinition* definition = RecordFormat::reportDefinition(archive);
        return definition ? definition->getFieldManager() : nullptr;
    };
    return loadNamedField(archive, counter, managerOfReport, field);
}

uint32_t RDFieldManagerInterface::storeFieldDefinitionRef2(const RDFieldManagerInterface* manager,
    const RDFieldDefinitionInterface* field, CSArchive& archive)
{
    if (!field)
        return archive.writeWordSafe(static_cast<uint16_t>(1));
    // The field is numbered before anything is written, so one without an index fails with no
    // half-written reference in the archive.
    const uint16_t index = manager ? manager->getFieldIndex(field) : NoIndex;
    if (index == NoIndex)
        return ReportError(ReportStatus::FieldReferenceFailed);
    if (const uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0)))
        return ReportError(ReportStatus::FieldReferenceFailed, status);
    return writeKindAndIndex(field, index, archive);
}

uint32_t RDFieldManagerInterface::loadFieldDefinitionRef2(const RDFieldManagerInterface* manager,
    RDFieldDefinitionInterface*& field, CSArchive& archive)
{
    field = nullptr;
    uint16_t absent = 0;
    if (const uint32_t status = archive.readWordSafe(absent))
        return ReportError(ReportStatus::FieldReferenceFailed, status);
    // Any nonzero word means none and ends the reference with success; only after 0 do kind and
    // index follow.
    return absent != 0 ? 0 : loadIdentity(manager, archive, field);
}

uint32_t RDFieldManagerInterface::storeIdentity(const RDFieldDefinitionInterface* field, CSArchive& archive)
{
    // This form has no way to write none: a null field gets no manager, hence NoIndex, and fails
    // like a field that cannot be numbered.
    const RDFieldManagerInterface* manager = field ? field->getFieldManagerInterface() : nullptr;
    const uint16_t index = manager ? manager->getFieldIndex(field) : NoIndex;
    if (index == NoIndex)
        return ReportError(ReportStatus::FieldReferenceFailed);
    return writeKindAndIndex(field, index, archive);
}

uint32_t RDFieldManagerInterface::loadIdentity(const RDFieldManagerInterface* manager, CSArchive& archive,
    RDFieldDefinitionInterface*& field)
{
    field = nullptr;
    int16_t kind = 0;
    uint16_t index = 0;
    uint32_t status = archive.readShortSafe(kind);
    if (status == 0)
        status = archive.readWordSafe(index);
    if (status)
        return ReportError(ReportStatus::FieldReferenceFailed, status);
    field = manager ? manager->getFieldDefinition(kind, index) : nullptr;
    return field ? 0 : ReportError(ReportStatus::FieldReferenceFailed);
}

CString RDFieldManagerInterface::renameInFormulaText(const CString& text, const CString& oldName,
    const CString& newName, bool prefixOnly)
{
    // An empty name would match the start of every braced name, and with `prefixOnly` the new name
    // would be put in front of each one.
    if (oldName.IsEmpty())
        return text;
    CString result;
    int32_t position = 0;
    const int32_t length = text.GetLength();
    // Each pass copies the text up to and including "{", then the name, changed or not, then "}".
    // With `prefixOnly`, "Orders." to "Sales." in "{Orders.ID} + 1": open is 0, close is 10, the
    // name becomes "Sales.ID", and the next pass starts at 11 and copies " + 1".
    while (position < length) {
        int32_t open = text.Find(u'{', position);
        int32_t close = open >= 0 ? text.Find(u'}', open + 1) : -1;
        // Covers both a text without another "{" and a "{" that is never closed; the rest is
        // copied unchanged.
        if (close < 0) {
            result += text.Mid(position);
            break;
        }
        result += text.Mid(position, open + 1 - position);
        CString name = text.Mid(open + 1, close - open - 1);
        const int32_t oldLength = oldName.GetLength();
        if (prefixOnly && name.GetLength() >= oldLength
            && NamesEqualIgnoringCase(name.Left(oldLength).view(), oldName.view()))
            name = newName + name.Mid(oldLength);
        else if (!prefixOnly && NamesEqualIgnoringCase(name.view(), oldName.view()))
            name = newName;
        result += name + u"}";
        // Continues behind the brace in the old text, so a name just put in is never itself
        // searched for the old one.
        position = close + 1;
    }
    return result;
}

bool RDFieldManagerInterface::usesSharedVariables() const
{
    // Asks for all formulas and filters by use kind below; the count and the index must be taken
    // with the same flag, or they would refer to different lists.
    const int32_t count = getNFormulaFields(false);
    for (int32_t i = 0; i < count; ++i) {
        const RDFieldDefinitionInterface* formula = getFormulaField(i, false);
        if (formula && formula->getUseKind() == RDFieldDefinitionInterface::ReportFormula
            && formula->getUseCount() > 0 && formula->referencesSharedVariables())
            return true;
    }
    return false;
}

RDFieldDefinitionInterface* RDFieldManagerInterface::findFieldForFormula(const CString& name) const
{
    // The mark and the field found must agree both ways: "!Total" searches for "Total" and accepts
    // only a custom function, while plain "Total" rejects one. A lone "!" leaves an empty name,
    // which finds nothing.
    const bool customFunction = !name.IsEmpty() && name[0] == u'!';
    RDFieldDefinitionInterface* found = findFieldOfFormulaName(customFunction ? name.Mid(1) : name);
    return found && customFunction == found->isCustomFunctionField() ? found : nullptr;
}

RDFieldDefinitionInterface* RDFieldManagerInterface::findFieldOfFormulaName(const CString& name) const
{
    if (name.IsEmpty())
        return nullptr;
    // Formulas without a name share the formula name "@", so the use kind has to tell them apart;
    // for other names it is not checked.
    const bool unnamedFormula = name == u"@";
    // Kinds are searched in ascending order and the first match wins, so of two equal names the
    // one of the lower kind is returned.
    for (int32_t kind = 0; kind < RDFieldDefinitionInterface::KindCount; ++kind) {
        for (int32_t i = 0; i < getNFields(kind); ++i) {
            RDFieldDefinitionInterface* field = getField(kind, i);
            if (field && NamesEqualIgnoringCase(field->getFormulaName().view(), name.view())
                && (!unnamedFormula || answersToUnnamedReference(*field)))
                return field;
        }
    }
    return nullptr;
}

bool RDFieldManagerInterface::answersToUnnamedReference(const RDFieldDefinitionInterface& formula)
{
    // Only the use kinds listed are refused; one added later answers to "@" until it is listed
    // here.
    switch (formula.getUseKind()) {
    case RDFieldDefinitionInterface::RecordSelection:
    case RDFieldDefinitionInterface::GroupSelection:
    case RDFieldDefinitionInterface::RecordSearch:
    case RDFieldDefinitionInterface::GroupSearch:
    case RDFieldDefinitionInterface::ViewTimeSelection:
    case RDFieldDefinitionInterface::FormatFormula:
        return false;
    default:
        return true;
    }
}

uint32_t RDFieldManagerInterface::loadLegacy(CSArchive&)
{
    // Nothing is read before the refusal, so the archive stays at its position.
    return ReportError(Status::NotSupported);
}

uint32_t RDFieldManagerInterface::findOrCreateConvertedParameter(const ConvertedParameter&,
    RDFieldDefinitionInterface*& field)
{
    field = nullptr;
    return ReportError(Status::NotSupported);
}

uint32_t RDFieldManagerInterface::setConvertedFormula(RDFieldDefinitionInterface&, const ConvertedFormula&)
{
    // Refuses without touching the formula; a manager that supports converted reports overrides
    // this.
    return ReportError(Status::NotSupported);
}
