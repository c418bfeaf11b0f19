#include "platform/print/SharedPPD.h"

#include <sys/stat.h>

#include <map>

// The PPD interface is deprecated in libcups but is the interface this code is about.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace ard::print {

namespace {

// What identifies the file a parse was made from.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedSeconds = 0, modifiedNanoseconds = 0;
    long long changedSeconds = 0, changedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct CacheEntry {
    std::weak_ptr<SharedPPD> parse;
    FileIdentity identity;
};

// One thread reads PPDs (the dialog's); the cache is not locked.
std::map<std::string, CacheEntry>& cache() {
    static std::map<std::string, CacheEntry> entries;
    return entries;
}
std::size_t gParseCount = 0;

FileIdentity identityOf(const struct stat& st) {
    return FileIdentity{st.st_dev,          st.st_ino,         st.st_size,        st.st_mtim.tv_sec,
                        st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

// The marked choices, in the order libcups keeps them.
std::vector<ppd_choice_t*> markedChoices(ppd_file_t* ppd) {
    std::vector<ppd_choice_t*> out;
    for (auto* c = static_cast<ppd_choice_t*>(cupsArrayFirst(ppd->marked)); c;
         c = static_cast<ppd_choice_t*>(cupsArrayNext(ppd->marked)))
        out.push_back(c);
    return out;
}

// Puts exactly these marks into the file: the choices' flags, the marked-choice index and
// the page sizes' flags, which follow the PageSize (or PageRegion) choice.
void restoreMarks(ppd_file_t* ppd, const std::vector<ppd_choice_t*>& marks) {
    for (ppd_choice_t* c : markedChoices(ppd)) c->marked = 0;
    cupsArrayClear(ppd->marked);
    const char* size = nullptr;
    for (ppd_choice_t* c : marks) {
        c->marked = 1;
        cupsArrayAdd(ppd->marked, c);
        if (c->option && (std::string_view(c->option->keyword) == "PageSize" ||
                          (!size && std::string_view(c->option->keyword) == "PageRegion")))
            size = c->choice;
    }
    for (int i = 0; i < ppd->num_sizes; ++i)
        ppd->sizes[i].marked = size && std::string_view(ppd->sizes[i].name) == size;
}

}  // namespace

SharedPPD::~SharedPPD() { ppdClose(file_); }

std::shared_ptr<SharedPPD> SharedPPD::open(const std::string& path, file::FileError* error) {
    auto& entries = cache();
    struct stat st {};
    // A parse nobody holds any more is not asked about the file.
    if (auto it = entries.find(path); it != entries.end())
        if (auto held = it->second.parse.lock(); held && ::stat(path.c_str(), &st) == 0 &&
                                                 it->second.identity == identityOf(st))
            return held;

    file::FileHandle fd = file::openForReading(path, file::FileKind::printerDescription, error, false, &st);
    if (!fd) return nullptr;
    // The identity is the opened file's, so that a file replaced meanwhile is not mistaken
    // for the one parsed.
    const FileIdentity identity = identityOf(st);
    cups_file_t* in = cupsFileOpenFd(fd.get(), "r");
    if (!in) return nullptr;
    fd.release();  // closed by cupsFileClose
    ppd_file_t* file = ppdOpen2(in);
    cupsFileClose(in);
    if (!file) return nullptr;
    ++gParseCount;
    std::shared_ptr<SharedPPD> parse(new SharedPPD(path, file));
    entries.insert_or_assign(path, CacheEntry{parse, identity});
    // Entries whose parse has gone are dropped, so that the cache stays as small as the
    // set of files held.
    std::erase_if(entries, [](const auto& e) { return e.second.parse.expired(); });
    return parse;
}

std::size_t SharedPPD::parseCount() { return gParseCount; }

bool SharedPPD::claimTextChange() {
    if (textsChanged_) return false;
    textsChanged_ = true;
    return true;
}

void SharedPPD::activate(PPDMarks& marks) {
    if (active_ == &marks) return;
    if (active_) active_->saved_ = markedChoices(file_);
    restoreMarks(file_, marks.saved_);
    marks.saved_.clear();
    active_ = &marks;
}

void SharedPPD::forget(const PPDMarks& marks) {
    if (active_ == &marks) active_ = nullptr;
}

PPDMarks::~PPDMarks() { reset(); }

void PPDMarks::reset(SharedPPDRef ppd) {
    if (ppd_) ppd_->forget(*this);
    saved_.clear();
    ppd_ = std::move(ppd);
}

ppd_file_t* PPDMarks::activate() {
    if (!ppd_) return nullptr;
    ppd_->activate(*this);
    return ppd_->file();
}

}  // namespace ard::print
