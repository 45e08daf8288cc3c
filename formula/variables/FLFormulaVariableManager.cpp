/*
 * Owns the variables of one report's formulas and finds them by name, scope and owner. Three
 * structures describe the same set and must change together: the array holds the pointers in
 * creation order with null holes, m_places maps each pointer to its array index, and m_names
 * narrows a search by name. append enters a variable in all three, and removal takes it out of all
 * three before it is deleted. Shared variables are made and sought in the outermost manager, so
 * the manager that owns a variable may not be the one that was asked.
 */
#include "formula/variables/FLFormulaVariableManager.h"

#include "formula/variables/FLFormulaVariable.h"
#include "foundation/containers/CSArrayOperations.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/strings/TextComparison.h"
#include "report/formulas/FLFormulaInterface.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>
#include <vector>

IMPLEMENT_SERIAL(FLFormulaVariableManager, CSObject, 0)

namespace {

bool sameName(const CString& left, const CString& right)
{
    return CompareStringsNoCase(left, right) == 0;
}

// Takes null as not counted, so that loops can pass it a hole.
bool isNonLocal(const FLFormulaVariable* variable)
{
    return variable && !variable->isLocal();
}

} // namespace

FLFormulaVariableManager::FLFormulaVariableManager() = default;

FLFormulaVariableManager::FLFormulaVariableManager(FLFormulaInterface* parent) : m_parent(parent) {}

FLFormulaVariableManager::~FLFormulaVariableManager()
{
    // From the last: a dependant told of one variable's end may look at
    // the others.
    while (!m_variables.isEmpty()) {
        const int32_t last = m_variables.getSize() - 1;
        FLFormulaVariable* variable = variableAt(last);
        // Taken out of the array, places and names before the delete, so that a dependant
        // searching this manager while it is told cannot be given the dying variable. The loop
        // reads the size afresh each round in case a dependant had others removed.
        m_variables.removeAt(last);
        if (!variable)
            continue;
        m_places.erase(variable);
        m_names.remove(variable, variable->getName());
        delete variable;
    }
}

FLFormulaVariable* FLFormulaVariableManager::variableAt(int32_t index) const
{
    return static_cast<FLFormulaVariable*>(m_variables.getAt(index));
}

FLFormulaVariableManager* FLFormulaVariableManager::getOutermostManager()
{
    FLFormulaVariableManager* manager = this;
    // Each step goes one report up; a family is only a few levels deep,
    // but a parent naming its own manager must not loop.
    for (int32_t steps = 0; manager->m_parent && steps < 64; ++steps) {
        // For a report A within B within the main report M, the climb goes from A's manager to B's
        // to M's, and ends there when M's interface is missing or names no other manager.
        FLFormulaVariableManager* main = manager->m_parent->getMainVariableManager();
        if (!main || main == manager)
            break;
        manager = main;
    }
    return manager;
}

// On false nothing stays registered and the caller still owns the variable.
bool FLFormulaVariableManager::append(FLFormulaVariable* variable)
{
    if (!m_variables.add(variable))
        return false;
    try {
        // Inserting into the map can throw; the array entry is then taken back so that the two
        // still agree.
        m_places[variable] = m_variables.getSize() - 1;
    } catch (const std::bad_alloc&) {
        m_variables.removeAt(m_variables.getSize() - 1);
        return false;
    }
    // Filed under the name it has now, so the name must be final before append is called and must
    // not change while the variable is filed.
    m_names.add(variable, variable->getName());
    return true;
}

// Slides the variables down in order and then cuts the tail. With A, hole, B, hole, C: A stays, B
// moves to 1 and C to 2, the size becomes 3 and m_placesMoved grows by 2.
void FLFormulaVariableManager::closeHoles()
{
    int32_t next = 0;
    for (int32_t i = 0; i < m_variables.getSize(); ++i) {
        FLFormulaVariable* variable = variableAt(i);
        if (!variable)
            continue;
        if (i != next) {
            m_variables.setAt(next, variable);
            m_places[variable] = next;
            ++m_placesMoved;
        }
        ++next;
    }
    (void)m_variables.setSize(next);
    m_holes = 0;
}

template <class Wanted>
FLFormulaVariable* FLFormulaVariableManager::firstNamed(const CString& name, Wanted wanted) const
{
    std::vector<FLFormulaVariable*> candidates;
    // When the index answers, its candidates are final and an empty result means none; otherwise
    // the whole array is scanned. The index only narrows the search, so scope and name are still
    // compared for each candidate.
    if (m_names.candidatesFor(name, candidates)) {
        for (FLFormulaVariable* variable : candidates) {
            if (wanted(*variable) && sameName(variable->getName(), name))
                return variable;
        }
        return nullptr;
    }
    for (int32_t i = 0; i < m_variables.getSize(); ++i) {
        FLFormulaVariable* variable = variableAt(i);
        if (variable && wanted(*variable) && sameName(variable->getName(), name))
            return variable;
    }
    return nullptr;
}

