/*
 * Checks how cover settings travel between two Cover slots and a print ticket. Writing stores a
 * cover as a tray choice among the PPD options and as a dictionary under its own key. Reading lets
 * the tray choices decide whether a cover exists and takes its other settings from the dictionary.
 * Booklet layout changes the back cover's part: its tray option is left alone on writing, and on
 * reading it becomes a copy of the front cover. The fixture holds the ticket and both slots, so a
 * second call within a test sees what the first one left.
 */
#include <gtest/gtest.h>

#include "common/ppd/PPDAccess.h"
#include "common/ticket/TicketAccess.h"
#include "specialpages/SpecialPageKeys.h"
#include "specialpages/SyncCovers.h"

namespace ard {
namespace {

class SyncCoversTest : public testing::Test {
protected:
    std::string choice(const char* option) const {
        auto s = ticket->ppdDict()->getString(option);
        return s ? *s : "<none>";
    }
    void setChoice(const char* option, const char* value) { ticket->ppdDict()->set(option, value); }
    void setBooklet(bool on) { ticket->setItem("T", kBookletLayoutKey, on); }
    // The source is a tray number, 100 for the bypass, or kValueNotSet.
    static std::unique_ptr<Cover> coverFrom(std::int32_t source, std::int32_t sides = kCoverBlank) {
        auto c = std::make_unique<Cover>();
        c->stock().setSource(source);
        c->setSidesImaged(sides);
        return c;
    }

