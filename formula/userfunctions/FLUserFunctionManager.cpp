/*
 * Connects one manager to the shared user function module, either at once through initialize or at
 * the first query after initializeOnFirstUse has queued it. Queries that need the module go
 * through initializeIfWaiting, after which a null m_dll or an empty m_useCounts stands for a
 * module that could not be used. Use counts are kept here as well as in the module, so that the
 * destructor can take back exactly what this manager added. Between startJob and endJob the
 * manager also lists the libraries whose state is to be saved. Where both locks are needed,
 * g_firstUseLock is taken before g_waitingLock.
 */
#include "formula/userfunctions/FLUserFunctionManager.h"

#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/userfunctions/FLUserFunctionManagerDLL.h"
#include "formula/userfunctions/UserFunctionErrors.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextComparison.h"

#include <atomic>
#include <mutex>
#include <new>

IMPLEMENT_DYNAMIC(FLUserFunctionManager, CSObject)

namespace {

// The managers that wait for their first use, newest first.
std::mutex g_waitingLock;
FLUserFunctionManager* g_firstWaiting = nullptr;
// One first use initialises at a time, so that two threads asking a
// waiting manager at once load the module once, and neither reads the
// manager before its initialisation is whole.
std::mutex g_firstUseLock;

// A text the module handed out, copied and given back.
CString takeText(const UserFunctionManagerEntries& entries, char16_t* text)
{
    // The copy has to be made before the text is given back. A null text becomes an empty string.
    CString copy(text ? text : u"");
    entries.freeString(&text);
    return copy;
}

// The name in a call template: the text before the first "(", trimmed,
// and after its first blank when it has one (the return type).
CString functionNameOfTemplate(const CString& callTemplate)
{
    // With "Number Foo (x)" the part before the bracket trims to "Number Foo", and the text after
    // the blank gives "Foo". "Foo(x)" has no blank left after the cut and gives "Foo" directly.
    const int32_t open = callTemplate.Find(u'(');
    CString name = open >= 0 ? callTemplate.Left(open) : callTemplate;
    name.TrimLeft().TrimRight();
    const int32_t blank = name.Find(u' ');
    if (blank >= 0) {
        name = name.Mid(blank + 1);
        name.TrimLeft();
    }
    return name;
}

// Returns the position of the library's entry, its name compared without regard to case, or -1
// when the list has none.
int32_t findEntry(const UFUsedFunctionsInUFLArray& list, const CString& libraryName)
{
    for (int32_t i = 0; i < list.getSize(); ++i) {
        if (CompareStringsNoCase(list.getEntry(i)->getLibraryName(), libraryName) == 0)
            return i;
    }
    return -1;
}

bool addEntry(UFUsedFunctionsInUFLArray& list, const CString& libraryName, const CSStringArray& names)
{
    auto* entry = new (std::nothrow) UFUsedFunctionsInUFL(libraryName, names);
    // A name list shorter than the one passed in means that the copy inside the entry did not
    // succeed, which is treated like a failed allocation. The entry is deleted here unless the
    // list took it.
    if (!entry || entry->getFunctionNames().getSize() != names.getSize() || !list.add(entry)) {
        delete entry;
        return false;
    }
    return true;
}

} // namespace

FLUserFunctionManager::FLUserFunctionManager() = default;

FLUserFunctionManager::~FLUserFunctionManager()
{
    {
        // Not while another thread picks this manager to initialise.
        const std::lock_guard<std::mutex> lock(g_firstUseLock);
        leaveWaitingList();
    }
    m_libraryStates.releaseAll();
    // The module may have gone at engine shut-down before this manager.
    if (!m_dll || m_dll != GetUserFunctionManagerDLL())
        return;
    // The formulas counted here go with this manager (a report's interface
    // goes before its formulas); the module other reports share counts
    // them no more.
    for (uint16_t index = 0; index < m_useCounts.size(); ++index) {
        // The module was told of each use separately, so a count of 3 takes three calls to undo.
        for (uint16_t uses = m_useCounts[index]; uses > 0; --uses)
            m_dll->entries().notUsingFunction(index);
    }
    // Pairs with the module's initialize call in load: m_dll is set only after that call
    // succeeded, so a manager that failed earlier has already returned above.
    m_dll->entries().terminate();
}

