/*
 * Implements the field that shows a group's name, for report groups and for the rows and columns
 * of a grid. Its identity is a group kind and a group number; everything else about a report group
 * is looked up through the report definition on each call, so names and value type follow the
 * group's current condition field. An optional formula is held by reference and dropped when it
 * announces its end. Releasing the last use or hold hands the field to the manager for deletion.
 * The store and load methods must keep the same order of values.
 */
#include "fields/definitions/RDGroupNameFieldDefinition.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/strings/CSString.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/strings/MessageFormatter.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDAreaPair.h"
#include "fields/manager/RDFieldManager.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/objects/RDFieldObjectInCrossTab.h"
#include "report/sections/RDGroupOptions.h"
#include "report/definition/RDReportDefinition.h"
#include "report/records/RecordFormat.h"

#include <array>
#include <new>

IMPLEMENT_DYNAMIC(RDGroupNameFieldDefinition, RDFieldDefinition)

namespace {

// Initialized at compile time, so a maker installed while other files' statics are still being
// constructed is not overwritten later.
constinit ProxyMakerSlot<RDGroupNameFieldDefinition::ProxyMaker> groupNameFieldProxyMaker;

} // namespace

RDGroupNameFieldDefinition::ProxyMaker RDGroupNameFieldDefinition::setProxyMaker(ProxyMaker maker)
{
    return groupNameFieldProxyMaker.set(maker);
}

CSProxy* RDGroupNameFieldDefinition::createProxy()
{
    // The base class's proxy is passed as the fallback.
    return groupNameFieldProxyMaker.make(this, [this] { return RDFieldDefinition::createProxy(); });
}

namespace {

constexpr UINT kGroupNameId = 17032;
constexpr UINT kColumnNameId = 17033;
constexpr UINT kRowNameId = 17034;

// The name format of a group kind, from the string table when it has it.
CSString nameFormat(int32_t groupKind)
{
    // Every kind other than column and row, report groups included, keeps this format.
    UINT id = kGroupNameId;
    const char16_t* fallback = u"Group #%1d Name";
    if (groupKind == RDGroupNameFieldDefinition::ColumnGroup) {
        id = kColumnNameId;
        fallback = u"Column #%1d Name";
    } else if (groupKind == RDGroupNameFieldDefinition::RowGroup) {
        id = kRowNameId;
        fallback = u"Row #%1d Name";
    }
    CSString format;
    if (!format.loadStringSafe(id))
        format = fallback;
    return format;
}

CString formatGroupName(int32_t groupKind, int32_t number)
{
    const CSString format = nameFormat(groupKind);
    std::array<char16_t, 128> text{};
    const MessageArgument arguments[] = {MessageArgument(number)};
    // A failed formatting gives an empty name, not a partly filled buffer.
    if (!FormatMessageText(text.data(), text.size(), format, arguments))
        return CString();
    return CString(text.data());
}

} // namespace

RDGroupNameFieldDefinition::RDGroupNameFieldDefinition(RDFieldManager* manager, int32_t groupKind,
    uint16_t groupNumber, RDFormulaFieldDefinition* conditionFormula)
    : RDFieldDefinition(manager), m_groupKind(groupKind), m_groupNumber(groupNumber)
{
    // Set through the reference assignment, not in the initializer list, so that the formula
    // learns of its new holder.
    setConditionFormula(conditionFormula);
}

RDGroupNameFieldDefinition::~RDGroupNameFieldDefinition()
{
    // Gives the reference back while this object is still a complete group name field.
    setConditionFormula(nullptr);
}

BOOL RDGroupNameFieldDefinition::isEqual(const CSObject* other) const
{
    if (!other || !other->IsKindOf(RUNTIME_CLASS(RDGroupNameFieldDefinition)))
        return FALSE;
    const auto* name = static_cast<const RDGroupNameFieldDefinition*>(other);
    // Kind and number alone decide: two fields with different stored texts or formulas are equal
    // when these match.
    return name->m_groupKind == m_groupKind && name->m_groupNumber == m_groupNumber ? TRUE : FALSE;
}

CString RDGroupNameFieldDefinition::makeFormulaName() const
{
    // The low byte is a zero-based group index, shown counting from one. For a grid the high byte
    // identifies the grid, so 0x0203 is index 3 and is shown as number 4, with nothing in the name
    // to tell which grid it belongs to.
    return formatGroupName(m_groupKind, (m_groupNumber & 0xFF) + 1);
}

const RDGroupAreaPair* RDGroupNameFieldDefinition::findGroupAreaPair() const
{
    RDReportDefinition* definition = getReportDefinition();
    // Grid rows and columns have no area pair, so everything built on this lookup gets null for
    // them and must cope with it.
    if (!definition || m_groupKind != ReportGroup)
        return nullptr;
    return definition->getGroupAreaPair(m_groupNumber);
}