    print::TicketRef ticket = print::Ticket::create();
    std::unique_ptr<Cover> front, back;
};

TEST_F(SyncCoversTest, WritingNoCoversClearsOptionsAndKeys) {
    // The dictionaries and the front tray choice are planted as leftovers of earlier covers. With
    // both slots empty, writing has to remove the dictionaries and set both options to "None",
    // even the back one that had no choice before.
    ticket->setItem(kClientSpecialPages, kFrontCoverKey, Dictionary::create());
    ticket->setItem(kClientSpecialPages, kBackCoverKey, Dictionary::create());
    setChoice(kFrontCoverSheetOption, "Tray1");
    EXPECT_EQ(SyncCovers(ticket, kCoverSyncWrite, front, back), noErr);
    EXPECT_EQ(choice("TRFrontCoverSheet"), "None");
    EXPECT_EQ(choice("TRBackCoverSheet"), "None");
    EXPECT_FALSE(ticket->contains("com.tarvo.print.SpecialPages.FrontCover"));
    EXPECT_FALSE(ticket->contains("com.tarvo.print.SpecialPages.BackCover"));
}

TEST_F(SyncCoversTest, WritingCoversSetsTraysAndDictionaries) {
    front = coverFrom(2, kCoverBothSides);
    back = coverFrom(100);
    EXPECT_EQ(SyncCovers(ticket, kCoverSyncWrite, front, back), noErr);
    EXPECT_EQ(choice("TRFrontCoverSheet"), "Tray2");
    EXPECT_EQ(choice("TRBackCoverSheet"), "Bypass");
    auto record = ticket->itemRecord("com.tarvo.print.SpecialPages.FrontCover");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->client, "com.tarvo.print");
    // The ticket holds the cover's complete dictionary, so settings other than the tray, such as
    // the sides imaged, can be read back later.
    EXPECT_EQ(record->value, Value(front->asTicket()));
    EXPECT_EQ(*ticket->item("com.tarvo.print.SpecialPages.BackCover"), Value(back->asTicket()));
}

TEST_F(SyncCoversTest, WritingLeavesOptionsWithoutAChoiceAlone) {
    // Tray4 and Tray5 differ from what the covers could produce, so an unwanted write would show.
    // The front has no source to write. The back has source 2, which would become Tray2 if booklet
    // were off; its dictionary is stored all the same.
    setChoice(kFrontCoverSheetOption, "Tray4");
    setChoice(kBackCoverSheetOption, "Tray5");
    front = coverFrom(kValueNotSet);
    back = coverFrom(2);
    setBooklet(true);  // the back tray option is not the back cover's while booklet is on
    EXPECT_EQ(SyncCovers(ticket, kCoverSyncWrite, front, back), noErr);
    EXPECT_EQ(choice("TRFrontCoverSheet"), "Tray4");
    EXPECT_EQ(choice("TRBackCoverSheet"), "Tray5");
    EXPECT_TRUE(ticket->contains("com.tarvo.print.SpecialPages.BackCover"));
}

TEST_F(SyncCoversTest, ReadingCreatesCoversFromTrays) {
    struct Case {
        const char* name;
        const char* frontChoice;  // nullptr: no choice in the ticket
        const char* backChoice;
        bool booklet;
        std::optional<std::int32_t> frontSource, backSource;  // nullopt: no cover
    };
    // A choice without a known source, such as Tray9, gives no cover, while Auto gives a cover
    // with source 0. In a booklet the back choice is ignored: Tray3 in front and Tray1 behind give
    // source 3 for both, and no front means no back.
    const Case cases[] = {
        {"two trays", "Tray3", "Bypass", false, 3, 100},
        {"auto is a source", "Auto", "None", false, 0, std::nullopt},
        {"none", "None", "None", false, std::nullopt, std::nullopt},
        {"no choices", nullptr, nullptr, false, std::nullopt, std::nullopt},
        {"unknown choice", "Tray9", "Tray1", false, std::nullopt, 1},
        {"booklet copies the front", "Tray3", "Tray1", true, 3, 3},
        {"booklet without front", "None", "Tray1", true, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ticket = print::Ticket::create();
        if (c.frontChoice) setChoice(kFrontCoverSheetOption, c.frontChoice);
        if (c.backChoice) setChoice(kBackCoverSheetOption, c.backChoice);
        setBooklet(c.booklet);
        // Whatever the slots held is replaced.
        front = coverFrom(6, kCoverBothSides);
        back = coverFrom(6, kCoverBothSides);
        // The stored dictionary says source 6. The tray choice must win over it, so with Tray3 the
        // rebuilt cover has source 3 but keeps its two-sided setting.
        ticket->setItem(kClientSpecialPages, kFrontCoverKey, front->asTicket());
        EXPECT_EQ(SyncCovers(ticket, kCoverSyncRead, front, back), noErr);
        // These are ASSERTs because the code below dereferences the expected source whenever the
        // slot is filled.
        ASSERT_EQ(front != nullptr, c.frontSource.has_value());
        ASSERT_EQ(back != nullptr, c.backSource.has_value());
        if (front) {
            EXPECT_EQ(front->stock().source(), *c.frontSource);
            // Rebuilt from its dictionary (printed on both sides), fed from the tray.
            EXPECT_EQ(front->sidesImaged(), kCoverBothSides);
        }
        if (back) {
            EXPECT_EQ(back->stock().source(), *c.backSource);
            // Without a back cover dictionary the back cover has default settings; in a
            // booklet it is the front cover's copy.
            EXPECT_EQ(back->sidesImaged(), c.booklet ? kCoverBothSides : kCoverBlank);
        }
        // Each slot owns its cover, so the booklet copy has to be a separate object; a shared one
        // would be deleted twice.
        if (front && back) EXPECT_NE(front.get(), back.get());
    }
}

TEST_F(SyncCoversTest, NoTicket) {
    EXPECT_EQ(SyncCovers(print::TicketRef(), kCoverSyncRead, front, back), paramErr);
}

}  // namespace
}  // namespace ard

namespace ard {
namespace {

// Without a choice in the ticket the PPD's default decides.
TEST_F(SyncCoversTest, ReadingFallsBackToThePPDDefault) {
    print::PrintSession session;
    session.setCurrentPrinter({"test", ARD_SOURCE_DIR "/tests/specialpages/covers.ppd", "Tarvo Ardenta Test"});
    // The session is registered by address and lives on this stack frame, so it has to be
    // unregistered before the test returns.
    SetCurrentPrintSession(&session);
    ASSERT_NE(PPDGetCurrent(), nullptr);
    EXPECT_EQ(SyncCovers(ticket, kCoverSyncRead, front, back), noErr);
    ASSERT_NE(front, nullptr);
    // The ticket has no choices yet, so source 2 can come only from the PPD. The back cover gets
    // none there and stays empty.
    EXPECT_EQ(front->stock().source(), 2);
    EXPECT_EQ(back, nullptr);
    // An explicit "None" in the ticket beats the PPD's default, and the second read empties the
    // slot the first one filled.
    setChoice(kFrontCoverSheetOption, "None");
    EXPECT_EQ(SyncCovers(ticket, kCoverSyncRead, front, back), noErr);
    EXPECT_EQ(front, nullptr);
    PPDCloseCurrent();
    SetCurrentPrintSession(nullptr);
}

}  // namespace
}  // namespace ard
