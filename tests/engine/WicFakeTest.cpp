// The image loader's frame handling against stand-in decoders and frames: metadata readers that
// fail, other containers' colour-space metadata, and arrays of frames of different sizes.

#include "DdsFixture.h"
#include "PngFixture.h"

#include "engine/WicReader.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Knows a single property, the colour space, and answers it with 1, the Exif value for sRGB. Any
// other name is reported as not found, as a real reader does for absent metadata.
class FakeReader final : public RefCounted<IWICMetadataQueryReader> {
public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  HRESULT GetMetadataByName(LPCWSTR name, PROPVARIANT* value) override {
    if (std::u16string_view(name) != u"System.Image.ColorSpace") return WINCODEC_ERR_PROPERTYNOTFOUND;
    // The type tag has to match the union member that is set, or the caller would read the value
    // as something else.
    value->vt = VT_UI2;
    value->uiVal = 1;
    return S_OK;
  }
};

// A real frame whose metadata reader answers as configured.
class FakeFrame final : public RefCounted<IWICBitmapFrameDecode> {
public:
  // Takes over the caller's reference to the real frame without adding one; the destructor
  // releases it.
  FakeFrame(IWICBitmapFrameDecode* real, HRESULT metadata) : real_(real), metadata_(metadata) {}
  ~FakeFrame() override { safeRelease(real_); }
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  HRESULT GetSize(UINT* w, UINT* h) override { return real_->GetSize(w, h); }
  HRESULT GetPixelFormat(WICPixelFormatGUID* f) override { return real_->GetPixelFormat(f); }
  HRESULT CopyPixels(const WICRect* r, UINT s, UINT n, BYTE* b) override { return real_->CopyPixels(r, s, n, b); }
  HRESULT GetMetadataQueryReader(IWICMetadataQueryReader** reader) override {
    *reader = nullptr;
    // The out pointer is already null here, so a caller that gets the failure has no reader to
    // release.
    if (FAILED(metadata_)) return metadata_;
    *reader = new FakeReader();
    return S_OK;
  }

private:
  IWICBitmapFrameDecode* real_;
  HRESULT metadata_;
};

// A container of given frames under any container GUID, so a test can present PNG frames as
// another format. It takes over one reference to each frame and releases them when it is deleted.
class FakeDecoder final : public RefCounted<IWICBitmapDecoder> {
public:
  FakeDecoder(GUID container, std::vector<IWICBitmapFrameDecode*> frames)
      : container_(container), frames_(std::move(frames)) {}
  ~FakeDecoder() override {
    for (auto* frame : frames_) frame->Release();
  }
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  HRESULT GetContainerFormat(GUID* format) override {
    *format = container_;
    return S_OK;
  }
  HRESULT GetFrameCount(UINT* count) override {
    *count = static_cast<UINT>(frames_.size());
    return S_OK;
  }
  // Adds a reference for the caller, as COM requires, so the caller's Release leaves the decoder's
  // own in place. A frame fetched once must therefore be released once by the test, apart from the
  // decoder.
  HRESULT GetFrame(UINT index, IWICBitmapFrameDecode** frame) override {
    if (index >= frames_.size()) return E_INVALIDARG;
    *frame = frames_[index];
    (*frame)->AddRef();
    return S_OK;
  }

private:
  GUID container_;
  std::vector<IWICBitmapFrameDecode*> frames_;
};

// Gives each test COM, a WIC factory and a scratch folder, and turns PNG fixtures into frames by
// way of real files and the real decoder.
class WicFakeTest : public ::testing::Test {
protected:
  void SetUp() override {
    // SUCCEEDED also accepts S_FALSE, which means that COM was already initialised on this thread;
    // that call too needs its CoUninitialize.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    bool isVersion2 = false;
    factory_ = acquireWicFactory(isVersion2);
    ASSERT_NE(factory_, nullptr);
    EXPECT_TRUE(isVersion2);
  }
  void TearDown() override { CoUninitialize(); }

  IWICBitmapFrameDecode* frameOf(const PngFixture& png, HRESULT metadata = S_OK) {
    // The running number gives each frame its own file, so a later fixture cannot overwrite one
    // that an earlier frame may still read from.
    const std::string path = folder_ + "/" + std::to_string(count_++) + ".png";
    writeFixtureFile(path, png.bytes());
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    EXPECT_EQ(factory_->CreateDecoderFromFilename(widePath(path).c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, &decoder), S_OK);
    EXPECT_EQ(decoder->GetFrame(0, &frame), S_OK);
    // The frame holds its own reference, so the local decoder can go. The FakeFrame then takes
    // over that reference, and the FakeDecoder it is given to takes over the FakeFrame.
    decoder->Release();
    return new FakeFrame(frame, metadata);
  }

