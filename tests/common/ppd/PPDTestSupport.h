// Helpers of the PPD tests: the shipped sample PPDs, variants of them written to a
// temporary folder, and a print session whose printer uses a given PPD.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/ppd/DeviceProfile.h"
#include "common/ppd/InstalledFeatures.h"
#include "common/ppd/PPDAccess.h"
#include "common/ticket/TicketAccess.h"
#include "platform/core/Bundle.h"
#include "platform/print/PrintSession.h"

namespace ard::test {

// Sets the language libcups and the bundles see; called before anything is parsed.
inline bool SetUserLanguage(const char* lang) {
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", lang, 1);
    return true;
}

inline std::string SamplePPD(const std::string& name) { return std::string(ARD_SOURCE_DIR "/examples/ppd/") + name; }

inline const char* const kSamplePPDs[] = {"Ardenta7100.ppd",  "Ardenta7105.ppd",  "Ardenta7105A.ppd",
                                          "Ardenta7110.ppd",  "Ardenta7110A.ppd", "Ardenta7110A-UTF8.ppd"};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string WriteTempFile(const std::string& name, const std::string& bytes) {
    std::string path = ::testing::TempDir() + "ppd-" + std::to_string(::getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

// A copy of a shipped PPD in which every line starting with a key of edits is replaced by
// its value (an empty value deletes the line). Fails the test when a key matches nothing,
// so a fixture cannot silently stop varying what it claims to vary.
inline std::string PPDVariant(const std::string& sample, const std::vector<std::pair<std::string, std::string>>& edits,
                              const std::string& name) {
    std::istringstream in(ReadBytes(SamplePPD(sample)));
    std::vector<bool> used(edits.size(), false);
    std::string out, line;
    while (std::getline(in, line)) {
        bool replaced = false;
        for (std::size_t i = 0; i < edits.size() && !replaced; ++i) {
            if (line.rfind(edits[i].first, 0) != 0) continue;
            used[i] = replaced = true;
            if (!edits[i].second.empty()) out += edits[i].second + "\n";
        }
        if (!replaced) out += line + "\n";
    }
    for (std::size_t i = 0; i < edits.size(); ++i) EXPECT_TRUE(used[i]) << "no line starts with " << edits[i].first;
    return WriteTempFile(name, out);
}

// A print session for a printer with the given PPD, remembered as the Initialize hook
// would; on exit the process-wide PPD, installed-feature and profile state is cleared.
class SessionScope {
public:
    explicit SessionScope(const std::string& ppdPath) {
        session_.setCurrentPrinter(print::Printer{"Ardenta", ppdPath, "Tarvo Ardenta"});
        SetCurrentPrintSession(&session_);
    }
    ~SessionScope() {
        UnloadInstallableOptions();
        TDPFinalize();
        PPDCloseCurrent();
        SetCurrentPrintSession(nullptr);
    }
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;
    print::PrintSession& session() { return session_; }

private:
    print::PrintSession session_;
};

inline std::shared_ptr<Bundle> OpenMainBundle() {
    std::string error;
    auto bundle = Bundle::open(ARD_BUNDLE_DIR "/Trellan.plugin", &error);
    EXPECT_TRUE(bundle) << error;
    return bundle;
}

}  // namespace ard::test
