// The main window as designed: every control with its place, size and settings.
#include "app/velmora/Unit1.h"

namespace velmora {

using namespace forms;

namespace {

// The channels run red, green, blue, opacity, with 255 opaque: an opacity of 12 is about 5 %.
const TColor kPanelRed{255, 70, 70, 255};
const TColor kPanelLightRed{255, 125, 125, 255};
const TColor kFormColor{240, 240, 240, 255};  // clForm
const TColor kYellowBand{255, 255, 0, 12};    // clYellow at opacity 12

}  // namespace

// Fills the control pointers, which are null until this has run. The handlers are only stored
// here; FormCreate uses Memo1, so OnCreate must not fire before the memo exists.
void TForm1::CreateDesign() {
  SetCaption("Velmora 1.0");
  SetClientSize(570, 437);
  SetBorder(TBorderStyle::bsSingle, /*minimize=*/true);
  SetProgramIcon();
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };

  // Created before the other controls, because each visible one below is given this panel as its
  // second argument.
  BCPanel2 = new TBCPanel(this, this);
  BCPanel2->AlignClient();
  BCPanel2->SetBackground({TColor{255, 125, 125, 100}, kPanelRed, 0, 0, 0, 0},
                          {kFormColor, kPanelLightRed, 10, 50, 10, 0},
                          /*gradient1EndPercent=*/1);
  BCPanel2->SetBorder(23, kYellowBand);

  Label1 = new TLabel(this, BCPanel2);
  Label1->SetBounds(88, 18, 252, 42);
  Label1->SetCaption("Velmora v1.0\r\nAverigua si tu CPU soporta 64bits.");
  Label1->SetFont({.Name = "",
                   .Height = -16,
                   .Bold = true,
                   .Italic = true,
                   .FixedPitch = false,
                   .Color = TColor{255, 255, 255, 255}});

  Image1 = new TImage(this, BCPanel2);
  Image1->SetBounds(32, 16, 48, 48);
  Image1->LoadPicture("logo-48x48");
  Image1->SetAccessibleName("Logotipo de Velmora");

  // Tab order follows creation: BitBtn4, BitBtn3, BitBtn5, Memo1.
  BitBtn4 = new TBitBtn(this, BCPanel2);
  // The three glyph buttons are 56 wide and placed 58 apart (264, 322, 380), which leaves 2 pixels
  // between neighbours. They are created from right to left, so moving these blocks changes the
  // tab order as well.
  BitBtn4->SetBounds(380, 375, 56, 45);
  BitBtn4->SetGlyph("glyph-person-32x32");
  BitBtn4->SetHint("Acerca de");
  BitBtn4->OnClick = [this](TObject* sender) { BitBtn4Click(sender); };

  BitBtn3 = new TBitBtn(this, BCPanel2);
  BitBtn3->SetBounds(322, 375, 56, 45);
  BitBtn3->SetGlyph("glyph-envelope-32x32");
  BitBtn3->SetHint("Envianos tus comentarios");
  BitBtn3->OnClick = [this](TObject* sender) { BitBtn3Click(sender); };

  BitBtn5 = new TBitBtn(this, BCPanel2);
  BitBtn5->SetBounds(264, 375, 56, 45);
  BitBtn5->SetGlyph("glyph-notepad-32x32");
  BitBtn5->SetHint("Crear Reportes");
  // BitBtn5Click opens PopupMenu1, which is created further down; the lambda captures only the
  // form and reads the pointer at the click.
  BitBtn5->OnClick = [this](TObject* sender) { BitBtn5Click(sender); };

  BCMaterialDesignButton1 = new TBCMaterialDesignButton(this, BCPanel2);
  BCMaterialDesignButton1->SetBounds(32, 375, 216, 51);
  BCMaterialDesignButton1->SetCaption("Obtener Datos");
  BCMaterialDesignButton1->SetTextSize(18);
  BCMaterialDesignButton1->SetRoundBorders(22);
  BCMaterialDesignButton1->OnClick = [this](TObject* sender) {
    BCMaterialDesignButton1Click(sender);
  };

  Memo1 = new TMemo(this, BCPanel2);
  // The right edge is 32 + 512 = 544 and the bottom 72 + 287 = 359, 16 above the buttons.
  // StyleResultsMemo takes the rounded shape from the memo's size, so the bounds have to be set
  // before FormCreate runs.
  Memo1->SetBounds(32, 72, 512, 287);
  Memo1->SetReadOnly(true);
  Memo1->SetWordWrap(false);
  Memo1->SetScrollBarsAuto();
  Memo1->SetAccessibleName("Informe");
  Memo1->SetFont({.Name = "Consolas",
                  .Height = -13,
                  .Bold = false,
                  .Italic = false,
                  .FixedPitch = true,
                  .Color = TColor{0, 0, 0, 255}});

  Image2 = new TImage(this, BCPanel2);
  Image2->SetBounds(468, 40, 76, 20);
  Image2->LoadPicture("me-gusta-76x20");
  Image2->SetAccessibleName("Me gusta en Facebook");
  Image2->SetHandPointCursor();
  Image2->OnClick = [this](TObject* sender) { Image2Click(sender); };

  Image3 = new TImage(this, BCPanel2);
  // Ends at 415 + 129 = 544, the right edge that Image2 (468 + 76) and Memo1 share; a new width
  // needs a new left.
  Image3->SetBounds(415, 16, 129, 17);
  Image3->LoadPicture("site-name-129x17");
  Image3->SetAccessibleName("Sitio web tarnwick.example");
  Image3->SetHandPointCursor();
  Image3->OnClick = [this](TObject* sender) { Image3Click(sender); };

  PopupMenu1 = new TPopupMenu(this);
  MenuItem1 = new TMenuItem(this, "ESCRITORIO");
  MenuItem2 = new TMenuItem(this, "JUNTO APP");
  MenuItem3 = new TMenuItem(this, "ELEGIR UBICACION");
  // The items differ in where the report goes: the desktop folder, the program's folder, or a
  // place chosen in the save dialog. The second also ends in that dialog when the file cannot be
  // created beside the program.
  MenuItem1->OnClick = [this](TObject* sender) { MenuItem1Click(sender); };
  MenuItem2->OnClick = [this](TObject* sender) { MenuItem2Click(sender); };
  MenuItem3->OnClick = [this](TObject* sender) { MenuItem3Click(sender); };
  PopupMenu1->Add(MenuItem1);
  PopupMenu1->Add(MenuItem2);
  PopupMenu1->Add(MenuItem3);
}

}  // namespace velmora
