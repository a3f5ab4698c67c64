// What the GL refuses reaches the caller: a creating call whose storage the GL refused fails
// with one log line naming the GL error; errors left by earlier calls are not charged to the
// next; labels are cut to the GL's limit; the driver's portability remarks are logged once.

#include "platform/D3D11Texture.h"
#include "platform/GlTexture.h"
#include "tests/platform/D3D11TestDevice.h"

#include <epoxy/gl.h>

#include <string>

namespace {

// The driver's entry points, taken before the test's stand in for them.
PFNGLTEXTURESTORAGE2DPROC driverTextureStorage2D = nullptr;
PFNGLNAMEDBUFFERSTORAGEPROC driverNamedBufferStorage = nullptr;

// Stand-ins that hand the driver a call it refuses.
void APIENTRY storageOfNoLevels(GLuint texture, GLsizei, GLenum format, GLsizei width, GLsizei height) {
  driverTextureStorage2D(texture, 0, format, width, height);
}
void APIENTRY storageMadeTwice(GLuint texture, GLsizei levels, GLenum format, GLsizei width, GLsizei height) {
  driverTextureStorage2D(texture, levels, format, width, height);
  driverTextureStorage2D(texture, levels, format, width, height);  // the storage is immutable by now
}
void APIENTRY bufferStorageOfNoBytes(GLuint buffer, GLsizeiptr, const void* data, GLbitfield flags) {
  driverNamedBufferStorage(buffer, 0, data, flags);
}

// While alive, the GL's entry point is the stand-in.
template <class Entry>
class StandIn {
public:
  StandIn(Entry& entry, Entry standIn) : entry_(entry), driver_(entry) { entry_ = standIn; }
  ~StandIn() { entry_ = driver_; }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

private:
  Entry& entry_;
  Entry driver_;
};

D3D11_TEXTURE2D_DESC smallTexture() {
  D3D11_TEXTURE2D_DESC desc{};
  desc.Width = 8;
  desc.Height = 8;
  desc.MipLevels = 1;
  desc.ArraySize = 1;
  desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  desc.SampleDesc = {1, 0};
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
  return desc;
}

D3D11_BUFFER_DESC smallBuffer() {
  D3D11_BUFFER_DESC desc{};
  desc.ByteWidth = 64;
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_VERTEX_BUFFER;
  return desc;
}

// A device without the debug context: the layer's own lines are all the log has.
class D3D11RefusedCreationTest : public ::testing::Test {
protected:
  void SetUp() override {
    ID3D11Device* made = nullptr;
    ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, &made,
                                nullptr, nullptr),
              S_OK);
    device = Ref<ID3D11Device>::adopt(made);
    // One of each first, so that the entry points the stand-ins call are the driver's own.
    ASSERT_TRUE(createTexture() == S_OK && createBuffer() == S_OK);
    driverTextureStorage2D = epoxy_glTextureStorage2D;
    driverNamedBufferStorage = epoxy_glNamedBufferStorage;
  }

  // Makes an object of the description and lets it go: the call's result.
  template <class Desc, class Object>
  HRESULT create(HRESULT (ID3D11Device::*call)(const Desc*, const D3D11_SUBRESOURCE_DATA*, Object**), const Desc& desc) {
    Object* object = nullptr;
    const HRESULT hr = (device.get()->*call)(&desc, nullptr, &object);
    EXPECT_EQ(object != nullptr, SUCCEEDED(hr));
    if (object) object->Release();
    return hr;
  }
  HRESULT createTexture() { return create(&ID3D11Device::CreateTexture2D, smallTexture()); }
  HRESULT createBuffer() { return create(&ID3D11Device::CreateBuffer, smallBuffer()); }

  Ref<ID3D11Device> device;
};