void FLUserFunctionManager::initializeOnFirstUse(uint32_t initValue)
{
    // A manager already queued must not be linked a second time, and one that has the module needs
    // no first use.
    if (m_waiting.load(std::memory_order_acquire) || m_dll)
        return;
    m_initValue = initValue;
    const std::lock_guard<std::mutex> lock(g_waitingLock);
    m_nextWaiting = g_firstWaiting;
    if (g_firstWaiting)
        g_firstWaiting->m_previousWaiting = this;
    g_firstWaiting = this;
    // Set last, once the start value and the links are in place, so that a thread which sees the
    // flag finds both ready.
    m_waiting.store(true, std::memory_order_release);
}

void FLUserFunctionManager::leaveWaitingList()
{
    if (!m_waiting.load(std::memory_order_acquire))
        return;
    const std::lock_guard<std::mutex> lock(g_waitingLock);
    // With no previous manager this one is the head of the list, so the head moves on to the next.
    if (m_previousWaiting)
        m_previousWaiting->m_nextWaiting = m_nextWaiting;
    else
        g_firstWaiting = m_nextWaiting;
    if (m_nextWaiting)
        m_nextWaiting->m_previousWaiting = m_previousWaiting;
    m_previousWaiting = nullptr;
    m_nextWaiting = nullptr;
    // This release store pairs with the acquire load in initializeIfWaiting: a thread that reads
    // false also sees the module pointer and the counts written before it.
    m_waiting.store(false, std::memory_order_release);
}

// Costs one atomic read once the manager is initialised. Nothing that load calls may come back
// here for the same manager, because the flag is still set then and g_firstUseLock is not
// recursive.
void FLUserFunctionManager::initializeIfWaiting() const
{
    if (!m_waiting.load(std::memory_order_acquire))
        return;
    const std::lock_guard<std::mutex> lock(g_firstUseLock);
    // The queries are const for their callers, although the first of them fills in the module
    // pointer, the counts and the load status.
    const_cast<FLUserFunctionManager&>(*this).initializeWaiting();
}

void FLUserFunctionManager::initializeWaiting()
{
    // Asked again under the lock, since another thread may have finished the work while this one
    // waited for it.
    if (!m_waiting.load(std::memory_order_acquire))
        return;
    // Whatever failed before this call is still what failed when it returns.
    const CSErrorInfoRef before = GetCurrentError();
    // A failure shows only in m_loadStatus, where getLoadStatus finds it. The manager leaves the
    // list even so, which means that a failed first use is not tried again by later queries.
    if (load(m_initValue))
        (void)SetCurrentError(before);
    // Only now, with the manager whole, does another thread pass the check.
    leaveWaitingList();
}

void FLUserFunctionManager::initializeAWaitingManager()
{
    // Once the module is there nothing needs to be done, and the managers still queued wait for
    // their own first use.
    if (GetUserFunctionManagerDLL())
        return;
    const std::lock_guard<std::mutex> lock(g_firstUseLock);
    FLUserFunctionManager* waiting = nullptr;
    {
        const std::lock_guard<std::mutex> listLock(g_waitingLock);
        // The pointer stays valid after the list lock is dropped, because a manager's destructor
        // needs g_firstUseLock, held here until the end, before it can leave the list.
        waiting = g_firstWaiting;
    }
    if (waiting)
        waiting->initializeWaiting();
}

uint32_t FLUserFunctionManager::getLoadStatus() const
{
    initializeIfWaiting();
    return m_loadStatus;
}

uint32_t FLUserFunctionManager::initialize(uint32_t initValue)
{
    // Unlike a first use, this leaves a load failure standing as the current error and returns its
    // status. Leaving the list afterwards keeps a queued manager from being initialised again by a
    // query.
    const uint32_t status = load(initValue);
    leaveWaitingList();
    return status;
}

