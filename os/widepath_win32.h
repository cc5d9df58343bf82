// For the Windows side alone: UTF-8 paths as the wide strings the system's
// functions take. WidePath hands a path whose full form reaches MAX_PATH over
// as that full form behind \\?\ (\\?\UNC\ for a share), so that no length
// limit applies; WideFilePath names a listed file by its exact name.
#ifndef TREVANT_OS_WIDEPATH_WIN32_H_
#define TREVANT_OS_WIDEPATH_WIN32_H_

#include <string>
#include <string_view>

std::wstring WidePath(std::string_view Utf8);

// The full path of Utf8 as the system makes it: below the current folder, or
// that of its drive; names without their last full stops and spaces. A path
// in the \\?\ form is kept as it is.
std::wstring FullWidePath(std::string_view Utf8);

// The file Name in the directory Dir (as typed; "" for the current one), in
// the \\?\ form: the directory part is made full by the system's rules, the
// name is kept exactly as given, so that a name the rules would change (a
// device name such as NUL.PAS, trailing dots or spaces) is still that file.
std::wstring WideFilePath(std::string_view Dir, std::string_view Name);

#endif  // TREVANT_OS_WIDEPATH_WIN32_H_
