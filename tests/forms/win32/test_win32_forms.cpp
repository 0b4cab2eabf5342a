// The windows as the Win32 form layer makes them, checked through the Win32 API under
// Wine with a virtual display: frames and client areas, the memo's shape, formatting
// rectangle, font and keyboard behaviour, the tab order, the hints, the pictures, and
// screenshots of both windows taken by the program itself (saved as artefacts and
// compared with the Linux window's).
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/velmora/Unit1.h"
#include "app/velmora/mi_about.h"
#include "forms/win32/gdi.h"
#include "forms/win32/native_widget.h"
#include "support/win32_accessible_tree.h"
#include "support/win32_main_window.h"
#include "support/win32_screenshot.h"
#include "tables/dump_file_source.h"

using namespace velmora;
using namespace velmora::test;

namespace {

LONG Style(HWND hwnd) {
  return GetWindowLongW(hwnd, GWL_STYLE);
}

class Win32Forms : public TMainWindowTest {};

TEST_F(Win32Forms, MainWindowHasItsClientAreaFixedFrameAndPlace) {
  const HWND hwnd = Hwnd(form_);
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 570);
  EXPECT_EQ(client.bottom, 437);
  EXPECT_TRUE(Style(hwnd) & WS_MINIMIZEBOX);
  EXPECT_FALSE(Style(hwnd) & WS_MAXIMIZEBOX);
  EXPECT_FALSE(Style(hwnd) & WS_THICKFRAME);  // not resizable
  wchar_t caption[64] = {};
  GetWindowTextW(hwnd, caption, 64);
  EXPECT_STREQ(caption, L"Velmora 1.0");
  RECT frame{}, desk{};
  GetWindowRect(hwnd, &frame);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &desk, 0);
  EXPECT_NEAR((frame.left + frame.right) / 2, (desk.left + desk.right) / 2, 1);
  EXPECT_NEAR((frame.top + frame.bottom) / 2, (desk.top + desk.bottom) / 2, 1);
}

TEST_F(Win32Forms, MemoIsARoundedReadOnlyEditControlWithItsTextInset) {
  const HWND memo = Hwnd(form_->Memo1);
  wchar_t name[32] = {};
  GetClassNameW(memo, name, 32);
  EXPECT_STREQ(name, L"VelmoraEdit");
  EXPECT_TRUE(Style(memo) & ES_READONLY);
  EXPECT_TRUE(Style(memo) & ES_MULTILINE);
  EXPECT_FALSE(GetWindowLongW(memo, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);  // no border
  EXPECT_FALSE(Style(memo) & WS_BORDER);
  RECT frame{};
  GetWindowRect(memo, &frame);
  EXPECT_EQ(frame.right - frame.left, 512);
  EXPECT_EQ(frame.bottom - frame.top, 287);
  // The window's shape: a rectangle with 20 × 20 rounded corners.
  const HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(memo, region), ERROR);
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  EXPECT_FALSE(PtInRegion(region, 1, 285));
  EXPECT_TRUE(PtInRegion(region, 256, 143));
  EXPECT_TRUE(PtInRegion(region, 256, 0));
  DeleteObject(region);
  // The text is laid out 5 pixels inside the edit control's own formatting rectangle.
  RECT text{};
  SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  const forms::TRect expected = form_->Memo1->FormattingRect();
  EXPECT_EQ(text.left, expected.Left);
  EXPECT_GE(text.left, 5);
  EXPECT_GE(text.top, 5);
  EXPECT_LE(text.right, 512 - 5);
  EXPECT_LE(text.bottom, 287 - 5);
  // Consolas, 13 pixels, fixed pitch, draft quality, ANSI character set.
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(memo, WM_GETFONT, 0, 0)), sizeof(font), &font);
  EXPECT_STREQ(font.lfFaceName, L"Consolas");
  EXPECT_EQ(font.lfHeight, -13);
  EXPECT_EQ(font.lfQuality, DRAFT_QUALITY);
  EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
  EXPECT_EQ(font.lfPitchAndFamily & 3, FIXED_PITCH);
  // The report, one line per memo line; typing changes nothing.
  const int length = GetWindowTextLengthW(memo);
  std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(memo, shown.data(), length + 1);
  EXPECT_NE(shown.find(L"  Placa Madre \u00bb ASUSTeK COMPUTER INC. UX305LA\r\n"),
            std::wstring::npos);
  SetFocus(memo);
  SendMessageW(memo, WM_CHAR, L'x', 0);
  EXPECT_EQ(GetWindowTextLengthW(memo), length);
  // The report fits: no scroll bar. Each appears only while the text needs it.
  EXPECT_FALSE(Style(memo) & (WS_HSCROLL | WS_VSCROLL));
  form_->Memo1->Lines().Add(std::string(200, '-'));
  EXPECT_TRUE(Style(memo) & WS_HSCROLL);
  EXPECT_FALSE(Style(memo) & WS_VSCROLL);
  for (int line = 0; line < 30; ++line) {
    form_->Memo1->Lines().Add("");
  }
  EXPECT_TRUE(Style(memo) & WS_VSCROLL);
  form_->BCMaterialDesignButton1->Click();  // the report again
  EXPECT_FALSE(Style(memo) & (WS_HSCROLL | WS_VSCROLL));
  // The formatting rectangle stays 5 pixels in from the edges whatever the bars did.
  SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  EXPECT_EQ(text.top, expected.Top);
}

