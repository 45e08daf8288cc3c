#pragma once
// The connection text of the engines: "Name=Value;" pairs, a value in
// braces when it holds ";", "{" or "}" or starts with a space, with "}}"
// for "}" inside the braces. Names and values outside braces are taken
// without the spaces around them.
#include <string>
#include <utility>
#include <vector>

using QEConnectionPairs = std::vector<std::pair<std::u16string, std::u16string>>;

// The pairs of `text` in their order; false for text that is not such pairs
// (a pair without "=" or name, or an unclosed brace).
bool ParseConnectionText(const std::u16string& text, QEConnectionPairs& pairs);

// `value` as the text writes it, in braces when it needs them.
std::u16string ConnectionTextValue(const std::u16string& value);
