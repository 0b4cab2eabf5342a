// The main window: the report memo, "Obtener Datos", the report export menu, the
// contact page, the About window and the web links.
#pragma once

#include <functional>
#include <string>

#include "app/scratch_folder.h"
#include "forms/forms.h"
#include "platform/user_folders.h"
#include "probe/results_report.h"

namespace velmora {

class TForm1 final : public forms::TForm {
 public:
  explicit TForm1(forms::TComponent* owner) : TForm(owner) {}

  forms::TBCMaterialDesignButton* BCMaterialDesignButton1 = nullptr;
  forms::TBCPanel* BCPanel2 = nullptr;
  forms::TBitBtn* BitBtn3 = nullptr;
  forms::TBitBtn* BitBtn4 = nullptr;
  forms::TBitBtn* BitBtn5 = nullptr;
  forms::TImage* Image1 = nullptr;
  forms::TImage* Image2 = nullptr;
  forms::TImage* Image3 = nullptr;
  forms::TLabel* Label1 = nullptr;
  forms::TMemo* Memo1 = nullptr;
  forms::TMenuItem* MenuItem1 = nullptr;
  forms::TMenuItem* MenuItem2 = nullptr;
  forms::TMenuItem* MenuItem3 = nullptr;
  forms::TPopupMenu* PopupMenu1 = nullptr;

  void BCMaterialDesignButton1Click(forms::TObject* sender);
  void BitBtn3Click(forms::TObject* sender);
  void BitBtn4Click(forms::TObject* sender);
  void BitBtn5Click(forms::TObject* sender);
  void FormClose(forms::TObject* sender, forms::TCloseAction& action);
  void FormCreate(forms::TObject* sender);
  void Image2Click(forms::TObject* sender);
  void Image3Click(forms::TObject* sender);
  void MenuItem1Click(forms::TObject* sender);
  void MenuItem2Click(forms::TObject* sender);
  void MenuItem3Click(forms::TObject* sender);

 protected:
  void CreateDesign() override;

 private:
  void SaveReportTo(const std::string& path);
  // The save dialog, opened on `initialDir`; the report saved where the user confirms.
  void SaveWithDialog(const std::string& initialDir);
};

// Gives the memo its rounded 20 × 20 shape and keeps its text 5 pixels inside its edges.
void StyleResultsMemo(forms::TMemo& memo);

// The logon name of the user, or "Desconocido".
std::string CurrentUserName();

namespace Unit1 {

extern TForm1* Form1;
extern std::string WorkDir;
extern TScratchFolder ScratchFolder;  // what the program wrote into WorkDir

// What the window asks of the machine; tests point these elsewhere.
extern std::function<TReportProbes()> ReportProbes;
extern const platform::TUserFolders* UserFolders;
// Hands a file or a web address to the desktop (platform::ShellOpen); its result is
// not looked at.
extern std::function<bool(const std::string& target)> ShellOpen;

// The contact page's name in the resource list, and its file name in WorkDir.
inline constexpr const char* kContactResource = "comentarios";
inline constexpr const char* kContactFile = "comentarios.html";

// Program end: WorkDir becomes empty.
void Finalize();

}  // namespace Unit1

}  // namespace velmora
