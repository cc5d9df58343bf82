// Every exit code and error number the tool can end with, named in one place.
// The error numbers are DOS's own: file services 2 to 5, 101 for an
// incomplete write, 150 plus the device's error for a device failure, 255
// for a break; 1 is the tool's own, for a command line it refuses and for a
// strict run that did not document everything.
#ifndef TREVANT_LIB_EXITCODE_H_
#define TREVANT_LIB_EXITCODE_H_

namespace exitcode {

inline constexpr int kOk = 0;
inline constexpr int kCommandLineError = 1;
inline constexpr int kNotAllDocumented = 1;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kDiskFull = 101;
// A device failure: 150 plus DOS's device error number, 0 to 12.
inline constexpr int kDeviceErrorBase = 150;
inline constexpr int kWriteProtected = kDeviceErrorBase + 0;
inline constexpr int kDeviceWriteFault = kDeviceErrorBase + 10;
inline constexpr int kDeviceReadFault = kDeviceErrorBase + 11;
inline constexpr int kHardwareFailure = kDeviceErrorBase + 12;
inline constexpr int kBreak = 255;

}  // namespace exitcode

#endif  // TREVANT_LIB_EXITCODE_H_
