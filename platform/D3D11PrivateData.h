#pragma once
// Data a device object keeps under a GUID for its owner (SetPrivateData / GetPrivateData).

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class D3D11PrivateData {
public:
  // Null data removes the entry.
  void set(REFGUID guid, UINT size, const void* data);
  // With null data only the size; DXGI_ERROR_MORE_DATA when the buffer is too small,
  // DXGI_ERROR_NOT_FOUND without an entry.
  HRESULT get(REFGUID guid, UINT* size, void* data) const;

private:
  std::vector<std::pair<GUID, std::vector<std::uint8_t>>> entries_;
};
