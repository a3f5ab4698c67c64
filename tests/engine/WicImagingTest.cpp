// The imaging layer's own contract: COM start-up and creation, pixel copies of part of a frame,
// converters, scalers and the PNG metadata the loader reads.

#include "DdsFixture.h"
#include "PngFixture.h"

#include "platform/WicImaging.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test runs in its own COM apartment with its own factory, so nothing is shared between tests
// but the process. Tests obtain frames through open() and never release them themselves.
class WicImagingTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_EQ(CoCreateInstance(CLSID_WICImagingFactory2, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IWICImagingFactory2, reinterpret_cast<void**>(&factory_)), S_OK);
  }
  // The interfaces go before CoUninitialize, because an object must not be released once the
  // apartment it was made in has been shut down.
  void TearDown() override {
    safeRelease(frame_);
    safeRelease(factory_);
    CoUninitialize();
  }

  // Writes the fixture to a new file, decodes it and returns frame 0. The pointer is borrowed from
  // frame_: the next open() releases it and TearDown() releases the last one, so callers must not
  // call Release on it or keep it across another open().
  IWICBitmapFrameDecode* open(const PngFixture& png) {
    const std::string path = folder_ + "/" + std::to_string(count_++) + ".png";
    writeFixtureFile(path, png.bytes());
    IWICBitmapDecoder* decoder = nullptr;
    EXPECT_EQ(factory_->CreateDecoderFromFilename(widePath(path).c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, &decoder), S_OK);
    // GetFrame overwrites frame_, so the reference from an earlier open() has to be given up first
    // or it would leak.
    safeRelease(frame_);
    EXPECT_EQ(decoder->GetFrame(0, &frame_), S_OK);
    // The out pointer starts as a non-null dummy that is never dereferenced. Only then does the
    // null check below prove that a failed GetFrame clears its output; a pointer that started null
    // would pass either way.
    IWICBitmapFrameDecode* missing = reinterpret_cast<IWICBitmapFrameDecode*>(this);
    EXPECT_TRUE(FAILED(decoder->GetFrame(1, &missing)));
    EXPECT_EQ(missing, nullptr);
    decoder->Release();
    return frame_;
  }


  IWICImagingFactory2* factory_ = nullptr;
  IWICBitmapFrameDecode* frame_ = nullptr;
  ScratchFolder scratch_;
  // Initialised from scratch_, so it has to stay declared after it: members are constructed in
  // declaration order.
  const std::string folder_ = scratch_.path().string();
  // Numbers the files, so a test that opens several images gets a separate file for each.
  int count_ = 0;
};

}  // namespace

TEST(WicCom, CreationNeedsComOnTheCallingThread) {
  // COM start-up is counted per thread. A fresh thread is sure to begin without it, and its mode
  // changes cannot reach the thread that runs the other tests.
  std::thread([] {
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory, &object),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    // S_FALSE still counts as a successful start, whereas the refused mode change on the next line
    // does not. That makes two starts to undo, hence the two CoUninitialize calls at the end.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    // The version-1 class has no version-2 interface.
    EXPECT_EQ(CoCreateInstance(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory2, &object),
              E_NOINTERFACE);
    // A well-formed GUID that names a container format, not a class, so creation has to fail at
    // the class lookup.
    EXPECT_EQ(CoCreateInstance(GUID_ContainerFormatPng, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory, &object),
              REGDB_E_CLASSNOTREG);
    ASSERT_EQ(CoCreateInstance(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory, &object),
              S_OK);
    static_cast<IWICImagingFactory*>(object)->Release();
    CoUninitialize();
    CoUninitialize();
  }).join();
}

