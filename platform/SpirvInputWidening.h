#pragma once
// Stage inputs read at the width their producer writes. Direct3D lets a stage read fewer
// components of a value than the previous stage writes (a float2 of a float4); GL leaves an input
// undefined unless its type is the output's. The module is rewritten so that such an input is
// declared with the producer's component count and every read of it takes the components the
// stage asked for.

#include <cstdint>
#include <string>
#include <vector>

struct SpirvWidenedInput {
  std::uint32_t variable;    // an input variable: a scalar or vector, or per vertex an array of them
  std::uint32_t components;  // what the producer writes at its location, 2 to 4
};

// Rewrites the module in place. False, with the reason and the module unchanged, when a variable
// is not of those kinds or is used otherwise than loaded (directly or through an access chain).
bool widenSpirvInputs(std::vector<std::uint32_t>& module, const std::vector<SpirvWidenedInput>& inputs,
                      std::string* why);
