/*
 * Splits a paragraph into runs of one script and direction, and works out the order in which runs
 * are shown. ScriptItemize checks arguments and output size around usp::itemize, which gives each
 * UTF-16 unit a bidi level and then a script id, and starts an item wherever either value changes.
 * Levels come first because the script of neutral characters is settled within a stretch of equal
 * level; digit substitution comes last because it overwrites ids already given. ScriptLayout
 * stands apart: it takes the levels of finished runs.
 */
#include "platform/uniscribe/ScriptItemize.h"

#include "platform/uniscribe/DigitSubstitution.h"
#include "platform/uniscribe/ScriptIds.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>

namespace usp {

namespace {

// SCRIPT_STATE keeps the level in 5 bits.
constexpr UBiDiLevel highestLevel = 31;

struct BidiDeleter {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

// Writes levels only on success. ubidi_getLevels returns memory that belongs to the UBiDi object,
// so the values are copied out before that object is closed.
bool bidiLevels(const WCHAR* chars, int32_t count, const SCRIPT_STATE& state, std::vector<UBiDiLevel>& levels)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, BidiDeleter> bidi(ubidi_openSized(count, 0, &status));
    if (U_FAILURE(status) || !bidi)
        return false;
    UBiDiLevel paragraph = static_cast<UBiDiLevel>(state.uBidiLevel);
    std::vector<UBiDiLevel> overrides;
    // The override bit on top of the paragraph level makes ICU take the direction from the level
    // and not from the character: at level 1 even Latin letters run right to left.
    if (state.fOverrideDirection)
        overrides.assign(static_cast<size_t>(count), static_cast<UBiDiLevel>(paragraph | UBIDI_LEVEL_OVERRIDE));
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(chars), count, paragraph,
                  overrides.empty() ? nullptr : overrides.data(), &status);
    const UBiDiLevel* found = U_SUCCESS(status) ? ubidi_getLevels(bidi.get(), &status) : nullptr;
    if (U_FAILURE(status) || !found)
        return false;
    levels.assign(found, found + count);
    // Deeper levels are folded down with their parity kept, because the lowest bit is the
    // direction: 32 becomes 30 and 33 becomes 31.
    for (UBiDiLevel& level : levels)
        if (level > highestLevel)
            level = static_cast<UBiDiLevel>(highestLevel - 1 + (level & 1));
    return true;
}

// ASCII digits and punctuation are not strong, so they leave the context for digit substitution as
// it was.
bool isStrong(UChar32 ch)
{
    UCharDirection direction = u_charDirection(ch);
    return direction == U_LEFT_TO_RIGHT || direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
}

// A failed lookup counts as common, so the character then takes its script from its neighbours.
int32_t scriptOf(UChar32 ch)
{
    UErrorCode status = U_ZERO_ERROR;
    UScriptCode script = uscript_getScript(ch, &status);
    return U_SUCCESS(status) ? script : USCRIPT_COMMON;
}

// The script id of every unit. Common and inherited characters (spaces,
// punctuation, marks) take the script before them within their bidi level
// run, else the first one after them there; a run without any script of its
// own takes the one before it in the text, else the one after.
std::vector<WORD> scriptIds(const WCHAR* chars, int32_t count, const std::vector<UBiDiLevel>& levels)
{
    constexpr int32_t unresolved = -1;
    std::vector<int32_t> scripts(static_cast<size_t>(count), unresolved);
    for (int32_t i = 0; i < count;) {
        int32_t start = i;
        UChar32 ch;
        // U16_NEXT moves i by one or two units, which is why the loop header has no increment and
        // why a script is written to each unit from start to i.
        U16_NEXT(chars, i, count, ch);
        int32_t script = scriptOf(ch);
        if (script != USCRIPT_COMMON && script != USCRIPT_INHERITED)
            for (int32_t unit = start; unit < i; ++unit)
                scripts[static_cast<size_t>(unit)] = script;
    }
    std::vector<int32_t> resolved(scripts);
    int32_t previousInText = unresolved;
    for (int32_t start = 0; start < count;) {
        int32_t end = start;
        while (end < count && levels[static_cast<size_t>(end)] == levels[static_cast<size_t>(start)])
            ++end;
        int32_t previous = unresolved;
        int32_t pending = start;
        // pending is the first unit not yet given a script. In "a, b" at one level the comma and
        // space wait until b is reached, then take the script of a.
        for (int32_t unit = start; unit < end; ++unit) {
            int32_t script = scripts[static_cast<size_t>(unit)];
            if (script == unresolved)
                continue;
            // Leading commons of the run take the run's first script.
            for (int32_t k = pending; k < unit; ++k)
                resolved[static_cast<size_t>(k)] = previous == unresolved ? script : previous;
            previous = script;
            pending = unit + 1;
        }
        // Units after the last script of the level run, such as closing punctuation, keep that
        // script.
        if (previous != unresolved) {
            for (int32_t k = pending; k < end; ++k)
                resolved[static_cast<size_t>(k)] = previous;
            previousInText = previous;
        } else if (previousInText != unresolved) {
            // Digits after Hebrew letters in a right-to-left paragraph form a level run without a
            // script of its own; they take Hebrew here.
            for (int32_t k = start; k < end; ++k)
                resolved[static_cast<size_t>(k)] = previousInText;
        }
        start = end;
    }
    // What is still unresolved stands before the first script of the text, so a backward pass
    // hands it the script that follows. Text without any script, such as "123", becomes common.
    int32_t following = USCRIPT_COMMON;
    for (int32_t i = count - 1; i >= 0; --i) {
        if (resolved[static_cast<size_t>(i)] == unresolved)
            resolved[static_cast<size_t>(i)] = following;
        else
            following = resolved[static_cast<size_t>(i)];
    }
    std::vector<WORD> ids(static_cast<size_t>(count));
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = scriptIdOfUnicodeScript(resolved[i]);
    return ids;
}

// Gives the ASCII digits that show national digits their digit script id.
void substituteDigits(const WCHAR* chars, int32_t count, const SCRIPT_CONTROL& control, const SCRIPT_STATE& state,
                      std::vector<WORD>& ids)
{
    if (!state.fDigitSubstitute)
        return;
    char16_t zero = nativeDigitZero(static_cast<LANGID>(control.uDefaultLanguage));
    WORD digitId = digitScriptId(zero);
    if (digitId == SCRIPT_UNDEFINED)
        return;
    int32_t digitScript = scriptOf(zero);
    // The caller's flag stands in for the strong character that the start of the text does not
    // have.
    bool nativeContext = state.fArabicNumContext != 0;
    for (int32_t i = 0; i < count;) {
        int32_t start = i;
        UChar32 ch;
        U16_NEXT(chars, i, count, ch);
        if (ch >= u'0' && ch <= u'9') {
            // A digit is a single unit, so one id is enough. Without contextual digits the context
            // is ignored.
            if (!control.fContextDigits || nativeContext)
                ids[static_cast<size_t>(start)] = digitId;
        } else if (isStrong(ch)) {
            nativeContext = scriptOf(ch) == digitScript;
        }
    }
}

// The caller's state flags travel with each item, where ScriptShape reads them again; only the
// level is replaced, by the run's own.
SCRIPT_ANALYSIS analysisOf(WORD id, UBiDiLevel level, const SCRIPT_STATE& state)
{
    SCRIPT_ANALYSIS analysis;
    analysis.eScript = id;
    analysis.fRTL = level & 1;
    analysis.fLayoutRTL = level & 1;
    analysis.s = state;
    analysis.s.uBidiLevel = level;
    return analysis;
}

} // namespace

