// A requirement's state: met; not met; present but switched off in the firmware setup;
// not to be known from here.
#pragma once

namespace velmora::windows11 {

enum class TCheckState { kMet, kNotMet, kCanEnable, kUnknown };

}  // namespace velmora::windows11
