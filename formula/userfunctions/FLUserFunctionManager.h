#pragma once
// A formula interface's side of the user function libraries: how many of
// its formulas use each library function, the libraries with state that
// the current job uses, the libraries and functions the report was last
// recorded to use, and the calls into the manager module for lookups,
// function calls, jobs, library states and number-to-words.
//
// Without the manager module (not found, or lacking an entry point) the
// manager knows no function; its status says why, and everything else
// answers as for a machine without libraries.
//
// A formula interface's manager loads the module on its first call that
// needs it (initializeOnFirstUse), not when it is made: opening or
// describing a report whose formulas name no library function maps
// neither the manager module nor its libraries.
#include "formula/types/FLValueType.h"
#include "formula/userfunctions/FLUFLState.h"
#include "platform/mfc/core/CString.h"
#include "report/formulas/UFUsedFunctionsInUFL.h"

#include <atomic>
#include <cstdint>
#include <vector>

class FLFunctionCall;
class FLUserFunctionManagerDLL;
struct UFFunctionInfo;
struct UFSizeRecord;

// The formula value type of a library function's return type (1 to 26);
// false for any other.
bool UserFunctionResultType(uint16_t returnType, FLValueType& type);

class FLUserFunctionManager : public CSObject {
    DECLARE_DYNAMIC(FLUserFunctionManager)
public:
    FLUserFunctionManager();
    // Gives back to the manager module the uses counted here, then
    // terminates it once when it was initialised.
    ~FLUserFunctionManager() override;
    FLUserFunctionManager(const FLUserFunctionManager&) = delete;
    FLUserFunctionManager& operator=(const FLUserFunctionManager&) = delete;

    // Loads the manager module when no instance exists, initialises it with
    // `initValue` and makes one zeroed use count per function. 31685 or
    // 31681 for a module not found or damaged, the mapped error of a failed
    // initialisation, 14594 when the counts cannot be made.
    [[nodiscard]] uint32_t initialize(uint32_t initValue);
    // Keeps `initValue` for the first call that needs the module (a lookup,
    // the functions, their texts and calls, the words library, a job and
    // its library states), which then initialises as initialize does. A
    // load that fails there leaves the current error as it was, as a
    // formula interface's engines pass over it: the manager knows no
    // function and getLoadStatus says why. Nothing for a manager that is
    // initialised or already waits.
    void initializeOnFirstUse(uint32_t initValue);
    bool isLoaded() const { return m_dll != nullptr; }
    // True while initializeOnFirstUse's load has not been made.
    bool waitsForFirstUse() const { return m_waiting.load(std::memory_order_acquire); }
    // 0, or what initialize answered; a waiting manager loads first.
    uint32_t getLoadStatus() const;

    // One formula more or less uses function `index`; the module is told.
    void usingFunction(uint16_t index);
    void notUsingFunction(uint16_t index);
    uint16_t getUseCount(uint16_t index) const;
    // Formulas that use any user function.
    void incrementUseCount();
    void decrementUseCount();
    uint16_t getFormulaCount() const { return m_formulaCount; }

    uint16_t getNUserFunctions() const;
    // True with the function's index when a library gives the name.
    bool lookUpFunction(const CString& name, uint16_t& index) const;
    // None for an index without function.
    const UFFunctionInfo* getFunctionInfo(uint16_t index) const;
    // Empty for an index without function.
    CString getUserFunctionText(uint16_t index) const;
    CString getUserFunctionTemplate(uint16_t index) const;
    CString getUserFunctionModuleName(uint16_t index) const;

    // The libraries in use with the names of their functions in use (from
    // their templates), then the recorded entries of other libraries that
    // name functions; `usesFunctions` tells whether any formula uses one.
    // A waiting manager loads nothing for it when no module is loaded: no
    // library can be in use then.
    [[nodiscard]] uint32_t collectUsedFunctions(UFUsedFunctionsInUFLArray& list, bool& usesFunctions) const;
    // Replaces the recorded entries by copies of `list`'s; 14594 when
    // memory runs out (the old ones stay).
    [[nodiscard]] uint32_t setUsedFunctions(const UFUsedFunctionsInUFLArray& list);
    const UFUsedFunctionsInUFLArray& getUsedFunctions() const { return m_usedFunctions; }
    // The library of the recorded entry that names the function (without
    // case); false when none does.
    bool findLibraryOfFunction(const CString& name, CString& libraryName) const;

    // Job start: the libraries that keep state and have a function in use
    // are collected, once each in function order, then the module is told.
    [[nodiscard]] uint32_t startJob(uint32_t job);
    // Job end: the collected libraries are let go, then the module is told.
    [[nodiscard]] uint32_t endJob(uint32_t job);
    const FLUFLStateList& getLibraryStates() const { return m_libraryStates; }
    // One state per collected library with the bytes the module gives; at
    // the first failure `list` is emptied and its mapped error returned.
    [[nodiscard]] uint32_t saveUFLStates(uint32_t job, FLUFLStateList& list) const;
    // Hands each state's bytes back in order, stopping at the first failure.
    [[nodiscard]] uint32_t restoreUFLStates(uint32_t job, const FLUFLStateList& list) const;

    // The library's message for its code -1 from function `index`; empty
    // without the module.
    CString getLibraryErrorMessage(uint16_t index, int32_t code) const;

    // 0 when the number-to-words library serves; else 31684 (not found) or
    // 31681 (damaged).
    int32_t getWordsLibraryStatus() const;
    // The words of `number` (the true value) by decimals and form; false,
    // with the module's code, when it gives no text.
    bool translateNumberToWords(double number, int32_t decimals, int32_t form, CString& words, int32_t& code) const;

    // Runs the size calculation of function `index` on `request` (a
    // string result's most characters while a formula is compiled); the
    // library's code, or UF_ERROR_WITH_MESSAGE without the module, the
    // function or a size calculation (UserFunctionSizes.cpp).
    int32_t calculateSize(uint16_t index, UFSizeRecord& request) const;

    // Calls library function `index` with the call's arguments and sets
    // its result (1); 0 with the formula error raised: 29331 for a count or
    // kind the description does not take, else the library's code mapped.
    uint16_t callFunction(uint16_t index, FLFunctionCall& call);

    // When no manager module is loaded in the process and a manager waits
    // for its first use, that manager initialises now: what the process's
    // loaded library functions are (IsLoadedUserFunctionName) is asked as
    // when every formula interface loaded the module as it was made.
    static void initializeAWaitingManager();

private:
    // Runs the initialisation initializeOnFirstUse deferred, once; the
    // queries call it too (a manager is never made const).
    void initializeIfWaiting() const;
    // The same, the lock of first uses held.
    void initializeWaiting();
    // What initialize does, but for leaving the waiting managers.
    [[nodiscard]] uint32_t load(uint32_t initValue);
    void leaveWaitingList();

    FLUserFunctionManagerDLL* m_dll = nullptr;
    uint32_t m_loadStatus = 0;
    std::atomic<bool> m_waiting = false;
    uint32_t m_initValue = 0;
    // The waiting managers of the process, linked through these.
    FLUserFunctionManager* m_previousWaiting = nullptr;
    FLUserFunctionManager* m_nextWaiting = nullptr;
    std::vector<uint16_t> m_useCounts;
    uint16_t m_formulaCount = 0;
    FLUFLStateList m_libraryStates;
    UFUsedFunctionsInUFLArray m_usedFunctions;
};