  IWICImagingFactory* factory_ = nullptr;
  ScratchFolder scratch_;
  // Initialised from scratch_, so it has to stay declared after it.
  const std::string folder_ = scratch_.path().string();
  int count_ = 0;
};

}  // namespace

// The same pixels go through four pairs of metadata result and container. An unsupported reader is
// no error, while running out of memory is passed on. The same colour-space answer leaves a PNG at
// format 87 but turns the other container's frame into 91.
TEST_F(WicFakeTest, MetadataReadersThatCannotAnswer) {
  const PngFixture png = patternPng(6, 8, 2, 2);
  const struct {
    HRESULT metadata;
    GUID container;
    HRESULT expected;
    std::uint32_t format;
  } cases[] = {
      {WINCODEC_ERR_UNSUPPORTEDOPERATION, GUID_ContainerFormatPng, S_OK, 87},
      {E_OUTOFMEMORY, GUID_ContainerFormatPng, E_OUTOFMEMORY, 0},
      {S_OK, GUID_ContainerFormatPng, S_OK, 87},
      {S_OK, GUID_NULL, S_OK, 91},  // another container marks sRGB by its colour space
  };
  for (const auto& c : cases) {
    FakeDecoder* decoder = new FakeDecoder(c.container, {frameOf(png, c.metadata)});
    IWICBitmapFrameDecode* frame = nullptr;
    ASSERT_EQ(decoder->GetFrame(0, &frame), S_OK);
    ImageInfo info;
    WICPixelFormatGUID conversion;
    int callbacks = 0;
    // The callback counts only calls with a reader, so a frame without metadata must give 0 and
    // one with it exactly 1.
    EXPECT_EQ(readWicFrameInfo(0, true, decoder, frame, info, conversion,
                               [&](IWICMetadataQueryReader* reader) { callbacks += reader != nullptr; }),
              c.expected);
    // After a failure the image info is not looked at, so the format 0 in that row is never
    // compared.
    if (SUCCEEDED(c.expected)) {
      EXPECT_EQ(info.format, c.format);
      EXPECT_EQ(callbacks, c.metadata == S_OK ? 1 : 0);
    }
    frame->Release();
    decoder->Release();
  }
  ImageInfo info;
  WICPixelFormatGUID conversion;
  // Null decoder and frame must be refused with E_POINTER, here with an empty callback as well.
  EXPECT_EQ(readWicFrameInfo(0, true, nullptr, nullptr, info, conversion, {}), E_POINTER);
}

TEST_F(WicFakeTest, AllFramesBecomeAnArrayAtTheFirstFramesSizeAndFormat) {
  // First frame RGBA 4 x 2; the second a 2 x 1 grey frame, scaled and converted.
  PngFixture first = patternPng(6, 8, 4, 2);
  // The bit depth stays at the fixture's default of 8, so the samples 40 and 200 are whole bytes.
  PngFixture second;
  second.width = 2;
  second.height = 1;
  second.colourType = 0;
  second.samples = {40, 200};
  FakeDecoder* decoder = new FakeDecoder(GUID_ContainerFormatPng, {frameOf(first), frameOf(second)});
  IWICBitmapFrameDecode* frame = nullptr;
  ASSERT_EQ(decoder->GetFrame(0, &frame), S_OK);
  const std::uint32_t flags = kWicAllFrames | 0x100000;  // nearest-neighbour scaling
  ImageInfo info;
  WICPixelFormatGUID conversion;
  ASSERT_EQ(readWicFrameInfo(flags, true, decoder, frame, info, conversion, {}), S_OK);
  EXPECT_EQ(info.arraySize, 2u);
  DecodedImage image;
  // Relies on info as filled by the call above: its size and format come from the first frame and
  // apply to both slices.
  ASSERT_EQ(decodeAllWicFrames(flags, info, decoder, image), S_OK);
  ASSERT_EQ(image.sliceCount(), 2u);
  EXPECT_EQ(image.info().format, 87u);
  const ImageSlice* scaled = image.getSlice(0, 1, 0);
  // One output row: each grey value becomes three equal colour bytes with alpha 255, and each
  // pixel appears twice because the width grows from 2 to 4.
  const std::vector<std::uint8_t> expected = {40, 40, 40, 255, 40, 40, 40, 255, 200, 200, 200, 255,
                                              200, 200, 200, 255};
  EXPECT_EQ(std::vector<std::uint8_t>(scaled->pixels, scaled->pixels + 16), expected);
  // The height grows from 1 to 2, so the second row, starting at byte 4 * 4 = 16, repeats the
  // first.
  EXPECT_EQ(std::vector<std::uint8_t>(scaled->pixels + 16, scaled->pixels + 32), expected);
  frame->Release();
  decoder->Release();
}
