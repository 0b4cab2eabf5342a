// The About window: who made the program and how to reach them.
#pragma once

#include "forms/forms.h"

namespace velmora {

class TForm_about final : public forms::TForm {
 public:
  explicit TForm_about(forms::TComponent* owner) : TForm(owner) {}

  forms::TEdit* Edit1 = nullptr;
  forms::TEdit* Edit2 = nullptr;
  forms::TImage* Image1 = nullptr;
  forms::TImage* Image2 = nullptr;
  forms::TImage* Image3 = nullptr;
  forms::TImage* Image4 = nullptr;
  forms::TLabel* Label1 = nullptr;
  forms::TLabel* Label2 = nullptr;
  forms::TLabel* Label3 = nullptr;
  forms::TSpeedButton* SpeedButton1 = nullptr;

  void Image2Click(forms::TObject* sender);
  void Image3Click(forms::TObject* sender);
  void Image4Click(forms::TObject* sender);
  void Label3Click(forms::TObject* sender);
  void SpeedButton1Click(forms::TObject* sender);

 protected:
  void CreateDesign() override;
};

// The About window created last.
extern TForm_about* Form_about;

}  // namespace velmora
