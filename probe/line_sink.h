// Where the report's lines go: the main window's memo, or a plain list of lines for the
// command-line report. The report writes each line as soon as it is formed.
#pragma once

#include <string>
#include <vector>

namespace velmora {

class TLineSink {
 public:
  virtual ~TLineSink() = default;
  virtual void Clear() = 0;
  virtual void Add(const std::string& line) = 0;
};

class TStringListSink final : public TLineSink {
 public:
  void Clear() override { lines_.clear(); }
  void Add(const std::string& line) override { lines_.push_back(line); }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace velmora
