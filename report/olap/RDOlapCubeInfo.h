#pragma once
// The information of one OLAP cube that an OLAP grid shows: where and how
// it is reached, as a numeric setting, the cube's server interface and
// seven texts held as system strings so that they go to the OLAP server
// component unchanged. The first text names the server kind ("OLE DB",
// "Hyperion Essbase" ...); the sixth is the connection string, the one text
// that is replaced on its own (after loading, or once the server reports
// the text it connected with). The report definition shares one cube
// information among the objects that use the same cube: they count their
// uses, and equal information is found again by isEqual.
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"

#include <array>
#include <cstdint>

class RDOlapCubeInfo {
public:
    static constexpr size_t TextCount = 7;
    // The text copies are made through `copy` (a test's counting or failing
    // copy); it answers null when the copy cannot be made.
    using TextCopy = BSTR (*)(const OLECHAR* text);

    explicit RDOlapCubeInfo(TextCopy copy = &SysAllocString) : m_copy(copy) {}
    ~RDOlapCubeInfo();
    RDOlapCubeInfo(const RDOlapCubeInfo&) = delete;
    RDOlapCubeInfo& operator=(const RDOlapCubeInfo&) = delete;

    // Empties every member, then stores `value` and `server` and copies the
    // texts (texts[0] is the first; null leaves a text empty). The copies
    // are made in the order 1, 2, 3, 4, 5, 7, 6, so the connection string
    // comes last. False when any copy could not be made; the others are made
    // all the same.
    bool setConnectionTexts(int32_t value, IUnknown* server, const std::array<const OLECHAR*, TextCount>& texts);
    // setConnectionTexts with `other`'s value, interface and texts.
    bool copyConnectionTexts(const RDOlapCubeInfo& other);
    // Replaces the connection string by a copy of `text` when the copy can
    // be made; false (the old text kept) when it cannot or for no text.
    bool setText6(const OLECHAR* text);
    // Empties the value, the interface and the texts.
    void clear();

    // The same value and the same seven texts (the server interface is the
    // connection of the moment, not part of what names the cube).
    bool isEqual(const RDOlapCubeInfo& other) const;
    // The server kind, from the first text: an OLE DB for OLAP server when
    // it holds "OLE DB" or "OLEDB for OLAP"; version 8 of one when an "8"
    // follows its first character; an Essbase server when it holds
    // "Hyperion Essbase" and is shorter than 20 characters.
    bool isOleDbForOlap() const;
    bool isOleDbForOlap8() const;
    bool isEssbaseServer() const;

    void addUse() { ++m_useCount; }
    // Never below 0.
    void releaseUse()
    {
        if (m_useCount > 0)
            --m_useCount;
    }
    int32_t getUseCount() const { return m_useCount; }

    int32_t getValue() const { return m_value; }
    IUnknown* getServer() const { return m_server.get(); }
    // The text `number` (1 to 7); null when it is empty.
    BSTR getText(size_t number) const { return number >= 1 && number <= TextCount ? m_texts[number - 1] : nullptr; }

private:
    TextCopy m_copy;
    int32_t m_value = 0;
    ComPtr<IUnknown> m_server;
    std::array<BSTR, TextCount> m_texts{};
    int32_t m_useCount = 0;
};
