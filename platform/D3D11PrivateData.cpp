/*
 * Stores byte blobs by GUID in a flat list searched linearly. set erases before it appends, which
 * keeps at most one entry per GUID.
 */
#include "platform/D3D11PrivateData.h"

#include "platform/Dxgi.h"

#include <algorithm>
#include <cstring>

void D3D11PrivateData::set(REFGUID guid, UINT size, const void* data) {
  std::erase_if(entries_, [&](const auto& entry) { return entry.first == guid; });
  if (!data) return;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  entries_.emplace_back(guid, std::vector<std::uint8_t>(bytes, bytes + size));
}

// size is both input and output: capacity going in, stored length coming out. A buffer that is too
// small is left untouched, and size then tells the caller how much to allocate.
HRESULT D3D11PrivateData::get(REFGUID guid, UINT* size, void* data) const {
  if (!size) return E_INVALIDARG;
  const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == guid; });
  if (found == entries_.end()) {
    *size = 0;
    return DXGI_ERROR_NOT_FOUND;
  }
  const auto stored = static_cast<UINT>(found->second.size());
  if (!data) {
    *size = stored;
    return S_OK;
  }
  if (*size < stored) {
    *size = stored;
    return DXGI_ERROR_MORE_DATA;
  }
  std::memcpy(data, found->second.data(), stored);
  *size = stored;
  return S_OK;
}
