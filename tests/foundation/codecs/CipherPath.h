#pragma once
// The two ways an AES cipher runs, for tests that must pass on both: the
// processor's AES instructions and the lookup tables.
#include "foundation/codecs/Rijndael.h"
#include "foundation/codecs/RijndaelInstructions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

enum class CipherPath { Instructions, Tables };

inline const CipherPath cipherPaths[] = {CipherPath::Instructions, CipherPath::Tables};

inline std::string cipherPathName(CipherPath path)
{
    return path == CipherPath::Instructions ? "Instructions" : "Tables";
}

inline void PrintTo(CipherPath path, std::ostream* out)
{
    *out << cipherPathName(path);
}

inline CipherPath pathOf(CipherPath path)
{
    return path;
}

template <typename... Parts>
CipherPath pathOf(const std::tuple<Parts...>& parameter)
{
    return std::get<CipherPath>(parameter);
}

// A test fixture whose ciphers, made after SetUp, run on the path of its
// parameter, a path or a tuple with one; a processor without AES
// instructions skips the tests of that path.
template <typename Parameter = CipherPath>
class CipherPathTest : public testing::TestWithParam<Parameter> {
protected:
    CipherPath path() const { return pathOf(this->GetParam()); }

    void SetUp() override
    {
        if (path() == CipherPath::Instructions && !RijndaelInstructions::processorHasThem())
            GTEST_SKIP() << "this processor has no AES instructions";
        Rijndael::allowProcessorInstructions(path() == CipherPath::Instructions);
    }

    void TearDown() override { Rijndael::allowProcessorInstructions(true); }

    // Whether a cipher runs on the path the test asked for.
    bool onPath(const Rijndael& cipher) const
    {
        return cipher.usesProcessorInstructions() == (path() == CipherPath::Instructions);
    }
};