TEST_F(Win32Forms, TabMovesThroughTheFourFocusableControlsOnly) {
  SetFocus(Hwnd(form_->BitBtn4));
  const std::vector<const forms::TControl*> order = {form_->BitBtn3, form_->BitBtn5, form_->Memo1,
                                                     form_->BitBtn4, form_->BitBtn3};
  for (const forms::TControl* next : order) {
    MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    ASSERT_TRUE(IsDialogMessageW(Hwnd(form_), &tab));
    Pump();
    EXPECT_TRUE(next->Focused());
  }
}

TEST_F(Win32Forms, PictureButtonsHaveTheirGlyphsAndHints) {
  const std::vector<std::pair<forms::TBitBtn*, std::wstring>> buttons = {
      {form_->BitBtn4, L"Acerca de"},
      {form_->BitBtn3, L"Envianos tus comentarios"},
      {form_->BitBtn5, L"Crear Reportes"}};
  for (const auto& [button, hint] : buttons) {
    const forms::TNativeWidget& native = *button->Native();
    EXPECT_NE(SendMessageW(native.hwnd, BM_GETIMAGE, IMAGE_ICON, 0), 0);
    ICONINFO icon{};
    ASSERT_TRUE(GetIconInfo(native.Data<forms::TBitBtnData>().glyph, &icon));
    BITMAP bitmap{};
    GetObjectW(icon.hbmColor, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 32);
    EXPECT_EQ(bitmap.bmHeight, 32);
    DeleteObject(icon.hbmColor);
    DeleteObject(icon.hbmMask);
    wchar_t text[80] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = GetParent(native.hwnd);
    tool.uId = reinterpret_cast<UINT_PTR>(native.hwnd);
    tool.lpszText = text;
    SendMessageW(native.tooltip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(std::wstring(text), hint);
  }
  EXPECT_EQ(form_->Image1->Width(), 48);
  EXPECT_EQ(form_->Image2->Width(), 76);
  EXPECT_EQ(form_->Image2->Height(), 20);
  EXPECT_EQ(form_->Image3->Width(), 129);
  EXPECT_NE(SendMessageW(Hwnd(form_), WM_GETICON, ICON_BIG, 0), 0);  // MAINICON
}

TEST_F(Win32Forms, FlatButtonTakesNoFocusAndAnswersTheMouse) {
  EXPECT_EQ(Hwnd(form_->BCMaterialDesignButton1), nullptr);  // drawn by the panel
  const HWND panel = Hwnd(form_->BCPanel2);
  form_->Memo1->Lines().Clear();
  SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 400));
  SendMessageW(panel, WM_LBUTTONUP, 0, MAKELPARAM(100, 400));
  EXPECT_EQ(form_->Memo1->Lines().Lines().size(), 14u);  // the report again
  EXPECT_FALSE(form_->BCMaterialDesignButton1->Focused());
}

