#pragma once
// A file's attributes and access rights, read from a file before it is
// replaced and written to its replacement, so that the new file keeps them.
//
// On this platform the attributes are derived from the file's status:
// read-only when nobody may write it, hidden when its name begins with '.',
// directory; the hidden and system bits cannot be changed, so writing them
// leaves the file as it is. The access rights (the discretionary part of
// the security descriptor) are the file's permission bits.
#include <cstdint>
#include <memory>

constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr uint32_t FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// The attributes of the file at `path` (UTF-8); INVALID_FILE_ATTRIBUTES when
// it cannot be reached.
uint32_t FileAttributesOf(const char* path);

class CSFileInfo {
public:
    CSFileInfo() = default;
    virtual ~CSFileInfo() = default;
    CSFileInfo(const CSFileInfo&) = delete;
    CSFileInfo& operator=(const CSFileInfo&) = delete;

    // Reads the file's attributes and access rights: 14531 "File not found."
    // when the file cannot be reached, 14534 "Access denied." when memory
    // for the rights runs out.
    [[nodiscard]] uint32_t read(const char16_t* path);
    // Gives the file the hidden and system bits of the stored attributes
    // (when attributes were read; 14531 when the file does not exist, 14534
    // when they cannot be set) and then the stored access rights (when read;
    // 14534 when they cannot be set, unless the file system has none).
    [[nodiscard]] uint32_t write(const char16_t* path) const;

    uint32_t getAttributes() const { return m_attributes; }
    bool hasSecurity() const { return m_security != nullptr; }

private:
    // The discretionary access part of a file's security.
    struct Security {
        uint32_t permissions;
    };

    uint32_t m_attributes = INVALID_FILE_ATTRIBUTES;
    std::unique_ptr<Security> m_security;
};
