/*
 * Builds chains of OLAP views, in which each view reads from the view below it, and checks what
 * the chain functions make of them. AttachOlapViewSource takes the source first and the view that
 * reads from it second, so the tests link their chains from the bottom up. The other functions are
 * then handed the top view and walk down to the root, whether to find it, store the chain, read it
 * back or clone it. The last test feeds bad XML texts to one view and compares its saved form
 * before and after.
 */
#include "database/olap/OlapViewChain.h"

#include "database/olap/OlapStatus.h"
#include "database/olap/OlapXmlPersistence.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "tests/database/olap/OlapStandInFixture.h"

#include <vector>

namespace {

using olaptest::nameOf;

class OlapViewChainTest : public olaptest::OlapStandInTest {};

VARIANT objectArgument(IUnknown* object)
{
    // The variant borrows the pointer without adding a reference, so the caller keeps the object
    // alive and must not clear the variant. A null object still gives VT_UNKNOWN, with a null
    // pointer inside, and not an empty variant.
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_UNKNOWN;
    value.punkVal = object;
    return value;
}

TEST_F(OlapViewChainTest, TheRootIsTheBottomOfTheChain)
{
    ComPtr<IOlapView> bottom = cubeView();
    ComPtr<IOlapView> middle = newView();
    ComPtr<IOlapView> top = newView();
    ASSERT_EQ(AttachOlapViewSource(bottom.get(), middle.get()), Status::Ok);
    ASSERT_EQ(AttachOlapViewSource(middle.get(), top.get()), Status::Ok);
    struct Case {
        IOlapView* start;
        IOlapView* root;
    };
    // The three starts are two, one and no steps above the root; a view without a view below it is
    // its own root.
    const Case cases[] = {{top.get(), bottom.get()}, {middle.get(), bottom.get()}, {bottom.get(), bottom.get()}};
    for (const Case& c : cases) {
        ComPtr<IOlapView> root;
        EXPECT_EQ(GetRootOlapView(c.start, root), Status::Ok);
        EXPECT_EQ(root.get(), c.root);
    }
    LONG kind = 0;
    top->getSourceKind(&kind);
    EXPECT_EQ(kind, OlapSourceView);
    bottom->getSourceKind(&kind);
    EXPECT_EQ(kind, OlapSourceCube);
    ComPtr<IOlapView> root;
    // A null start is reported as a failure, not as success with an empty root.
    EXPECT_EQ(GetRootOlapView(nullptr, root), OlapStatus::OpenCubeFailed);
}

TEST_F(OlapViewChainTest, AttachingNamesTheRootWithTheNextFreeName)
{
    // A counter of the test's own makes the numbers in the names below predictable.
    OlapViewNameCounter counter;
    // Another document's view already holds the first name.
    ComPtr<IOlapView> other = newView();
    ASSERT_EQ(other->setName(u"lmwViewpoint0"), S_OK);
    EXPECT_EQ(newView()->setName(u"lmwViewpoint0"), E_INVALIDARG);

    ComPtr<IOlapView> bottom = newView();
    ComPtr<IOlapView> top = newView();
    // A chain without a cube yet: the top takes the bottom as its source.
    ASSERT_EQ(AttachOlapViewSource(bottom.get(), top.get(), counter), Status::Ok);
    // Number 0 is taken by the other view, so the counter moves on to 1. The top had no source
    // before this call and was therefore its own root, which is why it is the view that gets the
    // name.
    EXPECT_EQ(nameOf(top.get()), u"lmwViewpoint1");
    // Binding the chain names and binds its root, the bottom view.
    ASSERT_EQ(AttachOlapViewSource(m_cube.get(), top.get(), counter), Status::Ok);
    EXPECT_EQ(nameOf(bottom.get()), u"lmwViewpoint2");
    ComPtr<IUnknown> source;
    ASSERT_EQ(GetOlapItemObject(bottom.get(), source), Status::Ok);
    EXPECT_EQ(source.get(), static_cast<IUnknown*>(m_cube.get()));
    // The top's dimensions come from the cube below.
    ComPtr<IOlapOrientations> orientations;
    ComPtr<IOlapOrientation> rows;
    ComPtr<IOlapDimensionList> dimensions;
    ASSERT_EQ(top->getOrientations(orientations.out()), S_OK);
    VARIANT index;
    VariantInit(&index);
    // The index is passed as a 16-bit integer, so the type and the iVal member have to go
    // together.
    index.vt = VT_I2;
    index.iVal = 2;
    ASSERT_EQ(orientations->getItem(index, rows.out()), S_OK);
    ASSERT_EQ(rows->getDimensions(dimensions.out()), S_OK);
    // The result of getCount is not checked; starting from 0 makes a failed call show up as a
    // wrong count.
    LONG count = 0;
    dimensions->getCount(&count);
    EXPECT_EQ(count, 1);

    EXPECT_EQ(AttachOlapViewSource(nullptr, top.get(), counter), OlapStatus::OpenCubeFailed);
    ClearCurrentError();
    // A view cannot take its data from a view above it; the failure is the
    // component's answer, after the naming.
    EXPECT_EQ(AttachOlapViewSource(top.get(), bottom.get(), counter), OlapStatus::OpenCubeFailed);
    // The bottom was lmwViewpoint2 until now. The refused attach has used up number 3 and leaves
    // the new name in place.
    EXPECT_EQ(nameOf(bottom.get()), u"lmwViewpoint3");
    EXPECT_EQ(bottom->attachSource(objectArgument(nullptr), 2, 2, objectArgument(nullptr), nullptr), E_INVALIDARG);
}

TEST_F(OlapViewChainTest, AChainRoundTripsThroughTheArchive)
{
    ComPtr<IOlapView> bottom = cubeView();
    ComPtr<IOlapView> middle = newView();
    ComPtr<IOlapView> top = newView();
    ASSERT_EQ(AttachOlapViewSource(bottom.get(), middle.get()), Status::Ok);
    ASSERT_EQ(AttachOlapViewSource(middle.get(), top.get()), Status::Ok);
    // The names are listed bottom first because that is the order in which the archive holds the
    // views.
    const std::vector<std::u16string> names = {nameOf(bottom.get()), nameOf(middle.get()), nameOf(top.get())};

    CSMemFile file;
    {
        CSArchive archive(&file, CArchive::store, 4096);
        ASSERT_EQ(WriteOlapViewChain(top.get(), archive), Status::Ok);
        // Closing writes out the archive's buffer, so it has to come before the file is rewound
        // and read.
        archive.Close();
    }
    // The count, then each view's text, the deepest first.
    ASSERT_EQ(file.seekToBegin(), Status::Ok);
    {
        CSArchive archive(&file, CArchive::load, 4096);
        uint16_t count = 0;
        ASSERT_EQ(archive.readWordSafe(count), Status::Ok);
        EXPECT_EQ(count, 3);
        for (const std::u16string& name : names) {
            // Each view is a 16-bit flag followed by its text. The flag starts at 1 so that a read
            // which leaves it untouched fails the check for 0.
            int16_t absent = 1;
            CString xml;
            ASSERT_EQ(archive.readShortSafe(absent), Status::Ok);
            EXPECT_EQ(absent, 0);
            ASSERT_EQ(archive.readStringSafe(xml), Status::Ok);
            EXPECT_NE(xml.str().find(u"name=\"" + name + u"\""), std::u16string::npos) << xml.ToUtf8();
        }
        archive.Abort();
    }
    ASSERT_EQ(file.seekToBegin(), Status::Ok);
    ComPtr<IOlapView> read;
    {
        CSArchive archive(&file, CArchive::load, 4096);
        ASSERT_EQ(ReadOlapViewChain(read, archive), Status::Ok);
        archive.Abort();
    }
    ASSERT_TRUE(read);
    ComPtr<IOlapView> readMiddle;
    ComPtr<IOlapView> readBottom;
    ASSERT_EQ(GetOlapSourceView(read.get(), readMiddle), Status::Ok);
    ASSERT_TRUE(readMiddle);
    ASSERT_EQ(GetOlapSourceView(readMiddle.get(), readBottom), Status::Ok);
    ASSERT_TRUE(readBottom);
    // The cube is not part of the stored chain: the lowest view comes back without a source, and a
    // caller has to attach one before it has data.
    ComPtr<IUnknown> none;
    ASSERT_EQ(GetOlapItemObject(readBottom.get(), none), Status::Ok);
    EXPECT_FALSE(none);
    ComPtr<IOlapView> root;
    ASSERT_EQ(GetRootOlapView(read.get(), root), Status::Ok);
    EXPECT_EQ(root.get(), readBottom.get());

    // A view over the cube alone writes 1 and one text.
    CSMemFile single;
    {
        CSArchive archive(&single, CArchive::store, 4096);
        ASSERT_EQ(WriteOlapViewChain(bottom.get(), archive), Status::Ok);
        archive.Close();
    }
    ASSERT_EQ(single.seekToBegin(), Status::Ok);
    CSArchive archive(&single, CArchive::load, 4096);
    uint16_t count = 0;
    ASSERT_EQ(archive.readWordSafe(count), Status::Ok);
    EXPECT_EQ(count, 1);
    archive.Abort();
}

TEST_F(OlapViewChainTest, ACloneCopiesTheChainOverTheCube)
{
    ComPtr<IOlapView> bottom = cubeView();
    ComPtr<IOlapView> top = newView();
    ASSERT_EQ(AttachOlapViewSource(bottom.get(), top.get()), Status::Ok);
    CString before;
    ASSERT_EQ(SaveOlapObjectXml(top.get(), before), Status::Ok);
    ComPtr<IOlapView> copy;
    // The cube is handed in separately, and the lowest view of the copy is bound to it.
    ASSERT_EQ(CloneOlapViewChain(top.get(), copy, m_cube.get()), Status::Ok);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), top.get());
    ComPtr<IOlapView> copyBottom;
    ASSERT_EQ(GetOlapSourceView(copy.get(), copyBottom), Status::Ok);
    ASSERT_TRUE(copyBottom);
    EXPECT_NE(copyBottom.get(), bottom.get());
    ComPtr<IUnknown> cube;
    ASSERT_EQ(GetOlapItemObject(copyBottom.get(), cube), Status::Ok);
    EXPECT_EQ(cube.get(), static_cast<IUnknown*>(m_cube.get()));
    // The copy's layout is the original's; only its name differs.
    CString after;
    ASSERT_EQ(SaveOlapObjectXml(copy.get(), after), Status::Ok);
    // The view's name stands before the cube attribute, so cutting there leaves only the layout.
    // If the attribute were missing, substr would throw and fail the test instead of comparing two
    // empty texts.
    const auto layoutOf = [](const CString& xml) { return xml.str().substr(xml.str().find(u"cube=")); };
    EXPECT_EQ(layoutOf(after), layoutOf(before));
}

