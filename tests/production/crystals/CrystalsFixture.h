#pragma once
// A Crystals scene initialised on the small headless screen, with its clocks set by hand and
// the read-back of its dynamic buffers.

#include "engine/Geometry.h"
#include "production/crystals/Crystals.h"
#include "tests/production/SceneFixture.h"
#include "tests/production/crystals/RandomStateAfter.h"

#include <cstring>
#include <memory>
#include <vector>

class CrystalsFixture : public SceneFixture {
protected:
  void SetUp() override {
    SceneFixture::SetUp();
    scene = std::make_unique<Crystals>(screen(), adapter(), context());
    scene->init();
  }

  void TearDown() override {
    scene->release();
    scene.reset();
    SceneFixture::TearDown();
  }

  // Scene time t after a frame of delta seconds, then the update.
  void updateAt(double t, double delta = kFrame) {
    setClocks(t, t, delta);
    scene->update();
  }

  // One whole frame at scene time t.
  void frameAt(double t, double delta = kFrame) {
    updateAt(t, delta);
    scene->render(gBuffer());
  }

  // The bytes of a buffer resource, copied out through a staging buffer.
  static std::vector<std::uint8_t> readBuffer(GpuResource& resource) {
    D3D11_BUFFER_DESC desc{};
    resource.buffer()->GetDesc(&desc);
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ID3D11Buffer* staging = nullptr;
    EXPECT_EQ(adapter()->device->CreateBuffer(&desc, nullptr, &staging), S_OK);
    std::vector<std::uint8_t> bytes(desc.ByteWidth);
    if (!staging) return bytes;
    ID3D11DeviceContext* device = adapter()->immediateContext.get();
    device->CopyResource(staging, resource.buffer());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    EXPECT_EQ(device->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    if (mapped.pData) std::memcpy(bytes.data(), mapped.pData, bytes.size());
    device->Unmap(staging, 0);
    staging->Release();
    return bytes;
  }

  std::vector<std::uint8_t> instanceBuffer(int node) {
    return readBuffer(*scene->crystalNodes[static_cast<std::size_t>(node)].geometry->vertexResources[1]);
  }

  std::vector<std::uint8_t> instanceRecords() const {
    const std::uint8_t* data = scene->instanceData.get();
    return {data, data + static_cast<std::size_t>(scene->instanceCount) * scene->instanceStride};
  }

  static constexpr double kFrame = 1.0 / 30.0;
  std::unique_ptr<Crystals> scene;
};
