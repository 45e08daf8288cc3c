#pragma once
// Color (alias RGB, id 230): red + 256 x green + 65536 x blue, each
// component a whole number from 0 to 255, else "Number must be between 0
// and 255.".
#include "formula/functions/FLFunctionCall.h"

uint16_t ColorFunction(FLFunctionCall& call);
