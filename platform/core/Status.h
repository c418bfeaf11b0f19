// Status codes of the plug-in boundary and the platform services.
// Signed 32-bit, 0 means success; negative values name a failure.
#pragma once
#include <cstdint>

namespace ard {

using OSStatus = std::int32_t;

inline constexpr OSStatus noErr = 0;
inline constexpr OSStatus paramErr = -50;                 // a required argument is missing or a value was refused
inline constexpr OSStatus fnfErr = -43;                   // file or folder not found
inline constexpr OSStatus memFullErr = -108;
inline constexpr OSStatus kPMInvalidPDEContext = -9530;   // a panel operation without its context
inline constexpr OSStatus eventNotHandledErr = -9874;     // pass the event on to the next handler
inline constexpr OSStatus kPMInvalidTicket = -30879;      // Sync without context or session
inline constexpr OSStatus kPMKeyNotFound = -30895;        // ticket item absent
inline constexpr OSStatus kPMLockIgnored = -30874;        // write to a locked ticket item refused
inline constexpr OSStatus kPMValueTypeMismatch = -30896;  // ticket item present with another type
inline constexpr OSStatus kOKRefused = -12345678;         // OK command refused (host 10.5 and later)
inline constexpr OSStatus errUnknownControl = -30584;     // no control with that ID
inline constexpr OSStatus errInterfaceFile = -10;         // interface file or window missing or malformed
inline constexpr OSStatus kNoSuchInterface = static_cast<OSStatus>(0x80000004u);
inline constexpr OSStatus userCanceledErr = -128;
inline constexpr OSStatus ioErr = -36;
inline constexpr OSStatus unimpErr = -4;                  // the service is not available here

}  // namespace ard
