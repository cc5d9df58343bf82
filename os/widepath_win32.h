// For the Windows side alone: a UTF-8 path as the wide string the system's
// functions take. A path whose full form reaches MAX_PATH is handed over as
// that full form behind \\?\ (\\?\UNC\ for a share), so that no length limit
// applies whatever the system's long-path setting.
#ifndef TREVANT_OS_WIDEPATH_WIN32_H_
#define TREVANT_OS_WIDEPATH_WIN32_H_

#include <string>
#include <string_view>

std::wstring WidePath(std::string_view Utf8);

#endif  // TREVANT_OS_WIDEPATH_WIN32_H_