TEST_F(Win32Forms, AboutWindowIsAFixedDialogWithTwoFocusableAddresses) {
  TForm_about* about = forms::CreateOwnedForm<TForm_about>(form_);
  about->Show();
  Pump();
  const HWND hwnd = Hwnd(about);
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 522);
  EXPECT_EQ(client.bottom, 216);
  EXPECT_FALSE(Style(hwnd) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_TRUE(Style(hwnd) & WS_SYSMENU);  // the close box
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), Hwnd(form_));
  SetFocus(Hwnd(about->Edit1));
  for (const forms::TControl* next : {about->Edit2, about->Edit1}) {
    MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    ASSERT_TRUE(IsDialogMessageW(hwnd, &tab));
    EXPECT_TRUE(next->Focused());
  }
  DWORD start = 1, end = 1;
  SendMessageW(Hwnd(about->Edit1), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, end);  // the focus by Tab selects nothing
  EXPECT_TRUE(Style(Hwnd(about->Edit1)) & ES_READONLY);
  EXPECT_EQ(about->Image4->Width(), 113);
  SaveBmp(Screenshot(hwnd), std::string(VELMORA_ARTIFACTS_DIR) + "/about-window-win32.bmp");
  about->Close();
  EXPECT_FALSE(about->Visible());
}

// Opens the About window modally with `open` and runs `inAbout` as soon as it shows, from
// a timer of its modal loop that looks every 10 ms; a guard closes the window after a
// minute, so that the test fails instead of hanging when it never shows.
std::function<void()> g_inAbout;
bool g_aboutClosedByGuard = false;

void CALLBACK RunInAboutOnceShown(HWND, UINT, UINT_PTR timer, DWORD) {
  if (!Form_about || !Form_about->Visible() || !IsWindowVisible(Hwnd(Form_about))) {
    return;
  }
  KillTimer(nullptr, timer);
  const std::function<void()> action = std::exchange(g_inAbout, nullptr);
  if (action) {
    action();
  }
}
void CALLBACK CloseAboutAnyway(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (Form_about && Form_about->Visible()) {
    g_aboutClosedByGuard = true;
    Form_about->Close();
  }
}

void OpenAboutAnd(const std::function<void()>& open, std::function<void()> inAbout) {
  g_inAbout = std::move(inAbout);
  g_aboutClosedByGuard = false;
  const UINT_PTR watch = SetTimer(nullptr, 0, 10, RunInAboutOnceShown);
  const UINT_PTR guard = SetTimer(nullptr, 0, 60000, CloseAboutAnyway);
  open();
  KillTimer(nullptr, watch);
  KillTimer(nullptr, guard);
  EXPECT_FALSE(g_aboutClosedByGuard) << "the About window did not do what was asked of it";
  EXPECT_FALSE(g_inAbout) << "the About window never showed";
  g_inAbout = nullptr;
}

