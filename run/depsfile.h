// The make rules of --deps=FILE: for each documented file, the file, then
// its source and each file the source included, as make reads a dependency
// file (`target: prerequisite ...`, one rule a line, a space in a name as
// `\ `, a `$` as `$$`, a `#` as `\#`, a `:` as `\:`). Built while the run
// documents its files; written by the committer after the last one.
#ifndef TREVANT_RUN_DEPSFILE_H_
#define TREVANT_RUN_DEPSFILE_H_

#include <string>
#include <string_view>

// Name as make reads it in a rule, appended to Out.
void AppendMakeName(std::string_view Name, std::string& Out);

class DepsRules {
 public:
  // Starts the rule of the documentation file Target, made from Source.
  void Start(std::string_view Target, std::string_view Source);
  // A file the source includes: the folder it was found below, as the user
  // named it (empty for the current folder), and its path there.
  void Add(std::string_view Folder, std::string_view Path);
  void End() { text_.push_back('\n'); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  std::string path_;  // room for a path
};

#endif  // TREVANT_RUN_DEPSFILE_H_
