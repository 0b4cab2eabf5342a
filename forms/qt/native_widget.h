// The toolkit object behind a control: for the Qt implementation and its tests only.
#pragma once

#include <QPointer>
#include <QWidget>

namespace velmora::forms {

struct TNativeWidget {
  explicit TNativeWidget(QWidget* w) : widget(w) {}
  ~TNativeWidget() { delete widget.data(); }  // a child already freed by its parent is null
  TNativeWidget(const TNativeWidget&) = delete;
  TNativeWidget& operator=(const TNativeWidget&) = delete;
  QPointer<QWidget> widget;
};

}  // namespace velmora::forms
