#include "app/velmora/Unit1.h"

#include <memory>

#include "app/machine_probes.h"
#include "app/report_file.h"
#include "app/velmora/mi_about.h"
#include "platform/file_stream.h"
#include "platform/resource_list.h"
#include "platform/shell_open.h"
#include "resources/addresses.h"
#include "resources/contact_page.h"

namespace velmora {

using namespace forms;

namespace {

// The memo as the report's line sink: each line goes to the memo as it is formed.
class TMemoLines final : public TLineSink {
 public:
  explicit TMemoLines(TStrings& lines) : lines_(lines) {}
  void Clear() override { lines_.Clear(); }
  void Add(const std::string& line) override { lines_.Add(line); }

 private:
  TStrings& lines_;
};

void CollectData(TMemo& memo) {
  TMemoLines lines(memo.Lines());
  CollectData(lines, Unit1::ReportProbes());
}

}  // namespace

namespace Unit1 {
TForm1* Form1 = nullptr;
std::string WorkDir;
TScratchFolder ScratchFolder;
std::function<TReportProbes()> ReportProbes = [] { return MachineProbes(ReadCpuidSnapshot()); };
const platform::TUserFolders* UserFolders = &platform::SystemUserFolders();
std::function<bool(const std::string& target)> ShellOpen = platform::ShellOpen;

namespace {
// Initialisation of the module, before any window exists: the contact page resource.
const bool kRegistered = [] {
  platform::RegisterResource(kContactResource, "HTML", kContactPage);
  return true;
}();
}  // namespace

void Finalize() {
  WorkDir.clear();
  ScratchFolder.SetPath({});
}
}  // namespace Unit1

std::string CurrentUserName() {
  return Unit1::UserFolders->UserName();
}

void StyleResultsMemo(TMemo& memo) {
  const TRect client = memo.ClientRect();
  memo.SetRoundRectShape(client, 20, 20);
  TRect text = memo.FormattingRect();
  text.Left += 5;
  text.Top += 5;
  text.Right -= 5;
  text.Bottom -= 5;
  memo.SetFormattingRect(text);
  memo.Invalidate();
}

void TForm1::FormCreate(TObject*) {
  Memo1->SetBorderNone();
  StyleResultsMemo(*Memo1);
  const std::string profile = Unit1::UserFolders->ProfileFolder();
  // Without a home folder the scratch folder has no place: it stays empty and unused.
  Unit1::WorkDir = profile.empty() ? std::string() : platform::JoinPath(profile, "temp");
  Unit1::ScratchFolder.SetPath(Unit1::WorkDir);
  CollectData(*Memo1);
}

void TForm1::FormClose(TObject*, TCloseAction&) {
  Unit1::ScratchFolder.RemoveOwn();
}

void TForm1::BCMaterialDesignButton1Click(TObject*) {
  CollectData(*Memo1);
}

void TForm1::BitBtn3Click(TObject*) {
  if (Unit1::WorkDir.empty()) {
    return;  // no home folder: the page has no place to go
  }
  Unit1::ScratchFolder.Create();
  const std::string path = platform::JoinPath(Unit1::WorkDir, Unit1::kContactFile);
  {
    const platform::TResourceStream stream(Unit1::kContactResource);
    // A new file renamed over the name: a link there is replaced, never followed.
    platform::ReplaceWholeFile(path, stream.Bytes());
    // Ours only once written: a file of the user's that could not be replaced stays.
    Unit1::ScratchFolder.RecordFile(Unit1::kContactFile);
  }
  if (platform::FileExists(path)) {
    Unit1::ShellOpen(path);
  }
}

void TForm1::BitBtn4Click(TObject*) {
  Form_about = CreateOwnedForm<TForm_about>(this);
  Form_about->ShowModal();
}

void TForm1::Image2Click(TObject*) {
  Unit1::ShellOpen(addresses::FacebookUrl);
}

void TForm1::Image3Click(TObject*) {
  Unit1::ShellOpen(addresses::SiteUrl);
}

void TForm1::BitBtn5Click(TObject*) {
  const TPoint corner = BitBtn5->ClientToScreen(TPoint{0, BitBtn5->Height()});
  PopupMenu1->PopUp(corner.X, corner.Y);
}

void TForm1::SaveReportTo(const std::string& path) {
  SaveReport(Memo1->Lines().Lines(), path);
  ShowMessage("Reporte Creado !!");
}

void TForm1::MenuItem1Click(TObject*) {
  const std::string desktop = Unit1::UserFolders->DesktopFolder();
  const std::string user = CurrentUserName();
  SaveReportTo(platform::JoinPath(desktop, ReportFileName(user, Caption())));
}

void TForm1::MenuItem2Click(TObject*) {
  const std::string folder = Unit1::UserFolders->ProgramFolder();
  const std::string user = CurrentUserName();
  try {
    SaveReportTo(platform::JoinPath(folder, ReportFileName(user, Caption())));
  } catch (const platform::EFCreateError& error) {
    // An installed program's folder (/usr/bin, Program Files) is not the user's to write:
    // a foreseeable answer, not a fault. The report goes where the user chooses.
    ShowMessage("No se puede guardar el reporte junto al programa, en \u00ab" + folder +
                "\u00bb: " + error.Reason() +
                ". Elige d\u00f3nde guardarlo (se propone el escritorio).");
    const std::string desktop = Unit1::UserFolders->DesktopFolder();
    SaveWithDialog(desktop.empty() ? Unit1::UserFolders->ProfileFolder() : desktop);
  }
}

void TForm1::MenuItem3Click(TObject*) {
  SaveWithDialog(Unit1::UserFolders->CurrentFolder());
}

void TForm1::SaveWithDialog(const std::string& initialDir) {
  // Owned by the window, freed here on every path.
  const std::unique_ptr<TSaveDialog> dialog = std::make_unique<TSaveDialog>(this);
  dialog->Title = "Respaldo de Archivo en Formato TXT";
  dialog->FileName = ReportFileName(CurrentUserName(), Caption());
  dialog->InitialDir = initialDir;
  dialog->Filter = "Texto (delimitado por tabulaciones) (*.txt)|*.txt";
  dialog->DefaultExt = "txt";
  dialog->FilterIndex = 1;
  if (dialog->Execute()) {
    SaveReportTo(dialog->FileName);
  }
}

}  // namespace velmora
