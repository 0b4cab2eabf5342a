// The form layer's own widgets as a screen reader sees them:
// - a form is a frame, or a modal dialog while it is shown modally;
// - the flat button is a push button named by its caption, with a press action;
// - a label or picture with a click event is a link, named by what it opens, with a
//   press action; a picture without one is an image with its name;
// - what only draws over another control (the memo's corners), or only shows what
//   another control's name says (a decorative control), is invisible.
// Qt's own widgets (push buttons, edit boxes, the memo) keep Qt's interfaces.
#include "forms/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>

#include <functional>

#include "forms/qt/helpers.h"
#include "forms/qt/widgets.h"

namespace velmora::forms::qt {

namespace {

// Whether the control does something when clicked: its click event is set (which may
// happen after the screen reader first asked).
bool Clickable(const TControl* control) {
  return control && control->OnClick;
}

// A widget that does something when pressed. The press comes back at once and happens
// from the event loop, as a click would: a modal window it opens does not hold the
// screen reader's call. `pressable` says whether it is pressable now, and `role` what it
// is then; `fallbackName` names it when it has no accessible name of its own.
class TPressableAccessible final : public QAccessibleWidget {
 public:
  struct TBehaviour {
    std::function<bool()> pressable;
    QAccessible::Role pressableRole;
    QAccessible::Role otherRole;
    std::function<void()> press;
    std::function<QString()> fallbackName;
  };
  TPressableAccessible(QWidget* widget, TBehaviour behaviour)
      : QAccessibleWidget(widget, behaviour.otherRole), behaviour_(std::move(behaviour)) {}

  QAccessible::Role role() const override {
    return behaviour_.pressable() ? behaviour_.pressableRole : behaviour_.otherRole;
  }
  QString text(QAccessible::Text t) const override {
    const QString text = QAccessibleWidget::text(t);
    return t == QAccessible::Name && text.isEmpty() && behaviour_.fallbackName
               ? behaviour_.fallbackName()
               : text;
  }
  QStringList actionNames() const override {
    return behaviour_.pressable() ? QStringList{pressAction()} : QStringList{};
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& action) override {
    if (action == pressAction() && behaviour_.pressable()) {
      QTimer::singleShot(0, widget(), behaviour_.press);
    }
  }

 private:
  TBehaviour behaviour_;
};

class TFormAccessible final : public QAccessibleWidget {
 public:
  explicit TFormAccessible(TFormWidget* form) : QAccessibleWidget(form, QAccessible::Window) {}
  QAccessible::Role role() const override {
    return Form()->modal ? QAccessible::Dialog : QAccessible::Window;
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.modal = Form()->modal;
    return state;
  }

 private:
  TFormWidget* Form() const { return static_cast<TFormWidget*>(widget()); }
};

// A widget that only draws (the memo's corners): invisible to a screen reader.
class TDrawingOnlyAccessible final : public QAccessibleWidget {
 public:
  explicit TDrawingOnlyAccessible(QWidget* widget) : QAccessibleWidget(widget) {}
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = true;
    return state;
  }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* corners = dynamic_cast<TMemoCorners*>(object)) {
    return new TDrawingOnlyAccessible(corners);
  }
  if (object && object->isWidgetType() && object->property(kDecorativeProperty).toBool()) {
    return new TDrawingOnlyAccessible(static_cast<QWidget*>(object));
  }
  if (auto* form = dynamic_cast<TFormWidget*>(object)) {
    return new TFormAccessible(form);
  }
  if (auto* button = dynamic_cast<TFlatButtonWidget*>(object)) {
    return new TPressableAccessible(button,
                                    {[] { return true; }, QAccessible::Button, QAccessible::Button,
                                     [button] { button->clicked(); },
                                     [button] { return ToQString(button->button->Caption()); }});
  }
  if (auto* picture = dynamic_cast<TPictureWidget*>(object)) {
    return new TPressableAccessible(picture, {[picture] { return Clickable(picture->control); },
                                              QAccessible::Link,
                                              QAccessible::Graphic,
                                              [picture] { picture->clicked(); },
                                              {}});
  }
  if (auto* label = dynamic_cast<TClickLabel*>(object)) {
    return new TPressableAccessible(
        label,
        {[label] { return Clickable(label->control); }, QAccessible::Link, QAccessible::StaticText,
         [label] { label->clicked(); }, [label] { return label->text(); }});
  }
  return nullptr;  // Qt's own interface
}

}  // namespace

void InstallAccessibility() {
  QAccessible::installFactory(Factory);
}

}  // namespace velmora::forms::qt
