// Test fixture: a fresh data folder for the address book, selected through
// ARD_USER_DATA_DIR, removed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/addressbook/ContactStore.h"

namespace ard::test {

// Tests derive from this class or alias it, so SetUp and TearDown bracket each of their cases.
class BookFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ard-book-XXXXXX").string();
        // mkdtemp replaces the X's inside tmpl itself, so base_ is copied from it after the call.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        base_ = tmpl;
        ::setenv("ARD_USER_DATA_DIR", base_.c_str(), 1);
        addressbook::ContactStore::resetShared();
    }
    void TearDown() override {
        addressbook::ContactStore::resetShared();
        ::unsetenv("ARD_USER_DATA_DIR");
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    // The same path that defaultBookPath() derives from ARD_USER_DATA_DIR, so a store opened here
    // and the shared one meet in one file.
    std::string bookPath() const { return base_ + "/ardenta/AddressBook.sqlite"; }
    // Each call opens a separate store on that file, which lets a test hold a writer and a reader
    // side by side. On failure the result is null.
    std::unique_ptr<addressbook::ContactStore> openBook() {
        std::string error;
        auto book = addressbook::ContactStore::open(bookPath(), &error);
        EXPECT_TRUE(book) << error;
        return book;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string base_;
};

}  // namespace ard::test
