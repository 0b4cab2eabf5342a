#include "app/windows11_window/windows11_form.h"

#include <algorithm>
#include <memory>

#include "app/report_file.h"
#include "capture/document.h"
#include "capture/replay.h"
#include "platform/file_stream.h"
#include "windows11/section.h"

namespace velmora {

using namespace forms;

namespace windows11_window {
std::function<TRequirementsReport()> Check = [] {
  const TCpuidSnapshot processor = ReadCpuidSnapshot();
  return CollectRequirementsReport(MachineProbes(processor),
                                   [processor](const std::optional<TRawSMBiosTable>& table) {
                                     return MachineWindows11Facts(processor, table);
                                   });
};
std::function<TRequirementsReport()> CaptureCheck(const std::string& path) {
  const auto machine = std::make_shared<const capture::TReplayedMachine>(
      capture::ReplayedMachine(capture::ReadCaptureFile(path)));
  return [machine] { return CollectRequirementsReport(machine->probes, machine->windows11); };
}
const platform::TUserFolders* UserFolders = &platform::SystemUserFolders();
}  // namespace windows11_window

namespace {

// The design, at 96 DPI: a margin around everything; the verdict's picture and the
// question beside it; each row's picture, its label's column and its text's column, and
// room on the right for the scroll bar of the rows and advice. Narrower screens take
// the width they have, down to the narrowest below.
constexpr int kClientWidth = 720;
constexpr int kNarrowestClientWidth = 480;
constexpr int kMargin = 16;
constexpr int kScrollBarRoom = 18;
constexpr int kVerdictPicture = 48;
constexpr int kVerdictLeft = kMargin + kVerdictPicture + 16;
constexpr int kRowPicture = 24;
constexpr int kRowLabelLeft = kMargin + kRowPicture + 10;
constexpr int kRowLabelWidth = 170;
constexpr int kRowTextLeft = kRowLabelLeft + kRowLabelWidth + 8;
constexpr int kRowGap = 8;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 8;
// What the rows and advice keep, however short the screen: a row and a half.
constexpr int kShortestDetails = 48;

const TFontSpec kBody{};
const TFontSpec kBold{"", 0, true};
const TFontSpec kQuestion{"", -17, true};
const TFontSpec kVerdict{"", -26, true};

windows11::TCheckState VerdictState(windows11::TVerdict verdict) {
  switch (verdict) {
    case windows11::TVerdict::kCapable:
      return windows11::TCheckState::kMet;
    case windows11::TVerdict::kCapableAfterSetup:
      return windows11::TCheckState::kCanEnable;
    case windows11::TVerdict::kNotCapable:
      return windows11::TCheckState::kNotMet;
    default:
      return windows11::TCheckState::kUnknown;
  }
}

}  // namespace

std::string StatePicture(windows11::TCheckState state, int size) {
  const char* name = "estado-desconocido";
  switch (state) {
    case windows11::TCheckState::kMet:
      name = "estado-cumple";
      break;
    case windows11::TCheckState::kNotMet:
      name = "estado-no-cumple";
      break;
    case windows11::TCheckState::kCanEnable:
      name = "estado-activar";
      break;
    case windows11::TCheckState::kNotApplicable:
      name = "estado-no-aplica";
      break;
    case windows11::TCheckState::kUnknown:
      break;
  }
  return std::string(name) + "-" + std::to_string(size) + "x" + std::to_string(size);
}

std::string PlainLabel(const std::string& label) {
  const std::size_t last = label.find_last_not_of(" :");
  if (last == std::string::npos) {
    return {};
  }
  const std::size_t first = label.find_first_not_of(' ');  // at or before `last`
  return label.substr(first, last - first + 1);
}

std::string Windows11ReportFileName(const std::string& userName) {
  return userName + "_WINDOWS11.txt";
}

TLabel* TWindows11Form::WrappedLabel(TWinControl* parent, int left, int top, int width,
                                     const std::string& caption, const TFontSpec& font) {
  auto* label = new TLabel(this, parent);
  label->SetBounds(left, top, width, 0);
  label->SetFont(font);
  label->SetWordWrap(width);
  label->SetCaption(caption);
  return label;
}

void TWindows11Form::CreateDesign() {
  report_ = windows11_window::Check();
  SetCaption("Velmora: \u00bfWindows 11?");
  SetBorder(TBorderStyle::bsSingle, true);
  SetProgramIcon();
  // As wide as designed where the screen allows; the rows and advice as tall as the
  // work area leaves them, scrolling beyond.
  const TPoint largest = LargestClientSize();
  clientWidth_ = std::clamp(largest.X, kNarrowestClientWidth, kClientWidth);
  const int top = PlaceHeader(kMargin);
  Details = new TScrollBox(this, this);
  Details->SetAccessibleName("Requisitos y qu\u00e9 hacer");
  const int content = PlaceAdvice(PlaceRows(0));
  const int room = largest.Y - top - (kButtonHeight + kMargin);
  const int height = std::min(content, std::max(room, kShortestDetails));
  Details->SetBounds(0, top, clientWidth_, height);
  Details->SetContentHeight(content);
  PlaceButtons(top + height);
}

int TWindows11Form::PlaceHeader(int top) {
  const windows11::TCheckState state = report_.windows11 ? VerdictState(report_.windows11->verdict)
                                                         : windows11::TCheckState::kUnknown;
  VerdictPicture = new TImage(this, this);
  VerdictPicture->SetBounds(kMargin, top, kVerdictPicture, kVerdictPicture);
  VerdictPicture->LoadPicture(StatePicture(state, kVerdictPicture));
  VerdictPicture->SetDecorative();
  const int textWidth = clientWidth_ - kMargin - kVerdictLeft;
  QuestionLabel = WrappedLabel(this, kVerdictLeft, top, textWidth,
                               report_.windows11 ? report_.windows11->question
                                                 : "\u00bfPuede este equipo pasar a Windows 11?",
                               kQuestion);
  QuestionLabel->SetDecorative();  // the verdict's name says it
  const std::string verdict = report_.windows11 ? report_.windows11->verdictText : std::string();
  VerdictLabel =
      WrappedLabel(this, kVerdictLeft, QuestionLabel->Top() + QuestionLabel->Height() + 4,
                   textWidth, verdict, kVerdict);
  VerdictLabel->SetAccessibleName(PlainLabel(windows11::kVerdictLabel) + ": " + verdict);
  int bottom = std::max(top + kVerdictPicture, VerdictLabel->Top() + VerdictLabel->Height());
  if (report_.windows11 && !report_.windows11->runningWindowsLine.empty()) {
    RunningWindowsLabel = WrappedLabel(
        this, kVerdictLeft, bottom + 8, textWidth,
        PlainLabel(windows11::kRunningWindowsLabel) + ": " + report_.windows11->runningWindowsLine,
        kBody);
    bottom = RunningWindowsLabel->Top() + RunningWindowsLabel->Height();
  }
  if (report_.windows11 && report_.windows11->cleanInstallOnly) {
    CleanInstallLabel = WrappedLabel(this, kVerdictLeft, bottom + 8, textWidth,
                                     windows11::kCleanInstallText, kBody);
    bottom = CleanInstallLabel->Top() + CleanInstallLabel->Height();
  }
  return bottom + 20;
}

int TWindows11Form::PlaceRows(int top) {
  if (!report_.windows11) {
    return top;
  }
  for (const windows11::TRequirementResult& requirement :
       windows11::SectionLines(*report_.windows11)) {
    TRow row;
    row.Picture = new TImage(this, Details);
    row.Picture->SetBounds(kMargin, top, kRowPicture, kRowPicture);
    row.Picture->LoadPicture(StatePicture(requirement.state, kRowPicture));
    row.Picture->SetDecorative();
    const std::string label = PlainLabel(requirement.label);
    row.Label = WrappedLabel(Details, kRowLabelLeft, top + 3, kRowLabelWidth, label, kBold);
    row.Label->SetDecorative();
    row.Text = WrappedLabel(Details, kRowTextLeft, top + 3,
                            clientWidth_ - kScrollBarRoom - kMargin - kRowTextLeft,
                            requirement.text, kBody);
    row.Text->SetAccessibleName(label + ": " + requirement.text);
    top = std::max({top + kRowPicture, row.Label->Top() + row.Label->Height(),
                    row.Text->Top() + row.Text->Height()}) +
          kRowGap;
    Rows.push_back(row);
  }
  return top + 12;
}

int TWindows11Form::PlaceAdvice(int top) {
  if (!report_.windows11) {
    return top;
  }
  // Each advice with who acts, in the rows' order, then what the running Windows means.
  std::vector<std::string> captions;
  for (const windows11::TRequirementResult& requirement :
       windows11::SectionAdvice(*report_.windows11)) {
    std::string caption = requirement.advice;
    if (const std::string who = windows11::ActionText(requirement.action); !who.empty()) {
      caption += "\r\nQui\u00e9n: " + who + ".";
    }
    captions.push_back(caption);
  }
  if (!report_.windows11->runningWindowsNote.empty()) {
    captions.push_back(report_.windows11->runningWindowsNote);
  }
  if (captions.empty()) {
    return top;
  }
  const int width = clientWidth_ - kScrollBarRoom - 2 * kMargin;
  AdviceHeading = WrappedLabel(Details, kMargin, top, width, "Qu\u00e9 hacer", kQuestion);
  top += AdviceHeading->Height() + 8;
  for (const std::string& caption : captions) {
    TLabel* advice = WrappedLabel(Details, kMargin, top, width, caption, kBody);
    AdviceLabels.push_back(advice);
    top += advice->Height() + 10;
  }
  return top + 8;
}

void TWindows11Form::PlaceButtons(int top) {
  constexpr int kSaveWidth = 150;
  constexpr int kOtherWidth = 100;
  const int closeLeft = clientWidth_ - kMargin - kOtherWidth;
  const int copyLeft = closeLeft - kButtonGap - kOtherWidth;
  const int saveLeft = copyLeft - kButtonGap - kSaveWidth;
  // Created in the tab order, left to right.
  SaveButton = new TButton(this, this);
  SaveButton->SetBounds(saveLeft, top, kSaveWidth, kButtonHeight);
  SaveButton->SetCaption("Guardar informe\u2026");
  SaveButton->OnClick = [this](TObject* sender) { SaveButtonClick(sender); };
  CopyButton = new TButton(this, this);
  CopyButton->SetBounds(copyLeft, top, kOtherWidth, kButtonHeight);
  CopyButton->SetCaption("Copiar");
  CopyButton->OnClick = [this](TObject* sender) { CopyButtonClick(sender); };
  CloseButton = new TButton(this, this);
  CloseButton->SetBounds(closeLeft, top, kOtherWidth, kButtonHeight);
  CloseButton->SetCaption("Cerrar");
  CloseButton->SetDefault();
  CloseButton->SetCancel();
  CloseButton->OnClick = [this](TObject* sender) { CloseButtonClick(sender); };
  // What the last button did, left of the buttons.
  StatusLabel = WrappedLabel(this, kMargin, top + 6, saveLeft - kMargin - kButtonGap, "", kBody);
  SetClientSize(clientWidth_, top + kButtonHeight + kMargin);
}

void TWindows11Form::SaveButtonClick(TObject*) {
  const std::unique_ptr<TSaveDialog> dialog = std::make_unique<TSaveDialog>(this);
  dialog->Title = "Guardar el informe de Windows 11";
  dialog->FileName = Windows11ReportFileName(windows11_window::UserFolders->UserName());
  dialog->InitialDir = windows11_window::UserFolders->DesktopFolder();
  dialog->Filter = "Texto (*.txt)|*.txt";
  dialog->DefaultExt = "txt";
  if (!dialog->Execute()) {
    return;
  }
  try {
    SaveReport(report_.lines, dialog->FileName);
    // Where it went, in the words the file browser shows: its name and its folder's
    // (the whole path in the hint).
    const std::string& saved = dialog->FileName;
    const std::size_t slash = saved.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? saved : saved.substr(slash + 1);
    const std::string parent = slash == std::string::npos ? "" : saved.substr(0, slash);
    const std::size_t above = parent.find_last_of("/\\");
    const std::string folder = above == std::string::npos ? parent : parent.substr(above + 1);
    StatusLabel->SetCaption("Informe guardado: \u00ab" + name + "\u00bb" +
                            (folder.empty() ? "" : ", en \u00ab" + folder + "\u00bb") + ".");
    StatusLabel->SetHint(dialog->FileName);
  } catch (const platform::EFileWriteError& error) {
    StatusLabel->SetCaption("No se pudo guardar: " + error.Reason() + ".");
    StatusLabel->SetHint(dialog->FileName);
  }
}

void TWindows11Form::CopyButtonClick(TObject*) {
  StatusLabel->SetCaption(SetClipboardText(ReportFileText(report_.lines))
                              ? "Informe copiado."
                              : "No se pudo copiar: el portapapeles est\u00e1 ocupado.");
}

void TWindows11Form::CloseButtonClick(TObject*) {
  Close();
}

}  // namespace velmora