TEST_F(OlapViewChainTest, TextsThatAreNoViewFailToLoadAndChangeNothing)
{
    ComPtr<IOlapView> view = cubeView();
    CString before;
    ASSERT_EQ(SaveOlapObjectXml(view.get(), before), Status::Ok);
    // The texts fail at different depths: a tag that is cut off, a foreign root element, a
    // document type with an external entity, and a well-formed view whose orientation index is 4.
    const char16_t* texts[] = {u"<lmwQueryView name=\"x\"", u"", u"<other/>",
        u"<!DOCTYPE lmwQueryView [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><lmwQueryView name=\"&e;\"/>",
        u"<lmwQueryView><orientation index=\"4\"/></lmwQueryView>"};
    for (const char16_t* text : texts) {
        ClearCurrentError();
        EXPECT_EQ(LoadOlapObjectXml(view.get(), CString(text)), OlapStatus::LoadFailed) << CString(text).ToUtf8();
        CString after;
        // Comparing the whole saved text shows that a load which fails halfway leaves no part of
        // the new text in the view.
        ASSERT_EQ(SaveOlapObjectXml(view.get(), after), Status::Ok);
        EXPECT_EQ(after, before);
    }
    ClearCurrentError();
    EXPECT_EQ(SaveOlapObjectXml(nullptr, before), OlapStatus::SaveFailed);
}

} // namespace
