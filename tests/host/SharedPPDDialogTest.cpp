// The PPD as dialogs read it: one parse per file for the host and every extension of a
// dialog, and a file rewritten between two dialogs read anew by all of them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/Extension.h"
#include "host/PrintDialog.h"
#include "host/PrinterDescription.h"
#include "host/SessionSetup.h"
#include "platform/print/SharedPPD.h"

using namespace ard;
using namespace ard::host;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What one dialog on path showed: the host's make and model and whether each extension
// (Trellan, Accounting) was available; the number of parses it made.
struct DialogSeen {
    std::string makeAndModel;
    std::vector<bool> available;
    std::size_t parses = 0;
};

DialogSeen runDialog(const std::string& path) {
    DialogSeen seen;
    const std::size_t before = print::SharedPPD::parseCount();
    std::string error;
    auto printer = readPrinterDescription(path, error);
    EXPECT_TRUE(printer) << error;
    if (!printer) return seen;
    seen.makeAndModel = printer->makeAndModel;
    auto session = makeSession(*printer, "Ardenta", Orientation::Portrait, nullptr);
    std::vector<std::unique_ptr<Extension>> extensions;
    for (const char* name : {"Trellan", "Accounting"}) {
        auto e = Extension::load(std::string(ARD_BUNDLE_DIR) + "/" + name + ".plugin", nullptr, error);
        EXPECT_TRUE(e) << error;
        if (e) extensions.push_back(std::move(e));
    }
    {
        PrintDialog dialog(*session, *printer, extensions);
        EXPECT_TRUE(dialog.open("", error)) << error;
        for (const auto& e : extensions) seen.available.push_back(e->available());
        dialog.syncAll();
        dialog.cancel();
        dialog.finish();
    }
    extensions.clear();
    seen.parses = print::SharedPPD::parseCount() - before;
    return seen;
}

}  // namespace

TEST(SharedPPDDialog, OneDialogParsesItsPPDOnce) {
    DialogSeen seen = runDialog(ARD_SOURCE_DIR "/examples/ppd/Ardenta7110A.ppd");
    EXPECT_EQ(seen.available, (std::vector<bool>{true, true}));
    EXPECT_EQ(seen.parses, 1u);
}

// The second dialog finds another maker in the rewritten file: the host shows its model
// and the main extension, which serves this maker only, is unavailable.
TEST(SharedPPDDialog, APPDRewrittenBetweenTwoDialogsIsReadAnew) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("rewritten-" + std::to_string(::getpid()) + ".ppd")).string();
    std::string text = readAll(ARD_SOURCE_DIR "/examples/ppd/Ardenta7110A.ppd");
    std::ofstream(path, std::ios::binary) << text;
    DialogSeen first = runDialog(path);
    EXPECT_EQ(first.makeAndModel, "Tarvo Ardenta 7110A");
    EXPECT_EQ(first.available, (std::vector<bool>{true, true}));

    for (auto [from, to] : {std::pair<std::string, std::string>{"*Manufacturer: \"Tarvo\"", "*Manufacturer: \"Other Maker\""},
                            {"*ModelName: \"Tarvo Ardenta 7110A\"", "*ModelName: \"Other Model\""}}) {
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    DialogSeen second = runDialog(path);
    EXPECT_EQ(second.makeAndModel, "Other Model");
    EXPECT_EQ(second.available, (std::vector<bool>{false, true}));
    EXPECT_EQ(second.parses, 1u);
    std::filesystem::remove(path);
}