bool itemize(const WCHAR* chars, int32_t count, const SCRIPT_CONTROL* control, const SCRIPT_STATE* state,
             std::vector<SCRIPT_ITEM>& items)
{
    items.clear();
    SCRIPT_STATE paragraphState = state ? *state : SCRIPT_STATE{};
    SCRIPT_CONTROL paragraphControl = control ? *control : SCRIPT_CONTROL{};
    std::vector<UBiDiLevel> levels;
    if (!bidiLevels(chars, count, paragraphState, levels))
        return false;
    std::vector<WORD> ids = scriptIds(chars, count, levels);
    substituteDigits(chars, count, paragraphControl, paragraphState, ids);
    for (int32_t i = 0; i < count; ++i) {
        // Both units of a surrogate pair have the same level and script.
        size_t at = static_cast<size_t>(i);
        // With digit substitution on, "ab12" gives items at 0 and 2, and the closing item below
        // stands at 4.
        if (i == 0 || levels[at] != levels[at - 1] || ids[at] != ids[at - 1])
            items.push_back(SCRIPT_ITEM{i, analysisOf(ids[at], levels[at], paragraphState)});
    }
    // The closing item lets a caller take the length of run i as items[i + 1].iCharPos -
    // items[i].iCharPos, for the last run too.
    items.push_back(SCRIPT_ITEM{count, SCRIPT_ANALYSIS{}});
    return true;
}

} // namespace usp

HRESULT ScriptItemize(const WCHAR* chars, int32_t count, int32_t maxItems, const SCRIPT_CONTROL* control,
                      const SCRIPT_STATE* state, SCRIPT_ITEM* items, int32_t* itemCount)
{
    // Even a single run needs two items, itself and the closing one.
    if (!chars || count <= 0 || maxItems < 2 || !items)
        return E_INVALIDARG;
    std::vector<SCRIPT_ITEM> runs;
    if (!usp::itemize(chars, count, control, state, runs))
        return E_OUTOFMEMORY;
    // The size is checked before anything is written, so the caller's array and count stay
    // untouched when the items do not fit.
    if (runs.size() > static_cast<size_t>(maxItems))
        return E_OUTOFMEMORY;
    std::copy(runs.begin(), runs.end(), items);
    if (itemCount)
        *itemCount = static_cast<int32_t>(runs.size() - 1);
    return S_OK;
}

HRESULT ScriptLayout(int32_t count, const BYTE* levels, int32_t* visualToLogical, int32_t* logicalToVisual)
{
    if (count <= 0 || !levels)
        return E_INVALIDARG;
    // The reordering accepts levels up to one above the deepest embedding.
    std::vector<UBiDiLevel> runLevels(levels, levels + count);
    // ICU leaves the output unwritten when a level is out of range, so larger ones are lowered to
    // the nearest accepted level of the same parity. With a deepest level of 125, 200 becomes 126
    // and 201 becomes 125.
    for (UBiDiLevel& level : runLevels)
        if (level > UBIDI_MAX_EXPLICIT_LEVEL + 1)
            level =
                static_cast<UBiDiLevel>(UBIDI_MAX_EXPLICIT_LEVEL + 1 - ((level ^ (UBIDI_MAX_EXPLICIT_LEVEL + 1)) & 1));
    // The two maps are inverses of each other: levels 1, 2, 2 give visualToLogical 1, 2, 0 and
    // logicalToVisual 2, 0, 1.
    if (visualToLogical)
        ubidi_reorderVisual(runLevels.data(), count, visualToLogical);
    if (logicalToVisual)
        ubidi_reorderLogical(runLevels.data(), count, logicalToVisual);
    return S_OK;
}
