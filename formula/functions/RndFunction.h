#pragma once
// Rnd([seed]): with no seed or a positive one the next number of the
// evaluator's generator, with 0 the last number again (0 before any),
// with a negative seed the first number after reseeding with it; the
// number (0 to 0.99999988) in hundredths.
#include "formula/functions/FLFunctionCall.h"

class FLRandomNumberGenerator;

uint16_t CallRnd(FLFunctionCall& call, FLRandomNumberGenerator& random);