TEST_F(D3D11RefusedCreationTest, StorageTheGlRefusesFailsTheCallWithOneLineNamingTheError) {
  struct Case {
    const char* name;
    bool texture;
    PFNGLTEXTURESTORAGE2DPROC textureStandIn;
    PFNGLNAMEDBUFFERSTORAGEPROC bufferStandIn;
    HRESULT result;
    const char* log;
  };
  const Case cases[] = {
      {"a texture of no levels", true, storageOfNoLevels, nullptr, E_INVALIDARG,
       "D3D11: CreateTexture: the GL refused the call: GL_INVALID_VALUE\n"},
      {"a texture whose storage is made twice", true, storageMadeTwice, nullptr, E_FAIL,
       "D3D11: CreateTexture: the GL refused the call: GL_INVALID_OPERATION\n"},
      {"a buffer of no bytes", false, nullptr, bufferStorageOfNoBytes, E_INVALIDARG,
       "D3D11: CreateBuffer: the GL refused the call: GL_INVALID_VALUE\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HRESULT hr = S_OK;
    testing::internal::CaptureStderr();
    if (c.texture) {
      const StandIn<PFNGLTEXTURESTORAGE2DPROC> standIn(epoxy_glTextureStorage2D, c.textureStandIn);
      hr = createTexture();
    } else {
      const StandIn<PFNGLNAMEDBUFFERSTORAGEPROC> standIn(epoxy_glNamedBufferStorage, c.bufferStandIn);
      hr = createBuffer();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.log);
    EXPECT_EQ(hr, c.result);
    // Nothing is left pending, and the device goes on.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(c.texture ? createTexture() : createBuffer(), S_OK);
  }
}

TEST_F(D3D11RefusedCreationTest, AnErrorLeftByAnEarlierCallIsLoggedAsSuchAndNotChargedToTheNext) {
  glEnable(0xFFFF);  // no capability: GL_INVALID_ENUM, left pending
  testing::internal::CaptureStderr();
  EXPECT_EQ(createTexture(), S_OK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "D3D11: CreateTexture: errors left pending by earlier GL calls (not this call's): GL_INVALID_ENUM\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(createBuffer(), S_OK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(D3D11RefusedCreationTest, ANameLongerThanTheGlTakesLabelsItsObjectCut) {
  GLint limit = 0;
  glGetIntegerv(GL_MAX_LABEL_LENGTH, &limit);
  ASSERT_GT(limit, 1);
  std::string name;
  for (GLint i = 0; i < limit + 10; ++i) name += static_cast<char>('a' + i % 26);
  const D3D11_TEXTURE2D_DESC desc = smallTexture();
  ID3D11Texture2D* made = nullptr;
  ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, &made), S_OK);
  const auto texture = Ref<ID3D11Texture2D>::adopt(made);
  ASSERT_EQ(texture->SetPrivateData(WKPDID_D3DDebugObjectName, static_cast<UINT>(name.size()), name.data()), S_OK);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  std::string label(static_cast<std::size_t>(limit) + 10, '\0');
  GLsizei length = 0;
  glGetObjectLabel(GL_TEXTURE, glTextureOf(texture.get())->name(), static_cast<GLsizei>(label.size()), &length,
                   label.data());
  EXPECT_EQ(label.substr(0, static_cast<std::size_t>(length)), name.substr(0, static_cast<std::size_t>(limit) - 1));
  // The object keeps the whole name.
  UINT size = static_cast<UINT>(name.size());
  std::string stored(name.size(), '\0');
  ASSERT_EQ(texture->GetPrivateData(WKPDID_D3DDebugObjectName, &size, stored.data()), S_OK);
  EXPECT_EQ(stored, name);
}

using D3D11DriverRemarkTest = D3D11Test;

TEST_F(D3D11DriverRemarkTest, EachPortabilityRemarkOfTheDriverIsLoggedOnce) {
  const auto remark = [](GLuint id, const char* text) {
    glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_PORTABILITY, id, GL_DEBUG_SEVERITY_MEDIUM, -1, text);
  };
  testing::internal::CaptureStderr();
  remark(1, "pipeline 1 may not be portable");
  remark(1, "pipeline 2 may not be portable");
  remark(2, "another remark");
  remark(2, "another remark");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "D3D11: driver portability: pipeline 1 may not be portable\n"
            "D3D11: driver portability: another remark\n");
}

}  // namespace
