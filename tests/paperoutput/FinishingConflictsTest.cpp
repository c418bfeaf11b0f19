// Finishing choices the installed hardware forbids: the items are closed, and no state a
// person can reach through the Paper/Output controls writes a conflicting job or shows a
// finishing picture other than the one its job calls for.
#define _PPD_DEPRECATED
#include <gtest/gtest.h>
#include <cups/ppd.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "platform/core/CDeleter.h"
#include "platform/core/PropertyList.h"
#include "platform/print/Ticket.h"
#include "platform/print/TicketFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "tests/paperoutput/PictureCompare.h"
#include "tests/support/TestHost.h"

namespace ard::test {
namespace {

using PpdFile = std::unique_ptr<ppd_file_t, CDeleter<ppdClose>>;

const std::string kExamples = std::string(ARD_SOURCE_DIR) + "/examples/ppd/";
const ui::ControlID kMenu = tpde(123), kStaples = tpde(113), kPunch = tpde(116), kTwoSided = tpde(110),
                    kOutput = tpde(126);

// What a job's PPD choices break, with the defaults marked and then the ticket's choices:
// a choice the PPD lacks, or a conflict among the marks. Empty when the job is sound.
std::string Check(ppd_file_t* ppd, const print::Ticket& ticket) {
    ppdMarkDefaults(ppd);
    std::string faults;
    for (const auto& [keyword, value] : ticket.ppdDict()->items()) {
        const std::string* choice = value.string();
        if (!choice) continue;
        if (!ppdFindChoice(ppdFindOption(ppd, keyword.c_str()), choice->c_str())) {
            faults += keyword + "=" + *choice + " is no choice of the PPD; ";
            continue;
        }
        ppdMarkOption(ppd, keyword.c_str(), choice->c_str());
    }
    if (int n = ppdConflicts(ppd)) {
        faults += std::to_string(n) + " options in conflict:";
        for (int i = 0; i < ppd->num_groups; ++i)
            for (int j = 0; j < ppd->groups[i].num_options; ++j)
                if (const ppd_option_t& o = ppd->groups[i].options[j]; o.conflicted) {
                    const ppd_choice_t* c = ppdFindMarkedChoice(ppd, o.keyword);
                    faults += std::string(" ") + o.keyword + "=" + (c ? c->choice : "?");
                }
    }
    return faults;
}

std::string Xml(const print::Ticket& ticket) { return plist::toXml(print::ticketToPropertyList(ticket)); }

// Puts a saved job back into the session's ticket.
void Restore(print::Ticket& ticket, const print::Ticket& saved) {
    std::vector<std::string> keys;
    for (const auto& [k, item] : ticket.items()) keys.push_back(k);
    for (const std::string& k : keys) ticket.releaseItem(k);
    for (const auto& [k, item] : saved.items()) ticket.setItem("test", k, *saved.item(k));
    ticket.ppdDict()->clear();
    for (const auto& [k, v] : saved.ppdDict()->items()) ticket.ppdDict()->set(k, v);
}

ui::Window& Front() { return *ui::Application::shared().frontWindow(); }

bool Enabled(ui::ControlID id) {
    ui::Control* c = Front().findControlPreferVisible(id);
    return c && c->isEffectivelyEnabled();
}

// One thing a person does in the panel: a menu or pop-up item, or the booklet dialog with
// a fold and a layout and OK.
struct Action {
    std::string name;
    std::function<void(TestHost&)> act;
};

std::vector<Action> Actions(TestHost& host) {
    std::vector<Action> out;
    auto items = [&](ui::ControlID id, bool byCommand) {
        ui::Control* c = host.find(id);
        if (!c || !c->menu() || !c->isEffectivelyEnabled()) return;
        const ui::Menu& menu = *c->menu();
        for (int i = 1; i <= menu.count(); ++i) {
            const ui::MenuItem& item = *menu.item(i);
            if (item.separator || !item.enabled || item.command == FourCC("Bkcr")) continue;
            const std::string name = id.str() + " " + item.title;
            if (byCommand)
                out.push_back({name, [id, command = item.command](TestHost& h) { h.driver().chooseByCommand(id, command); }});
            else
                out.push_back({name, [id, i](TestHost& h) { h.driver().chooseByIndex(id, i); }});
        }
    };
    items(kMenu, true);
    items(kStaples, false);
    items(kPunch, false);
    items(kTwoSided, false);
    items(kOutput, false);
    ui::Control* menu = host.find(kMenu);
    if (menu && menu->menu() && menu->menu()->findByCommand(FourCC("Bkcr")))
        for (int fold : {1600, 1601, 1602})
            for (int layout : {1603, 1604})
                out.push_back({"booklet " + std::to_string(fold) + "/" + std::to_string(layout),
                               [fold, layout](TestHost& h) {
                                   h.driver().chooseByCommand(kMenu, FourCC("Bkcr")).inspect([&h, fold, layout] {
                                       // Only what the dialog lets a person click.
                                       if (Enabled(tpde(fold))) h.driver().click(tpde(fold));
                                       h.driver().inspect([&h, layout] {
                                           if (Enabled(tpde(layout))) h.driver().click(tpde(layout));
                                           h.driver().click(tpde(1));
                                       });
                                   });
                               }});
    return out;
}

// The reference pictures a written job must show, from its choices alone: the finishing
// menu's picture (124), or with pop-ups the staple (114) and punch (117) pictures.
std::vector<std::pair<int, std::string>> ExpectedPictures(const print::Ticket& ticket, bool menuMode) {
    auto choice = [&](const char* k) {
        const std::string* c = ticket.ppdDict()->getString(k);
        return c ? *c : std::string("None");
    };
    bool layout = false;
    print::PMTicketGetCFBoolean(ticket, "com.tarvo.print.BookletLayout", layout);
    const std::string staple = choice("StapleLocation"), punch = choice("TRPunch"), fold = choice("TRFold");
    const std::string st = staple.starts_with("Single") ? "1St" : staple.starts_with("Dual") ? "2St"
                         : staple == "MultipleStaples" ? "4St" : "";
    const std::string hp = punch.starts_with("2Hole") ? "2Hp" : punch.starts_with("3Hole") || punch == "HolePunch" ? "3Hp"
                         : punch.starts_with("4Hole") ? "4Hp" : "";
    const std::string base = "OfficeFinishing_";
    if (!menuMode)
        return {{114, base + (st.empty() ? "None" : st)}, {117, base + (hp.empty() ? "None" : hp)}};
    std::string name;
    if (fold == "C") name = "CFold";
    else if (fold == "Z") name = "ZFold";
    else if (fold == "BiFold") name = layout ? "Bklt_Fold_Layout" : "Bklt_Fold";
    else if (fold == "BiFoldStaple") name = layout ? "Bklt_Fold&Stpl_Layout" : "BKlt_Fold&Stple";
    else if (!st.empty()) name = hp.empty() ? st : st + "&" + hp;
    else if (!hp.empty()) name = hp;
    else name = layout ? "Bklt_Layout" : "None";
    return {{124, base + name}};
}

struct Walk {
    int states = 0, steps = 0;
    std::vector<std::string> faults;
    // Every choice written for the finishing keywords, and whether booklet layout was.
    std::map<std::string, std::set<std::string>> written;
    bool bookletLayout = false;
    std::set<std::string> pictures;  // the references the drawn pictures matched
};

// The pictures the panel shows now against those the written job calls for.
void CheckPictures(Walk& walk, TestHost& host, const std::string& step) {
    const bool menuMode = host.find(kMenu) && host.find(kMenu)->isEffectivelyVisible();
    for (const auto& [control, reference] : ExpectedPictures(host.ticket(), menuMode)) {
        ui::Control* image = host.find(tpde(control));
        if (!image) continue;
        image->redraw();
        if (DifferentShare(image->drawing(), reference) > 0.01)
            walk.faults.push_back(step + ": TPDE:" + std::to_string(control) + " does not show " + reference);
        else
            walk.pictures.insert(reference);
    }
}

void Record(Walk& walk, const print::Ticket& ticket) {
    for (const char* keyword : {"StapleLocation", "TRPunch", "TRFold", "OutputBin", "Duplex"})
        if (const std::string* c = ticket.ppdDict()->getString(keyword)) walk.written[keyword].insert(*c);
    bool layout = false;
    if (print::PMTicketGetCFBoolean(ticket, "com.tarvo.print.BookletLayout", layout) == noErr && layout)
        walk.bookletLayout = true;
}

// Breadth first from the job the panel writes on opening, over everything Actions offers.
Walk WalkStates(const std::string& ppdPath, std::int32_t orientation) {
    Walk walk;
    PpdFile ppd(ppdOpenFile(ppdPath.c_str()));
    if (!ppd) {
        walk.faults.push_back("cannot parse " + ppdPath);
        return walk;
    }
    TestHost host(ppdPath);
    if (host.start() != noErr) {
        walk.faults.push_back("start failed");
        return walk;
    }
    print::PMTicketSetSInt32(*host.session().pageFormat(), "test", print::kPageOrientation, orientation);
    host.readTicket();
    host.extension().open();
    host.writeTicket();
    std::set<std::string> seen{Xml(host.ticket())};
    std::deque<print::TicketRef> queue{host.ticket().clone()};
    if (std::string f = Check(ppd.get(), host.ticket()); !f.empty()) walk.faults.push_back("on opening: " + f);
    while (!queue.empty() && walk.faults.size() < 5) {
        print::TicketRef state = queue.front();
        queue.pop_front();
        ++walk.states;
        Restore(host.ticket(), *state);
        host.readTicket();
        for (const Action& a : Actions(host)) {
            Restore(host.ticket(), *state);
            host.readTicket();
            a.act(host);
            host.play();
            host.writeTicket();
            ++walk.steps;
            const std::string xml = Xml(host.ticket());
            if (!seen.insert(xml).second) continue;
            Record(walk, host.ticket());
            CheckPictures(walk, host, a.name);
            if (std::string f = Check(ppd.get(), host.ticket()); !f.empty())
                walk.faults.push_back(a.name + ": " + f + "\n" + xml);
            queue.push_back(host.ticket().clone());
        }
    }
    return walk;
}

using Written = std::map<std::string, std::set<std::string>>;

// What a model lets a person reach: the choices written for each keyword in portrait (the
// landscape forms of staples and punches follow from it), and whether booklet layout.
struct ModelCase {
    const char* ppd;
    std::set<std::string> staples, punches, folds, bins;
    bool bookletLayout;
};

void PrintTo(const ModelCase& m, std::ostream* os) { *os << m.ppd; }

const std::set<std::string> kBins{"Auto", "Finisher", "Side", "Stacker", "Top"};

std::set<std::string> InOrientation(const std::set<std::string>& portrait, bool landscape) {
    std::set<std::string> out;
    for (std::string c : portrait) {
        if (landscape && c == "SinglePortrait") c = "SingleLandscape";
        else if (landscape && c == "DualPortrait") c = "DualLandscape";
        else if (landscape && c.find("HolePunch") != std::string::npos) c += "Landscape";
        out.insert(c);
    }
    return out;
}

class FinishingWalk : public testing::TestWithParam<ModelCase> {};

// Every sample model in the four orientations: no reachable job conflicts or names a
// choice the PPD lacks, and the choices reached are the ones the model's hardware offers,
// in the orientation's form.
TEST_P(FinishingWalk, ReachesExactlyTheModelsChoicesWithoutConflict) {
    const ModelCase& m = GetParam();
    for (std::int32_t orientation : {1, 2, 3, 4}) {
        const Walk w = WalkStates(kExamples + m.ppd, orientation);
        const bool landscape = orientation == 2 || orientation == 4;
        SCOPED_TRACE(std::string(m.ppd) + " orientation " + std::to_string(orientation));
        EXPECT_TRUE(w.faults.empty()) << w.faults.front();
        const Written expected{{"Duplex", {"DuplexNoTumble", "DuplexTumble", "None"}},
                               {"OutputBin", m.bins},
                               {"StapleLocation", InOrientation(m.staples, landscape)},
                               {"TRFold", m.folds},
                               {"TRPunch", InOrientation(m.punches, landscape)}};
        EXPECT_EQ(w.written, expected);
        EXPECT_EQ(w.bookletLayout, m.bookletLayout);
        // Each state's pictures were compared with the references its job calls for.
        EXPECT_EQ(!w.pictures.empty(), m.staples.size() > 1 || m.punches.size() > 1);
    }
}

std::set<std::string> With(std::set<std::string> s, std::initializer_list<const char*> more) {
    for (const char* c : more) s.insert(c);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Models, FinishingWalk,
    testing::Values(
        // No finisher, no punch unit; the finisher bin is closed.
        ModelCase{"Ardenta7100.ppd", {"None"}, {"None"}, {"None"}, {"Auto", "Side", "Stacker", "Top"}, false},
        // An offset catch tray: no staples.
        ModelCase{"Ardenta7105.ppd", {"None"}, {"None"}, {"None"}, kBins, false},
        // A-class finisher with the 2/3-hole unit: one staple, no 4 holes.
        ModelCase{"Ardenta7105A.ppd", {"None", "SinglePortrait"}, {"None", "2HolePunch", "3HolePunch"}, {"None"},
                  kBins, false},
        ModelCase{"Ardenta7110.ppd", {"None", "SinglePortrait", "DualPortrait"}, {"None", "2HolePunch", "4HolePunch"},
                  {"None"}, kBins, false},
        // The booklet maker: folds, the booklet bin and booklet layout.
        ModelCase{"Ardenta7110A.ppd", {"None", "SinglePortrait", "DualPortrait"}, {"None", "4HolePunch"},
                  {"None", "BiFold", "BiFoldStaple"}, With(kBins, {"Booklet"}), true},
        ModelCase{"Ardenta7110A-UTF8.ppd", {"None", "SinglePortrait", "DualPortrait"}, {"None", "4HolePunch"},
                  {"None", "BiFold", "BiFoldStaple"}, With(kBins, {"Booklet"}), true}),
    [](const auto& info) {
        std::string n = info.param.ppd;
        n = n.substr(0, n.find('.'));
        for (char& c : n)
            if (c == '-') c = '_';
        return n;
    });

// The 7110A with two more rules: its finisher takes no 4-hole punch in portrait and makes
// no stapled booklet. The punch item is closed in portrait only, the booklet dialog's
// fold-and-staple choice always, and the walk still reaches no conflict.
class ExtraConstraint : public testing::Test {
public:
    void SetUp() override { path = Write("Ardenta7110A.ppd", {"*TRFinisher SBClassBooklet *TRPunch 4HolePunch",
                                                              "*TRFold BiFoldStaple *TRFinisher SBClassBooklet"}); }
    void TearDown() override {
        if (!path.empty()) std::remove(path.c_str());
    }
    // A copy of a sample PPD with more constraints, each written both ways round.
    static std::string Write(const char* sample, std::initializer_list<std::string> constraints) {
        std::ifstream in(kExamples + sample);
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& c : constraints) {
            const auto second = c.find(" *");
            text << "*UIConstraints: " << c << "\n*UIConstraints: " << c.substr(second + 1) << " " << c.substr(0, second)
                 << "\n";
        }
        char name[] = "/tmp/ardenta-constraint-XXXXXX.ppd";
        int fd = ::mkstemps(name, 4);
        if (fd < 0) return "";
        const std::string s = text.str();
        const bool written = ::write(fd, s.data(), s.size()) == ssize_t(s.size());
        ::close(fd);
        return written ? name : "";
    }
    std::string path;
};

TEST_F(ExtraConstraint, ClosesTheItemInThatOrientationOnly) {
    for (std::int32_t orientation : {1, 2, 3, 4}) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        const bool landscape = orientation == 2 || orientation == 4;
        {
        TestHost host(path);
        ASSERT_EQ(host.start(), noErr);
        print::PMTicketSetSInt32(*host.session().pageFormat(), "test", print::kPageOrientation, orientation);
        ASSERT_EQ(host.readTicket(), noErr);
        ASSERT_EQ(host.extension().open(), noErr);
        const ui::Menu& menu = *host.find(kMenu)->menu();
        const int item = menu.findByCommand(FourCC("Hpn4"));
        ASSERT_NE(item, 0);
        EXPECT_EQ(menu.item(item)->enabled, landscape);
        EXPECT_TRUE(menu.item(menu.findByCommand(FourCC("Stp1")))->enabled);
        // A read in the other orientation opens or closes it again.
        print::PMTicketSetSInt32(*host.session().pageFormat(), "test", print::kPageOrientation, landscape ? 1 : 2);
        ASSERT_EQ(host.readTicket(), noErr);
        EXPECT_EQ(menu.item(item)->enabled, !landscape);
        bool foldStaple = true, fold = false;
        host.driver().chooseByCommand(kMenu, FourCC("Bkcr")).inspect([&] {
            foldStaple = Enabled(tpde(1602));
            fold = Enabled(tpde(1601));
        });
        host.driver().command(FourCC("not!"));
        host.play();
        EXPECT_FALSE(foldStaple);
        EXPECT_TRUE(fold);
        }
        // One dialog at a time: the walk opens its own.
        const Walk w = WalkStates(path, orientation);
        EXPECT_TRUE(w.faults.empty()) << w.faults.front();
        EXPECT_EQ(w.written.at("TRPunch"), landscape ? (std::set<std::string>{"None", "4HolePunchLandscape"})
                                                     : (std::set<std::string>{"None"}));
        EXPECT_EQ(w.written.at("TRFold"), (std::set<std::string>{"None", "BiFold"}));
    }
}

