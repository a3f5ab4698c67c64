#pragma once
// Creates the constant buffers a stage blob declares, found by reflection.

#include "engine/ShaderBlob.h"

#include <memory>

class Adapter;
class ConstantBuffer;

constexpr unsigned kMaxConstantBuffers = 8;

// For each buffer of the blob: a slot already holding one (another stage declared a buffer at
// that bind point) only gains this stage's bit; an empty slot gets a new buffer with the
// reflected size and variable offsets. More than eight buffers or a bind point above 7 is a
// programming error.
void reflectConstantBuffers(Adapter* adapter, const ShaderBlob& blob,
                            std::unique_ptr<ConstantBuffer> (&slots)[kMaxConstantBuffers]);
