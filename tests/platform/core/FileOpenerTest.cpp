// The file opener against what another user could plant in a shared folder: FIFOs,
// devices, folders, links and huge sparse files are refused at once, never read.
#include <unistd.h>

#include <fstream>

#include "platform/core/AtomicFile.h"
#include "platform/core/FileOpener.h"
#include "platform/core/PropertyList.h"
#include "tests/support/TempFolder.h"

using namespace ard;
using namespace ard::file;

namespace {

class FileOpener : public ard::test::TempFolder {
protected:
    // The base SetUp has to come first, because the path of the plain file is built from dir.
    void SetUp() override {
        TempFolder::SetUp();
        plain = dir + "/plain";
        std::ofstream(plain) << "hello";
    }
    std::string plain;
};

}  // namespace

// The FIFO has no writer here, and an ordinary blocking open for reading waits for one. An opener
// that waited would hang this test rather than fail it.
TEST_F(FileOpener, RefusesWhatIsNotARegularFileWithoutWaiting) {
    std::string fifo = makeFifo("fifo");
    std::string link = dir + "/link";
    ASSERT_EQ(::symlink(plain.c_str(), link.c_str()), 0);
    struct Case {
        std::string path;
        // Passed on to the opener as its last argument. The link is refused only because this is
        // true for it; the same link reads as "hello" further down, where the argument is left
        // out.
        bool noFollow;
        FileProblem problem;
        const char* reason;
    } cases[] = {
        {fifo, false, FileProblem::notRegular, "is a FIFO, not a regular file"},
        {"/dev/zero", false, FileProblem::notRegular, "is a character device, not a regular file"},
        {dir, false, FileProblem::notRegular, "is a folder, not a regular file"},
        {link, true, FileProblem::symbolicLink, "is a symbolic link"},
        {dir + "/none", false, FileProblem::missing, "No such file"},
        {plain + "/below", false, FileProblem::notFolder, "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FileError error;
        EXPECT_FALSE(readFile(c.path, FileKind::store, &error, c.noFollow));
        EXPECT_EQ(error.problem, c.problem);
        // rfind with position 0 can match only at the very start, so this checks that the message
        // begins with the path.
        EXPECT_EQ(error.message.rfind(c.path + ": ", 0), 0u) << error.message;
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
        // The same refusal has to come from the opening call itself, and with a null error
        // pointer, so a caller that wants no details may pass none.
        EXPECT_FALSE(openForReading(c.path, FileKind::store, nullptr, c.noFollow));
    }
    // A link is followed where links are allowed; a regular file reads whole.
    EXPECT_EQ(readFile(link, FileKind::store).value_or("<refused>"), "hello");
    EXPECT_EQ(readAll(plain).value_or("<refused>"), "hello");
}

TEST_F(FileOpener, EachKindHasItsCapAndAFileAboveItIsNeverRead) {
    struct Case {
        FileKind kind;
        std::size_t cap;
    } cases[] = {
        {FileKind::store, 16u << 20},   {FileKind::preferences, 16u << 20}, {FileKind::ticket, 16u << 20},
        {FileKind::script, 4u << 20},   {FileKind::picture, 64u << 20},     {FileKind::font, 64u << 20},
        {FileKind::printerDescription, 16u << 20}, {FileKind::resource, 16u << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(sizeCapText(c.kind));
        EXPECT_EQ(sizeCap(c.kind), c.cap);
        // The cap is inclusive. For a store it is 16 << 20 = 16777216 bytes: a file of exactly
        // that size reads whole, and one of 16777217 is refused as too large.
        std::string atCap = sparse("at-cap", off_t(c.cap));
        auto bytes = readFile(atCap, c.kind);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->size(), c.cap);
        FileError error;
        EXPECT_FALSE(readFile(sparse("over-cap", off_t(c.cap) + 1), c.kind, &error));
        EXPECT_EQ(error.problem, FileProblem::tooLarge);
        EXPECT_EQ(error.reason, "is larger than " + sizeCapText(c.kind));
    }
    // A 20 GB sparse store is refused from its size, before any of it is read.
    FileError error;
    // The cast comes before the shift because 20 << 30 = 21474836480 does not fit a 32-bit int.
    EXPECT_FALSE(readFile(sparse("huge", off_t(20) << 30), FileKind::store, &error));
    EXPECT_EQ(error.problem, FileProblem::tooLarge);
}

TEST_F(FileOpener, APropertyListReaderGoesThroughTheOpener) {
    std::string fifo = makeFifo("ticket.plist");
    auto result = plist::readFile(fifo, FileKind::ticket);
    EXPECT_FALSE(result);
    // The whole message is compared here: path, colon, then the opener's reason. The property list
    // reader must pass the opener's text through unchanged.
    EXPECT_EQ(result.error, fifo + ": is a FIFO, not a regular file");
}
