#pragma once
// The clipboard forms of report objects and their copy and paste through
// the headless clipboard (platform/user/Clipboard.h). Four formats are
// registered by name:
//   "Lumora Reports Object"            the object's clipboard form
//                                      (RDReportObject::storeLegacy);
//   "Lumora Reports Object Descriptor" 50 bytes, little-endian, packed:
//      0 u16 block size (50); 2, 6 i32 bounds width and height; 10, 14
//      i32 outer bounds width and height; 18, 22 i32 bounds left and top
//      minus the outer bounds'; 26 2 x i32 the copy point in twips; 34 i32
//      baseline offset (0x80000000 none); 38 u16 summary field (field
//      objects) or cross-tab; 40, 42 u16 the analysis values (0, 0xFFFF
//      for other objects); 44 u16 uses the format painter; 46 u16 is a
//      field object; 48 u16 the object type code;
//   "Lumora Repository Object 10.5"    a repository object: u32 count and
//      that many UTF-16 units of its id, u32 unused, u32 repository value,
//      a counted string unused, a counted string of its type name;
//   "Object Descriptor"                the OLE object descriptor: 52 bytes
//      (u32 size, class id, u32 draw aspect, 2 x i32 size and 2 x i32
//      point in HIMETRIC, u32 status, u32 offsets of the full user type
//      name and of the source of copy) and the two terminated strings.
//   "MultiLumoraObjects"               several objects copied together:
//      a legacy archive holding a u16 count, then each object's clipboard
//      form (class and RDReportObject::storeLegacy) in turn;
//   "MultiLumoraObjectDescriptors"     u16 count, then one 50-byte object
//      descriptor per object in archive order; each descriptor's copy
//      point is the object's offset from the top-left corner of the
//      objects copied together.
// Every block read is checked against its real length first: a block too
// short for what it claims counts as absent.
#include "platform/base/Guid.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <map>
#include <vector>

class CSArchive;
class CSMemFile;
class RDReportObject;
class RDSection;

using RDClipboardBlock = std::vector<uint8_t>;

// What is copied or pasted: one block per clipboard format and aspect of
// the object, as a data source offers them and a data object hands them
// out (each format in its one medium, for the whole object: index -1).
// Calls without an aspect mean the content aspect.
class RDClipboardData {
public:
    // The aspects of an object a block can show.
    static constexpr UINT ContentAspect = 1;
    static constexpr UINT ThumbnailAspect = 2;
    static constexpr UINT IconAspect = 4;
    static constexpr UINT DocPrintAspect = 8;

    void setBlock(UINT format, RDClipboardBlock block, UINT aspect = ContentAspect)
    {
        m_blocks[Key{format, aspect}] = std::move(block);
    }
    // None when the format is not offered for the aspect.
    const RDClipboardBlock* getBlock(UINT format, UINT aspect = ContentAspect) const;
    bool offers(UINT format, UINT aspect = ContentAspect) const { return getBlock(format, aspect) != nullptr; }
    // Empties the clipboard and puts every content block on it; false when
    // a block cannot be put. The process's clipboard keeps one block per
    // format and knows no aspects: the blocks of other aspects stay with
    // this data, so only a paste of this data itself sees them.
    bool putOnClipboard() const;
    // The blocks of the six object formats and of the three picture
    // formats (a pasted OLE object's picture, a picture pasted from
    // elsewhere) that the clipboard holds, as content blocks.
    static RDClipboardData fromClipboard();

private:
    struct Key {
        UINT format;
        UINT aspect;
        bool operator<(const Key& other) const
        {
            return format != other.format ? format < other.format : aspect < other.aspect;
        }
    };
    std::map<Key, RDClipboardBlock> m_blocks;
};

