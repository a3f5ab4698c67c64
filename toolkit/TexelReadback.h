#pragma once
// Reads a texture's contents back to the CPU through a staging copy.

#include <cstdint>
#include <vector>

class Adapter;
class GpuResource;

// The texels of a 2D texture of one mip level and one slice, rows packed, as its format lays
// them out; empty when they cannot be read back. Waits for the draws into the texture.
std::vector<std::uint8_t> readTexels(Adapter* adapter, const GpuResource& texture);
