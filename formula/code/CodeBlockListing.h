#pragma once
// Code blocks as text, for the host's disassembler: read from hexadecimal
// digits and listed one instruction a line.
#include "formula/code/FLCodeBlock.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Pairs of hexadecimal digits, blanks between them allowed, into bytes;
// 29331 for any other character or an odd digit count.
[[nodiscard]] uint32_t ParseHexBytes(std::string_view hex, std::vector<uint8_t>& bytes);

// One line per instruction: offset, opcode number and name, the span as
// start-end, and the operands (texts quoted, refs and flags in hex). Stops
// at the first instruction that cannot be decoded and returns its status
// (29331, recorded at that instruction's offset as span), having listed
// the ones before it.
[[nodiscard]] uint32_t ListCodeBlock(const FLCodeBlock& block, std::string& listing);
