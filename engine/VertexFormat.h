#pragma once
// An input layout made from a vertex declaration, with the byte stride of input slots 0-3. The
// layout is validated against a stub vertex shader written from the declaration, so no real
// shader is needed.

#include "engine/VertexElement.h"
#include "platform/D3D11.h"
#include "platform/D3D11Ref.h"

#include <string>
#include <vector>

class Adapter;

constexpr std::size_t kMaxVertexElements = 32;

// A copy of the zero-terminated declaration, terminator included, with the semantic's default
// format given to every element without one.
std::vector<VertexElement> completeDeclaration(const VertexElement* declaration);

// What a completed declaration becomes: the input elements (offsets per slot), the slot
// strides and the stub shader's source.
struct VertexLayoutPlan {
  std::vector<D3D11_INPUT_ELEMENT_DESC> elements;
  UINT strides[4] = {};
  std::string stubSource;
};

VertexLayoutPlan planVertexLayout(const std::vector<VertexElement>& declaration);

class VertexFormat {
public:
  VertexFormat(Adapter* adapter, std::vector<VertexElement> completedDeclaration);
  VertexFormat(const VertexFormat&) = delete;
  VertexFormat& operator=(const VertexFormat&) = delete;

  // Sum of the element sizes of the declaration's codes in the slot.
  UINT slotStride(std::uint32_t slot) const;

  D3D11Ref<ID3D11InputLayout> inputLayout;
  UINT strides[4] = {};
  std::vector<VertexElement> declaration;  // zero-terminated
  Adapter* adapter = nullptr;
};
