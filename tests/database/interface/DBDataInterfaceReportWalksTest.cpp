// What the report's walks learn from its database: the first picture among
// a BLOB field's first hundred values, whether a parameter takes ranges,
// and how many tables the report has.
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "tests/database/verify/ScriptedSqliteReport.h"

#include <string>
#include <vector>

namespace {

// A 1 x 1 pixel, 24-bit BMP file, as a SQL blob literal, and its bytes.
constexpr const char* RedPixelBmp = "424d3a0000000000000036000000280000000100000001000000010018000000000004000000"
                                    "130b0000130b000000000000000000000000ff00";

// Reads two hex digits per byte, so "10ff" gives 16 and 255. An odd last digit is ignored, since
// the loop needs a full pair.
std::vector<uint8_t> bytesOf(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

class ReportWalksOverTheDatabase : public ScriptedSqliteReport {
protected:
    // A photos table whose rows hold, in order, the given SQL values.
    void addPhotos(const std::vector<std::string>& values)
    {
        std::string sql = "CREATE TABLE photos (photo_id INTEGER PRIMARY KEY, picture BLOB);";
        for (size_t index = 0; index < values.size(); ++index)
            sql += "INSERT INTO photos VALUES (" + std::to_string(index + 1) + ", " + values[index] + ");";
        // The rows are written before the connection is made, so the report meets a table that is
        // already complete.
        run(m_database, sql.c_str());
        m_connection = connect(m_database);
        addTable(u"photos");
    }
    std::vector<uint8_t> samplePicture()
    {
        // The vector starts with three bytes, so an empty result proves that the call cleared it
        // and did not just leave it alone.
        std::vector<uint8_t> picture{1, 2, 3};
        EXPECT_EQ(m_document->getReportDefinition()->getSampleBlobValue(useField(u"photos", u"picture"), picture),
            0u);
        return picture;
    }
    // An empty string gives X'', a blob of no bytes, which differs from the NULL that a test
    // writes as plain text.
    static std::string blob(const std::string& hex) { return "X'" + hex + "'"; }
};

TEST_F(ReportWalksOverTheDatabase, TheSamplePictureIsTheFirstValueThatReadsAsOne)
{
    std::string secondPicture = RedPixelBmp;
    // The last eight digits are the one row of pixels: three colour bytes and one of padding.
    // Changing the first six gives another valid picture of the same length, told apart from the
    // first by its pixel alone.
    secondPicture.replace(secondPicture.size() - 8, 6, "00ff00");
    // The first readable picture is the fifth value. The sixth is readable too, so a search that
    // went on to the last match would give the wrong bytes.
    addPhotos({"NULL", blob(""), blob("00112233"), blob("424d0000"), blob(RedPixelBmp), blob(secondPicture)});
    EXPECT_EQ(samplePicture(), bytesOf(RedPixelBmp))
        << "nulls, empty values, other bytes and a cut picture header are passed over";
}

TEST_F(ReportWalksOverTheDatabase, APictureInTheHundredthValueIsFound)
{
    // 99 one-byte values that are no picture put the real one at place 100, the last that is still
    // looked at.
    std::vector<std::string> values(99, blob("00"));
    values.push_back(blob(RedPixelBmp));
    addPhotos(values);
    EXPECT_EQ(samplePicture(), bytesOf(RedPixelBmp));
}

TEST_F(ReportWalksOverTheDatabase, OnlyTheFirstHundredValuesAreLookedAt)
{
    // One more filler than in the test before moves the picture to place 101, just past the limit.
    std::vector<std::string> values(100, blob("00"));
    values.push_back(blob(RedPixelBmp));
    addPhotos(values);
    EXPECT_TRUE(samplePicture().empty());
}

TEST_F(ReportWalksOverTheDatabase, AFieldThatHoldsNoBlobsHasNoSamplePicture)
{
    addTable(u"customers");
    std::vector<uint8_t> picture{1};
    // A field of another type is no error: the call returns 0, and the byte already in the vector
    // is cleared.
    EXPECT_EQ(m_document->getReportDefinition()->getSampleBlobValue(useField(u"customers", u"company"), picture), 0u);
    EXPECT_TRUE(picture.empty());
}

TEST_F(ReportWalksOverTheDatabase, RangeParametersAndTablesAreCounted)
{
    RDReportDefinition* definition = m_document->getReportDefinition();
    // The tables of the report are counted, not those of the database, so the count is 0 until
    // some are added.
    EXPECT_EQ(definition->getNumberOfDatabaseTables(), 0);
    addBothTablesLinked();
    EXPECT_EQ(definition->getNumberOfDatabaseTables(), 2);

    auto* discrete = new RDPromptingVarFieldDefinition(m_fields);
    discrete->setName(u"Region");
    ASSERT_TRUE(m_fields->addField(discrete));
    EXPECT_FALSE(definition->hasRangeParameterField());
    auto* range = new RDPromptingVarFieldDefinition(m_fields);
    range->setName(u"Period");
    // These arguments make the field take ranges; Region, which never gets this call, does not
    // count. One such field is enough for the answer to turn true while Region is still there.
    range->setDiscreteOrRangeKind(0, 1, 0);
    ASSERT_TRUE(m_fields->addField(range));
    EXPECT_TRUE(definition->hasRangeParameterField());
    EXPECT_TRUE(definition->canGroupOnServer()) << "SQLite groups and sums for the report";
}

} // namespace