// The 7110's pop-ups: its finisher takes no 2-hole punch in portrait. The punch pop-up's
// item is closed in portrait only.
TEST(ExtraConstraintPopups, ClosesThePopupItemInThatOrientationOnly) {
    const std::string path = ExtraConstraint::Write("Ardenta7110.ppd", {"*TRFinisher SBClass *TRPunch 2HolePunch"});
    ASSERT_FALSE(path.empty());
    for (std::int32_t orientation : {1, 2}) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        {
            TestHost host(path);
            ASSERT_EQ(host.start(), noErr);
            print::PMTicketSetSInt32(*host.session().pageFormat(), "test", print::kPageOrientation, orientation);
            ASSERT_EQ(host.readTicket(), noErr);
            ASSERT_EQ(host.extension().open(), noErr);
            const ui::Menu& punch = *host.find(kPunch)->menu();
            const int two = punch.findByValue(3), four = punch.findByValue(5);
            ASSERT_NE(two, 0);
            ASSERT_NE(four, 0);
            EXPECT_EQ(punch.item(two)->enabled, orientation == 2);
            EXPECT_TRUE(punch.item(four)->enabled);
        }
        const Walk w = WalkStates(path, orientation);
        EXPECT_TRUE(w.faults.empty()) << w.faults.front();
        EXPECT_EQ(w.written.at("TRPunch").count(orientation == 2 ? "2HolePunchLandscape" : "2HolePunch"),
                  orientation == 2 ? 1u : 0u);
    }
    std::remove(path.c_str());
}

// The checker itself: a hand-made job with a staple on the 7100 (no finisher) and a
// choice the PPD lacks.
TEST(FinishingCheck, FlagsForbiddenJobs) {
    PpdFile ppd(ppdOpenFile((kExamples + "Ardenta7100.ppd").c_str()));
    ASSERT_TRUE(ppd);
    print::Ticket ticket;
    EXPECT_EQ(Check(ppd.get(), ticket), "");
    ticket.ppdDict()->set("StapleLocation", Value("SinglePortrait"));
    EXPECT_NE(Check(ppd.get(), ticket).find("StapleLocation=SinglePortrait"), std::string::npos) << Check(ppd.get(), ticket);
    ticket.ppdDict()->set("StapleLocation", Value("None"));
    ticket.ppdDict()->set("TRFold", Value("ZFoldHalfSheet"));
    EXPECT_EQ(Check(ppd.get(), ticket), "TRFold=ZFoldHalfSheet is no choice of the PPD; ");
}

}  // namespace
}  // namespace ard::test