namespace RDObjectClipboard {

constexpr size_t DescriptorSize = 50;
// A descriptor block's size word must reach this for the block to be read.
constexpr size_t DescriptorLeastSize = 48;
constexpr size_t OleDescriptorSize = 52;
constexpr UINT ContentAspect = RDClipboardData::ContentAspect;

// The registered format numbers (the same for the whole process).
UINT objectFormat();
UINT descriptorFormat();
UINT repositoryFormat();
UINT oleDescriptorFormat();
UINT multiObjectsFormat();
UINT multiObjectDescriptorsFormat();

// What a descriptor tells of the copied object (twips).
struct ObjectDescriptor {
    SIZE outerSize{0, 0};
    POINT point{0, 0};
    SIZE size{0, 0};
    POINT contentOffset{0, 0};
    int32_t baseline = 0;
    uint16_t summaryOrCrossTab = 0;
    uint16_t analysisValue1 = 0;
    uint16_t analysisValue2 = 0xFFFF;
    uint16_t usesFormatPainter = 0;
    uint16_t isFieldObject = 0;
    uint16_t typeCode = 0;
};

// The 50-byte descriptor of the object; `point` (HIMETRIC) or none.
RDClipboardBlock fillObjectDescriptor(const RDReportObject& object, const POINT* point);
// An OLE object descriptor with the two strings (the full user type name
// stands for an empty source of copy); empty when it cannot be made.
RDClipboardBlock buildOleObjectDescriptor(const CString& sourceOfCopy, const GUID& classId, UINT drawAspect,
    const SIZE& size, const POINT& point, uint32_t status, const CString& fullUserTypeName);
// The descriptor of the object's own format when offered (its size word at
// least 48 and no larger than the block), else what the OLE descriptor
// gives; with neither, zero sizes. The content offset, the baseline and
// is-field-object keep the caller's values when only the OLE descriptor
// is read. Always true.
bool readObjectDescriptor(const RDClipboardData& data, ObjectDescriptor& descriptor);

// The object's clipboard form, then its descriptor and, unless offered
// already, the OLE descriptor; `point` in HIMETRIC or none.
[[nodiscard]] uint32_t copyToDataSource(RDReportObject& object, RDClipboardData& data, const POINT* point);
[[nodiscard]] uint32_t putObjectDescriptors(const RDReportObject& object, RDClipboardData& data, const POINT* point);

// A new object in `section` from the data: the clipboard form when offered,
// else a repository object; 14593 for any other data. A failing read
// deletes what it made and leaves `object` null.
[[nodiscard]] uint32_t pasteObject(const RDClipboardData& data, RDSection* section, RDReportObject*& object);
// Only the clipboard form's format is taken; 14593 for any other.
[[nodiscard]] uint32_t pasteObjectOfFormat(const RDClipboardData& data, UINT format, RDSection* section,
    RDReportObject*& object);
[[nodiscard]] uint32_t pasteLegacyObject(const RDClipboardData& data, RDSection* section, RDReportObject*& object);
// The same from an archive the caller opened (several objects in one).
// The archived class must be that of an installed kind or of a class
// installed for pasting (RDReportObjectKinds.h): any other is refused with
// 14596 before anything is made.
[[nodiscard]] uint32_t createObjectFromLegacyArchive(CSArchive& archive, RDSection* section, RDReportObject*& object,
    const RDClipboardData* source = nullptr);

// Several objects as one copy: the "MultiLumoraObjects" archive and the
// "MultiLumoraObjectDescriptors" block (2 + 50 x count bytes) in `data`,
// in the order given. 14596 for no objects or more than 0xFFFF, else the
// first failing object's status; `data` keeps what it held then.
[[nodiscard]] uint32_t copyObjectsToDataSource(const std::vector<RDReportObject*>& objects, RDClipboardData& data);
// The descriptors of a multi-object copy; false (none) when the block is
// missing or shorter than its count says, or a descriptor's size word is
// not 50.
bool readObjectDescriptors(const RDClipboardData& data, std::vector<ObjectDescriptor>& descriptors);

// Reads the objects of a "MultiLumoraObjects" block one after another. The
// reader works on its own copy of the block.
class MultiObjectReader {
public:
    MultiObjectReader();
    ~MultiObjectReader();
    MultiObjectReader(const MultiObjectReader&) = delete;
    MultiObjectReader& operator=(const MultiObjectReader&) = delete;

    // Opens the block and reads the count; 14593 without the block, the
    // archive's status when the count cannot be read.
    [[nodiscard]] uint32_t open(const RDClipboardData& data);
    uint16_t getCount() const { return m_count; }
    // The next object for `section` (createObjectFromLegacyArchive): 14596
    // past the count or when the reader is not open, else the reader's
    // status. After a failure the reader is closed.
    [[nodiscard]] uint32_t readNext(RDSection* section, RDReportObject*& object);

private:
    void close();

    RDClipboardBlock m_bytes;
    CSMemFile* m_file = nullptr;
    CSArchive* m_archive = nullptr;
    uint16_t m_count = 0;
    uint16_t m_read = 0;
};

// Object `index` of the multi-object block, read for `section`; the
// objects before it are read and destroyed. 14596 past the count.
[[nodiscard]] uint32_t createFromDataObject(const RDClipboardData& data, uint16_t index, RDSection* section,
    RDReportObject*& object);

// The fields of a repository object block.
struct RepositoryBlock {
    CString objectId;
    uint32_t unused = 0;
    uint32_t repositoryValue = 0;
    CString unusedText;
    CString typeName;
};
// False when the block is shorter than its counts say.
bool readRepositoryBlock(const RDClipboardBlock& block, RepositoryBlock& fields);
// A text or picture object linked to the repository object of the block;
// 14596 without a block (or a damaged one) or when the kind is not
// installed, 14593 for another type name.
[[nodiscard]] uint32_t pasteRepositoryObject(const RDClipboardData& data, RDSection* section, RDReportObject*& object);

} // namespace RDObjectClipboard
