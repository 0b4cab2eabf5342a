// The Windows 11 window, for people who never open a terminal: the question "¿Puede este
// equipo pasar a Windows 11?" and its answer in large type beside a picture of its
// state, one row per requirement (a picture of its state, its label, its text), what to
// do and who acts, and buttons to save the report, copy it and close. Every text is
// velmora-report --requisitos's for the same machine, made by the same code from one
// measurement (app/requirements_report.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/requirements_report.h"
#include "forms/forms.h"
#include "platform/user_folders.h"
#include "windows11/check_state.h"

namespace velmora {

class TWindows11Form final : public forms::TForm {
 public:
  explicit TWindows11Form(forms::TComponent* owner) : TForm(owner) {}

  // One requirement: the picture of its state, its label and its text. Only the text is
  // seen by a screen reader, named "label: text".
  struct TRow {
    forms::TImage* Picture = nullptr;
    forms::TLabel* Label = nullptr;
    forms::TLabel* Text = nullptr;
  };

  forms::TImage* VerdictPicture = nullptr;
  forms::TLabel* QuestionLabel = nullptr;
  forms::TLabel* VerdictLabel = nullptr;
  // The running Windows, its version and until when it gets updates (only on Windows).
  forms::TLabel* RunningWindowsLabel = nullptr;
  forms::TLabel* CleanInstallLabel = nullptr;  // only on a 32-bit system
  // The rows and the advice, which scroll when the screen's work area is too short for
  // them; the question, the verdict and the buttons always show.
  forms::TScrollBox* Details = nullptr;
  std::vector<TRow> Rows;
  forms::TLabel* AdviceHeading = nullptr;  // only when there is something to do
  // Each advice with who acts, then the note on the running Windows, if any.
  std::vector<forms::TLabel*> AdviceLabels;
  forms::TLabel* StatusLabel = nullptr;  // what the last button did
  forms::TButton* SaveButton = nullptr;
  forms::TButton* CopyButton = nullptr;
  forms::TButton* CloseButton = nullptr;

  // What the window shows: the check it made when it was created.
  const TRequirementsReport& Report() const { return report_; }

  void SaveButtonClick(forms::TObject* sender);
  void CopyButtonClick(forms::TObject* sender);
  void CloseButtonClick(forms::TObject* sender);

 protected:
  void CreateDesign() override;

 private:
  int PlaceHeader(int top);
  int PlaceRows(int top);
  int PlaceAdvice(int top);
  void PlaceButtons(int top);
  forms::TLabel* WrappedLabel(forms::TWinControl* parent, int left, int top, int width,
                              const std::string& caption, const forms::TFontSpec& font);

  TRequirementsReport report_;
  int clientWidth_ = 0;  // the design's width, or the work area's where that is narrower
};

// The picture of a state, "estado-cumple-24x24" ... at `size` (24 or 48).
std::string StatePicture(windows11::TCheckState state, int size);

// A report line's label as a person reads it: "  TPM 2.0               :  " is "TPM 2.0".
std::string PlainLabel(const std::string& label);

// The report file's name: the user's name and "_WINDOWS11.txt".
std::string Windows11ReportFileName(const std::string& userName);

namespace windows11_window {

// What the window asks of the machine; tests point these elsewhere.
extern std::function<TRequirementsReport()> Check;
// The check of the machine captured in the file at `path` (velmora-report --capturar),
// for Check; capture::ECaptureError when the capture cannot be used.
std::function<TRequirementsReport()> CaptureCheck(const std::string& path);
extern const platform::TUserFolders* UserFolders;

}  // namespace windows11_window

}  // namespace velmora
