// A requirement's state: met; not met; present but switched off in the firmware setup;
// not to be known from here; not a question on this machine (a line that is no
// requirement, as the 2023 certificates on a firmware without Secure Boot).
#pragma once

namespace velmora::windows11 {

enum class TCheckState { kMet, kNotMet, kCanEnable, kUnknown, kNotApplicable };

}  // namespace velmora::windows11
