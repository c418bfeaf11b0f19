// The document a job prints is checked before the dialog opens, so that a person never
// fills in a dialog whose job cannot be made, and --lp and --submit never name a file
// that is not there.
#pragma once
#include <string>

namespace ard::host {

// true when path names a regular file that this process can open for reading; false
// with a message naming the file and the problem (no such file, a folder, not a regular
// file, not readable).
bool checkDocument(const std::string& path, std::string& error);

}  // namespace ard::host