TEST_F(WicImagingTest, CopiesPartOfAFrameAndChecksTheRequest) {
  PngFixture png = patternPng(6, 8, 5, 4);
  IWICBitmapFrameDecode* frame = open(png);
  Bytes whole(5 * 4 * 4);
  ASSERT_EQ(frame->CopyPixels(nullptr, 20, static_cast<UINT>(whole.size()), whole.data()), S_OK);
  // Rows 1-2, columns 2-4, into rows 16 bytes apart.
  Bytes part(16 + 12, 0xEE);
  // Three pixels of 4 bytes fill 12 bytes of each 16-byte row. The last row needs no padding after
  // it, which is why 16 + 12 = 28 bytes are enough for two rows.
  const WICRect rect{2, 1, 3, 2};
  ASSERT_EQ(frame->CopyPixels(&rect, 16, static_cast<UINT>(part.size()), part.data()), S_OK);
  // For y = 0 this compares part[0..12) with whole[28..40): one 20-byte row down, then two 4-byte
  // pixels across. For y = 1 it is part[16..28) with whole[48..60).
  for (int y = 0; y < 2; ++y)
    EXPECT_EQ(Bytes(part.begin() + 16 * y, part.begin() + 16 * y + 12),
              Bytes(whole.begin() + 20 * (1 + y) + 8, whole.begin() + 20 * (1 + y) + 20));
  EXPECT_EQ(part[12], 0xEE) << "stride padding untouched";

  // Columns 3 to 5 of a frame whose last column is 4. Stride and size are ample, so only the
  // rectangle can be the reason for the refusal.
  const WICRect outside{3, 0, 3, 1};
  EXPECT_EQ(frame->CopyPixels(&outside, 20, 100, part.data()), E_INVALIDARG);
  const WICRect negative{-1, 0, 1, 1};
  EXPECT_EQ(frame->CopyPixels(&negative, 20, 100, part.data()), E_INVALIDARG);
  // The limits are tested one below the smallest valid value: a row is 5 * 4 = 20 bytes and the
  // frame 4 * 20 = 80. A short stride is an invalid argument, while a short buffer has an error
  // code of its own.
  EXPECT_EQ(frame->CopyPixels(nullptr, 19, 1000, whole.data()), E_INVALIDARG);
  EXPECT_EQ(frame->CopyPixels(nullptr, 20, 79, whole.data()), WINCODEC_ERR_INSUFFICIENTBUFFER);
  EXPECT_EQ(frame->CopyPixels(nullptr, 20, 80, nullptr), E_INVALIDARG);
}

TEST_F(WicImagingTest, SubByteFramesCopyFromAnyColumn) {
  PngFixture png;
  png.width = 11;
  png.height = 1;
  png.colourType = 0;
  png.bitDepth = 1;
  png.samples = {1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1};
  IWICBitmapFrameDecode* frame = open(png);
  WICPixelFormatGUID format;
  ASSERT_EQ(frame->GetPixelFormat(&format), S_OK);
  EXPECT_TRUE(format == GUID_WICPixelFormatBlackWhite);
  BYTE bits[2] = {};
  // Column 3 is not on a byte boundary and the seven pixels run into the second source byte, so
  // the copy has to shift and join bits.
  const WICRect rect{3, 0, 7, 1};  // 1 0 0 1 0 1 1
  ASSERT_EQ(frame->CopyPixels(&rect, 1, 1, bits), S_OK);
  // Pixels are packed from the top bit down. The lowest bit is spare and must be 0; column 10
  // holds a 1, so a copy that ran one pixel too far would give 0b10010111.
  EXPECT_EQ(bits[0], 0b10010110);
}

TEST_F(WicImagingTest, ConvertersRefuseWhatTheyCannotWrite) {
  IWICBitmapFrameDecode* frame = open(patternPng(2, 8, 3, 3));
  IWICFormatConverter* converter = nullptr;
  ASSERT_EQ(factory_->CreateFormatConverter(&converter), S_OK);
  // Starts as TRUE so that the FALSE below must have been written by CanConvert. The second query
  // then has to turn it back.
  BOOL possible = TRUE;
  ASSERT_EQ(converter->CanConvert(GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat16bppBGR565, &possible), S_OK);
  EXPECT_FALSE(possible);
  ASSERT_EQ(converter->CanConvert(GUID_WICPixelFormat8bppIndexed, GUID_WICPixelFormat32bppRGBA, &possible), S_OK);
  EXPECT_TRUE(possible);
  UINT w = 0, h = 0;
  EXPECT_EQ(converter->GetSize(&w, &h), WINCODEC_ERR_NOTINITIALIZED);
  // A failed Initialize must leave the converter unused, since the next call initialises the same
  // object. After that success a further Initialize is refused, even with identical arguments.
  EXPECT_EQ(converter->Initialize(frame, GUID_WICPixelFormat16bppBGR565, WICBitmapDitherTypeNone, nullptr, 0.0,
                                  WICBitmapPaletteTypeCustom), WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT);
  ASSERT_EQ(converter->Initialize(frame, GUID_WICPixelFormat8bppGray, WICBitmapDitherTypeNone, nullptr, 0.0,
                                  WICBitmapPaletteTypeCustom), S_OK);
  EXPECT_EQ(converter->Initialize(frame, GUID_WICPixelFormat8bppGray, WICBitmapDitherTypeNone, nullptr, 0.0,
                                  WICBitmapPaletteTypeCustom), WINCODEC_ERR_WRONGSTATE);
  Bytes grey(9);
  ASSERT_EQ(converter->CopyPixels(nullptr, 3, 9, grey.data()), S_OK);
  Bytes bgr(27);
  ASSERT_EQ(frame->CopyPixels(nullptr, 9, 27, bgr.data()), S_OK);
  for (int p = 0; p < 9; ++p) {
    // The frame stores blue first, so red is at offset 2 of each pixel. The tolerance of 1.0
    // accepts a converter that rounds as well as one that truncates.
    const double luma = 0.299 * bgr[3 * p + 2] + 0.587 * bgr[3 * p + 1] + 0.114 * bgr[3 * p];
    EXPECT_NEAR(grey[p], luma, 1.0) << p;
  }
  converter->Release();
}