RDFieldDefinition* RDGroupNameFieldDefinition::getGroupConditionField() const
{
    const RDGroupAreaPair* pair = findGroupAreaPair();
    return pair ? static_cast<RDFieldDefinition*>(pair->getGroupOptions().getConditionField()) : nullptr;
}

RDFieldDefinition* RDGroupNameFieldDefinition::getGroupField() const
{
    // A report group's field comes from its area pair; only row and column names go on to search
    // for a grid.
    if (!isRowGroupName() && !isColumnGroupName())
        return getGroupConditionField();
    RDReportDefinition* definition = getReportDefinition();
    // The high byte of the number picks the grid and the low byte the group within it: 0x0203 asks
    // grid 2 for its group 3.
    RDReportObject* grid =
        definition ? definition->findGridByIdentifier(false, static_cast<uint8_t>(m_groupNumber >> 8)) : nullptr;
    // Covers both a grid that was not found and a report object that hosts no grouping; either way
    // the answer is null.
    const auto* host = dynamic_cast<const RDFieldObjectGridHost*>(grid);
    return host ? host->getGroupingField(isRowGroupName(), m_groupNumber & 0xFF) : nullptr;
}

CString RDGroupNameFieldDefinition::groupNameCall(bool formulaForm) const
{
    if (m_groupKind != ReportGroup)
        return CString();
    const RDGroupAreaPair* pair = findGroupAreaPair();
    // A report group without an area pair still yields the call with nothing between the
    // parentheses, whereas an empty condition text below yields an empty string. A text of X gives
    // "GroupName (X)".
    if (!pair)
        return u"GroupName ()";
    const CString text = pair->getConditionText(formulaForm);
    return text.IsEmpty() ? text : u"GroupName (" + text + u")";
}

CString RDGroupNameFieldDefinition::getFormulaForm() const
{
    return groupNameCall(true);
}

CString RDGroupNameFieldDefinition::getGroupNameDisplayForm() const
{
    return groupNameCall(false);
}

CString RDGroupNameFieldDefinition::getGroupNameCaption() const
{
    if (m_groupKind != ReportGroup)
        return CString();
    const RDGroupAreaPair* pair = findGroupAreaPair();
    if (!pair)
        return formatGroupName(ReportGroup, 1) + u": ";
    auto* field = static_cast<RDFieldDefinition*>(pair->getGroupOptions().getConditionField());
    if (!field)
        return CString();
    const CString fieldName = field->getFormulaName();
    if (fieldName.IsEmpty())
        return CString();
    // With group number 1 and the fallback format this reads "Group #2 Name: " followed by the
    // condition field's formula name.
    return formatGroupName(ReportGroup, (m_groupNumber & 0xFF) + 1) + u": " + fieldName;
}

int32_t RDGroupNameFieldDefinition::getLongNameAndValueType(CString& name, int32_t& type) const
{
    RDFieldDefinition* field = getGroupConditionField();
    // Without a condition field, as for every row and column name, the result is -1 and neither
    // output is touched.
    if (!field)
        return -1;
    name = getFormulaName() + u": " + field->getLongName(true);
    type = field->getValueType();
    return type;
}

bool RDGroupNameFieldDefinition::isTemplateField() const
{
    RDFieldDefinition* field = getGroupConditionField();
    return field && field->isTemplateField();
}

int32_t RDGroupNameFieldDefinition::getValueType() const
{
    RDFieldDefinition* field = getGroupConditionField();
    // The type is never cached here, so a change of the condition field's type shows at once. The
    // stored type serves only when there is no condition field.
    return field ? field->getValueType() : RDFieldDefinition::getValueType();
}

void RDGroupNameFieldDefinition::visitFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly,
    bool passOn, bool includeFormatFormulas)
{
    RDFieldDefinition::visitFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    RDFormulaFieldDefinition* formula = m_conditionFormula;
    if (!formula)
        return;
    // When only print-time formulas are wanted, the name formula is visited only if it is
    // evaluated while printing.
    if (!printTimeFormulasOnly || (formula->isFormulaField() && formula->isWhilePrintingRecords()))
        visitor.visitField(formula);
}

void RDGroupNameFieldDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    // Hint 2 means the sender is being destroyed. The slot is cleared directly, because the
    // reference assignment would call into the dying formula.
    if (hint == 2 && sender == m_conditionFormula)
        m_conditionFormula = nullptr;
    RDFieldDefinition::update(sender, hint, data);
}

void RDGroupNameFieldDefinition::releaseUse()
{
    RDFieldDefinition::releaseUse();
    // Must stay the last statement: the manager may delete this object during the call, after
    // which no member may be touched. The same holds for releaseHold.
    deleteWhenUnused();
}

