// The German texts stand beside the English ones: every table of the bundles and of the
// print dialog has a de.lproj twin with a German text for every key that has an English
// one, asking for the same format arguments, and every help book has a German start page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/PropertyList.h"
#include "platform/core/StringFormat.h"

namespace ard {
namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(ARD_SOURCE_DIR) / "resources";

// resources/NAME/en.lproj/*.strings, for every NAME (the bundles and printdialog).
std::vector<fs::path> englishTables() {
    std::vector<fs::path> out;
    for (const auto& owner : fs::directory_iterator(kResources)) {
        fs::path en = owner.path() / "en.lproj";
        if (!fs::is_directory(en)) continue;
        for (const auto& f : fs::directory_iterator(en))
            if (f.path().extension() == ".strings") out.push_back(f.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

fs::path germanTwin(const fs::path& english) {
    return english.parent_path().parent_path() / "de.lproj" / english.filename();
}

std::string describe(const std::vector<FormatConversion>& conversions) {
    std::string s;
    for (const auto& c : conversions)
        s += (s.empty() ? "" : " ") + std::string(1, char(c.kind)) + "#" + std::to_string(c.argument + 1);
    return s.empty() ? "none" : s;
}

// A link's path with its %XX escapes decoded.
std::string unescaped(const std::string& href) {
    std::string out;
    for (std::size_t i = 0; i < href.size(); ++i) {
        if (href[i] == '%' && i + 2 < href.size()) {
            out += char(std::stoi(href.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += href[i];
        }
    }
    return out;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(GermanTables, EveryEnglishTextHasAGermanOneWithTheSameArguments) {
    const auto tables = englishTables();
    // The bundles' Localizable and LANFax tables and the dialog's own.
    ASSERT_GE(tables.size(), 4u);
    for (const auto& english : tables) {
        SCOPED_TRACE(english.string());
        auto en = plist::readFile(english.string());
        ASSERT_TRUE(en && en.value->dictionary()) << en.error;
        auto de = plist::readFile(germanTwin(english).string());
        ASSERT_TRUE(de && de.value->dictionary()) << de.error;
        const Dictionary& german = *de.value->dictionary();
        std::string faults;
        for (const auto& [key, value] : *en.value->dictionary()) {
            const std::string* englishText = value.string();
            if (!englishText) continue;
            const std::string* germanText = german.getString(key);
            if (!germanText || (germanText->empty() && !englishText->empty())) {
                faults += "\n  no German text for \"" + key + "\"";
                continue;
            }
            auto want = FormatConversions(*englishText), got = FormatConversions(*germanText);
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            if (want != got)
                faults += "\n  \"" + key + "\": English asks for " + describe(want) + ", German for " + describe(got);
        }
        EXPECT_TRUE(faults.empty()) << germanTwin(english).string() << ":" << faults;
    }
}

// "KEY (Alt)" names the Alt letter of the control titled KEY; a letter its title lacks
// gives the control none, in that language only.
TEST(GermanTables, EveryAltLetterIsALetterOfItsTitle) {
    for (const auto& english : englishTables())
        for (const fs::path& table : {english, germanTwin(english)}) {
            auto r = plist::readFile(table.string());
            ASSERT_TRUE(r && r.value->dictionary()) << r.error;
            const Dictionary& texts = *r.value->dictionary();
            for (const auto& [key, value] : texts) {
                constexpr std::string_view kSuffix = " (Alt)";
                if (key.size() <= kSuffix.size() || !key.ends_with(kSuffix)) continue;
                const std::string* letter = value.string();
                const std::string* title = texts.getString(key.substr(0, key.size() - kSuffix.size()));
                ASSERT_TRUE(letter && title) << table.string() << ": " << key;
                EXPECT_TRUE(letter->size() == 1 && title->find(*letter) != std::string::npos)
                    << table.string() << ": \"" << *letter << "\" is not a letter of \"" << *title << "\"";
            }
        }
}

TEST(GermanTables, EveryHelpBookHasAGermanStartPageWithWorkingLinks) {
    int books = 0;
    for (const auto& owner : fs::directory_iterator(kResources)) {
        fs::path en = owner.path() / "en.lproj";
        if (!fs::is_directory(en)) continue;
        for (const auto& book : fs::directory_iterator(en)) {
            if (!fs::exists(book.path() / "index.html")) continue;
            ++books;
            const fs::path german = owner.path() / "de.lproj" / book.path().filename() / "index.html";
            SCOPED_TRACE(german.string());
            ASSERT_TRUE(fs::exists(german));
            // Every German page (the start page and those translated) is marked German,
            // stands for an English page of the same path, and its links reach their pages,
            // German or English.
            const fs::path germanBook = german.parent_path();
            for (const auto& entry : fs::recursive_directory_iterator(germanBook)) {
                if (!entry.is_regular_file()) continue;
                const fs::path relative = fs::relative(entry.path(), germanBook);
                SCOPED_TRACE(relative.string());
                EXPECT_TRUE(fs::exists(book.path() / relative));
                const std::string page = slurp(entry.path());
                EXPECT_NE(page.find("<html lang=\"de\">"), std::string::npos);
                const std::regex link("href=\"([^\"#:]+)[^\"]*\"");
                for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it)
                    EXPECT_TRUE(fs::exists(entry.path().parent_path() / unescaped((*it)[1].str()))) << (*it)[1].str();
            }
        }
    }
    EXPECT_GE(books, 2);  // Trellan's and Accounting's
}

}  // namespace
}  // namespace ard
