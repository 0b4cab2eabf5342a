// A capture as a document: JSON a person can read and diff (binary answers in
// hexadecimal, 32 bytes a line), with its format version, Velmora's version, the system
// it was made on and when.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "capture/capture.h"

namespace velmora::capture {

std::string CaptureText(const TCapture& capture);

// The capture in `bytes`. Anything but a capture of a format version up to this one's,
// whole and with every field of its type, is an ECaptureError that names what is wrong.
TCapture ReadCapture(const std::vector<std::uint8_t>& bytes);

// The capture in the file at `path`, at most kMaxCaptureBytes: ECaptureError when it
// cannot be read.
TCapture ReadCaptureFile(const std::string& path);

}  // namespace velmora::capture
