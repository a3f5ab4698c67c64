/*
 * Finds the GL storage behind a resource by asking for its dimension and casting to the texture
 * class that goes with it.
 */
#include "platform/D3D11Texture.h"

GlTexture* glTextureOf(ID3D11Resource* resource) {
  if (!resource) return nullptr;
  D3D11_RESOURCE_DIMENSION type = D3D11_RESOURCE_DIMENSION_UNKNOWN;
  resource->GetType(&type);
  switch (type) {
    case D3D11_RESOURCE_DIMENSION_TEXTURE1D:
      // Nothing verifies the concrete class: the cast relies on the resource having been created
      // by D3D11Texture.
      return &static_cast<D3D11Texture1DObject*>(static_cast<ID3D11Texture1D*>(resource))->storage();
    case D3D11_RESOURCE_DIMENSION_TEXTURE2D:
      return &static_cast<D3D11Texture2DObject*>(static_cast<ID3D11Texture2D*>(resource))->storage();
    case D3D11_RESOURCE_DIMENSION_TEXTURE3D:
      return &static_cast<D3D11Texture3DObject*>(static_cast<ID3D11Texture3D*>(resource))->storage();
    default:
      return nullptr;
  }
}