TEST_F(WicImagingTest, ScalersResampleByTheirMode) {
  PngFixture png;
  png.width = 2;
  png.height = 1;
  png.colourType = 0;
  png.samples = {0, 200};
  IWICBitmapFrameDecode* frame = open(png);
  // Linear scaling from 2 to 4 samples at source positions -0.25, 0.25, 0.75 and 1.25. The outer
  // two clamp to the edge pixels, and the inner two give 0.25 * 200 = 50 and 0.75 * 200 = 150.
  // Reduced to one pixel, both modes land on the average, 100.
  const struct {
    WICBitmapInterpolationMode mode;
    UINT width;
    Bytes expected;
  } cases[] = {
      {WICBitmapInterpolationModeNearestNeighbor, 4, {0, 0, 200, 200}},
      {WICBitmapInterpolationModeLinear, 4, {0, 50, 150, 200}},
      {WICBitmapInterpolationModeFant, 1, {100}},
      {WICBitmapInterpolationModeLinear, 1, {100}},
  };
  for (const auto& c : cases) {
    IWICBitmapScaler* scaler = nullptr;
    ASSERT_EQ(factory_->CreateBitmapScaler(&scaler), S_OK);
    // A zero width is refused without spoiling the scaler, which the next line initialises
    // properly.
    EXPECT_EQ(scaler->Initialize(frame, 0, 1, c.mode), E_INVALIDARG);
    ASSERT_EQ(scaler->Initialize(frame, c.width, 1, c.mode), S_OK);
    WICPixelFormatGUID format;
    ASSERT_EQ(scaler->GetPixelFormat(&format), S_OK);
    EXPECT_TRUE(format == GUID_WICPixelFormat8bppGray);
    Bytes out(c.width);
    ASSERT_EQ(scaler->CopyPixels(nullptr, c.width, c.width, out.data()), S_OK);
    EXPECT_EQ(out, c.expected) << c.mode << " to " << c.width;
    scaler->Release();
  }
  // Cubic keeps a flat image flat.
  IWICBitmapFrameDecode* flat = open([] {
    PngFixture p;
    p.width = 3;
    p.height = 3;
    p.colourType = 0;
    p.samples.assign(9, 77);
    return p;
  }());
  IWICBitmapScaler* scaler = nullptr;
  ASSERT_EQ(factory_->CreateBitmapScaler(&scaler), S_OK);
  // Cubic weights can be negative, so a flat image shows whether they still add up to one, at the
  // borders too. If they did not, some of the 7 * 5 = 35 values would move away from 77.
  ASSERT_EQ(scaler->Initialize(flat, 7, 5, WICBitmapInterpolationModeCubic), S_OK);
  Bytes out(35);
  ASSERT_EQ(scaler->CopyPixels(nullptr, 7, 35, out.data()), S_OK);
  EXPECT_EQ(out, Bytes(35, 77));
  scaler->Release();
}

TEST_F(WicImagingTest, PngMetadataAnswersTheRenderingIntent) {
  PngFixture png = patternPng(6, 8, 2, 2);
  png.srgbIntent = 2;
  const PngFixture plain = patternPng(6, 8, 2, 2);
  // The cast gives both list elements the type const PngFixture*, without which the loop's
  // initializer list could not be deduced.
  for (const PngFixture* file : {static_cast<const PngFixture*>(&png), &plain}) {
    IWICBitmapFrameDecode* frame = open(*file);
    IWICMetadataQueryReader* reader = nullptr;
    ASSERT_EQ(frame->GetMetadataQueryReader(&reader), S_OK);
    PROPVARIANT value{};
    const HRESULT result = reader->GetMetadataByName(u"/sRGB/RenderingIntent", &value);
    if (file == &png) {
      ASSERT_EQ(result, S_OK);
      EXPECT_EQ(value.vt, VT_UI1);
      EXPECT_EQ(value.bVal, 2);
    } else {
      EXPECT_EQ(result, WINCODEC_ERR_PROPERTYNOTFOUND);
    }
    EXPECT_EQ(reader->GetMetadataByName(u"/gAMA/ImageGamma", &value), WINCODEC_ERR_PROPERTYNOTFOUND);
    // Clearing has to end in VT_EMPTY whether the variant still holds the intent from the first
    // query or nothing at all.
    PropVariantClear(&value);
    EXPECT_EQ(value.vt, VT_EMPTY);
    reader->Release();
  }
}
