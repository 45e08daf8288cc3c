/*
 * Holds the filters a manager applies while it lists a connection's tables: admits decides on each
 * table and isFull ends the listing. The setters store what they are given without checking it,
 * and the meaning of odd values is settled where they are used. The manager hands out the very
 * object it reads, so a change counts from the next listing on, and children already listed stay.
 */
#include "engines/queryengine/common/QEFetchOptions.h"

#include <new>

namespace {

char16_t lowerAscii(char16_t c)
{
    // Only A to Z are folded, by adding 32 ('A' 65 becomes 'a' 97); any other letter has to match
    // exactly.
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

} // namespace

bool MatchesNamePattern(const std::u16string& pattern, const std::u16string& text)
{
    if (pattern.empty())
        return true;
    // The greedy walk with one way back to the last "%": linear in the
    // pattern and the text together, whatever the pattern holds.
    size_t p = 0;
    // Here star is the place of the last "%" met in the pattern, and resume is where the text
    // after that "%" run is currently tried.
    size_t t = 0;
    size_t star = std::u16string::npos;
    size_t resume = 0;
    while (t < text.size()) {
        // Tested before the plain comparison, so that a "%" in the pattern is a wildcard even
        // where the text holds a "%" too. It first stands for an empty run.
        if (p < pattern.size() && pattern[p] == u'%') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && (pattern[p] == u'_' || lowerAscii(pattern[p]) == lowerAscii(text[t]))) {
            ++p;
            ++t;
        } else if (star != std::u16string::npos) {
            // The last "%" takes one more character and the rest of the pattern is tried again.
            // For "a%c" and "abcc" the run grows over "b", then over the first "c", because the
            // pattern had ended with text left over, and the final "c" matches.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // With the text used up, what is left of the pattern may only be "%", each an empty run: "ab%"
    // matches "ab", but "ab_" does not.
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

QEFetchOptions* QEFetchOptions::create()
{
    return new (std::nothrow) QEFetchOptions;
}

HRESULT QEFetchOptions::getIncludes(LONG* includes)
{
    return HandOutNumber(m_includes, includes);
}

HRESULT QEFetchOptions::setIncludes(LONG includes)
{
    m_includes = includes;
    return S_OK;
}

HRESULT QEFetchOptions::getSynonymsAndAliases(VARIANT_BOOL* on)
{
    return HandOutFlag(m_synonymsAndAliases, on);
}

HRESULT QEFetchOptions::setSynonymsAndAliases(VARIANT_BOOL on)
{
    // Any value but VARIANT_FALSE counts as on, not just VARIANT_TRUE.
    m_synonymsAndAliases = on != VARIANT_FALSE;
    return S_OK;
}

HRESULT QEFetchOptions::getMaximumTables(LONG* most)
{
    return HandOutNumber(m_maximumTables, most);
}

HRESULT QEFetchOptions::setMaximumTables(LONG most)
{
    m_maximumTables = most;
    return S_OK;
}

HRESULT QEFetchOptions::getTableNamePattern(BSTR* pattern)
{
    return HandOutText(m_tablePattern, pattern);
}

HRESULT QEFetchOptions::setTableNamePattern(LPCOLESTR pattern)
{
    m_tablePattern = TextOf(pattern);
    return S_OK;
}

HRESULT QEFetchOptions::getOwnerNamePattern(BSTR* pattern)
{
    return HandOutText(m_ownerPattern, pattern);
}

HRESULT QEFetchOptions::setOwnerNamePattern(LPCOLESTR pattern)
{
    m_ownerPattern = TextOf(pattern);
    return S_OK;
}

bool QEFetchOptions::admits(LONG kind, const std::u16string& name, const std::u16string& owner) const
{
    // The kind is checked first, then both patterns must match. Kind 4 is let in by either of two
    // settings, kind 6 by the flag alone and kind 7 by none. Kind 1 and any unknown number fall to
    // the default and count as base tables.
    bool included = false;
    switch (kind) {
    case 2:
        included = (m_includes & QEFetchViews) != 0;
        break;
    case 3:
        included = (m_includes & QEFetchSystemTables) != 0;
        break;
    case 4:
        included = m_synonymsAndAliases || (m_includes & QEFetchSynonyms) != 0;
        break;
    case 5:
        included = (m_includes & QEFetchStoredProcedures) != 0;
        break;
    case 6:
        included = m_synonymsAndAliases;
        break;
    case 7:
        included = true;
        break;
    default:
        included = (m_includes & QEFetchBaseTables) != 0;
        break;
    }
    return included && MatchesNamePattern(m_tablePattern, name) && MatchesNamePattern(m_ownerPattern, owner);
}

bool QEFetchOptions::isFull(size_t listed) const
{
    // Zero or a negative maximum means no limit, and that test also keeps a negative number from
    // the cast, which would make it huge. With a maximum of 5, four listed tables leave room and
    // five are full.
    return m_maximumTables > 0 && listed >= static_cast<size_t>(m_maximumTables);
}
