// The libcups PPD interface as this code includes it (the host and the plug-ins alike),
// the owning handle of a parsed PPD and its opener. Older libcups releases drop their
// deprecation marks when _PPD_DEPRECATED is defined empty; the PPD file is exactly what
// this driver's plug-ins read.
#pragma once
#ifndef _PPD_DEPRECATED
#define _PPD_DEPRECATED
#endif
#include <cups/ppd.h>

#include <memory>
#include <string>

#include "platform/core/CDeleter.h"
#include "platform/core/FileOpener.h"

// libcups marks the whole PPD interface deprecated and _PPD_DEPRECATED no longer
// changes that; the warning is silenced for the wrappers here only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace ard {

using PpdFile = CHandle<ppd_file_t, ppdClose>;

// Parses the PPD file at path; empty when the file is missing, unreadable, not a regular
// file, larger than the PPD cap (*error then says which) or not a PPD (ppdLastError).
inline PpdFile PPDOpenFile(const std::string& path, file::FileError* error = nullptr) {
    file::FileHandle fd = file::openForReading(path, file::FileKind::printerDescription, error);
    if (!fd) return nullptr;
    cups_file_t* in = cupsFileOpenFd(fd.get(), "r");
    if (!in) return nullptr;
    fd.release();  // closed by cupsFileClose
    PpdFile ppd(ppdOpen2(in));
    cupsFileClose(in);
    return ppd;
}

}  // namespace ard

#pragma GCC diagnostic pop