uint32_t FLUserFunctionManager::load(uint32_t initValue)
{
    FLUserFunctionManagerDLL* dll = nullptr;
    if (uint32_t status = LoadUserFunctionManagerDLL(dll)) {
        m_loadStatus = status;
        return status;
    }
    if (const int32_t code = dll->entries().initialize(initValue)) {
        m_loadStatus = ReportError(UserFunctionErrorId(code));
        return m_loadStatus;
    }
    // Set before the counts are allocated, so that the destructor still calls terminate when that
    // allocation fails.
    m_dll = dll;
    try {
        // One count for each function the module offers. The size of this array is also the bound
        // that the other methods check a function index against.
        m_useCounts.assign(dll->entries().getNUserFunctions(), 0);
    } catch (const std::bad_alloc&) {
        m_loadStatus = ReportError(Status::MemoryFull);
        return m_loadStatus;
    }
    m_loadStatus = 0;
    return 0;
}

void FLUserFunctionManager::usingFunction(uint16_t index)
{
    initializeIfWaiting();
    // Also covers a manager without the module: its counts are empty, so every index is turned
    // away and m_dll is not used while null.
    if (index >= m_useCounts.size())
        return;
    ++m_useCounts[index];
    m_dll->entries().usingFunction(index);
}

void FLUserFunctionManager::notUsingFunction(uint16_t index)
{
    initializeIfWaiting();
    // An unmatched call stops here, so the module is not told to drop a use that this manager
    // never added.
    if (index >= m_useCounts.size() || m_useCounts[index] == 0)
        return;
    --m_useCounts[index];
    m_dll->entries().notUsingFunction(index);
}

// Needs no initialisation, as a manager that is still waiting has counted no uses and 0 is the
// right answer.
uint16_t FLUserFunctionManager::getUseCount(uint16_t index) const
{
    return index < m_useCounts.size() ? m_useCounts[index] : 0;
}

void FLUserFunctionManager::incrementUseCount()
{
    // Separate from the counts per function, and the module is not told of it.
    // collectUsedFunctions reads it to say whether functions are used at all.
    ++m_formulaCount;
}

void FLUserFunctionManager::decrementUseCount()
{
    if (m_formulaCount > 0)
        --m_formulaCount;
}

uint16_t FLUserFunctionManager::getNUserFunctions() const
{
    initializeIfWaiting();
    // 0 when the module could not be loaded or initialised.
    return static_cast<uint16_t>(m_useCounts.size());
}

bool FLUserFunctionManager::lookUpFunction(const CString& name, uint16_t& index) const
{
    initializeIfWaiting();
    index = 0;
    // An index outside the counts is reported as not found, so an index returned with true can be
    // passed to usingFunction and the text queries.
    return m_dll && m_dll->entries().lookUpUF(name, &index) != 0 && index < m_useCounts.size();
}

const UFFunctionInfo* FLUserFunctionManager::getFunctionInfo(uint16_t index) const
{
    initializeIfWaiting();
    return m_dll && index < m_useCounts.size() ? m_dll->entries().getFunctionInfo(index) : nullptr;
}

CString FLUserFunctionManager::getUserFunctionText(uint16_t index) const
{
    initializeIfWaiting();
    if (!m_dll || index >= m_useCounts.size())
        return CString();
    // The result code of the call is not looked at: if the module writes no text the pointer stays
    // null, and takeText makes an empty string of it.
    char16_t* text = nullptr;
    (void)m_dll->entries().loadUFText(index, &text);
    return takeText(m_dll->entries(), text);
}

CString FLUserFunctionManager::getUserFunctionTemplate(uint16_t index) const
{
    initializeIfWaiting();
    if (!m_dll || index >= m_useCounts.size())
        return CString();
    char16_t* text = nullptr;
    (void)m_dll->entries().loadUFTemplate(index, &text);
    return takeText(m_dll->entries(), text);
}

CString FLUserFunctionManager::getUserFunctionModuleName(uint16_t index) const
{
    initializeIfWaiting();
    if (!m_dll || index >= m_useCounts.size())
        return CString();
    char16_t* text = nullptr;
    (void)m_dll->entries().loadUFModuleName(index, &text);
    return takeText(m_dll->entries(), text);
}