FLFormulaVariable* FLFormulaVariableManager::findVariable(const CString& name, uint32_t scope,
    const RDFieldDefinitionInterface* owner)
{
    FLFormulaVariableManager* manager = scope == FLVariableScope::Shared ? getOutermostManager() : this;
    return manager->firstNamed(name, [scope, owner](const FLFormulaVariable& variable) {
        // The owner matters for local variables alone: two formulas may each have a local of the
        // same name, and each finds its own.
        return variable.getScope() == scope && (scope != FLVariableScope::Local || variable.getOwner() == owner);
    });
}

// Does not look for an existing variable, so a second call with the same name makes a duplicate;
// call findVariable first where one is wanted.
FLFormulaVariable* FLFormulaVariableManager::createVariable(const CString& name, FLValueType valueType,
    uint32_t scope, const RDFieldDefinitionInterface* owner)
{
    FLFormulaVariableManager* manager = scope == FLVariableScope::Shared ? getOutermostManager() : this;
    // Given the manager that will hold it, not the one asked, because its last release calls
    // removeVariable on that manager.
    auto* variable = new (std::nothrow) FLFormulaVariable(manager, name, valueType, scope, owner);
    if (!variable || !manager->append(variable)) {
        delete variable;
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    return variable;
}

bool FLFormulaVariableManager::hasSharedVariable(const CString& name)
{
    return getOutermostManager()->firstNamed(name, [](const FLFormulaVariable& variable) {
        return variable.isShared();
    }) != nullptr;
}

bool FLFormulaVariableManager::isNonLocalVariableName(const CString& name)
{
    // A subreport sees only the shared variables of the main report.
    FLFormulaVariableManager* main = m_parent ? m_parent->getMainVariableManager() : nullptr;
    // The subreport's own global variables are not consulted here, so a name that only they have
    // gives false.
    if (main && main != this)
        return main->hasSharedVariable(name);
    return firstNamed(name, [](const FLFormulaVariable& variable) { return isNonLocal(&variable); }) != nullptr;
}

void FLFormulaVariableManager::removeVariable(FLFormulaVariable* variable)
{
    // The pointer serves only as a key until it is found, so one this manager does not hold is
    // ignored without being read.
    const auto found = m_places.find(variable);
    if (found == m_places.end())
        return;
    const int32_t place = found->second;
    m_places.erase(found);
    if (place == m_variables.getSize() - 1) {
        m_variables.removeAt(place);
    } else {
        m_variables.setAt(place, nullptr);
        ++m_holes;
    }
    m_names.remove(variable, variable->getName());
    // The dependants are told during this delete and may release other variables, which can come
    // back into this method; the hole test below therefore reads the counts afterwards.
    delete variable;
    // With five places, one or two holes stay (4 is less than 5) and a third closes them all (6 is
    // not). Array indexes held across a removal may therefore be stale.
    if (m_holes > 0 && m_holes * 2 >= m_variables.getSize())
        closeHoles();
}

int32_t FLFormulaVariableManager::countVariables(bool nonLocalOnly) const
{
    if (!nonLocalOnly)
        return m_variables.getSize() - m_holes;
    int32_t count = 0;
    for (int32_t i = 0; i < m_variables.getSize(); ++i)
        count += isNonLocal(variableAt(i)) ? 1 : 0;
    return count;
}

FLFormulaVariable* FLFormulaVariableManager::variableAt(int32_t index, bool nonLocalOnly) const
{
    if (index < 0)
        return nullptr;
    for (int32_t i = 0, counted = 0; i < m_variables.getSize(); ++i) {
        FLFormulaVariable* variable = variableAt(i);
        if (!variable || (nonLocalOnly && !isNonLocal(variable)))
            continue;
        // With global G, a hole, local L and shared S, index 1 gives L when all are counted and S
        // with nonLocalOnly.
        if (counted++ == index)
            return variable;
    }
    return nullptr;
}

// The inverse of variableAt for the same flag. m_places cannot answer this, since its indexes
// count holes and local variables too.
int32_t FLFormulaVariableManager::indexOfVariable(const FLFormulaVariable* variable, bool nonLocalOnly) const
{
    for (int32_t i = 0, counted = 0; i < m_variables.getSize(); ++i) {
        const FLFormulaVariable* each = variableAt(i);
        if (!each || (nonLocalOnly && !isNonLocal(each)))
            continue;
        if (each == variable)
            return counted;
        ++counted;
    }
    return -1;
}

uint32_t FLFormulaVariableManager::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(HeadTag, RecordVersion, 1))
        return status;
    // Must match the number of records written below, as load reads exactly that many; both use
    // isNonLocal to choose.
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(countVariables(true))))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    for (int32_t i = 0; i < m_variables.getSize(); ++i) {
        FLFormulaVariable* variable = variableAt(i);
        if (!isNonLocal(variable))
            continue;
        if (uint32_t status = variable->store(archive))
            return status;
    }
    if (uint32_t status = archive.beginRecord(EndTag, RecordVersion, 1))
        return status;
    return archive.endRecord();
}

