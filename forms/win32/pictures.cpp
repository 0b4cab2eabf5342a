/*
 * Turns a picture name and a DPI into pixels, and pixels into an icon. LoadPictureResource picks
 * the stored rendering, DecodedResource finds and decodes it, and the result is resized only when
 * it differs from the designed size at that DPI. A failed lookup or decode travels on as an empty
 * buffer, which IconFromPicture answers with null. Pixels stay premultiplied until IconFromPicture
 * undoes that. COM has to be initialized on the calling thread before a picture is loaded.
 */
#include "forms/win32/pictures.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "forms/scaling.h"
#include "forms/win32/gdi.h"
#include "forms/win32/wide_text.h"
#include "platform/windows/system_library.h"

namespace velmora::forms::win32 {

using Microsoft::WRL::ComPtr;

namespace {

// The PNG resource `id`, decoded.
painter::TPixelBuffer DecodedResource(const std::string& id) {
  // The resource bytes belong to the loaded module, so nothing is freed here and the stream below
  // can read them in place.
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC found = FindResourceW(module, Wide(id).c_str(), L"PNG");
  const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = found ? SizeofResource(module, found) : 0;
  if (!bytes || size == 0) {
    return {};
  }
  using TConvert = HRESULT(WINAPI*)(REFWICPixelFormatGUID, IWICBitmapSource*, IWICBitmapSource**);
  const auto convert =
      platform::SystemFunction<TConvert>(L"windowscodecs.dll", "WICConvertBitmapSource");
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICBitmapSource> converted;
  UINT width = 0;
  UINT height = 0;
  // The steps build on one another, so the chain stops at the first failure. The size limits keep
  // the byte count passed to CopyPixels in range: 4096 * 4096 * 4 is 67,108,864, which fits a
  // UINT.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory,
                              reinterpret_cast<void**>(factory.GetAddressOf()))) ||
      FAILED(factory->CreateStream(stream.GetAddressOf())) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), size)) ||
      FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.GetAddressOf())) ||
      FAILED(decoder->GetFrame(0, frame.GetAddressOf())) || !convert ||
      FAILED(convert(GUID_WICPixelFormat32bppPBGRA, frame.Get(), converted.GetAddressOf())) ||
      FAILED(converted->GetSize(&width, &height)) || width == 0 || height == 0 || width > 4096 ||
      height > 4096) {
    return {};
  }
  painter::TPixelBuffer picture(static_cast<int>(width), static_cast<int>(height));
  if (FAILED(converted->CopyPixels(nullptr, width * 4, width * height * 4,
                                   reinterpret_cast<BYTE*>(picture.Pixels.data())))) {
    return {};
  }
  return picture;
}

}  // namespace

painter::TPixelBuffer LoadPictureResource(const std::string& name, int dpi) {
  std::string id = name;
  for (char& c : id) {
    // toupper is undefined for a negative char, hence the cast to unsigned char first.
    c = c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  const int scale = PictureScaleFor(dpi);
  painter::TPixelBuffer picture =
      DecodedResource(scale == 100 ? id : id + "_" + std::to_string(scale));
  if (picture.Width <= 0) {
    return picture;
  }
  // The designed size, and that size at this DPI.
  const int width = (picture.Width * 100 + scale / 2) / scale;
  // Adding scale / 2 rounds to the nearest pixel: a length of 17 stored at 150% as 25 gives (2500
  // + 75) / 150 = 17, where plain division gives 16.
  const int height = (picture.Height * 100 + scale / 2) / scale;
  const int scaledWidth = Scaled(width, dpi);
  const int scaledHeight = Scaled(height, dpi);
  if (scaledWidth != picture.Width || scaledHeight != picture.Height) {
    picture = painter::Resized(picture, scaledWidth, scaledHeight);
  }
  return picture;
}

// The caller owns the icon and frees it with DestroyIcon, as SetButtonGlyph does.
HICON IconFromPicture(const painter::TPixelBuffer& picture) {
  if (picture.Width <= 0 || picture.Height <= 0) {
    return nullptr;
  }
  // The V5 header can carry an alpha mask; with the masks below a pixel reads as 0xAARRGGBB, the
  // layout the loop packs.
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = picture.Width;
  header.bV5Height = -picture.Height;  // top-down
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  const TOwnedGdiObject<HBITMAP> colour(CreateDIBSection(TWindowDC().get(),
                                                         reinterpret_cast<BITMAPINFO*>(&header),
                                                         DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!colour.get()) {
    return nullptr;
  }
  // Icons take straight (not premultiplied) alpha.
  auto* out = static_cast<std::uint32_t*>(bits);
  // Rows of 32-bit pixels have no padding, so one index runs through the whole bitmap.
  for (std::size_t i = 0; i < picture.Pixels.size(); ++i) {
    const TColor c = painter::Unpremultiplied(picture.Pixels[i]);
    out[i] = (std::uint32_t{c.Opacity} << 24) | (std::uint32_t{c.R} << 16) |
             (std::uint32_t{c.G} << 8) | c.B;
  }
  const TOwnedGdiObject<HBITMAP> mask(CreateBitmap(picture.Width, picture.Height, 1, 1, nullptr));
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = colour.get();
  info.hbmMask = mask.get();
  return CreateIconIndirect(&info);  // copies both bitmaps
}

}  // namespace velmora::forms::win32