uint32_t FLUserFunctionManager::collectUsedFunctions(UFUsedFunctionsInUFLArray& list, bool& usesFunctions) const
{
    // Comes from the formula count and not from the entries found, so it can be true while the
    // list gains nothing.
    usesFunctions = m_formulaCount != 0;
    // A library is in use only where a manager looked up its function,
    // which loaded the module: a waiting manager need not load it to find
    // none.
    if (GetUserFunctionManagerDLL())
        initializeIfWaiting();
    // What the module reports is added first and the recorded functions after it, so for a library
    // known to both the module's names are the ones kept.
    const uint16_t libraries = m_dll ? m_dll->entries().getNInUseUFLs() : 0;
    for (uint16_t n = 0; n < libraries; ++n) {
        UFInUseLibraryInfo info{};
        if (const int32_t code = m_dll->entries().getNthInUseUFLInfo(n, &info))
            return SetFormulaError(UserFunctionErrorId(code), nullptr, 0, 0);
        const CString libraryName(info.libraryName ? info.libraryName : u"");
        // The list is added to, not cleared, and a library that it already has keeps its entry. On
        // an error the entries added up to then remain.
        if (findEntry(list, libraryName) >= 0)
            continue;
        CSStringArray names;
        for (uint16_t f = 0; f < info.functionCount; ++f) {
            if (!names.add(functionNameOfTemplate(CString(info.functionTemplates[f]))))
                return ReportError(Status::MemoryFull);
        }
        if (!addEntry(list, libraryName, names))
            return ReportError(Status::MemoryFull);
    }
    for (int32_t i = 0; i < m_usedFunctions.getSize(); ++i) {
        const UFUsedFunctionsInUFL* recorded = m_usedFunctions.getEntry(i);
        // Recorded libraries without any function name are left out.
        if (recorded->getFunctionNames().getSize() == 0 || findEntry(list, recorded->getLibraryName()) >= 0)
            continue;
        if (!addEntry(list, recorded->getLibraryName(), recorded->getFunctionNames()))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t FLUserFunctionManager::setUsedFunctions(const UFUsedFunctionsInUFLArray& list)
{
    // Copied in full first, so that running out of memory leaves the functions recorded before
    // untouched.
    UFUsedFunctionsInUFLArray copies;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        if (!addEntry(copies, list.getEntry(i)->getLibraryName(), list.getEntry(i)->getFunctionNames()))
            return ReportError(Status::MemoryFull);
    }
    m_usedFunctions.deleteAll();
    m_usedFunctions.swap(copies);
    return 0;
}

// Searches only the functions recorded by setUsedFunctions, so it does not load the module. The
// first library with the name wins, and `libraryName` is left alone when there is none.
bool FLUserFunctionManager::findLibraryOfFunction(const CString& name, CString& libraryName) const
{
    for (int32_t i = 0; i < m_usedFunctions.getSize(); ++i) {
        const UFUsedFunctionsInUFL* entry = m_usedFunctions.getEntry(i);
        const CSStringArray& names = entry->getFunctionNames();
        for (int32_t k = 0; k < names.getSize(); ++k) {
            if (CompareStringsNoCase(names.getAt(k), name) == 0) {
                libraryName = entry->getLibraryName();
                return true;
            }
        }
    }
    return false;
}

uint32_t FLUserFunctionManager::startJob(uint32_t job)
{
    initializeIfWaiting();
    if (!m_dll)
        return 0;
    // States of an earlier job are dropped even if endJob was not called for it.
    m_libraryStates.releaseAll();
    for (uint16_t index = 0; index < m_useCounts.size(); ++index) {
        const UFFunctionInfo* info = m_dll->entries().getFunctionInfo(index);
        // Only libraries that keep state and have a function in use here get an entry. The entries
        // carry just the name, and the bytes are fetched in saveUFLStates.
        if (m_useCounts[index] == 0 || !info || !info->keepsState)
            continue;
        const CString libraryName = getUserFunctionModuleName(index);
        bool known = false;
        // Functions of the same library share one state: if functions 0 and 3 both come from it,
        // the second finds the name and adds nothing.
        for (int32_t i = 0; i < m_libraryStates.getSize() && !known; ++i)
            known = m_libraryStates.stateAt(i)->getLibraryName() == libraryName;
        if (known)
            continue;
        auto* state = new (std::nothrow) FLUFLState(libraryName);
        if (!state || !m_libraryStates.hold(state)) {
            if (state) {
                // The destructor is private and the state has no holder yet, so taking a reference
                // and giving it back is how it is deleted.
                state->addRef();
                state->release();
            }
            return ReportError(Status::MemoryFull);
        }
    }
    // Reached only when all entries could be made, so a memory failure above leaves the job
    // unstarted in the module.
    if (const int32_t code = m_dll->entries().startJob(job))
        return ReportError(UserFunctionErrorId(code));
    return 0;
}

uint32_t FLUserFunctionManager::endJob(uint32_t job)
{
    initializeIfWaiting();
    // Done before the module check, so the states go even when there is no module to tell.
    m_libraryStates.releaseAll();
    if (!m_dll)
        return 0;
    if (const int32_t code = m_dll->entries().endJob(job))
        return ReportError(UserFunctionErrorId(code));
    return 0;
}

uint32_t FLUserFunctionManager::saveUFLStates(uint32_t job, FLUFLStateList& list) const
{
    initializeIfWaiting();
    list.releaseAll();
    // The list startJob made decides which libraries are asked, so outside a job there is nothing
    // to save and the result is an empty list.
    for (int32_t i = 0; m_dll && i < m_libraryStates.getSize(); ++i) {
        const CString& libraryName = m_libraryStates.stateAt(i)->getLibraryName();
        const uint8_t* bytes = nullptr;
        uint32_t size = 0;
        uint32_t status = 0;
        if (const int32_t code = m_dll->entries().saveUFLState(job, libraryName, &bytes, &size))
            status = ReportError(UserFunctionErrorId(code));
        auto* state = status ? nullptr : new (std::nothrow) FLUFLState(libraryName);
        if (!status && !state)
            status = ReportError(Status::MemoryFull);
        // The list takes its reference before the bytes are set. If copying them fails below,
        // releasing the list also frees this state, and only a failed hold needs the explicit
        // release.
        if (!status && !list.hold(state)) {
            state->addRef();
            state->release();
            status = ReportError(Status::MemoryFull);
        }
        // The module's bytes are copied into the state, and an earlier failure skips this step,
        // since `state` may then be null or deleted.
        status = status ? status : state->setStateBytes(bytes, size);
        if (status) {
            // All or nothing: one library that fails empties the list, so a caller does not get
            // part of the states.
            list.releaseAll();
            return status;
        }
    }
    return 0;
}

uint32_t FLUserFunctionManager::restoreUFLStates(uint32_t job, const FLUFLStateList& list) const
{
    initializeIfWaiting();
    for (int32_t i = 0; m_dll && i < list.getSize(); ++i) {
        const FLUFLState* state = list.stateAt(i);
        // Goes through the list in order and stops at the first failure, with the libraries before
        // it already restored.
        if (const int32_t code = m_dll->entries().restoreUFLState(
                job, state->getLibraryName(), state->getStateBytes(), state->getStateSize()))
            return ReportError(UserFunctionErrorId(code));
    }
    return 0;
}

CString FLUserFunctionManager::getLibraryErrorMessage(uint16_t index, int32_t code) const
{
    initializeIfWaiting();
    if (!m_dll)
        return CString();
    // Stays null when the module has no message to give, and the caller then gets an empty string.
    char16_t* message = nullptr;
    (void)m_dll->entries().errorHandler(index, code, &message);
    return takeText(m_dll->entries(), message);
}

int32_t FLUserFunctionManager::getWordsLibraryStatus() const
{
    initializeIfWaiting();
    // Without a module the answer is the same code as for a missing words library.
    return m_dll ? m_dll->entries().getWordsLoadStatus() : UF_WORDS_LIBRARY_NOT_FOUND;
}

bool FLUserFunctionManager::translateNumberToWords(double number, int32_t decimals, int32_t form, CString& words,
    int32_t& code) const
{
    initializeIfWaiting();
    words.Empty();
    // Both results are set before the module is asked, so a caller without a module gets empty
    // words and a code that says why.
    code = UF_WORDS_LIBRARY_NOT_FOUND;
    if (!m_dll)
        return false;
    char16_t* text = nullptr;
    code = m_dll->entries().translateNumberToWords(number, decimals, form, &text);
    // No text means failure whatever the code says, and `code` still passes on the module's
    // answer.
    if (!text)
        return false;
    // The text is taken even with a nonzero code, because it has to be given back to the module.
    // `words` may therefore be filled although the result is false.
    words = takeText(m_dll->entries(), text);
    return code == 0;
}
