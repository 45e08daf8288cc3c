/*
 * Reads the "{?name}" marks in a command's text and ties them to the parameter descriptions in a
 * list. Lookups go through findParameterByName, so the marks, removals and description transfers
 * share one rule for equal names. Lists hold pointers: copying creates new descriptions, while
 * removal hands the existing one to the caller.
 */
#include "database/parameters/CommandParameterMarks.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextComparison.h"

#include <new>

namespace {

constexpr const char16_t* MarkStart = u"{?";
// "{?" and "}" around a name.
constexpr int MarkCharacters = 3;

// A result of 2 counts as equal. The names match when either comparison, with 0 or with 1 as its
// first argument, gives it.
bool sameName(const CString& left, const CString& right)
{
    return LocaleCompareStrings(0, left.GetString(), left.GetLength(), right.GetString(), right.GetLength()) == 2
        || LocaleCompareStrings(1, left.GetString(), left.GetLength(), right.GetString(), right.GetLength()) == 2;
}

} // namespace

bool hasParameterMark(const CString& text)
{
    return text.Find(MarkStart) >= 0;
}

CString extractParameterName(const CString& mark)
{
    // The search for the next mark starts at 2 to step over the mark's own "{?". In "{?ab}" the
    // "}" is at 4, so two characters from 2 give "ab". In "{?a {?b}" the next mark at 4 comes
    // before the "}" at 7, so the name is empty.
    const int end = mark.Find(u'}');
    const int next = mark.Find(MarkStart, 2);
    return end < 0 || (next >= 0 && next < end) ? CString() : mark.Mid(2, end - 2);
}

int32_t findParameterByName(const CString& name, const PromptParameterValueList& list)
{
    for (int32_t index = 0; index < list.getSize(); ++index)
        if (sameName(list.getValue(index)->name, name))
            return index;
    return -1;
}

PromptParameterValue* removeParameterByName(const CString& name, PromptParameterValueList& list)
{
    const int32_t index = findParameterByName(name, list);
    if (index < 0)
        return nullptr;
    // Fetched before the removal, after which the index no longer stands for this description. The
    // caller now has to delete it.
    PromptParameterValue* value = list.getValue(index);
    list.removeAt(index);
    return value;
}

void deleteAllParameters(PromptParameterValueList& list)
{
    list.deleteAll();
}

PromptParameterValue* copyParameter(const PromptParameterValue& value)
{
    auto* copy = new (std::nothrow) PromptParameterValue;
    if (!copy)
        return nullptr;
    // Running out of memory while duplicating the default value becomes the same null answer as a
    // failed allocation of the description.
    try {
        copy->defaultValue = value.defaultValue;
    } catch (const std::bad_alloc&) {
        delete copy;
        return nullptr;
    }
    copy->name = value.name;
    copy->promptText = value.promptText;
    copy->valueType = value.valueType;
    copy->isParameter = value.isParameter;
    copy->allowsNull = value.allowsNull;
    copy->hasDefault = value.hasDefault;
    copy->inUse = value.inUse;
    copy->defaultText = value.defaultText;
    return copy;
}

uint32_t copyParameterList(const PromptParameterValueList& source, PromptParameterValueList& target)
{
    for (int32_t index = 0; index < source.getSize(); ++index) {
        PromptParameterValue* copy = copyParameter(*source.getValue(index));
        // A copy the list did not take still belongs to this function and is deleted here;
        // deleting null does nothing.
        if (!copy || !target.add(copy)) {
            delete copy;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

void takeParameterDescriptions(const PromptParameterValueList& described, PromptParameterValueList& values)
{
    for (int32_t index = 0; index < values.getSize(); ++index) {
        PromptParameterValue& value = *values.getValue(index);
        const int32_t found = findParameterByName(value.name, described);
        // Without a user's description of that name the engine's own stays as it is.
        if (found < 0)
            continue;
        const PromptParameterValue& description = *described.getValue(found);
        value.promptText = description.promptText;
        value.valueType = description.valueType;
        value.hasDefault = description.hasDefault;
        value.setDefaultText(description.defaultText);
    }
}

void markReferencedParameters(const CString& text, PromptParameterValueList& list)
{
    int position = 0;
    while (position < text.GetLength()) {
        const int mark = text.Find(MarkStart, position);
        if (mark < 0)
            return;
        // Cut so that the mark stands at index 0, as extractParameterName expects.
        const CString name = extractParameterName(text.Mid(mark));
        // Covers an unclosed mark and "{?}" alike. Only the "{?" is skipped, so a mark starting
        // inside the rest is still found.
        if (name.IsEmpty()) {
            position = mark + 2;
            continue;
        }
        const int32_t index = findParameterByName(name, list);
        // Flags are only set here, so one already set stays set even if the text has no such mark.
        if (index >= 0)
            list.getValue(index)->inUse = true;
        // Goes on right after the "}": "{?ab}" at 10 continues at 10 + 2 + 3 = 15.
        position = mark + name.GetLength() + MarkCharacters;
    }
}
