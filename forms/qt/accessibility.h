// What a screen reader finds in the Qt windows (AT-SPI on Linux): roles, names and
// press actions for the widgets that Qt knows only as plain widgets.
#pragma once

namespace velmora::forms::qt {

// Installs the accessibility factory for the form layer's widgets; once per program.
void InstallAccessibility();

}  // namespace velmora::forms::qt
