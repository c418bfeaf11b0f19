// addressbook: moves contacts in and out of the user's address book.
//
//   addressbook import FILE                        adds or updates the cards of a vCard file
//   addressbook export [--version 3.0|4.0] FILE    writes the whole book ("-": standard output)
//   addressbook list                               one line per person: name, then fax numbers
//   addressbook me NAME                            makes the person so named (or with that uid) the own card
//
// The book is the one the print dialog uses ($ARD_USER_DATA_DIR, $XDG_DATA_HOME or
// ~/.local/share, then ardenta/AddressBook.sqlite).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/addressbook/ContactStore.h"
#include "platform/addressbook/VCard.h"

using namespace ard::addressbook;

namespace {

// Exit statuses across the tool: 0 for success, 1 for a failure, 2 from here for a bad command
// line, and 3 for an import that went in but met problems.
int usage() {
    std::fprintf(stderr,
                 "usage: addressbook import FILE\n"
                 "       addressbook export [--version 3.0|4.0] FILE\n"
                 "       addressbook list\n"
                 "       addressbook me NAME\n");
    return 2;
}

// Hands the whole file to importVCards as one string, so the book is touched in a single call.
int importFile(ContactStore& book, const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "addressbook: %s: cannot be read\n", path);
        return 1;
    }
    std::ostringstream text;
    // An empty file puts no characters in and so sets the fail state of text; text.str() is then
    // simply the empty string.
    text << in.rdbuf();
    ImportReport report;
    std::string error;
    bool ok = importVCards(book, text.str(), report, &error);
    // Printed before the result is tested, so a failed import shows its problems as well as its
    // error.
    for (const auto& problem : report.problems) std::fprintf(stderr, "addressbook: %s: %s\n", path, problem.c_str());
    if (!ok) {
        std::fprintf(stderr, "addressbook: %s: %s; the book is unchanged\n", path, error.c_str());
        return 1;
    }
    std::printf("%d added, %d updated, %d groups\n", report.added, report.updated, report.groups);
    return report.problems.empty() ? 0 : 3;
}

int exportFile(ContactStore& book, VCardVersion version, const char* path) {
    // The text is complete before the target is opened, because opening truncates what was there.
    std::string text = exportVCards(book, version);
    if (std::strcmp(path, "-") == 0) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed open is caught here too: the stream stays in its failed state through the write,
    // and the flush brings out errors held back by buffering.
    if (!out.flush()) {
        std::fprintf(stderr, "addressbook: %s: cannot be written\n", path);
        return 1;
    }
    return 0;
}

int list(const ContactStore& book) {
    for (const auto& p : book.persons()) {
        std::string line = p.displayName();
        for (const auto& item : p.phones.items) line += "\t" + labelText(item.label) + ": " + item.value;
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

int setMe(ContactStore& book, const std::string& name) {
    for (const auto& p : book.persons()) {
        // The first match in the book's order wins, by uid or by display name, so a name shared by
        // two people picks the earlier one; the uid picks exactly.
        if (p.uid != name && p.displayName() != name) continue;
        std::string error;
        // save is skipped when setMe refuses, and the error text is then empty. Both outcomes
        // return, so the loop does not step on through a book that has just been changed.
        if (!book.setMe(p.uid) || !book.save(&error)) {
            std::fprintf(stderr, "addressbook: the own card cannot be set: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "addressbook: nobody named \"%s\" is in the book\n", name.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    auto path = defaultBookPath();
    if (!path) {
        std::fprintf(stderr, "addressbook: no data folder (set HOME or ARD_USER_DATA_DIR)\n");
        return 1;
    }
    std::string error;
    auto book = ContactStore::open(*path, &error);
    if (!book) {
        std::fprintf(stderr, "addressbook: %s\n", error.c_str());
        return 1;
    }
    if (command == "import" && argc == 3) return importFile(*book, argv[2]);
    if (command == "export") {
        VCardVersion version = VCardVersion::V3;
        // i is the index of FILE: "export FILE" has it at 2 with argc 3, "export --version 4.0
        // FILE" at 4 with argc 5. Other counts fail the argc test below.
        int i = 2;
        if (argc == 5 && std::strcmp(argv[2], "--version") == 0) {
            if (std::strcmp(argv[3], "4.0") == 0) version = VCardVersion::V4;
            else if (std::strcmp(argv[3], "3.0") != 0) return usage();
            i = 4;
        }
        if (argc != i + 1) return usage();
        return exportFile(*book, version, argv[i]);
    }
    if (command == "list" && argc == 2) return list(*book);
    if (command == "me" && argc == 3) return setMe(*book, argv[2]);
    return usage();
}
