// Screenshots of a window's client area as the screen shows it, saved and read as BMP
// files: for the Win32 window tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace velmora::test {

// A 24-bit bottom-up BMP file of the window's client area, as the screen shows it.
struct TShot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgr;  // top-down rows, 3 bytes per pixel
  COLORREF At(int x, int y) const {
    // Rows follow each other without padding: in a shot 10 wide, the pixel at x 3, y 2 starts at
    // byte (2 * 10 + 3) * 3 = 69. RGB takes red first, hence the reversed order.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return RGB(bgr[i + 2], bgr[i + 1], bgr[i]);
  }
};

// Copies the client area into a 32-bit bitmap whose memory the program can read, then keeps three
// of each pixel's four bytes.
inline TShot Screenshot(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  TShot shot;
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
  shot.width = client.right;
  shot.height = client.bottom;
  const HDC window = GetDC(hwnd);
  const HDC memory = CreateCompatibleDC(window);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = shot.width;
  // A negative height asks for the top row first, the order TShot keeps.
  info.bmiHeader.biHeight = -shot.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, shot.width, shot.height, window, 0, 0, SRCCOPY);
  // GDI may still hold the copy in its batch. It has to be carried out before the memory is read
  // directly.
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  for (int i = 0; i < shot.width * shot.height; ++i) {
    // Blue is the lowest byte: 0x00112233 is stored as 33h, 22h, 11h.
    shot.bgr.push_back(static_cast<std::uint8_t>(pixels[i]));
    shot.bgr.push_back(static_cast<std::uint8_t>(pixels[i] >> 8));
    shot.bgr.push_back(static_cast<std::uint8_t>(pixels[i] >> 16));
  }
  // A bitmap cannot be deleted while selected into a device context. Its pixels go with it, so
  // they are read before this.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hwnd, window);
  return shot;
}

inline void SaveBmp(const TShot& shot, const std::string& path) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15, so the stride is 16 with
  // one byte of padding.
  const int stride = (shot.width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = shot.width;
  info.biHeight = shot.height;  // bottom-up
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biSizeImage = static_cast<DWORD>(stride * shot.height);
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + info.biSizeImage;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof(file));
  out.write(reinterpret_cast<const char*>(&info), sizeof(info));
  const std::vector<char> padding(static_cast<std::size_t>(stride - shot.width * 3), 0);
  // A positive biHeight means the last row comes first in the file.
  for (int y = shot.height - 1; y >= 0; --y) {
    out.write(
        reinterpret_cast<const char*>(&shot.bgr[static_cast<std::size_t>(y) * shot.width * 3]),
        shot.width * 3);
    out.write(padding.data(), static_cast<std::streamsize>(padding.size()));
  }
}

// A 24- or 32-bit BMP file (as Qt writes one), or an empty shot.
inline TShot LoadBmp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  in.read(reinterpret_cast<char*>(&file), sizeof(file));
  in.read(reinterpret_cast<char*>(&info), sizeof(info));
  TShot shot;
  // A file too short for both headers fails the stream and ends here too.
  if (!in || file.bfType != 0x4D42 || (info.biBitCount != 24 && info.biBitCount != 32)) {
    return shot;
  }
  shot.width = info.biWidth;
  shot.height = std::abs(info.biHeight);
  const int bytes = info.biBitCount / 8;
  const int stride = (shot.width * bytes + 3) & ~3;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(stride) * shot.height);
  // The pixels are found by the offset in the header, as other data may stand between the headers
  // and them.
  in.seekg(file.bfOffBits);
  in.read(reinterpret_cast<char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
  shot.bgr.resize(static_cast<std::size_t>(shot.width) * shot.height * 3);
  for (int y = 0; y < shot.height; ++y) {
    // For a bottom-up file of 4 rows, row 0 of the shot is row 3 of the file.
    const int source = info.biHeight > 0 ? shot.height - 1 - y : y;
    for (int x = 0; x < shot.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        // In a 32-bit file the fourth byte of each pixel is left out.
        shot.bgr[(static_cast<std::size_t>(y) * shot.width + x) * 3 + c] =
            rows[static_cast<std::size_t>(source) * stride + x * bytes + c];
      }
    }
  }
  return shot;
}

}  // namespace velmora::test