uint32_t FLFormulaVariableManager::load(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(HeadTag, version, StopTag, length))
        return status;
    // Each variable is a record of its own that must be there: a count
    // larger than the records stored fails at the first one missing,
    // before anything is made for it.
    uint16_t count = 0;
    if (uint32_t status = archive.readWord(count))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // Appends to what the manager already holds. A failure partway leaves the variables read so
    // far in place.
    for (uint16_t i = 0; i < count; ++i) {
        if (uint32_t status = readVariable(archive))
            return status;
    }
    version = RecordVersion;
    if (uint32_t status = archive.findRecord(EndTag, version, StopTag, length))
        return status;
    return archive.endRecordRead();
}

uint32_t FLFormulaVariableManager::readVariable(CSRecordArchive& archive)
{
    uint16_t version = FLFormulaVariable::RecordVersion;
    uint32_t length = 0;
    // Bounded by the list's own end record, so the search stays among this manager's variables.
    if (uint32_t status = archive.findRecord(FLFormulaVariable::RecordTag, version, EndTag, length))
        return status;
    std::unique_ptr<FLFormulaVariable> variable(new (std::nothrow)
            FLFormulaVariable(this, CString(), FLType::None, FLVariableScope::Global, nullptr));
    if (!variable)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = variable->readRecordFields(archive))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // Appended only after its whole record is read, when the name is final. Until the release
    // below, the unique_ptr deletes the variable on each early return.
    if (!append(variable.get()))
        return ReportError(Status::MemoryFull);
    variable.release();
    return 0;
}

uint32_t FLFormulaVariableManager::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::requireLoading(archive))
        return status;
    // The foundation's object-array layout, read with the variable class
    // expected so that no other kind of object lands in the array.
    int32_t count = 0;
    if (uint32_t status = archive.readLongSafe(count))
        return status;
    // The smallest stored object is its two-byte tag.
    if (uint32_t status = CSCheckArchiveCount(archive, count, 2))
        return status;
    for (int32_t i = 0; i < count; ++i) {
        CObject* object = nullptr;
        if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(FLFormulaVariable), object))
            return status;
        auto* variable = static_cast<FLFormulaVariable*>(object);
        // A reference to a variable read before, or one that names another
        // manager, is damage.
        if (!variable || m_places.count(variable) != 0
            || (variable->getManager() && variable->getManager() != this))
            return ReportError(Status::InvalidTlvRecord);
        if (!append(variable)) {
            delete variable;
            return ReportError(Status::MemoryFull);
        }
        // A variable stored with a null manager gets this one; without it, its last release would
        // not remove it.
        variable->setManager(this);
    }
    return 0;
}

// Keeps the order and does not compare names, so a name in both managers ends up twice here.
// Moving three variables into a manager with two places gives them places 2, 3 and 4.
uint32_t FLFormulaVariableManager::takeVariablesOf(FLFormulaVariableManager& other)
{
    if (&other == this)
        return 0;
    if (!m_variables.setSize(m_variables.getSize(), -1))
        return ReportError(Status::MemoryFull);
    uint32_t status = 0;
    for (int32_t i = 0; i < other.m_variables.getSize(); ++i) {
        FLFormulaVariable* variable = other.variableAt(i);
        if (!variable)
            continue;
        // Appended here before it is taken from the other manager, so that on failure it still has
        // an owner to delete it.
        if (!append(variable)) {
            status = ReportError(Status::MemoryFull);
            break;
        }
        // Leaves a hole instead of shortening the array, which would shift the places this loop
        // has yet to visit.
        other.m_variables.setAt(i, nullptr);
        ++other.m_holes;
        other.m_places.erase(variable);
        other.m_names.remove(variable, variable->getName());
        // Later releases must reach this manager, as the other no longer knows the variable and
        // may soon be gone.
        variable->setManager(this);
    }
    // Runs after a failure too: if the third of three variables cannot be appended, the other
    // manager keeps just that one, now at place 0.
    other.closeHoles();
    return status;
}
