// The picture files wizard-state writes for a report's pictures: each reads
// back as the same picture, none replaces a file, and the files of a run
// that fails go again.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/ole/CSOleItem.h"
#include "platform/base/Utf.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/EnhMetaFile.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/lumora/report/WizardStatePictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Writes pictures as files through WizardStatePictureFiles and reads them back with
// CSOleItem::readPictureFile to compare format, size and bytes. Originals and written files go
// through this same reader, so a difference comes from the writing. The files of a
// WizardStatePictureFiles object stay only if keep() is called on it; when it is destroyed without
// that, it removes what it wrote and leaves other files alone.
OlePresentation::Picture pictureOfFile(const std::filesystem::path& file)
{
    OlePresentation::Picture picture;
    EXPECT_EQ(CSOleItem::readPictureFile(CString::FromUtf8(file.string()), picture), 0u) << file;
    // Any error the reading left current is dropped here, so that it does not carry over into
    // later calls.
    ClearCurrentError();
    return picture;
}

void expectSamePicture(const OlePresentation::Picture& read, const OlePresentation::Picture& original)
{
    EXPECT_EQ(read.format, original.format);
    EXPECT_EQ(read.width, original.width);
    EXPECT_EQ(read.height, original.height);
    EXPECT_EQ(read.bytes, original.bytes);
}

std::string contentsOf(const std::filesystem::path& file)
{
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string, which differs from the content the caller expects.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A recorded metafile of one filled rectangle, as a file of `folder`.
std::filesystem::path recordedMetafile(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / "recorded.emf";
    // The frame of an enhanced metafile is given in hundredths of a millimetre, so this is 25.4 by
    // 12.7 mm, or one inch by half an inch.
    const RECT frame{0, 0, 2540, 1270};
    HDC recording = CreateEnhMetaFileW(nullptr, FromUtf8(file.string()).c_str(), &frame, nullptr);
    EXPECT_NE(recording, nullptr);
    Rectangle(recording, 10, 10, 60, 40);
    // Closing ends the recording and returns a metafile handle. Deleting that handle frees it but
    // leaves the file on disk, which the caller still reads.
    DeleteEnhMetaFile(CloseEnhMetaFile(recording));
    return file;
}

TEST(WizardStatePicturesTest, EachPictureIsWrittenAsAFileThatReadsBackAsTheSamePicture)
{
    // The recorded metafile gets a folder of its own, apart from the one the picture files are
    // written to.
    TemporaryFolder source;
    TemporaryFolder written;
    struct PictureCase {
        std::filesystem::path file;
        const char* name;
        const char* extension;
    };
    const std::filesystem::path fixtures(LUMORA_IMAGE_FIXTURES);
    // The extension follows the kind of picture and not the source file: both PNG files come out
    // as .bmp, and only the metafile becomes .emf.
    const PictureCase cases[] = {
        {fixtures / "rgb.png", "reportHeader", ".bmp"},
        {fixtures / "palette.png", "group1", ".bmp"},
        {fixtures / "mono.bmp", "details", ".bmp"},
        {recordedMetafile(source.path()), "pageHeaderPicture", ".emf"},
    };
    WizardStatePictureFiles files(written.path().string());
    for (const PictureCase& c : cases) {
        const OlePresentation::Picture original = pictureOfFile(c.file);
        std::string path;
        std::string error;
        ASSERT_TRUE(files.write(original, c.name, path, error)) << c.name << ": " << error;
        // The returned path is expected with links resolved, so the folder is made canonical
        // first; a temporary folder can itself be reached through a link.
        EXPECT_EQ(path, (std::filesystem::canonical(written.path()) / (std::string(c.name) + c.extension)).string());
        expectSamePicture(pictureOfFile(path), original);
    }
    files.keep();
}

TEST(WizardStatePicturesTest, AFileThereAlreadyIsKeptAndTheFilesOfTheRunGo)
{
    TemporaryFolder written;
    const OlePresentation::Picture picture = pictureOfFile(std::filesystem::path(LUMORA_IMAGE_FIXTURES) / "rgb.png");
    {
        // The stream is a temporary that is closed at the end of this statement, so the file has
        // its content on disk before the writer meets it.
        std::ofstream(written.path() / "details.bmp") << "kept";
        WizardStatePictureFiles files(written.path().string());
        std::string path;
        std::string error;
        ASSERT_TRUE(files.write(picture, "reportHeader", path, error)) << error;
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(files.write(picture, "details", path, error));
        EXPECT_NE(error.find("exists already"), std::string::npos) << error;
    }
    // The inner block ended without keep(), so the file that was written successfully is gone,
    // while details.bmp, which the run did not create, still has its old content.
    EXPECT_FALSE(std::filesystem::exists(written.path() / "reportHeader.bmp"));
    EXPECT_EQ(contentsOf(written.path() / "details.bmp"), "kept");
    {
        // The name reportHeader is free again after the first run's removal, so this run can write
        // it, and keep() lets it outlive the block.
        WizardStatePictureFiles files(written.path().string());
        std::string path;
        std::string error;
        ASSERT_TRUE(files.write(picture, "reportHeader", path, error)) << error;
        files.keep();
    }
    EXPECT_TRUE(std::filesystem::exists(written.path() / "reportHeader.bmp"));
}

TEST(WizardStatePicturesTest, APictureNoFileHoldsAndAFolderThatIsNoneAreRefused)
{
    TemporaryFolder written;
    OlePresentation::Picture damaged = pictureOfFile(std::filesystem::path(LUMORA_IMAGE_FIXTURES) / "rgb.png");
    // The picture keeps the format, width and height it was read with while its bytes are cut to
    // 20, so the refusal has to come from looking at the bytes.
    damaged.bytes.resize(20);
    OlePresentation::Picture unknown;
    unknown.format = 2;
    unknown.bytes = {1, 2, 3};
    OlePresentation::Picture emptyMetafile;
    // Here the format is a known one but there are no bytes, unlike the picture above, which has
    // bytes in a format that is refused.
    emptyMetafile.format = OlePresentation::FormatEnhancedMetafile;
    WizardStatePictureFiles files(written.path().string());
    for (const OlePresentation::Picture* picture : {&damaged, &unknown, &emptyMetafile}) {
        std::string path;
        std::string error;
        EXPECT_FALSE(files.write(*picture, "details", path, error)) << picture->format;
        EXPECT_NE(error.find("in a form no picture file holds"), std::string::npos) << error;
    }
    // A refusal must not leave an empty or partial file behind.
    EXPECT_TRUE(std::filesystem::is_empty(written.path()));
    const OlePresentation::Picture picture = pictureOfFile(std::filesystem::path(LUMORA_IMAGE_FIXTURES) / "rgb.png");
    // The folder does not exist, and constructing the object does not report that; the fault comes
    // from the first write.
    WizardStatePictureFiles missing((written.path() / "missing").string());
    std::string path;
    std::string error;
    EXPECT_FALSE(missing.write(picture, "details", path, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

} // namespace
