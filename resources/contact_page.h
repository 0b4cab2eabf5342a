// The contact page "comentarios.html", built into the program.
#pragma once

#include <string_view>

namespace velmora {

extern const std::string_view kContactPage;

}  // namespace velmora
