#pragma once
// The formatter of string-table texts with numbered placeholders:
// "%" + argument number (1-10) + type letter (c, d, l, s); "%%" is "%".
// Arguments are typed: a number for c, d and l, a text for s.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <initializer_list>
#include <memory>
#include <span>

class MessageArgument {
public:
    MessageArgument(int32_t number) : m_isText(false), m_number(number) {}
    MessageArgument(uint32_t number) : m_isText(false), m_number(static_cast<int32_t>(number)) {}
    MessageArgument(int16_t number) : m_isText(false), m_number(number) {}
    MessageArgument(uint16_t number) : m_isText(false), m_number(number) {}
    MessageArgument(char16_t character) : m_isText(false), m_number(character) {}
    MessageArgument(const char16_t* text) : m_isText(true), m_text(text ? text : u"") {}
    MessageArgument(const CString& text) : m_isText(true), m_text(text.GetString()) {}

    bool isText() const { return m_isText; }
    int32_t number() const { return m_number; }
    const char16_t* text() const { return m_text; }

private:
    bool m_isText;
    int32_t m_number = 0;
    const char16_t* m_text = nullptr;
};

using MessageArguments = std::span<const MessageArgument>;

// Formats into `output` (room for `outputSize` characters, terminator
// included); false when the format or the arguments do not fit together.
// The output is always terminated.
bool FormatMessageText(char16_t* output, size_t outputSize, const char16_t* format, MessageArguments arguments);

// String resource `id` (at most 511 characters) formatted into at most 512;
// null when the string is missing or the format fails.
std::unique_ptr<char16_t[]> LoadFormattedMessage(UINT id, MessageArguments arguments);
inline std::unique_ptr<char16_t[]> LoadFormattedMessage(UINT id, std::initializer_list<MessageArgument> arguments = {})
{
    return LoadFormattedMessage(id, MessageArguments(arguments.begin(), arguments.size()));
}
