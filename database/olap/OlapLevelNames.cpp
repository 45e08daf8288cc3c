/*
 * Builds and takes apart level field names, and rewrites names and member paths by plain text
 * replacement. Nothing here asks the component, so a result depends on the text alone.
 */
#include "database/olap/OlapLevelNames.h"

namespace {

constexpr const char16_t* LevelSeparator = u", Level ";
constexpr const char16_t* LongSuffix = u" (long)";

// The run of decimal digits at the end of `text`, 0 when there is none.
int16_t trailingNumber(const CString& text)
{
    int start = text.GetLength();
    while (start > 0 && text[start - 1] >= u'0' && text[start - 1] <= u'9')
        --start;
    int32_t value = 0;
    for (int i = start; i < text.GetLength(); ++i) {
        value = value * 10 + (text[i] - u'0');
        // Tested after each digit, so `value` never exceeds 32767 * 10 + 9 = 327679 and cannot
        // overflow.
        if (value > INT16_MAX)
            return INT16_MAX;
    }
    return static_cast<int16_t>(value);
}

} // namespace

void BuildLevelFieldName(const CString& dimension, int16_t level, CString& name, bool longForm)
{
    name = dimension;
    if (level < 0)
        return;
    name += LevelSeparator;
    name += CString::FromUtf8(std::to_string(level));
    if (longForm)
        name += LongSuffix;
}

void ParseLevelFieldName(const CString& name, CString& dimension, int16_t& level, bool& longForm)
{
    longForm = false;
    CString working = name;
    const int comma = name.Find(u',');
    if (comma >= 0) {
        dimension = name.Left(comma);
        // The search starts at the comma, so a " (long)" inside the dimension's own name is
        // ignored.
        const int suffix = name.Find(LongSuffix, comma);
        if (suffix >= 0) {
            longForm = true;
            // The suffix has to go before the level is read: "Time, Level 3 (long)" ends in ")"
            // and would give 0.
            working = name.Left(suffix);
        }
    }
    level = trailingNumber(working);
}

void SplitLevelFieldName(const CString& name, CString& dimension, int16_t& level)
{
    // Without this case "Year2004" would give level 2004 and leave `dimension` unset.
    if (name.Find(u',') < 0) {
        dimension = name;
        level = 0;
        return;
    }
    bool longForm = false;
    ParseLevelFieldName(name, dimension, level, longForm);
}

int16_t GetLevelFromFieldName(const CString& fieldName) { return trailingNumber(fieldName); }

void MakeOlapSafeName(const CString& name, CString& safe)
{
    safe = name;
    // Each character is replaced singly: "Unit Sales (net)" becomes "Unit_Sales__net_".
    for (const char16_t* unsafe : {u" ", u"!", u"(", u")", u"."})
        safe.Replace(unsafe, u"_");
}

void ToOlapMemberPath(const CString& stored, CString& path, bool bracketedDialect)
{
    path = stored;
    if (!bracketedDialect) {
        path.Replace(u"\\\\", u"@");
        return;
    }
    if (!path.IsEmpty() && path[0] == u'\\')
        path = path.Mid(2);
    if (!path.IsEmpty() && path[0] == u'[')
        return;
    // With the leading pair gone, `Time\\2004` becomes `Time].[2004`, and the outer brackets
    // complete it as `[Time].[2004]`.
    path.Replace(u"\\\\", u"].[");
    path = u"[" + path + u"]";
}

void StripOlapPathPrefix(CString& text)
{
    for (int slash = text.Find(u'\\'); slash >= 0; slash = text.Find(u'\\'))
        text = slash + 2 < text.GetLength() ? text.Mid(slash + 2) : CString();
}

void StripOlapNameSuffixes(CString& text)
{
    for (;;) {
        const int dollar = text.Find(u'$', 1);
        if (dollar < 0)
            return;
        const int bracket = text.Find(u']', dollar);
        if (bracket < 0)
            return;
        // Each pass removes one "$", so the loop ends: "[A$x].[B$y]" becomes "[A].[B$y]", then
        // "[A].[B]".
        text = text.Left(dollar) + text.Mid(bracket);
    }
}
