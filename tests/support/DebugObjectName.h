#pragma once
// The name a device object was given for the debug device, "" when it has none.

#include "platform/D3D11.h"

#include <string>

inline std::string debugObjectName(ID3D11DeviceChild* object) {
  UINT size = 0;
  if (FAILED(object->GetPrivateData(WKPDID_D3DDebugObjectName, &size, nullptr))) return {};
  std::string name(size, '\0');
  if (FAILED(object->GetPrivateData(WKPDID_D3DDebugObjectName, &size, name.data()))) return {};
  return name;
}
