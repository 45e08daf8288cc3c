#pragma once
// Where and how an OLAP cube is reached: a numeric setting, the cube's
// server interface and seven texts, held as system strings so that they go
// to the OLAP server component unchanged. The first text names the server
// kind ("OLE DB", "Hyperion Essbase" ...); the sixth is the connection
// string, the one text that is replaced on its own (after loading, or once
// the server reports the text it connected with).
#include "engines/queryengine/QERef.h"
#include "platform/com/Bstr.h"

#include <array>
#include <cstdint>

class OlapCubeConnection {
public:
    static constexpr size_t TextCount = 7;
    // The text copies are made through `copy` (a test's counting or failing
    // copy); it answers null when the copy cannot be made.
    using TextCopy = BSTR (*)(const OLECHAR* text);

    explicit OlapCubeConnection(TextCopy copy = &SysAllocString) : m_copy(copy) {}
    ~OlapCubeConnection();
    OlapCubeConnection(const OlapCubeConnection&) = delete;
    OlapCubeConnection& operator=(const OlapCubeConnection&) = delete;

    // Empties every member, then stores `value` and `server` and copies the
    // texts (texts[0] is the first; null leaves a text empty). The copies
    // are made in the order 1, 2, 3, 4, 5, 7, 6, so the connection string
    // comes last. False when any copy could not be made; the others are made
    // all the same.
    bool setConnectionTexts(int32_t value, IUnknown* server, const std::array<const OLECHAR*, TextCount>& texts);
    // setConnectionTexts with `other`'s value, interface and texts.
    bool copyConnectionTexts(const OlapCubeConnection& other);
    // Replaces the connection string by a copy of `text` when the copy can
    // be made; false (the old text kept) when it cannot or for no text.
    bool setText6(const OLECHAR* text);
    // Empties the value, the interface and the texts.
    void clear();

    int32_t getValue() const { return m_value; }
    IUnknown* getServer() const { return m_server.get(); }
    // The text `number` (1 to 7); null when it is empty.
    BSTR getText(size_t number) const { return number >= 1 && number <= TextCount ? m_texts[number - 1] : nullptr; }

private:
    TextCopy m_copy;
    int32_t m_value = 0;
    QERef<IUnknown> m_server;
    std::array<BSTR, TextCount> m_texts{};
};
