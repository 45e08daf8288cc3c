#include "foundation/text/PathNames.h"

#include "platform/base/Utf.h"
#include "platform/nls/CharNext.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

bool isSeparator(char16_t unit)
{
    return unit == u'/' || unit == u'\\';
}

void clearPart(char16_t* buffer, uint32_t size)
{
    if (buffer && size > 0)
        buffer[0] = 0;
}

// Copies the part into its buffer, cut to the buffer and to `longest` units.
void copyPart(char16_t* buffer, uint32_t size, std::u16string_view part, uint32_t longest)
{
    if (!buffer || size == 0)
        return;
    size_t length = std::min({part.size(), static_cast<size_t>(longest), static_cast<size_t>(size - 1)});
    std::copy_n(part.data(), length, buffer);
    buffer[length] = 0;
}

bool isWellFormedUtf16(std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
        }
    }
    return true;
}

std::optional<std::filesystem::path> normalizedPath(const char16_t* path)
{
    if (!path || *path == 0)
        return std::nullopt;
    std::u16string_view text(path);
    if (!isWellFormedUtf16(text))
        return std::nullopt;
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(ToUtf8(text)), error);
    if (error)
        return std::nullopt;
    full = full.lexically_normal();
    if (!full.has_filename() && full.has_relative_path())
        full = full.parent_path();
    return full;
}

std::optional<std::u16string> normalizedText(const char16_t* path)
{
    std::optional<std::filesystem::path> full = normalizedPath(path);
    if (!full)
        return std::nullopt;
    std::u16string text = FromUtf8(full->native());
    if (text.size() >= NORMALIZED_PATH_SIZE)
        return std::nullopt;
    return text;
}

bool existsQuietly(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error) && !error;
}

} // namespace

uint16_t SplitPath(const char16_t* path, char16_t* drive, uint32_t driveSize, char16_t* directory,
                   uint32_t directorySize, char16_t* name, uint32_t nameSize, char16_t* extension,
                   uint32_t extensionSize)
{
    clearPart(drive, driveSize);
    clearPart(directory, directorySize);
    clearPart(name, nameSize);
    clearPart(extension, extensionSize);
    if (!path)
        return 0;

    uint16_t flags = 0;
    const char16_t* rest = path;
    if (*path != 0) {
        const char16_t* second = CharNextW(path);
        if (*second == u':') {
            rest = second + 1;
            copyPart(drive, driveSize, std::u16string_view(path, static_cast<size_t>(rest - path)),
                     SPLITPATH_MAX_DRIVE);
            flags |= SPLITPATH_DRIVE;
        }
    }

    std::u16string_view remaining(rest);
    size_t lastSeparator = std::u16string_view::npos;
    for (size_t i = 0; i < remaining.size(); ++i)
        if (isSeparator(remaining[i]))
            lastSeparator = i;
    std::u16string_view namePart = remaining;
    if (lastSeparator != std::u16string_view::npos) {
        copyPart(directory, directorySize, remaining.substr(0, lastSeparator + 1), SPLITPATH_MAX_PART);
        flags |= SPLITPATH_DIRECTORY;
        namePart = remaining.substr(lastSeparator + 1);
    }

    if (namePart.find_first_of(u"*?") != std::u16string_view::npos)
        flags |= SPLITPATH_WILDCARD;

    size_t dot = namePart.rfind(u'.');
    if (dot != std::u16string_view::npos) {
        copyPart(name, nameSize, namePart.substr(0, dot), SPLITPATH_MAX_PART);
        copyPart(extension, extensionSize, namePart.substr(dot), SPLITPATH_MAX_PART);
        flags |= SPLITPATH_NAME | SPLITPATH_EXTENSION;
    } else if (!namePart.empty()) {
        copyPart(name, nameSize, namePart, SPLITPATH_MAX_PART);
        flags |= SPLITPATH_NAME;
    }
    return flags;
}

uint16_t SplitPathStrings(const char16_t* path, CSString& drive, CSString& directory, CSString& name,
                          CSString& extension)
{
    char16_t driveBuffer[SPLITPATH_MAX_DRIVE + 1];
    char16_t directoryBuffer[SPLITPATH_MAX_PART + 1];
    char16_t nameBuffer[SPLITPATH_MAX_PART + 1];
    char16_t extensionBuffer[SPLITPATH_MAX_PART + 1];
    uint16_t flags = SplitPath(path, driveBuffer, std::size(driveBuffer), directoryBuffer, std::size(directoryBuffer),
                               nameBuffer, std::size(nameBuffer), extensionBuffer, std::size(extensionBuffer));
    drive = driveBuffer;
    directory = directoryBuffer;
    name = nameBuffer;
    extension = extensionBuffer;
    return flags;
}

bool MakePath(char16_t* buffer, uint32_t size, const char16_t* drive, const char16_t* directory,
              const char16_t* name, const char16_t* extension)
{
    std::u16string path;
    if (drive && *drive) {
        path += drive[0];
        path += u':';
    }
    if (directory && *directory) {
        std::u16string_view folder(directory);
        path += folder;
        if (!isSeparator(folder.back())) {
            size_t used = folder.find_last_of(u"/\\");
            path += used == std::u16string_view::npos ? u'/' : folder[used];
        }
    }
    if (name)
        path += name;
    if (extension && *extension) {
        if (*extension != u'.')
            path += u'.';
        path += extension;
    }
    if (!buffer || path.size() >= size) {
        clearPart(buffer, size);
        return false;
    }
    std::copy(path.begin(), path.end(), buffer);
    buffer[path.size()] = 0;
    return true;
}

void SlashesToBackslashes(char16_t* text)
{
    if (!text)
        return;
    for (char16_t* position = text; *position != 0; position = CharNextW(position))
        if (*position == u'/')
            *position = u'\\';
}

std::unique_ptr<char16_t[]> NormalizePath(const char16_t* path)
{
    std::optional<std::u16string> text = normalizedText(path);
    if (!text)
        return nullptr;
    std::unique_ptr<char16_t[]> copy(new (std::nothrow) char16_t[text->size() + 1]);
    if (!copy)
        return nullptr;
    std::copy(text->begin(), text->end(), copy.get());
    copy[text->size()] = 0;
    return copy;
}

bool SamePath(const char16_t* path1, const char16_t* path2)
{
    std::optional<std::u16string> text1 = normalizedText(path1);
    std::optional<std::u16string> text2 = normalizedText(path2);
    if (!text1 || !text2)
        return path1 && path2 && *path1 != 0 && std::u16string_view(path1) == std::u16string_view(path2);
    std::filesystem::path file1(ToUtf8(*text1));
    std::filesystem::path file2(ToUtf8(*text2));
    if (existsQuietly(file1) && existsQuietly(file2)) {
        std::error_code error;
        bool same = std::filesystem::equivalent(file1, file2, error);
        if (!error)
            return same;
    }
    return *text1 == *text2;
}
