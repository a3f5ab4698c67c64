/*
 * Decodes image files into immutable GPU textures and keeps one per name hash. Both public loaders
 * run the same routine and differ in the decoder and the table of accepted formats they pass. That
 * routine looks in the cache first, then decodes, checks format and layout, and creates the
 * texture. Any failure on the way is fatal, so code after a check can rely on it. Callers receive
 * plain pointers while the cache keeps ownership.
 */
#include "toolkit/TextureCache.h"

#include "engine/DdsReader.h"
#include "engine/ErrorText.h"
#include "engine/Format.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "engine/NameHash.h"
#include "engine/WicReader.h"
#include "platform/Utf16.h"

#include <cstdio>
#include <string>

std::map<std::uint32_t, std::unique_ptr<GpuResource>> textureCache;
const std::u16string texturesDir = u"data//textures//";

namespace {

// Pairs a file's DXGI format with the engine's code for it.
struct FormatEntry {
  std::uint32_t dxgi;
  FormatCode code;
};

// The table doubles as the list of accepted DDS formats: one that is not here ends the load with a
// fatal error.
constexpr FormatEntry kDdsFormats[] = {
    {DXGI_FORMAT_R32G32B32A32_FLOAT, kFormatRGBA32F}, {DXGI_FORMAT_BC1_UNORM, kFormatBC1},
    {DXGI_FORMAT_BC1_UNORM_SRGB, kFormatBC1Srgb},     {DXGI_FORMAT_BC2_UNORM, kFormatBC2},
    {DXGI_FORMAT_BC2_UNORM_SRGB, kFormatBC2Srgb},     {DXGI_FORMAT_BC3_UNORM, kFormatBC3},
    {DXGI_FORMAT_BC3_UNORM_SRGB, kFormatBC3Srgb},     {DXGI_FORMAT_B8G8R8A8_UNORM, kFormatBGRA8},
};

constexpr FormatEntry kImageFormats[] = {
    {DXGI_FORMAT_R8_UNORM, kFormatR8},
    {DXGI_FORMAT_B8G8R8A8_UNORM, kFormatBGRA8},
};

// Gives kFormatNone for a format outside the table, which the caller reports as unsupported.
template <std::size_t N>
FormatCode formatCodeOf(const FormatEntry (&table)[N], std::uint32_t dxgi) {
  for (const FormatEntry& entry : table) {
    if (entry.dxgi == dxgi) return entry.code;
  }
  return kFormatNone;
}

// Device limits of a 2D texture; sizes 16384, 128 initial-data entries, one face or a cube.
const char* unsupportedLayout(const ImageInfo& info, FormatCode code) {
  if (info.dimension == kImageDimension3D || info.depth > 1) return "volume textures are not supported";
  if (info.width == 0 || info.height == 0 || info.width > kImageMaxWidth || info.height > kImageMaxWidth) {
    return "size outside 1 to 16384";
  }
  if (info.arraySize != 1 && info.arraySize != 6) return "array size other than 1 or 6";
  if (info.arraySize == 6 && info.width != info.height) return "cube faces are not square";
  // Each mip of each face is one initial-data entry. A 16384-pixel cube with its full 15 levels
  // needs 6 * 15 = 90 and passes, while 22 levels would need 132 and be refused.
  if (info.mipLevels == 0 || info.arraySize * info.mipLevels > kMaxSubresources) return "too many mip levels";
  // A nonzero block size marks a compressed format, stored in blocks of 4 by 4 texels. A 6 by 8
  // image is refused here, but would pass in an uncompressed format.
  if (formatBlockBytes(code) != 0 && (info.width % 4 != 0 || info.height % 4 != 0)) {
    return "block-compressed size not a multiple of 4";
  }
  return nullptr;
}

// Being noreturn, it lets the checks in loadCachedTexture go on without a return after each
// failure.
[[noreturn]] void failTexture(const std::string& path, const std::string& reason) {
  const std::string message = "Failed to load texture <" + path + ">: " + reason;
  kestrix::fatalError(message.c_str());
}

using Decoder = HRESULT (*)(const WCHAR* path, ImageInfo& info, DecodedImage& image);

template <std::size_t N>
GpuResource* loadCachedTexture(Adapter* adapter, const char* name, Decoder decode, const FormatEntry (&formats)[N]) {
  const std::uint32_t key = nameHash(name);
  // A hit returns before the decoder and format table matter, so a name loaded through one public
  // function is also found through the other.
  if (const auto found = textureCache.find(key); found != textureCache.end()) return found->second.get();
  std::printf("LOAD TEXTURE: <%s>\n", name);

  // The folder is ASCII, so its narrow form names the file in messages.
  const std::string path = std::string(texturesDir.begin(), texturesDir.end()) + name;
  // The wide path opens the file, and the narrow one above serves messages and the resource name.
  const std::optional<std::u16string> wideName = utf8ToUtf16(name);
  if (!wideName) failTexture(path, "file name is not UTF-8");
  const std::u16string widePath = texturesDir + *wideName;
  ImageInfo info;
  DecodedImage image;
  const HRESULT result = decode(widePath.c_str(), info, image);
  // A decoder can succeed and still deliver nothing; the reason then reads "0x00000000 (no
  // pixels)".
  if (FAILED(result) || image.empty()) {
    char reason[128];
    std::snprintf(reason, sizeof reason, "0x%08X (%s)", static_cast<unsigned>(result),
                  FAILED(result) ? resultText(result) : "no pixels");
    failTexture(path, reason);
  }
  const FormatCode format = formatCodeOf(formats, info.format);
  if (format == kFormatNone) failTexture(path, "unsupported DXGI format " + std::to_string(info.format));
  // The layout check comes after the format lookup because its block-size rule needs the engine's
  // code.
  if (const char* layout = unsupportedLayout(info, format)) failTexture(path, layout);

  GpuResourceDesc desc;
  desc.flags = kResourceTexture | kResourceUsageImmutable | kResourceShaderRead;
  desc.format = format;
  desc.width = static_cast<std::int32_t>(info.width);
  desc.height = static_cast<std::int32_t>(info.height);
  desc.arraySize = static_cast<std::int32_t>(info.arraySize);
  desc.mipLevels = static_cast<std::int32_t>(info.mipLevels);
  // The slot is created only after all checks have passed. References into a std::map stay valid
  // when other textures are added later.
  std::unique_ptr<GpuResource>& entry = textureCache[key];
  entry = std::make_unique<GpuResource>(adapter, desc, image.pixels(), static_cast<std::size_t>(image.totalBytes()));
  entry->setName(path);
  return entry.get();
}

// Fits the DDS reader to the Decoder signature, so loadCachedTexture needs no knowledge of file
// types.
HRESULT decodeDds(const WCHAR* path, ImageInfo& info, DecodedImage& image) {
  return readDdsImage(path, 0, &info, image);
}

HRESULT decodeImage(const WCHAR* path, ImageInfo& info, DecodedImage& image) {
  return readWicImage(path, 0, &info, image);
}

}  // namespace

GpuResource* loadTexture(Adapter* adapter, const char* name) {
  return loadCachedTexture(adapter, name, decodeDds, kDdsFormats);
}

GpuResource* loadImageTexture(Adapter* adapter, const char* name) {
  return loadCachedTexture(adapter, name, decodeImage, kImageFormats);
}

void releaseTextures() {
  // Resetting destroys the textures now and not at process exit, and pointers handed out earlier
  // must not be used afterwards.
  for (auto& [key, texture] : textureCache) texture.reset();
}
