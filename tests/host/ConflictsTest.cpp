// Conflicts among a ticket's PPD choices: every constraint of every sample PPD is found,
// explained and fixed without touching the installed hardware, and the check that marks
// only what changed answers as a fresh one does.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "host/Conflicts.h"
#include "host/PrinterDescription.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

using namespace ard;
using namespace ard::host;

namespace {

const std::string kSampleDir = ARD_SOURCE_DIR "/examples/ppd/";

PrinterDescription describe(const std::string& file) {
    std::string error;
    auto printer = readPrinterDescription(kSampleDir + file, error);
    EXPECT_TRUE(printer) << error;
    return printer ? std::move(*printer) : PrinterDescription{};
}

// A choice that sets a constraint's side off: the named one, or for "any" the first
// choice libcups counts as set (not None, Off or False).
std::string triggering(const PpdOptionText& option, const char* choice) {
    if (choice && *choice) return choice;
    for (const auto& c : option.choices)
        if (c.keyword != "None" && c.keyword != "Off" && c.keyword != "False") return c.keyword;
    return {};
}

const PpdOptionText* optionOf(const PrinterDescription& p, const char* keyword) {
    for (const auto& o : p.options)
        if (o.keyword == keyword) return &o;
    return nullptr;
}

DictionaryRef choicesOf(std::initializer_list<PpdChoice> list) {
    auto d = Dictionary::create();
    for (const auto& [k, c] : list) d->set(k, Value(c));
    return d;
}

std::vector<std::string> texts(const std::vector<Conflict>& conflicts) {
    std::vector<std::string> out;
    for (const auto& c : conflicts) out.push_back(c.text);
    return out;
}

}  // namespace

TEST(Conflicts, EveryConstraintOfTheSamplePpdsIsExplainedAndFixed) {
    int constraints = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSampleDir)) {
        if (entry.path().extension() != ".ppd") continue;
        const std::string file = entry.path().filename().string();
        PrinterDescription printer = describe(file);
        print::PPDMarks reader(printer.ppd);
        ppd_file_t* ppd = reader.activate();
        ASSERT_NE(ppd, nullptr);
        for (int i = 0; i < ppd->num_consts; ++i) {
            const ppd_const_t& c = ppd->consts[i];
            const PpdOptionText* a = optionOf(printer, c.option1);
            const PpdOptionText* b = optionOf(printer, c.option2);
            ASSERT_TRUE(a && b) << file << ": " << c.option1 << " " << c.option2;
            const PpdChoice first{a->keyword, triggering(*a, c.choice1)}, second{b->keyword, triggering(*b, c.choice2)};
            SCOPED_TRACE(file + ": " + first.first + "=" + first.second + " with " + second.first + "=" + second.second);
            ++constraints;

            auto choices = choicesOf({first, second});
            ConflictCheck check(printer);
            const auto& found = check.check(*choices);
            ASSERT_FALSE(found.empty());
            const Conflict* pair = nullptr;
            for (const auto& f : found)
                if ((f.first == first && f.second == second) || (f.first == second && f.second == first)) pair = &f;
            ASSERT_NE(pair, nullptr) << testing::PrintToString(texts(found));
            // One sentence in the PPD's texts, the option first named with its choice in
            // brackets, the other after a colon.
            const PpdChoice& lead = pair->first;
            const PpdChoice& other = pair->second;
            const std::string expected = choiceText(printer, lead.first, lead.second) + " (" +
                                         optionOf(printer, lead.first.c_str())->text + ") cannot be combined with " +
                                         optionOf(printer, other.first.c_str())->text + ": " +
                                         choiceText(printer, other.first, other.second) + ".";
            EXPECT_EQ(pair->text, expected);

            // The installed hardware stays as it is; the job's side gives way.
            const bool aInstalled = a->group == "InstallableOptions", bInstalled = b->group == "InstallableOptions";
            if (aInstalled != bInstalled) {
                EXPECT_FALSE(pair->keepFirst);
                EXPECT_EQ((aInstalled ? first : second), pair->second);
            }
            const PpdChoice kept = pair->keepFirst ? pair->first : pair->second;
            auto fix = check.resolution();
            ASSERT_TRUE(fix.has_value());
            ASSERT_FALSE(fix->empty());
            for (const auto& [keyword, choice] : *fix) {
                EXPECT_NE(keyword, kept.first);
                EXPECT_NE(optionOf(printer, keyword.c_str())->group, "InstallableOptions") << keyword;
                choices->set(keyword, Value(choice));
            }
            EXPECT_TRUE(check.check(*choices).empty()) << testing::PrintToString(texts(check.conflicts()));
            EXPECT_EQ(*choices->getString(kept.first), kept.second);
        }
    }
    // Each sample PPD carries the family's constraints.
    EXPECT_GT(constraints, 0);
}

