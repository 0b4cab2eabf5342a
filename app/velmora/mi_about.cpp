/*
 * Builds the controls of the About window in CreateDesign and connects the clickable ones to their
 * handlers. The site label and the Facebook, Twitter and donation pictures each pass an address to
 * Unit1::ShellOpen, and the Cerrar button closes the window. The addresses come from
 * resources/addresses.h and are not repeated here. The control pointers stay null until
 * CreateDesign has run, and Label3Click depends on that having happened.
 */
#include "app/velmora/mi_about.h"

#include "app/velmora/Unit1.h"

#include "resources/addresses.h"

namespace velmora {

using namespace forms;

TForm_about* Form_about = nullptr;

// Positions are fixed pixels inside the 522 by 216 client area. Nothing here measures text, so a
// longer caption or address may need its bounds, and those of its neighbours, changed by hand.
void TForm_about::CreateDesign() {
  SetCaption("Information");
  SetClientSize(522, 216);
  SetBorder(TBorderStyle::bsDialog, /*minimize=*/false);

  Image1 = new TImage(this, this);
  Image1->SetBounds(32, 24, 79, 80);
  Image1->LoadPicture("maker-logo-79x80");
  Image1->SetAccessibleName("Logotipo de Tarnwick");

  Label1 = new TLabel(this, this);
  Label1->SetBounds(136, 16, 117, 30);
  Label1->SetFont({.Name = "",
                   .Height = -21,
                   .Bold = true,
                   .Italic = false,
                   .FixedPitch = false,
                   .Color = TColor{0, 0, 0, 255}});
  Label1->SetCaption("Tarnwick");

  Label2 = new TLabel(this, this);
  Label2->SetBounds(136, 48, 224, 51);
  Label2->SetFont({.Name = "",
                   .Height = -13,
                   .Bold = false,
                   .Italic = false,
                   .FixedPitch = false,
                   .Color = TColor{0, 0, 0, 255}});
  Label2->SetCaption(
      "De: Ismael Tarnwick\r\nDesarrollo de Software Personalizado.\r\nValdemora, Espa\u00f1a, "
      "\u00a9 2017");

  Label3 = new TLabel(this, this);
  Label3->SetBounds(136, 104, 197, 17);
  Label3->SetFont({.Name = "",
                   .Height = -13,
                   .Bold = true,
                   .Italic = false,
                   .FixedPitch = false,
                   .Color = TColor{0, 0, 255, 255}});  // clBlue
  // The caption is also the link's target: Label3Click opens whatever text stands here, so it has
  // to remain a complete address.
  Label3->SetCaption(addresses::SiteUrl);
  Label3->SetHandPointCursor();
  // The handlers capture the bare form pointer, so they are valid only while the form exists. The
  // form is passed to each control's constructor.
  Label3->OnClick = [this](TObject* sender) { Label3Click(sender); };

  // The two addresses are the only controls that take the focus (tab order 0, 1):
  // read-only and borderless, so they can be selected and copied but not changed.
  const auto addressBox = [this](int top, const char* address, const char* name) {
    // Only the top, the address and the accessible name differ between the two boxes. At 17 pixels
    // high, the box at 147 ends at 164, which leaves 11 pixels before the one at 175.
    auto* edit = new TEdit(this, this);
    edit->SetBounds(24, top, 200, 17);
    edit->SetReadOnly(true);
    edit->SetBorderNone();
    edit->SetFont({.Name = "",
                   .Height = -13,
                   .Bold = false,
                   .Italic = false,
                   .FixedPitch = false,
                   .Color = TColor{0, 0, 0, 255}});
    edit->SetText(address);
    edit->SetAccessibleName(name);
    return edit;
  };
  Edit1 = addressBox(147, addresses::ContactEmail1, "Correo de contacto");
  Edit2 = addressBox(175, addresses::ContactEmail2, "Correo de soporte");

  Image2 = new TImage(this, this);
  Image2->SetBounds(240, 144, 48, 48);
  Image2->LoadPicture("facebook-48x48");
  Image2->SetAccessibleName("Facebook de Tarnwick");
  Image2->SetHandPointCursor();
  Image2->OnClick = [this](TObject* sender) { Image2Click(sender); };

  Image3 = new TImage(this, this);
  // Image2 ends at 240 + 48 = 288, so this left edge keeps 8 pixels between the two pictures.
  Image3->SetBounds(296, 144, 48, 48);
  Image3->LoadPicture("twitter-48x48");
  Image3->SetAccessibleName("Twitter de Tarnwick");
  Image3->SetHandPointCursor();
  Image3->OnClick = [this](TObject* sender) { Image3Click(sender); };

  SpeedButton1 = new TSpeedButton(this, this);
  SpeedButton1->SetBounds(409, 153, 96, 39);
  SpeedButton1->SetCaption("Cerrar");
  SpeedButton1->SetFont({.Name = "",
                         .Height = -17,
                         .Bold = false,
                         .Italic = false,
                         .FixedPitch = false,
                         .Color = TColor{0, 0, 0, 255}});
  SpeedButton1->OnClick = [this](TObject* sender) { SpeedButton1Click(sender); };

  Image4 = new TImage(this, this);
  // The right edge, 392 + 113 = 505, lines up with that of SpeedButton1, 409 + 96 = 505.
  Image4->SetBounds(392, 57, 113, 64);
  Image4->LoadPicture("donar-113x64");
  Image4->SetAccessibleName("Donar");
  Image4->SetHandPointCursor();
  Image4->OnClick = [this](TObject* sender) { Image4Click(sender); };
}

void TForm_about::Image2Click(TObject*) {
  Unit1::ShellOpen(addresses::FacebookUrl);
}
void TForm_about::Image3Click(TObject*) {
  Unit1::ShellOpen(addresses::TwitterUrl);
}
void TForm_about::Image4Click(TObject*) {
  Unit1::ShellOpen(addresses::DonationUrl);
}
void TForm_about::Label3Click(TObject*) {
  // Reads the address back from the label, so the page opened is the one shown.
  Unit1::ShellOpen(Label3->Caption());
}
void TForm_about::SpeedButton1Click(TObject*) {
  Close();
}

}  // namespace velmora
