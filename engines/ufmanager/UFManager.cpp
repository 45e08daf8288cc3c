// The manager's entry points over its catalog of libraries. The libraries
// are found when the first formula interface initialises the manager and
// let go when the last one terminates it, or when the host unloads this
// library first. Used from the report's thread only.
#include "engines/ufmanager/UFManagerApi.h"
#include "engines/ufmanager/UFManagerLibraries.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

using namespace ufmanager;

namespace {

constexpr uint32_t ManagerVersion = 0x0A05;
// A library named in a state operation that the manager does not hold.
constexpr int32_t NoSuchLibrary = 6;
// Room for a library's error message and for the words of a number.
constexpr uint32_t MessageCapacity = 1024;
constexpr uint32_t WordsCapacity = 4096;

// The state the entry points share between calls. Texts and bytes handed out as bare pointers live
// here, because the host reads them after the call that gave them has returned.
struct Manager {
    uint32_t initialisations = 0;
    Catalog catalog;
    // What UFManagerGetNthInUseUFLInfo handed out last.
    std::u16string inUseName;
    std::vector<std::u16string> inUseTemplates;
    // Addresses into inUseTemplates, valid only while that vector stays unchanged, so the two are
    // refilled together.
    std::vector<const char16_t*> inUseTemplatePointers;
    // What each library's last save gave, by library.
    std::vector<std::vector<uint8_t>> savedStates;
};

// Made on first use and dropped by the last terminate or, when the host
// unloads this library without terminating, as the library goes. Never by
// a static destructor: a host may terminate the manager from its own
// static destructors, which can run after this library's would.
Manager*& managerSlot()
{
    static Manager* instance = nullptr;
    return instance;
}

// Builds the manager when there is none, so an entry point called before UFManagerInitialize works
// on a catalog without libraries instead of on a null pointer.
Manager& manager()
{
    Manager*& instance = managerSlot();
    if (!instance)
        instance = new Manager;
    return *instance;
}

// Lets go of the libraries and of the manager itself.
void dropManager()
{
    Manager*& instance = managerSlot();
    if (!instance)
        return;
    UnloadLibraries(instance->catalog);
    delete instance;
    // A cleared slot makes a second drop do nothing, as when the library is unloaded after the
    // last terminate, and lets a later initialise start with a new manager.
    instance = nullptr;
}

// Runs when the library is unloaded, and at exit only after the host's
// static destructors, so a terminate from one of those still finds the
// manager.
__attribute__((destructor)) void dropManagerWithLibrary()
{
    dropManager();
}

// Null for an index past the end, which the callers turn into an error code or a null result. The
// address points into the catalog's vector, so it holds only until the libraries are loaded again
// or let go.
const Function* functionAt(uint16_t index)
{
    const std::vector<Function>& functions = manager().catalog.functions;
    return index < functions.size() ? &functions[index] : nullptr;
}

// Needs no range check: LoadLibraries sets function.library to the position of a library it has
// just added, and the two lists are cleared together.
const Library& libraryOf(const Function& function)
{
    return manager().catalog.libraries[function.library];
}

// Copies `text`, terminator included, into a new array that the caller owns and gives back through
// UFManagerFreeString. The nothrow form reports a lack of memory as a code, since some callers run
// outside guarded().
int32_t handOut(const std::u16string& text, char16_t** out)
{
    if (!out)
        return UF_ERROR_WITH_MESSAGE;
    *out = new (std::nothrow) char16_t[text.size() + 1];
    if (!*out)
        return UF_MEMORY_FULL;
    std::memcpy(*out, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return UF_OK;
}

// A null `text` stands for a function index out of range and gives NoSuchLibrary; `*out` is then
// null, so a caller that frees it regardless frees nothing.
int32_t handOutText(const std::u16string* text, char16_t** out)
{
    if (out)
        *out = nullptr;
    return text ? handOut(*text, out) : NoSuchLibrary;
}

// A library's index from its name; -1 for a name it does not hold, and for
// any name with a folder in it.
int32_t libraryNamed(const char16_t* name)
{
    if (!name)
        return -1;
    for (const char16_t* unit = name; *unit; ++unit) {
        if (*unit == u'/' || *unit == u'\\')
            return -1;
    }
    // Names here are file names without their .so, compared without regard to ASCII case: XPLWORDS
    // finds xplwords, while xplwords.so finds nothing.
    const std::vector<Library>& libraries = manager().catalog.libraries;
    for (size_t i = 0; i < libraries.size(); ++i) {
        if (SameNameIgnoringCase(libraries[i].wideName, name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool libraryInUse(size_t library)
{
    for (const Function& function : manager().catalog.functions) {
        if (function.library == library && function.useCount > 0)
            return true;
    }
    return false;
}

// Runs `call` and turns an exception into a result code, because the entry points have C linkage
// and their host need not be able to catch C++ exceptions. A code that `call` returns passes
// through unchanged.
template <typename Call> int32_t guarded(Call&& call)
{
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return UF_MEMORY_FULL;
    } catch (...) {
        return UF_ERROR_WITH_MESSAGE;
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t UFManagerInitialize(uint32_t)
{
    Manager& state = manager();
    if (state.initialisations++ > 0)
        return UF_OK;
    return guarded([&] {
        LoadLibraries(LibraryFolders(), state.catalog);
        // One empty slot per library, in catalog order, so a library's index also finds its saved
        // state.
        state.savedStates.assign(state.catalog.libraries.size(), {});
        return UF_OK;
    });
}

__attribute__((visibility("default"))) void UFManagerTerminate(void)
{
    Manager& state = manager();
    // The test for 0 keeps an unmatched terminate from wrapping the unsigned count. After two
    // initialise calls, the first terminate takes it from 2 to 1 and returns, the second reaches 0
    // and drops the manager.
    if (state.initialisations == 0 || --state.initialisations > 0)
        return;
    dropManager();
}

__attribute__((visibility("default"))) uint32_t UFManagerGetVersion(void)
{
    return ManagerVersion;
}

__attribute__((visibility("default"))) uint16_t UFManagerGetNUserFunctions(void)
{
    return static_cast<uint16_t>(manager().catalog.functions.size());
}

// Answers 1 for found and 0 for not found, unlike the result codes of its neighbours, and leaves
// `*index` alone when nothing matches.
__attribute__((visibility("default"))) int32_t UFManagerLookUpUF(const char16_t* name, uint16_t* index)
{
    if (!name || !index)
        return 0;
    const std::vector<Function>& functions = manager().catalog.functions;
    for (size_t i = 0; i < functions.size(); ++i) {
        if (SameNameIgnoringCase(functions[i].name, name)) {
            *index = static_cast<uint16_t>(i);
            return 1;
        }
    }
    return 0;
}

__attribute__((visibility("default"))) int32_t UFManagerLoadUFText(uint16_t index, char16_t** text)
{
    const Function* function = functionAt(index);
    return handOutText(function ? &function->text : nullptr, text);
}

__attribute__((visibility("default"))) int32_t UFManagerLoadUFModuleName(uint16_t index, char16_t** text)
{
    const Function* function = functionAt(index);
    return handOutText(function ? &libraryOf(*function).wideName : nullptr, text);
}

__attribute__((visibility("default"))) int32_t UFManagerLoadUFTemplate(uint16_t index, char16_t** text)
{
    const Function* function = functionAt(index);
    return handOutText(function ? &function->callTemplate : nullptr, text);
}

__attribute__((visibility("default"))) void UFManagerFreeString(char16_t** text)
{
    if (!text)
        return;
    // Matches the new[] in handOut; the pointer is then nulled, so freeing the same variable twice
    // releases the text once.
    delete[] *text;
    *text = nullptr;
}

__attribute__((visibility("default"))) uint16_t UFManagerGetNInUseUFLs(void)
{
    uint16_t count = 0;
    for (size_t i = 0; i < manager().catalog.libraries.size(); ++i)
        count += libraryInUse(i) ? 1 : 0;
    return count;
}

__attribute__((visibility("default"))) int32_t UFManagerGetNthInUseUFLInfo(uint16_t n, UFInUseLibraryInfo* info)
{
    if (!info)
        return UF_ERROR_WITH_MESSAGE;
    return guarded([&] {
        Manager& state = manager();
        for (size_t library = 0, found = 0; library < state.catalog.libraries.size(); ++library) {
            // `found` moves on only for libraries in use, since the left test ends the condition
            // early. With libraries 0 and 2 in use and n = 1, library 0 raises found to 1, library
            // 1 is passed over and library 2 is the answer.
            if (!libraryInUse(library) || found++ != n)
                continue;
            state.inUseName = state.catalog.libraries[library].wideName;
            state.inUseTemplates.clear();
            for (const Function& function : state.catalog.functions) {
                if (function.library == library && function.useCount > 0)
                    state.inUseTemplates.push_back(function.callTemplate);
            }
            // Addresses are taken only once all the templates are in place: a growing vector moves
            // its strings, which would leave earlier c_str() results dangling.
            state.inUseTemplatePointers.clear();
            for (const std::u16string& each : state.inUseTemplates)
                state.inUseTemplatePointers.push_back(each.c_str());
            info->size = sizeof(UFInUseLibraryInfo);
            info->libraryName = state.inUseName.c_str();
            info->functionCount = static_cast<uint16_t>(state.inUseTemplatePointers.size());
            info->functionTemplates = state.inUseTemplatePointers.data();
            return UF_OK;
        }
        return NoSuchLibrary;
    });
}

// The record lies in the library's own memory, so the caller must not keep it past the last
// terminate.
__attribute__((visibility("default"))) const UFFunctionInfo* UFManagerGetFunctionInfo(uint16_t index)
{
    const Function* function = functionAt(index);
    return function ? &function->description->info : nullptr;
}

// Uses are counted, not flagged, so each call is to be matched by one of
// UFManagerNotUsingFunction.
__attribute__((visibility("default"))) void UFManagerUsingFunction(uint16_t index)
{
    if (index < manager().catalog.functions.size())
        ++manager().catalog.functions[index].useCount;
}

__attribute__((visibility("default"))) void UFManagerNotUsingFunction(uint16_t index)
{
    if (index < manager().catalog.functions.size() && manager().catalog.functions[index].useCount > 0)
        --manager().catalog.functions[index].useCount;
}

__attribute__((visibility("default"))) int32_t UFManagerCallUFEntry(uint16_t index, UFCallRecord* record)
{
    const Function* function = functionAt(index);
    // A record longer than the one known here is accepted, a shorter one is not, since fields the
    // library may touch would lie outside it. The argument count must be exactly the one the
    // library described.
    if (!function || !record || record->size < sizeof(UFCallRecord)
        || record->argumentCount != function->description->info.argumentCount)
        return UF_ERROR_WITH_MESSAGE;
    return guarded([&] { return function->description->call(record); });
}

__attribute__((visibility("default"))) int32_t UFManagerCallUFMemCalc(uint16_t index, UFSizeRecord* record)
{
    const Function* function = functionAt(index);
    if (!function || !record || record->size < sizeof(UFSizeRecord) || !function->description->sizeCalculation)
        return UF_ERROR_WITH_MESSAGE;
    return guarded([&] { return function->description->sizeCalculation(record); });
}

__attribute__((visibility("default"))) int32_t UFManagerStartJob(uint32_t job)
{
    // A failing library does not keep the rest from being told; the first failure is what the
    // caller gets. Codes 0, 3 and 1 in turn give 3.
    int32_t first = UF_OK;
    for (const Library& library : manager().catalog.libraries) {
        if (!library.description->startJob)
            continue;
        const int32_t code = guarded([&] { return library.description->startJob(job); });
        first = first != UF_OK ? first : code;
    }
    return first;
}

__attribute__((visibility("default"))) int32_t UFManagerEndJob(uint32_t job)
{
    // As at the start of a job, one library's failure does not hide the job's end from the rest.
    int32_t first = UF_OK;
    for (const Library& library : manager().catalog.libraries) {
        if (!library.description->endJob)
            continue;
        const int32_t code = guarded([&] { return library.description->endJob(job); });
        first = first != UF_OK ? first : code;
    }
    return first;
}

__attribute__((visibility("default"))) int32_t UFManagerSaveUFLState(uint32_t job, const char16_t* libraryName,
    const uint8_t** bytes, uint32_t* size)
{
    if (!bytes || !size)
        return UF_ERROR_WITH_MESSAGE;
    *bytes = nullptr;
    *size = 0;
    const int32_t index = libraryNamed(libraryName);
    if (index < 0)
        return NoSuchLibrary;
    Manager& state = manager();
    const UFLLibrary* description = state.catalog.libraries[static_cast<size_t>(index)].description;
    if (!description->saveState)
        return UF_OK;
    return guarded([&] {
        const uint8_t* given = nullptr;
        uint32_t givenSize = 0;
        const int32_t code = description->saveState(job, &given, &givenSize);
        if (code != UF_OK)
            return code;
        // The library's bytes last only until its next save, so they are copied into its own slot;
        // saving another library leaves them in place.
        std::vector<uint8_t>& kept = state.savedStates[static_cast<size_t>(index)];
        kept.assign(given, given ? given + givenSize : given);
        *bytes = kept.data();
        *size = static_cast<uint32_t>(kept.size());
        return UF_OK;
    });
}

__attribute__((visibility("default"))) int32_t UFManagerRestoreUFLState(uint32_t job, const char16_t* libraryName,
    const uint8_t* bytes, uint32_t size)
{
    const int32_t index = libraryNamed(libraryName);
    if (index < 0 || (size > 0 && !bytes))
        return NoSuchLibrary;
    const UFLLibrary* description = manager().catalog.libraries[static_cast<size_t>(index)].description;
    if (!description->restoreState)
        return UF_OK;
    return guarded([&] { return description->restoreState(job, bytes, size); });
}

__attribute__((visibility("default"))) int32_t UFManagerErrorHandler(uint16_t index, int32_t code, char16_t** message)
{
    if (message)
        *message = nullptr;
    const Function* function = functionAt(index);
    if (!function || !message)
        return NoSuchLibrary;
    const UFLLibrary* description = libraryOf(*function).description;
    // No handler gives an empty text and UF_OK; the caller still has to free that text.
    if (!description->errorMessage)
        return handOut(std::u16string(), message);
    char buffer[MessageCapacity] = {};
    const int32_t result = guarded([&] {
        // The library counts its own functions from 0: its function 2 may be number 12 in the
        // catalog, so the stored indexInLibrary goes to it.
        return description->errorMessage(function->indexInLibrary, code, buffer, MessageCapacity);
    });
    // Ends the text even when the library filled the whole buffer.
    buffer[MessageCapacity - 1] = 0;
    if (result != UF_OK)
        return result;
    return guarded([&] { return handOut(Utf8ToUtf16(buffer), message); });
}

__attribute__((visibility("default"))) int32_t UFManagerGetRORiVezerDLLLoadStatus(void)
{
    // UF_OK when the words library is loaded with its entry, else the code for a missing or
    // damaged one; set while the libraries load.
    return manager().catalog.wordsStatus;
}

__attribute__((visibility("default"))) int32_t UFManagerTranslateNumberToWordsUnicode(double number,
    int32_t decimals, int32_t form, char16_t** text)
{
    if (text)
        *text = nullptr;
    const Catalog& catalog = manager().catalog;
    // A missing words function gives the status that explains it; a null `text` with the function
    // present gives UF_ERROR_WITH_MESSAGE.
    if (!text || !catalog.numberToWords)
        return catalog.wordsStatus != UF_OK ? catalog.wordsStatus : UF_ERROR_WITH_MESSAGE;
    std::vector<char> buffer;
    return guarded([&] {
        buffer.assign(WordsCapacity, 0);
        const int32_t code = catalog.numberToWords(number, decimals, form, buffer.data(), WordsCapacity);
        buffer.back() = 0;
        if (code != UF_OK)
            return code;
        return handOut(Utf8ToUtf16(buffer.data()), text);
    });
}

} // extern "C"
