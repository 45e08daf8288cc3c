/*
 * Drives ZlibStream through its life: start in one direction, set input and output, step, and end,
 * after which it may start again. Calls out of that order are expected to answer Error. Compressed
 * results are compared with those of the zlibLevel3 helper, and ZlibMemoryLimit makes allocations
 * fail at chosen points.
 */
#include "foundation/codecs/ZlibStream.h"

#include "tests/foundation/codecs/DeflateTestSupport.h"

#include <gtest/gtest.h>

using namespace deflatetest;

namespace {

TEST(ZlibStreamTest, DeflateStartsOnlyAtLevelsFromMinusOneToNine)
{
    // In zlib, -1 asks for the default level and 0 stores without compressing. With 9 these are
    // the edges of the range.
    for (const int32_t level : {-1, 0, 3, 9}) {
        ZlibStream stream;
        EXPECT_EQ(stream.startDeflate(level), ZlibAnswer::Ok) << level;
        EXPECT_TRUE(stream.isStarted());
        // A started stream is not started again.
        EXPECT_EQ(stream.startDeflate(level), ZlibAnswer::Error) << level;
        EXPECT_EQ(stream.startInflate(), ZlibAnswer::Error) << level;
    }
    for (const int32_t level : {-2, 10, 100}) {
        ZlibStream stream;
        EXPECT_EQ(stream.startDeflate(level), ZlibAnswer::Error) << level;
        EXPECT_FALSE(stream.isStarted());
    }
}

TEST(ZlibStreamTest, StreamsStartAgainAfterTheyEnd)
{
    const Bytes plain = reportLikeBytes(5000);
    ZlibStream stream;
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(stream.startDeflate(3), ZlibAnswer::Ok);
        // More room than the 5000 bytes of input, so one finishing step can reach the end of the
        // stream.
        Bytes out(8000);
        stream.setInput(plain.data(), static_cast<uint32_t>(plain.size()));
        stream.setOutput(out.data(), static_cast<uint32_t>(out.size()));
        ASSERT_EQ(stream.deflateStep(true), ZlibAnswer::StreamEnd);
        EXPECT_EQ(stream.totalInput(), plain.size());
        out.resize(stream.totalOutput());
        EXPECT_EQ(out, zlibLevel3(plain));
        EXPECT_EQ(stream.endDeflate(), ZlibAnswer::Ok);
        EXPECT_FALSE(stream.isStarted());
    }
    EXPECT_EQ(stream.endDeflate(), ZlibAnswer::Error);
}

TEST(ZlibStreamTest, EndingADeflateInTheMiddleOfItsInputIsAnError)
{
    // Random bytes hardly compress, so 100 bytes of output fill up long before the input is used,
    // and the stream is ended while unfinished.
    const Bytes plain = randomBytes(5000);
    ZlibStream stream;
    ASSERT_EQ(stream.startDeflate(3), ZlibAnswer::Ok);
    Bytes out(100);
    stream.setInput(plain.data(), static_cast<uint32_t>(plain.size()));
    stream.setOutput(out.data(), static_cast<uint32_t>(out.size()));
    ASSERT_EQ(stream.deflateStep(false), ZlibAnswer::Ok);
    EXPECT_EQ(stream.endDeflate(), ZlibAnswer::Error);
}

TEST(ZlibStreamTest, InflateAnswersDataErrorForDamageAndNoMemoryWithoutAWindow)
{
    const Bytes body = zlibLevel3(reportLikeBytes(5000));
    // Less room than the content, so that the first step must keep a
    // window to go on from.
    Bytes out(1000);
    struct Case {
        const char* what;
        Bytes input;
        int allowed;
        int32_t answer;
    };
    Bytes badMethod = body;
    // The low four bits of the first byte name the method, which is 8 for deflate. 0x77 gives 7.
    badMethod[0] = 0x77;
    Bytes badCheck = body;
    // The stream ends with the check value of its content, so one flipped bit there leaves the
    // compressed data itself intact.
    badCheck.back() ^= 1;
    // 0xBB has the preset dictionary bit 0x20 set, and 0x78BB = 30907 = 31 * 997 passes the header
    // check, so the dictionary is all there is to refuse.
    const Bytes dictionary = {0x78, 0xBB, 0x00, 0x00, 0x00, 0x01};
    const Case cases[] = {
        {"whole", body, 100, ZlibAnswer::StreamEnd},
        {"method", badMethod, 100, ZlibAnswer::DataError},
        {"check value", badCheck, 100, ZlibAnswer::DataError},
        {"preset dictionary", dictionary, 100, ZlibAnswer::DataError},
        {"no window", body, 1, ZlibAnswer::NoMemory},
    };
    for (const Case& which : cases) {
        ZlibMemoryLimit limit(which.allowed);
        ZlibStream stream;
        ASSERT_EQ(stream.startInflate(), ZlibAnswer::Ok) << which.what;
        stream.setInput(which.input.data(), static_cast<uint32_t>(which.input.size()));
        int32_t answer = ZlibAnswer::Ok;
        // Goes on only while a step filled the whole buffer. Each round overwrites the last, as
        // only the final answer matters.
        do {
            stream.setOutput(out.data(), static_cast<uint32_t>(out.size()));
            answer = stream.inflateStep();
        } while (answer == ZlibAnswer::Ok && stream.availableOutput() == 0);
        EXPECT_EQ(answer, which.answer) << which.what;
    }
    ZlibMemoryLimit none(0);
    ZlibStream stream;
    EXPECT_EQ(stream.startInflate(), ZlibAnswer::NoMemory);
    EXPECT_EQ(stream.startDeflate(3), ZlibAnswer::NoMemory);
    // Both starts failed, so the stream is still unstarted and a step must be refused.
    EXPECT_EQ(stream.inflateStep(), ZlibAnswer::Error);
}

} // namespace
