/*
 * Converts text between code pages and UTF-16 and answers questions about code pages. Both
 * conversions run the same course: resolve the code page alias, check flags and arguments, convert
 * into a local string, and let deliver measure or copy the result. UTF-8 goes through ICU's string
 * functions, plain ASCII text in suitable code pages is widened or narrowed directly, and the rest
 * needs an ICU converter opened for that one call. The callbacks set on that converter decide what
 * stands in for characters that cannot be converted. Failures return 0 or FALSE, and the
 * conversions also set the last error.
 */
#include "platform/nls/CodePages.h"

#include "platform/nls/NlsErrors.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

namespace {

constexpr UINT ansiCodePage = 1252;
constexpr UINT oemCodePage = 437;
constexpr UINT macintoshCodePage = 10000;
constexpr char16_t replacement = 0xFFFD;

struct CodePageName {
    UINT codePage;
    const char* icuName;
};

// A code page without a row is refused by the conversions, except UTF-8, which they handle apart
// from this table.
constexpr CodePageName codePageNames[] = {
    {437, "ibm-437"},       {720, "ibm-720"},       {737, "ibm-737"},       {775, "ibm-775"},
    {850, "ibm-850"},       {852, "ibm-852"},       {855, "ibm-855"},       {857, "ibm-857"},
    {858, "ibm-858"},       {860, "ibm-860"},       {861, "ibm-861"},       {862, "ibm-862"},
    {863, "ibm-863"},       {864, "ibm-864"},       {865, "ibm-865"},       {866, "ibm-866"},
    {869, "ibm-869"},       {874, "windows-874"},   {932, "windows-932"},   {936, "windows-936"},
    {949, "windows-949"},   {950, "windows-950"},   {1250, "windows-1250"}, {1251, "windows-1251"},
    {1252, "windows-1252"}, {1253, "windows-1253"}, {1254, "windows-1254"}, {1255, "windows-1255"},
    {1256, "windows-1256"}, {1257, "windows-1257"}, {1258, "windows-1258"}, {10000, "macintosh"},
    {20127, "US-ASCII"},    {20866, "KOI8-R"},      {21866, "KOI8-U"},      {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"},  {28593, "ISO-8859-3"},  {28594, "ISO-8859-4"},  {28595, "ISO-8859-5"},
    {28596, "ISO-8859-6"},  {28597, "ISO-8859-7"},  {28598, "ISO-8859-8"},  {28599, "ISO-8859-9"},
    {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"}, {50220, "ISO-2022-JP"}, {51932, "EUC-JP"},
    {51949, "EUC-KR"},      {54936, "GB18030"},
};

// Turns the aliases into real code page numbers; other numbers pass through unchecked, for
// icuNameOf to accept or not. The conversions call this first, so that an alias gets the same flag
// rules as the page it stands for.
UINT resolveCodePage(UINT codePage)
{
    switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP:
        return GetACP();
    case CP_OEMCP:
        return GetOEMCP();
    case CP_MACCP:
        return macintoshCodePage;
    default:
        return codePage;
    }
}

const char* icuNameOf(UINT codePage)
{
    for (const CodePageName& entry : codePageNames)
        if (entry.codePage == codePage)
            return entry.icuName;
    return nullptr;
}

// The code pages whose bytes below 0x80 are ASCII's, byte for unit, in
// ICU's tables too (the IBM PC pages swap some control characters): an
// all-ASCII text converts without opening a converter and loading its data.
bool keepsAscii(UINT codePage)
{
    return (codePage >= 1250 && codePage <= 1258) || codePage == 20127 || (codePage >= 28591 && codePage <= 28605);
}

// Copies the text unit for unit if it is all ASCII, else returns false and leaves converted
// untouched, ready for the slower path.
template <typename From, typename To> bool convertAscii(const From* source, size_t length, To& converted)
{
    for (size_t i = 0; i < length; ++i)
        if (static_cast<std::make_unsigned_t<From>>(source[i]) >= 0x80)
            return false;
    converted.assign(source, source + length);
    return true;
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Returns an empty pointer when ICU cannot open the converter, so callers test the pointer and
// need no status.
Converter openConverter(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    return U_FAILURE(status) ? Converter() : std::move(converter);
}

// Writes U+FFFD for bytes that cannot be converted. Clearing the status tells ICU that the error
// is dealt with, and the conversion goes on.
void U_CALLCONV substituteReplacement(const void*, UConverterToUnicodeArgs* arguments, const char*, int32_t,
                                      UConverterCallbackReason reason, UErrorCode* status)
{
    // ICU also calls this when a converter is reset, closed or cloned. Those reasons come after
    // UCNV_IRREGULAR, and nothing may be written for them.
    if (reason > UCNV_IRREGULAR)
        return;
    *status = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(arguments, &replacement, 1, 0, status);
}

// Shared between WideCharToMultiByte and its callback: bytes and length go in, and used comes back
// true once the substitute has been written.
struct DefaultCharacter {
    char bytes[2];
    int32_t length;
    bool used;
};

void U_CALLCONV substituteDefault(const void* context, UConverterFromUnicodeArgs* arguments, const UChar*, int32_t,
                                  UChar32, UConverterCallbackReason reason, UErrorCode* status)
{
    // This also guards the context. In WideCharToMultiByte the converter is declared before the
    // substitute and so is closed after the substitute's lifetime has ended; the closing call must
    // return before it touches the context.
    if (reason > UCNV_IRREGULAR)
        return;
    // ICU hands the context over as const, but the object behind it is a plain local variable, so
    // writing to it is allowed.
    auto* substitute = static_cast<DefaultCharacter*>(const_cast<void*>(context));
    substitute->used = true;
    *status = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(arguments, substitute->bytes, substitute->length, 0, status);
}

// A negative source count is accepted, as it means terminated text. A null destination is accepted
// only with a size of 0, the query for the length.
bool badArguments(const void* source, int sourceCount, const void* destination, int destinationCount)
{
    return !source || sourceCount == 0 || destinationCount < 0 || (destinationCount > 0 && !destination);
}

// Tells text that does not fit the code page from other failures, so that MultiByteToWideChar can
// report ERROR_NO_UNICODE_TRANSLATION for it.
bool isConversionError(UErrorCode status)
{
    return status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND || status == U_TRUNCATED_CHAR_FOUND ||
        status == U_ILLEGAL_ESCAPE_SEQUENCE || status == U_UNSUPPORTED_ESCAPE_SEQUENCE;
}

int fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

// Hands a converted text to the caller: its length when only that is asked,
// else the copy when it fits.
template <typename Text, typename Unit> int deliver(const Text& converted, Unit* destination, int destinationCount)
{
    if (converted.size() > static_cast<size_t>(INT_MAX))
        return fail(nls::errorInvalidParameter);
    int needed = static_cast<int>(converted.size());
    if (destinationCount == 0)
        return needed;
    // A short buffer is left untouched; no partial text is written. Sizes count units, not bytes,
    // and a terminator is included only if the source length covered it.
    if (destinationCount < needed)
        return fail(nls::errorInsufficientBuffer);
    std::memcpy(destination, converted.data(), converted.size() * sizeof(Unit));
    return needed;
}

} // namespace

UINT GetACP()
{
    return ansiCodePage;
}

UINT GetOEMCP()
{
    return oemCodePage;
}

BOOL IsValidCodePage(UINT codePage)
{
    // Aliases are not resolved here, so CP_ACP itself is reported as not valid although the
    // conversions accept it.
    return codePage == CP_UTF8 || icuNameOf(codePage) != nullptr ? TRUE : FALSE;
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar)
{
    // UTF-8 has no row in the name table, so the answer for it is FALSE without opening a
    // converter.
    const char* icuName = icuNameOf(resolveCodePage(codePage));
    if (!icuName)
        return FALSE;
    Converter converter = openConverter(icuName);
    if (!converter)
        return FALSE;
    // Only the table-driven multi-byte converters know lead bytes; the
    // others answer with an error, and then no byte leads.
    UBool starters[256] = {};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_getStarters(converter.get(), starters, &status);
    return U_SUCCESS(status) && starters[testChar] ? TRUE : FALSE;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceCount, LPWSTR destination,
                        int destinationCount)
{
    codePage = resolveCodePage(codePage);
    const char* icuName = icuNameOf(codePage);
    if (codePage != CP_UTF8 && !icuName)
        return fail(nls::errorInvalidParameter);
    // MB_PRECOMPOSED is accepted for the table code pages, where it changes nothing, and refused
    // for UTF-8.
    DWORD allowed = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : MB_ERR_INVALID_CHARS | MB_PRECOMPOSED;
    if (flags & ~allowed)
        return fail(ERROR_INVALID_FLAGS);
    if (badArguments(source, sourceCount, destination, destinationCount))
        return fail(nls::errorInvalidParameter);
    // A negative count takes in the terminator, which is then converted and counted like any other
    // character: "abc" gives 4.
    size_t length = sourceCount < 0 ? std::strlen(source) + 1 : static_cast<size_t>(sourceCount);
    if (length > static_cast<size_t>(INT32_MAX))
        return fail(nls::errorInvalidParameter);
    auto sourceLength = static_cast<int32_t>(length);
    bool strict = flags & MB_ERR_INVALID_CHARS;
    std::u16string converted;

    if (codePage == CP_UTF8) {
        // A UTF-8 text never has more UTF-16 units than bytes.
        converted.resize(length);
        int32_t convertedLength = 0;
        int32_t substitutions = 0;
        UErrorCode status = U_ZERO_ERROR;
        // Ill-formed sequences become U+FFFD and are counted. Strict mode converts in the same way
        // and then fails if the count is not 0.
        u_strFromUTF8WithSub(converted.data(), sourceLength, &convertedLength, source, sourceLength, replacement,
                             &substitutions, &status);
        if (U_FAILURE(status))
            return fail(nls::errorInvalidParameter);
        if (strict && substitutions > 0)
            return fail(ERROR_NO_UNICODE_TRANSLATION);
        // Cuts off the unused room: the three bytes of "€" reserved three units but give only one.
        converted.resize(static_cast<size_t>(convertedLength));
        return deliver(converted, destination, destinationCount);
    }

    if (keepsAscii(codePage) && convertAscii(source, length, converted))
        return deliver(converted, destination, destinationCount);
    Converter converter = openConverter(icuName);
    if (!converter)
        return fail(nls::errorInvalidParameter);
    UErrorCode status = U_ZERO_ERROR;
    // The stop callback leaves the error in the status at the first bad sequence, while the other
    // one replaces it and carries on.
    if (strict)
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    else
        ucnv_setToUCallBack(converter.get(), substituteReplacement, nullptr, nullptr, nullptr, &status);
    // The first pass has no buffer and only measures. ICU reports the length together with
    // U_BUFFER_OVERFLOW_ERROR, which has to be cleared, since ICU functions do nothing when called
    // with a failed status.
    int32_t convertedLength = ucnv_toUChars(converter.get(), nullptr, 0, source, sourceLength, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING)
        status = U_ZERO_ERROR;
    if (U_SUCCESS(status) && convertedLength > 0) {
        converted.resize(static_cast<size_t>(convertedLength));
        // The buffer has exactly the measured size, with no room for a terminator of ICU's own, so
        // the warning about a missing one is expected.
        ucnv_toUChars(converter.get(), converted.data(), convertedLength, source, sourceLength, &status);
        if (status == U_STRING_NOT_TERMINATED_WARNING)
            status = U_ZERO_ERROR;
    }
    // This test must come before the general one, because conversion errors are failures too and
    // would otherwise be reported as an invalid parameter.
    if (isConversionError(status))
        return fail(ERROR_NO_UNICODE_TRANSLATION);
    if (U_FAILURE(status))
        return fail(nls::errorInvalidParameter);
    return deliver(converted, destination, destinationCount);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceCount, LPSTR destination,
                        int destinationCount, LPCSTR defaultChar, BOOL* usedDefault)
{
    codePage = resolveCodePage(codePage);
    const char* icuName = icuNameOf(codePage);
    if (codePage != CP_UTF8 && !icuName)
        return fail(nls::errorInvalidParameter);
    DWORD allowed = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    if (flags & ~allowed)
        return fail(ERROR_INVALID_FLAGS);
    // UTF-8 takes neither a default character nor a place for the used flag; passing either one is
    // an error.
    if (badArguments(source, sourceCount, destination, destinationCount) ||
        (codePage == CP_UTF8 && (defaultChar || usedDefault)))
        return fail(nls::errorInvalidParameter);
    size_t length = sourceCount < 0 ? std::char_traits<char16_t>::length(source) + 1 : static_cast<size_t>(sourceCount);
    // The UTF-8 form of a unit takes up to three bytes.
    if (length > static_cast<size_t>(INT32_MAX / 3))
        return fail(nls::errorInvalidParameter);
    auto sourceLength = static_cast<int32_t>(length);
    std::string converted;

    if (codePage == CP_UTF8) {
        // Reserves for the worst case, so one pass is enough. "€" is one unit and takes three
        // bytes; a surrogate pair is two units and takes four of its six. The limit above keeps
        // this product within int32_t.
        converted.resize(length * 3);
        int32_t convertedLength = 0;
        int32_t substitutions = 0;
        UErrorCode status = U_ZERO_ERROR;
        // An unpaired surrogate is written as U+FFFD and counted, and the count makes the call
        // fail if WC_ERR_INVALID_CHARS is set.
        u_strToUTF8WithSub(converted.data(), static_cast<int32_t>(converted.size()), &convertedLength, source,
                           sourceLength, replacement, &substitutions, &status);
        if (status == U_STRING_NOT_TERMINATED_WARNING)
            status = U_ZERO_ERROR;
        if (U_FAILURE(status))
            return fail(nls::errorInvalidParameter);
        if ((flags & WC_ERR_INVALID_CHARS) && substitutions > 0)
            return fail(ERROR_NO_UNICODE_TRANSLATION);
        converted.resize(static_cast<size_t>(convertedLength));
        return deliver(converted, destination, destinationCount);
    }

    if (keepsAscii(codePage) && convertAscii(source, length, converted)) {
        // ASCII text never needs the default character, but the caller's flag must still be set on
        // this path.
        if (usedDefault)
            *usedDefault = FALSE;
        return deliver(converted, destination, destinationCount);
    }
    Converter converter = openConverter(icuName);
    if (!converter)
        return fail(nls::errorInvalidParameter);
    DefaultCharacter substitute = {{'?', 0}, 1, false};
    // A null or empty default string leaves "?" in place. Reading the second byte is within bounds
    // because the first is not the terminator. If it is not 0, both bytes form one double-byte
    // character.
    if (defaultChar && defaultChar[0] != 0) {
        substitute.bytes[0] = defaultChar[0];
        substitute.bytes[1] = defaultChar[1];
        substitute.length = defaultChar[1] != 0 ? 2 : 1;
    }
    UErrorCode status = U_ZERO_ERROR;
    // With fallback on, ICU may use the approximate mappings in its tables; WC_NO_BEST_FIT_CHARS
    // turns them off, and such characters then go to the callback.
    ucnv_setFallback(converter.get(), (flags & WC_NO_BEST_FIT_CHARS) ? false : true);
    ucnv_setFromUCallBack(converter.get(), substituteDefault, &substitute, nullptr, nullptr, &status);
    // Measures first and then converts, as in MultiByteToWideChar. The callback runs in both
    // passes, so the measured length already includes the substitutes.
    int32_t convertedLength = ucnv_fromUChars(converter.get(), nullptr, 0, source, sourceLength, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING)
        status = U_ZERO_ERROR;
    if (U_SUCCESS(status) && convertedLength > 0) {
        converted.resize(static_cast<size_t>(convertedLength));
        ucnv_fromUChars(converter.get(), converted.data(), convertedLength, source, sourceLength, &status);
        if (status == U_STRING_NOT_TERMINATED_WARNING)
            status = U_ZERO_ERROR;
    }
    if (U_FAILURE(status))
        return fail(nls::errorInvalidParameter);
    // Set before deliver, so the caller learns it even when only asking for the length or when the
    // buffer turns out too short.
    if (usedDefault)
        *usedDefault = substitute.used ? TRUE : FALSE;
    return deliver(converted, destination, destinationCount);
}
