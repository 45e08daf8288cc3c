#pragma once
// Splits a library source into tokens: names, numbers, texts, GUIDs and
// punctuation. `//` and `/* */` are comments.
#include <string>
#include <string_view>

namespace typelibgen {

enum class TokenKind { End, Name, Number, Text, Guid, Punctuation };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;               // a text token without its quotes and escapes
    int line = 1;
};

class TypeLibLexer {
public:
    explicit TypeLibLexer(std::string_view source) : m_source(source) {}

    // The next token; End at the end. Throws SourceError on a character or
    // text that cannot be read.
    Token next();

private:
    void skipBlanksAndComments();
    bool guidAhead() const;
    Token readText();

    std::string_view m_source;
    size_t m_position = 0;
    int m_line = 1;
};

} // namespace typelibgen