// The keyboard: the focus mark shows from the start; Escape closes the About window
// and the focus comes back to the button that opened it, as after a box; a hint goes
// when its button is pressed.
TEST_F(Win32Forms, KeyboardUsersKeepTheirPlace) {
  EXPECT_FALSE(SendMessageW(Hwnd(form_), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);

  SetFocus(Hwnd(form_->BitBtn4));
  // The About window, modal, until Escape.
  OpenAboutAnd([this] { form_->BitBtn4->Click(); },
               [] {
                 const HWND focus = GetFocus();
                 PostMessageW(focus ? focus : Hwnd(Form_about), WM_KEYDOWN, VK_ESCAPE, 0);
               });
  EXPECT_FALSE(Form_about->Visible());
  EXPECT_TRUE(form_->BitBtn4->Focused());

  forms::TModalHooks hooks;
  hooks.ExceptionBox = [](const std::string&, const std::string&) { return true; };
  hooks.PopupMenu = [](forms::TPopupMenu&, forms::TPoint) {};
  forms::SetModalHooks(hooks);
  const forms::TNativeWidget& notepad = *form_->BitBtn5->Native();
  // The hint showing (Wine's tooltip does not show it under Xvfb by itself), then the
  // button pressed.
  ShowWindow(notepad.tooltip, SW_SHOWNOACTIVATE);
  ASSERT_TRUE(IsWindowVisible(notepad.tooltip));
  SendMessageW(GetParent(notepad.hwnd), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
               reinterpret_cast<LPARAM>(notepad.hwnd));
  EXPECT_FALSE(IsWindowVisible(notepad.tooltip));
}

// Runs the message loop until `done` says so, or `milliseconds` have passed (false).
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (!done()) {
    const DWORD spent = GetTickCount() - start;
    if (spent >= milliseconds) {
      return false;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - spent, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

// The mouse resting on the notepad button and pressing it before the hint's delay ends:
// the hint, still waiting, never shows over the menu the press opens.
TEST_F(Win32Forms, APressBeforeTheHintsDelayKeepsItAway) {
  const forms::TNativeWidget& notepad = *form_->BitBtn5->Native();
  RECT place{};
  GetWindowRect(notepad.hwnd, &place);
  const POINT centre{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
  const auto hintShows = [&] { return IsWindowVisible(notepad.tooltip) != FALSE; };
  const DWORD delay =
      static_cast<DWORD>(SendMessageW(notepad.tooltip, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
  SetForegroundWindow(Hwnd(form_));
  SetCursorPos(centre.x, centre.y);
  // Resting there, the hint comes after its delay: the mouse reaches the tooltip.
  ASSERT_TRUE(PumpUntil(hintShows, 10000)) << "the hint never showed";
  // Away from the button, the hint goes; back on it, the press comes before the delay.
  RECT memo{};
  GetWindowRect(Hwnd(form_->Memo1), &memo);
  SetCursorPos((memo.left + memo.right) / 2, (memo.top + memo.bottom) / 2);
  ASSERT_TRUE(PumpUntil([&] { return !hintShows(); }, 10000)) << "the hint stayed";
  bool menuOpened = false;
  bool hintOverMenu = true;
  forms::TModalHooks hooks;
  hooks.ExceptionBox = [](const std::string&, const std::string&) { return true; };
  hooks.PopupMenu = [&](forms::TPopupMenu&, forms::TPoint) {
    // The menu stays open three times the hint's delay: the hint must not come.
    menuOpened = true;
    hintOverMenu = PumpUntil(hintShows, 3 * delay);
  };
  forms::SetModalHooks(hooks);
  SetCursorPos(centre.x, centre.y);
  INPUT click[2] = {};
  click[0].type = click[1].type = INPUT_MOUSE;
  click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ASSERT_EQ(SendInput(2, click, sizeof(INPUT)), 2u);
  ASSERT_TRUE(PumpUntil([&] { return menuOpened; }, 10000)) << "the press opened no menu";
  EXPECT_FALSE(hintOverMenu) << "the hint showed over the menu";
}

// The flat button's caption is drawn in a font of its own: selected into the drawing's
// device context for the drawing only (the context's previous font is back after it),
// and deleted when its scope ends.
TEST_F(Win32Forms, CaptionFontIsSelectedForTheDrawingOnlyAndThenDeleted) {
  const HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  const HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
  HFONT caption = nullptr;
  {
    const forms::win32::TOwnedGdiObject<HFONT> font =
        forms::win32::CaptionFont(*form_->BCMaterialDesignButton1->Native());
    caption = font.get();
    ASSERT_EQ(GetObjectType(caption), static_cast<DWORD>(OBJ_FONT));
    LOGFONTW logical{};
    GetObjectW(caption, sizeof(logical), &logical);
    EXPECT_EQ(logical.lfQuality, ANTIALIASED_QUALITY);
    {
      const forms::win32::TSelectedObject selected(dc, caption);
      EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), caption);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), before);
  }
  EXPECT_EQ(GetObjectType(caption), 0u);  // no such object any more
  DeleteDC(dc);
}

// ---- What a screen reader finds through MSAA ------------------------------------------

// The roles of the objects below the window's own, one for each.
std::multiset<long> Roles(const TAccessibleTree& tree) {
  std::multiset<long> roles;
  for (std::size_t i = 1; i < tree.Nodes().size(); ++i) {
    roles.insert(tree.Nodes()[i].role);
  }
  return roles;
}

// Checks the object and carries out its default action.
void Press(const TAccessibleTree& tree, long role, const std::wstring& name) {
  const TAccessibleNode* node = tree.Find(role, name);
  ASSERT_NE(node, nullptr) << "no object named " << std::string(name.begin(), name.end());
  EXPECT_FALSE(node->action.empty());
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  EXPECT_EQ(node->object->accDoDefaultAction(self), S_OK);
  Pump();
}

std::vector<std::string> g_opened;  // what the links and buttons opened

void WalkAboutAndClose() {
  const TAccessibleTree tree(Hwnd(Form_about));
  ASSERT_NE(tree.Root(), nullptr);
  EXPECT_EQ(tree.Root()->role, ROLE_SYSTEM_DIALOG);  // shown modally
  for (const wchar_t* name :
       {L"Facebook de Tarnwick", L"Twitter de Tarnwick", L"Donar", L"https://tarnwick.example/"}) {
    Press(tree, ROLE_SYSTEM_LINK, name);
  }
  EXPECT_NE(tree.Find(ROLE_SYSTEM_GRAPHIC, L"Logotipo de Tarnwick"), nullptr);
  // The two plain labels static text, the two addresses the only text, the site's
  // address and the three pictures links.
  EXPECT_EQ(Roles(tree),
            (std::multiset<long>{ROLE_SYSTEM_STATICTEXT, ROLE_SYSTEM_STATICTEXT, ROLE_SYSTEM_TEXT,
                                 ROLE_SYSTEM_TEXT, ROLE_SYSTEM_GRAPHIC, ROLE_SYSTEM_LINK,
                                 ROLE_SYSTEM_LINK, ROLE_SYSTEM_LINK, ROLE_SYSTEM_LINK,
                                 ROLE_SYSTEM_PUSHBUTTON}));
  EXPECT_NE(tree.Find(ROLE_SYSTEM_STATICTEXT, L"Tarnwick"), nullptr);
  for (const wchar_t* name : {L"Correo de contacto", L"Correo de soporte"}) {
    const TAccessibleNode* edit = tree.Find(ROLE_SYSTEM_TEXT, name);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->state & STATE_SYSTEM_READONLY);
    EXPECT_NE(edit->value.find(L"@tarnwick.example"), std::wstring::npos);
  }
  Press(tree, ROLE_SYSTEM_PUSHBUTTON, L"Cerrar");
}

// Both windows over MSAA: every control that shows or does something is an object with
// its name, role and place, and the buttons and links do what they do when a screen
// reader carries out their default action.
TEST_F(Win32Forms, ScreenReaderFindsEveryControl) {
  forms::TModalHooks hooks;
  hooks.ExceptionBox = [](const std::string&, const std::string&) { return true; };
  int menus = 0;
  hooks.PopupMenu = [&menus](forms::TPopupMenu&, forms::TPoint) { ++menus; };
  forms::SetModalHooks(hooks);
  g_opened.clear();
  Unit1::ShellOpen = [](const std::string& target) {
    g_opened.push_back(target);
    return true;
  };
  {
    const TAccessibleTree tree(Hwnd(form_));
    ASSERT_NE(tree.Root(), nullptr);
    EXPECT_EQ(tree.Root()->role, ROLE_SYSTEM_WINDOW);
    EXPECT_EQ(tree.Root()->name, L"Velmora 1.0");
    const TAccessibleNode* memo = tree.Find(ROLE_SYSTEM_TEXT, L"Informe");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->state & STATE_SYSTEM_READONLY);
    EXPECT_NE(memo->value.find(L"Resultados"), std::wstring::npos);
    const TAccessibleNode* logo = tree.Find(ROLE_SYSTEM_GRAPHIC, L"Logotipo de Velmora");
    ASSERT_NE(logo, nullptr);
    RECT window{};
    GetWindowRect(Hwnd(form_->BCPanel2), &window);
    EXPECT_EQ(logo->place.left - window.left, 32);  // where it is drawn
    EXPECT_EQ(logo->place.right - logo->place.left, 48);
    // The windowed controls where their windows are on screen.
    const struct {
      const forms::TControl* control;
      long role;
      const wchar_t* name;
    } windowed[] = {{form_->Memo1, ROLE_SYSTEM_TEXT, L"Informe"},
                    {form_->BitBtn3, ROLE_SYSTEM_PUSHBUTTON, L"Envianos tus comentarios"},
                    {form_->BitBtn4, ROLE_SYSTEM_PUSHBUTTON, L"Acerca de"},
                    {form_->BitBtn5, ROLE_SYSTEM_PUSHBUTTON, L"Crear Reportes"}};
    for (const auto& w : windowed) {
      const TAccessibleNode* node = tree.Find(w.role, w.name);
      ASSERT_NE(node, nullptr);
      RECT screen{};
      ASSERT_TRUE(GetWindowRect(Hwnd(w.control), &screen));
      EXPECT_TRUE(EqualRect(&node->place, &screen))
          << std::string(w.name, w.name + wcslen(w.name)) << ": " << node->place.left << ","
          << node->place.top << " " << node->place.right << "," << node->place.bottom;
    }
    for (const TAccessibleNode& node : tree.Nodes()) {
      if (node.role == ROLE_SYSTEM_PUSHBUTTON || node.role == ROLE_SYSTEM_LINK ||
          node.role == ROLE_SYSTEM_GRAPHIC || node.role == ROLE_SYSTEM_TEXT ||
          node.role == ROLE_SYSTEM_STATICTEXT) {
        EXPECT_FALSE(node.name.empty()) << "an object of role " << node.role << " has no name";
        EXPECT_GT(node.place.right - node.place.left, 0);
      }
    }
    // Each control as what it is: the panel a pane, the plain label static text, the
    // memo the only text, the picture buttons and the flat button push buttons, the two
    // pictures links.
    EXPECT_EQ(Roles(tree),
              (std::multiset<long>{ROLE_SYSTEM_PANE, ROLE_SYSTEM_STATICTEXT, ROLE_SYSTEM_TEXT,
                                   ROLE_SYSTEM_GRAPHIC, ROLE_SYSTEM_PUSHBUTTON,
                                   ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_PUSHBUTTON,
                                   ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_LINK, ROLE_SYSTEM_LINK}));
    EXPECT_NE(
        tree.Find(ROLE_SYSTEM_STATICTEXT, L"Velmora v1.0\r\nAverigua si tu CPU soporta 64bits."),
        nullptr);
    form_->Memo1->Lines().Clear();
    Press(tree, ROLE_SYSTEM_PUSHBUTTON, L"Obtener Datos");
    EXPECT_EQ(form_->Memo1->Lines().Lines().size(), 14u);  // the report again
    Press(tree, ROLE_SYSTEM_PUSHBUTTON, L"Crear Reportes");
    EXPECT_EQ(menus, 1);
    Press(tree, ROLE_SYSTEM_PUSHBUTTON, L"Envianos tus comentarios");
    Press(tree, ROLE_SYSTEM_LINK, L"Me gusta en Facebook");
    Press(tree, ROLE_SYSTEM_LINK, L"Sitio web tarnwick.example");
    // The About window, modal, walked and closed by its "Cerrar".
    OpenAboutAnd([&] { Press(tree, ROLE_SYSTEM_PUSHBUTTON, L"Acerca de"); }, WalkAboutAndClose);
  }
  EXPECT_FALSE(Form_about->Visible());
  // Comentarios, Me gusta, the site; then Facebook, Twitter, Donar and the address.
  EXPECT_EQ(g_opened.size(), 7u);
}

// The two layers draw the same window: sample points of the panel's background agree
// with the Linux window's screenshot within a few levels per channel.
TEST_F(Win32Forms, ScreenshotAgreesWithTheLinuxWindow) {
  const TShot shot = Screenshot(Hwnd(form_));
  SaveBmp(shot, std::string(VELMORA_ARTIFACTS_DIR) + "/main-window-win32.bmp");
  ASSERT_EQ(shot.width, 570);
  const TShot linux = LoadBmp(VELMORA_LINUX_SCREENSHOT);
  if (linux.width == 0) {
    // A developer may run the Windows tests alone; CI compares, always.
    if (std::getenv("CI")) {
      FAIL() << "no Linux screenshot at " << VELMORA_LINUX_SCREENSHOT;
    }
    GTEST_SKIP() << "no Linux screenshot at " << VELMORA_LINUX_SCREENSHOT;
  }
  ASSERT_EQ(linux.width, 570);
  ASSERT_EQ(linux.height, 437);
  const struct {
    const char* what;
    int x, y;
  } points[] = {
      {"band at the top", 300, 2},   {"band at the left", 5, 200},
      {"gradient", 300, 66},         {"gradient lower", 560, 150},
      {"form colour", 500, 430},     {"form colour right", 560, 300},
      {"memo's cut corner", 32, 72}, {"memo's lower cut corner", 543, 358},
      {"memo inside", 300, 335},
  };
  for (const auto& p : points) {
    const COLORREF a = shot.At(p.x, p.y);
    const COLORREF b = linux.At(p.x, p.y);
    SCOPED_TRACE(p.what);
    EXPECT_NEAR(GetRValue(a), GetRValue(b), 4);
    EXPECT_NEAR(GetGValue(a), GetGValue(b), 4);
    EXPECT_NEAR(GetBValue(a), GetBValue(b), 4);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  CreateDirectoryA(VELMORA_ARTIFACTS_DIR, nullptr);
  forms::TApplication app(argc, argv);
  g_app = &app;
  return RUN_ALL_TESTS();
}