void RDGroupNameFieldDefinition::releaseHold()
{
    RDFieldDefinition::releaseHold();
    deleteWhenUnused();
}

void RDGroupNameFieldDefinition::deleteWhenUnused()
{
    // The manager deletes only a group name it lists; one not added, or
    // being deleted already, stays with its owner.
    RDFieldManager* manager = getFieldManager();
    // Both counts must be zero: a field with no uses but one hold stays, since something still
    // points to it.
    if (getUseCount() == 0 && getHoldCount() == 0 && manager)
        manager->removeGroupNameField(this);
}

void RDGroupNameFieldDefinition::setCustomNameFormula(RDFieldDefinitionInterface* formula)
{
    // Null or a field that is not a formula clears the present name formula instead of leaving it
    // in place.
    setConditionFormula(formula && formula->isFormulaField()
            ? static_cast<RDFormulaFieldDefinition*>(formula->asFieldDefinition())
            : nullptr);
}

void RDGroupNameFieldDefinition::setGridIdentity(int32_t groupKind, uint16_t groupNumber)
{
    // Changes what isEqual and the formula name answer, without telling the dependants.
    m_groupKind = groupKind;
    m_groupNumber = groupNumber;
}

void RDGroupNameFieldDefinition::setConditionFormula(RDFormulaFieldDefinition* formula)
{
    // Passing this object as the owner ties it to the formula as a dependant, which is what brings
    // hint 2 to update.
    AssignFieldDefinitionRef(m_conditionFormula, formula, this, 0);
}

uint32_t RDGroupNameFieldDefinition::createGroupNameFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
    RDGroupNameFieldDefinition*& field)
{
    // The new object is deleted and the caller's pointer left null if any read fails, so a
    // half-read field never gets out.
    return ReadNewFieldDefinition(field, [&](RDGroupNameFieldDefinition& made) {
        return made.loadGroupNameRecord(archive, manager);
    });
}

uint32_t RDGroupNameFieldDefinition::store(CSRecordArchive& archive)
{
    // Nests the base record first; the values after it must follow the order in which
    // loadGroupNameRecord reads them.
    if (uint32_t status = beginKindRecord(archive, RecordTag, 2))
        return status;
    if (uint32_t status = archive.writePackedWord(m_groupKind))
        return status;
    if (uint32_t status = archive.writeWord(m_groupNumber))
        return status;
    if (uint32_t status = archive.writeString(m_storedText))
        return status;
    return archive.endRecord();
}

uint32_t RDGroupNameFieldDefinition::loadGroupNameRecord(CSRecordArchive& archive, RDFieldManager* manager)
{
    // The object was made without a manager, so it is set before anything is read.
    setFieldManager(manager);
    uint32_t counter = 0;
    if (uint32_t status = openKindRecord(archive, RecordTag, counter))
        return status;
    // The record holds a 16-bit word, so the kind is read into a local of that size and then
    // widened.
    uint16_t groupKind = 0;
    if (uint32_t status = archive.readPackedWord(groupKind))
        return status;
    m_groupKind = groupKind;
    if (uint32_t status = archive.readWord(m_groupNumber))
        return status;
    if (uint32_t status = archive.readString(m_storedText))
        return status;
    return archive.endRecordRead();
}

uint32_t RDGroupNameFieldDefinition::serialize(CSArchive& archive)
{
    // The base part precedes the group's own values in the legacy form.
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFieldDefinition::serialize(archive); }))
        return status;
    if (uint32_t status = archive.readShortAsLongSafe(m_groupKind))
        return status;
    if (uint32_t status = archive.readWordSafe(m_groupNumber))
        return status;
    return archive.readStringSafe(m_storedText);
}

uint32_t RDGroupNameFieldDefinition::writeIdentity(CSArchive& archive) const
{
    // Appends the same pair that isEqual compares, behind the base's field kind word.
    if (uint32_t status = RDFieldDefinition::writeIdentity(archive))
        return status;
    if (uint32_t status = archive.writeWordSafe(m_groupKind))
        return status;
    return archive.writeWordSafe(m_groupNumber);
}

uint32_t RDGroupNameFieldDefinition::storeDescription(CSRecordArchive& archive) const
{
    if (uint32_t status = beginDescriptionRecord(archive, DescriptionRecordTag))
        return status;
    if (uint32_t status = archive.writePackedWord(m_groupKind))
        return status;
    // Written here as a packed long, unlike the plain word in store, so the two records are not
    // interchangeable.
    if (uint32_t status = archive.writePackedLong(static_cast<uint32_t>(m_groupNumber)))
        return status;
    if (uint32_t status = archive.writeString(m_storedText))
        return status;
    // The flag byte is 1 while the report uses the field; holds alone leave it 0.
    return endDescriptionRecord(archive, getUseCount() > 0 ? 1 : 0);
}
