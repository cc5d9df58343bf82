/*
 * Appends make rules to one growing text: Start must come first, then an Add for each included
 * file, then End, whose newline closes the rule.
 */
#include "run/depsfile.h"

#include "os/dirlist.h"

void AppendMakeName(std::string_view Name, std::string& Out) {
  for (char C : Name) {
    switch (C) {
      case ' ':
      case '#':
      case ':':
        Out.push_back('\\');
        Out.push_back(C);
        break;
      case '$':
        Out.append("$$");
        break;
      default:
        Out.push_back(C);
    }
  }
}

void DepsRules::Start(std::string_view Target, std::string_view Source) {
  AppendMakeName(Target, text_);
  text_.push_back(':');
  text_.push_back(' ');
  AppendMakeName(Source, text_);
}

void DepsRules::Add(std::string_view Folder, std::string_view Path) {
  path_.assign(Folder);
  if (!path_.empty() && DirSeparators().find(path_.back()) == std::string_view::npos)
    path_.push_back(DirSeparators()[0]);
  path_.append(Path);
  // The backslash before the newline continues the rule, so make reads all its prerequisites as
  // one line.
  text_.append(" \\\n ");
  AppendMakeName(path_, text_);
}
