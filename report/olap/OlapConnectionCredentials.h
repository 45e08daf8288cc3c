#pragma once
// The one place that knows which items of an OLAP connection text are
// credentials: USR, USER, PASSWORD, PASSWD and PWD, in any case. They are
// stripped from every stored form of a text (report records, clipboard,
// legacy forms) and ignored when two texts are compared.
#include "platform/mfc/core/CString.h"

#include <string_view>
#include <vector>

// `text` without blanks and tabs around it.
std::u16string_view TrimOlapConnectionText(std::u16string_view text);
// An item's value trimmed and without the quotes around it.
std::u16string_view UnquoteOlapConnectionValue(std::u16string_view value);
// Whether `key` (blanks around it ignored) names a credential.
bool IsOlapCredentialKey(std::u16string_view key);
// The "key=value" items of a text, split at ";" outside a quoted value
// ("..." or '...'), empty items kept.
std::vector<std::u16string_view> SplitOlapConnectionItems(std::u16string_view text);
// The text without its credential items and their separators. Other items
// keep their spelling and order; a text that ended in ";" keeps it.
CString StripOlapConnectionCredentials(const CString& text);
