// One parse of a printer's PPD file per process. The host reads the file to describe the
// printer and every extension reads its options; parsing is most of what opening a print
// dialog costs, so they all share one parsed file for as long as any of them holds it.
//
// A parse is shared by path, modification time, size and file identity: a file rewritten
// on disk is parsed again the next time it is opened, while holders of the old parse keep
// theirs. The cache holds no parse itself; the last holder's release frees it.
//
// Marks (ppdMarkOption, ppdMarkDefaults) live in the parsed file, so sharing it would let
// one reader's marks change another's view. Each reader therefore marks through its own
// PPDMarks: activating it puts that reader's marks into the file, after keeping aside the
// marks of the reader that was active before. A reader that is new sees no marks, as in a
// fresh parse. Custom option parameters are not part of the marks.
#pragma once
#ifndef _PPD_DEPRECATED
#define _PPD_DEPRECATED
#endif
#include <cups/ppd.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FileOpener.h"

namespace ard::print {

class PPDMarks;

class SharedPPD {
public:
    ~SharedPPD();
    SharedPPD(const SharedPPD&) = delete;
    SharedPPD& operator=(const SharedPPD&) = delete;

    // The parsed file at path: the parse some holder already has when the file is still
    // the one it parsed, else a new parse of the file opened as a printer description
    // (file::openForReading). nullptr when the file cannot be opened (*error says why) or
    // does not parse (ppdLastError says why).
    static std::shared_ptr<SharedPPD> open(const std::string& path, file::FileError* error = nullptr);
    // Parses made by open in this process so far.
    static std::size_t parseCount();

    ppd_file_t* file() const { return file_; }
    const std::string& path() const { return path_; }

    // True for the first caller of this parse only: that caller changes the texts in
    // place (localisation), which every holder then sees.
    bool claimTextChange();

private:
    friend class PPDMarks;
    SharedPPD(std::string path, ppd_file_t* file) : path_(std::move(path)), file_(file) {}
    void activate(PPDMarks& marks);
    void forget(const PPDMarks& marks);

    std::string path_;
    ppd_file_t* file_;
    PPDMarks* active_ = nullptr;  // whose marks the file holds now
    bool textsChanged_ = false;
};
using SharedPPDRef = std::shared_ptr<SharedPPD>;

// One reader's marks on a shared parse. Not copyable: the parse remembers which reader's
// marks it holds.
class PPDMarks {
public:
    PPDMarks() = default;
    explicit PPDMarks(SharedPPDRef ppd) : ppd_(std::move(ppd)) {}
    ~PPDMarks();
    PPDMarks(const PPDMarks&) = delete;
    PPDMarks& operator=(const PPDMarks&) = delete;

    // Lets go of the parse (and of these marks); holds ppd instead.
    void reset(SharedPPDRef ppd = nullptr);
    const SharedPPDRef& shared() const { return ppd_; }
    explicit operator bool() const { return ppd_ != nullptr; }

    // The parsed file with this reader's marks in it; nullptr when nothing is held. Call
    // before marking or reading marks; it is cheap when this reader was active already.
    ppd_file_t* activate();

private:
    friend class SharedPPD;
    SharedPPDRef ppd_;
    std::vector<ppd_choice_t*> saved_;  // marked choices while another reader is active
};

}  // namespace ard::print