// A check that marks only what changed gives what a fresh check of the same choices gives,
// through changes, removals (back to the PPD's default) and page sizes (which mark their
// region too).
TEST(Conflicts, CheckAfterChangesAnswersAsAFreshCheck) {
    PrinterDescription printer = describe("Ardenta7110.ppd");
    const std::vector<DictionaryRef> steps = {
        choicesOf({}),
        choicesOf({{"MediaType", "Labels"}}),
        choicesOf({{"MediaType", "Labels"}, {"Duplex", "DuplexTumble"}}),
        choicesOf({{"Duplex", "DuplexTumble"}}),
        choicesOf({{"Duplex", "DuplexTumble"}, {"MediaType", "Envelopes"}, {"PageSize", "EnvDL"}}),
        choicesOf({{"Duplex", "DuplexTumble"}, {"MediaType", "Envelopes"}, {"PageSize", "A4"}, {"TRFold", "BiFold"}}),
        choicesOf({{"TRFold", "BiFold"}, {"OutputBin", "Booklet"}}),
        choicesOf({{"OutputBin", "Booklet"}, {"TRFinisher", "SBClassBooklet"}}),
        choicesOf({{"MediaType", "Transparency"}, {"TRPunch", "3HolePunch"}, {"StapleLocation", "SinglePortrait"}}),
        choicesOf({}),
    };
    // Which side leads depends on the order of the changes; the pairs do not.
    auto pairs = [](const std::vector<Conflict>& conflicts) {
        std::set<std::pair<PpdChoice, PpdChoice>> out;
        for (const auto& c : conflicts) out.insert(std::minmax(c.first, c.second));
        return out;
    };
    ConflictCheck running(printer);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ConflictCheck fresh(printer);
        EXPECT_EQ(pairs(running.check(*steps[i])), pairs(fresh.check(*steps[i]))) << "step " << i;
    }
}

// The newer of two job choices is named first and kept by the fix.
TEST(Conflicts, TheNewerChoiceLeadsAndIsKept) {
    PrinterDescription printer = describe("Ardenta7110.ppd");
    ConflictCheck check(printer);
    check.check(*choicesOf({{"Duplex", "DuplexNoTumble"}}));
    const auto& found = check.check(*choicesOf({{"Duplex", "DuplexNoTumble"}, {"MediaType", "Envelopes"}}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "Envelopes (Paper Type) cannot be combined with 2-Sided Printing: Long-Edge Binding.");
    auto fix = check.resolution();
    ASSERT_TRUE(fix);
    EXPECT_EQ(*fix, (std::vector<PpdChoice>{{"Duplex", "None"}}));
}

TEST(Conflicts, APrinterWithoutPpdHasNone) {
    PrinterDescription none;
    ConflictCheck check(none);
    EXPECT_TRUE(check.check(*choicesOf({{"Duplex", "DuplexNoTumble"}, {"MediaType", "Envelopes"}})).empty());
    auto fix = check.resolution();
    ASSERT_TRUE(fix);
    EXPECT_TRUE(fix->empty());
}

// Several constraints at once: exactly the pairs a constraint names, none made of two
// options that merely each conflict with something else.
TEST(Conflicts, OnlyConstrainedPairsAreNamed) {
    PrinterDescription printer = describe("Ardenta7110.ppd");
    ConflictCheck check(printer);
    const auto& found =
        check.check(*choicesOf({{"OutputBin", "Booklet"}, {"TRFold", "BiFold"}, {"MediaType", "Transparency"}}));
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto& c : found) pairs.insert(std::minmax(c.first.first, c.second.first));
    EXPECT_EQ(pairs, (std::set<std::pair<std::string, std::string>>{
                         {"OutputBin", "TRFinisher"}, {"TRFinisher", "TRFold"}, {"MediaType", "TRFold"}}));
    auto fix = check.resolution();
    ASSERT_TRUE(fix);
    auto fixed = choicesOf({{"OutputBin", "Booklet"}, {"TRFold", "BiFold"}, {"MediaType", "Transparency"}});
    for (const auto& [k, c] : *fix) fixed->set(k, Value(c));
    EXPECT_TRUE(check.check(*fixed).empty()) << testing::PrintToString(texts(check.conflicts()));
}
