// Both windows on a display at 150 % (144 DPI), as Wine shows them with
// HKCU\Control Panel\Desktop\LogPixels = 144: every designed length, the fonts and the
// pictures 1.5 times their size; and laid out again when the window's DPI changes.
// The test sets the value, runs itself again at that scale, and puts the value back.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/velmora/Unit1.h"
#include "app/velmora/mi_about.h"
#include "forms/win32/native_widget.h"
#include "support/win32_dpi.h"
#include "support/win32_main_window.h"
#include "support/win32_screenshot.h"
#include "tables/dump_file_source.h"

using namespace velmora;
using namespace velmora::test;

namespace {

SIZE ClientSize(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return {client.right, client.bottom};
}

LONG FontHeight(HWND hwnd) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font.lfHeight;
}

// The width of a picture button's icon.
LONG GlyphWidth(HWND button) {
  const auto icon = reinterpret_cast<HICON>(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0));
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) {
    return 0;
  }
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

// A control's place in its parent's client area at 144 DPI: windows where the system
// put them, drawn controls where the layer draws them.
RECT Bounds(const forms::TControl* control) {
  const forms::TNativeWidget& native = *control->Native();
  if (!native.hwnd) {
    return native.bounds;
  }
  RECT r{};
  GetWindowRect(native.hwnd, &r);
  MapWindowPoints(nullptr, GetParent(native.hwnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Every control where its design puts it, each length times 1.5 rounded as MulDiv rounds
// it (half away from zero): the left and top edges, and the width and height that give
// the right and bottom ones. A label's size follows its text; its place is checked.
void ExpectScaledBounds(std::initializer_list<const forms::TControl*> controls) {
  const auto mulDiv = [](int value) { return MulDiv(value, 144, 96); };
  for (const forms::TControl* control : controls) {
    SCOPED_TRACE(testing::Message() << "designed at " << control->Left() << ", " << control->Top()
                                    << ", " << control->Width() << " x " << control->Height());
    const RECT r = Bounds(control);
    EXPECT_EQ(r.left, mulDiv(control->Left()));
    EXPECT_EQ(r.top, mulDiv(control->Top()));
    if (!dynamic_cast<const forms::TLabel*>(control)) {
      EXPECT_EQ(r.right, r.left + mulDiv(control->Width()));
      EXPECT_EQ(r.bottom, r.top + mulDiv(control->Height()));
    }
  }
}

class ScaledWindows : public TMainWindowTest {
 protected:
  // The window's DPI changes as Windows changes it: WM_DPICHANGED with a place for it.
  void ChangeDpi(int dpi) {
    RECT place{};
    GetWindowRect(Hwnd(form_), &place);
    SendMessageW(Hwnd(form_), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&place));
    Pump();
  }
};

TEST_F(ScaledWindows, MainWindowIsOneAndAHalfTimesItsSize) {
  const SIZE client = ClientSize(Hwnd(form_));
  EXPECT_NEAR(client.cx, 855, 1);
  EXPECT_NEAR(client.cy, 656, 1);
  EXPECT_EQ(form_->ClientWidth(), 570);            // the design is unchanged
  EXPECT_EQ(FontHeight(Hwnd(form_->Memo1)), -20);  // the report's 13 pixels
  EXPECT_EQ(form_->Image1->Native()->bounds.right - form_->Image1->Native()->bounds.left, 72);
  EXPECT_EQ(form_->Image1->Width(), 48);
  EXPECT_EQ(GlyphWidth(Hwnd(form_->BitBtn3)), 48);
  RECT memo{};
  GetWindowRect(Hwnd(form_->Memo1), &memo);
  EXPECT_EQ(memo.right - memo.left, 768);
  EXPECT_EQ(memo.bottom - memo.top, 431);
  ExpectScaledBounds({form_->Label1, form_->Image1, form_->BitBtn3, form_->BitBtn4, form_->BitBtn5,
                      form_->BCMaterialDesignButton1, form_->Memo1, form_->Image2, form_->Image3});
  EXPECT_EQ(Bounds(form_->BitBtn3).bottom - Bounds(form_->BitBtn3).top, 68);
  EXPECT_EQ(
      Bounds(form_->BCMaterialDesignButton1).bottom - Bounds(form_->BCMaterialDesignButton1).top,
      77);
  SaveBmp(Screenshot(Hwnd(form_)),
          std::string(VELMORA_ARTIFACTS_DIR) + "/main-window-win32@1.5.bmp");
}

TEST_F(ScaledWindows, AboutWindowIsOneAndAHalfTimesItsSize) {
  TForm_about* about = forms::CreateOwnedForm<TForm_about>(form_);
  about->Show();
  Pump();
  const SIZE client = ClientSize(Hwnd(about));
  EXPECT_NEAR(client.cx, 783, 1);
  EXPECT_NEAR(client.cy, 324, 1);
  EXPECT_EQ(about->Image4->Width(), 113);
  const RECT& donar = about->Image4->Native()->bounds;
  EXPECT_EQ(donar.right - donar.left, 170);
  EXPECT_EQ(donar.bottom - donar.top, 96);
  ExpectScaledBounds({about->Image1, about->Image2, about->Image3, about->Image4, about->Edit1,
                      about->Edit2, about->Label1, about->Label2, about->Label3,
                      about->SpeedButton1});
  SaveBmp(Screenshot(Hwnd(about)),
          std::string(VELMORA_ARTIFACTS_DIR) + "/about-window-win32@1.5.bmp");
  about->Close();
}

// Moved to a display at 100 %, then 125 %, and back: laid out again at each.
TEST_F(ScaledWindows, WindowIsLaidOutAgainWhenItsDpiChanges) {
  struct {
    int dpi, width, height, font, picture;
  } steps[] = {{96, 570, 437, -13, 48}, {120, 713, 546, -16, 60}, {144, 855, 656, -20, 72}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.dpi);
    ChangeDpi(step.dpi);
    const SIZE client = ClientSize(Hwnd(form_));
    EXPECT_EQ(client.cx, step.width);
    EXPECT_EQ(client.cy, step.height);
    EXPECT_EQ(FontHeight(Hwnd(form_->Memo1)), step.font);
    const RECT& logo = form_->Image1->Native()->bounds;
    EXPECT_EQ(logo.right - logo.left, step.picture);
    EXPECT_EQ(GlyphWidth(Hwnd(form_->BitBtn3)), step.picture * 32 / 48);
    RECT panel{};
    GetClientRect(Hwnd(form_->BCPanel2), &panel);
    EXPECT_EQ(panel.right, step.width);  // still fills the window
    EXPECT_EQ(form_->Memo1->Width(), 512);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!IsScaledRun()) {
    return RunAgainAtDpi(144);
  }
  ::testing::InitGoogleTest(&argc, argv);
  forms::TApplication app(argc, argv);
  g_app = &app;
  if (const int dpi = ScreenDpi(); dpi != 144) {
    fprintf(stderr, "the display is at %d DPI, not 144\n", dpi);
    return 1;
  }
  return RUN_ALL_TESTS();
}
