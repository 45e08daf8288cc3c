/*
 * Builds formula error records, makes them the thread's current error and reads them back as
 * records or text. SetFormulaError copies the arguments, asks the replaceable allocator for a
 * record in front of the earlier error and falls back to existing records if none can be made. The
 * search and the message builder walk a chain from its head through getCause and pass over records
 * of other classes, so a caller's error is met before its cause.
 */
#include "formula/errors/FLFormulaErrorInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <atomic>
#include <new>
#include <string>

IMPLEMENT_DYNAMIC(FLFormulaErrorInfo, CSErrorInfo)

namespace {

FLFormulaErrorInfo* allocateRecord(uint32_t code, CSErrorInfo* cause, const RDFieldDefinitionInterface* formula,
                                   uint32_t start, uint32_t end, std::vector<FLErrorArgument>&& arguments)
{
    // Without memory for the record this gives null, which SetFormulaError answers with its
    // fallbacks.
    return new (std::nothrow) FLFormulaErrorInfo(code, cause, formula, start, end, std::move(arguments));
}

// Atomic, so that replacing the allocator does not race with a thread that is recording an error.
std::atomic<FormulaErrorAllocator> recordAllocator{allocateRecord};

// Arguments are copied into the record before it is made, so a failure
// to copy them counts as a failure to make the record.
bool keepArguments(std::initializer_list<MessageArgument> arguments, std::vector<FLErrorArgument>& kept)
{
    try {
        kept.reserve(arguments.size());
        for (const MessageArgument& argument : arguments) {
            FLErrorArgument copy;
            copy.isText = argument.isText();
            if (copy.isText)
                copy.text = argument.text();
            else
                copy.number = argument.number();
            kept.push_back(std::move(copy));
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

FLFormulaErrorInfo::FLFormulaErrorInfo(uint32_t code, CSErrorInfo* cause, const RDFieldDefinitionInterface* formula,
                                       uint32_t start, uint32_t end, std::vector<FLErrorArgument> arguments)
    : CSErrorInfo(code, cause, CString()), m_formula(formula),
      m_customFunction(formula && formula->isCustomFunctionField()), m_start(start), m_end(end),
      m_arguments(std::move(arguments))
{
}

CString FLFormulaErrorInfo::getMessage() const
{
    std::vector<MessageArgument> arguments;
    arguments.reserve(m_arguments.size());
    for (const FLErrorArgument& argument : m_arguments) {
        if (argument.isText)
            arguments.emplace_back(argument.text);
        else
            arguments.emplace_back(argument.number);
    }
    // Null here leads to the bare code, so 29313 without a usable string reads "(29313)".
    std::unique_ptr<char16_t[]> text = LoadFormattedMessage(m_code, MessageArguments(arguments.data(), arguments.size()));
    if (text)
        return CString(text.get());
    return CString::FromUtf8("(" + std::to_string(m_code) + ")");
}

FLFormulaErrorInfo* AsFormulaErrorInfo(CSErrorInfo* record)
{
    return record && record->IsKindOf(RUNTIME_CLASS(FLFormulaErrorInfo)) ? static_cast<FLFormulaErrorInfo*>(record)
                                                                          : nullptr;
}

uint32_t SetFormulaError(uint32_t id, const RDFieldDefinitionInterface* formula, uint32_t start, uint32_t end,
                         uint32_t previousId, std::initializer_list<MessageArgument> arguments)
{
    if (id == 0)
        return 0;
    // Held in a local reference because it serves twice: as the cause of the new record, and as
    // the current error if that record cannot be made.
    const CSErrorInfoRef previous = previousId ? MakeErrorInfo(previousId) : CSErrorInfoRef();
    std::vector<FLErrorArgument> kept;
    FLFormulaErrorInfo* record = nullptr;
    // A failed copy leaves `record` null, so both kinds of memory failure take the same path
    // below.
    if (keepArguments(arguments, kept))
        record = recordAllocator.load()(id, previous.get(), formula, start, end, std::move(kept));
    if (record)
        (void)SetCurrentError(CSErrorInfoRef(record));
    else if (previous)
        (void)SetCurrentError(previous);
    else
        (void)SetCurrentError(CSErrorInfoRef(StaticErrorRecord(Status::MemoryFull)));
    return id;
}

CSErrorInfoRef FindFormulaErrorInfo(CSErrorInfoRef chain, const RDFieldDefinitionInterface* formula)
{
    CSErrorInfo* deepest = nullptr;
    for (CSErrorInfo* record = chain.get(); record; record = record->getCause()) {
        FLFormulaErrorInfo* info = AsFormulaErrorInfo(record);
        if (!info)
            continue;
        // The match nearest the head wins and ends the search at once.
        if (formula && info->getFormula() == formula)
            return CSErrorInfoRef(info);
        // Overwritten at each formula record, so after the loop it holds the one farthest from the
        // head.
        deepest = info;
    }
    // A formula that was asked for but not found gives an empty reference, not the deepest record.
    return formula ? CSErrorInfoRef() : CSErrorInfoRef(deepest);
}

bool IsCustomFunctionCallErrorInfo(const CSErrorInfo* record)
{
    const FLFormulaErrorInfo* info = AsFormulaErrorInfo(const_cast<CSErrorInfo*>(record));
    return info && info->isCustomFunctionFormula();
}

void GetFormulaErrorMessage(const CSErrorInfoRef& chain, CString& text, const RDFieldDefinitionInterface* formula)
{
    const auto appendLine = [&text](const CSErrorInfo& record) {
        if (!text.IsEmpty())
            text += u"\n";
        text += record.getMessage();
    };
    CSErrorInfo* record = chain.get();
    while (record) {
        const FLFormulaErrorInfo* info = AsFormulaErrorInfo(record);
        // Advanced before the tests, so that `continue` cannot stay on the same record and the
        // inner loop starts right behind `info`.
        record = record->getCause();
        // A null `formula` selects the records that name no formula; unlike in
        // FindFormulaErrorInfo, it does not mean any formula.
        if (!info || info->getFormula() != formula)
            continue;
        appendLine(*info);
        // Moves the outer loop's position too, so a custom-function record printed here is not
        // printed again. A 29358 record of `formula` followed by the function's own error gives
        // two lines, the caller's first.
        while (record && IsCustomFunctionCallErrorInfo(record)) {
            appendLine(*record);
            record = record->getCause();
        }
    }
    (void)ClearCurrentError();
}

void GetFormulaErrorMessageAndRelease(CSErrorInfoRef chain, CString& text, const RDFieldDefinitionInterface* formula)
{
    GetFormulaErrorMessage(chain, text, formula);
}

FLFormulaErrorInfo* FindCurrentFormulaError(uint32_t id)
{
    const CSErrorInfoRef current = GetCurrentError();
    FLFormulaErrorInfo* head = AsFormulaErrorInfo(current.get());
    // Only the head is tested, not its causes. The pointer is borrowed: `current` lets go on
    // return, so it lasts only while something else, such as the thread's current error, holds the
    // record.
    return head && head->getCode() == id ? head : nullptr;
}

FormulaErrorAllocator SetFormulaErrorAllocator(FormulaErrorAllocator allocator)
{
    return recordAllocator.exchange(allocator ? allocator : allocateRecord);
}
