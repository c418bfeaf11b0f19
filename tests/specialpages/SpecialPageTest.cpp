/*
 * Checks how covers, inserts and exception pages turn into ticket dictionaries and back. Each kind
 * writes its own set of keys, and an exception page leaves out plex, lightness and image shift
 * until they are set. The constructors that take a dictionary are lenient: entries that are
 * missing or of the wrong type leave defaults behind. The remaining tests cover copies made by
 * clone() and what counts as equal for covers.
 */
#include <gtest/gtest.h>

#include "platform/core/PropertyList.h"
#include "specialpages/Cover.h"
#include "specialpages/ExceptionPage.h"
#include "specialpages/Insert.h"

namespace ard {
namespace {

std::vector<std::string> keysOf(const DictionaryRef& d) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : *d) keys.push_back(k);
    return keys;
}

TEST(SpecialPage, TicketKeysPerKind) {
    Cover cover;
    Insert insert;
    ExceptionPage exception;
    using Keys = std::vector<std::string>;
    EXPECT_EQ(keysOf(cover.asTicket()), (Keys{"SidesImaged", "StartPage", "Stock"}));
    EXPECT_EQ(keysOf(insert.asTicket()), (Keys{"Quantity", "StartPage", "Stock"}));
    // No plex, no lightness, no shift: the three keys alone.
    EXPECT_EQ(keysOf(exception.asTicket()), (Keys{"EndPage", "StartPage", "Stock"}));
    // The plex appears in the ticket under "SidesImaged", the same key a cover uses, but unlike a
    // cover an exception page writes it only once it is set.
    exception.setPlex(2);
    exception.setLightenDarken(-5);
    exception.imageShift().option = kImageShiftOn;
    EXPECT_EQ(keysOf(exception.asTicket()),
              (Keys{"EndPage", "LightenDarken", "SidesImaged", "StartPage", "Stock",
                    "com.tarvo.print.ImageShiftOptionsPage"}));
}

TEST(SpecialPage, ExceptionPageTicketIsByteStable) {
    ExceptionPage page;
    page.setStartPage(3);
    page.setEndPage(7);
    page.setPlex(3);
    page.stock().setType(24);
    page.stock().setModulus(5);
    page.imageShift().option = kImageShiftOn;
    // With inches in force the 3 is written as 76 in the XML below. The second comparison reads
    // that 76 back and must write 76 again, so the conversion may not be applied twice.
    page.imageShift().X1 = 3;
    const std::string golden = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>EndPage</key>
	<integer>7</integer>
	<key>SidesImaged</key>
	<integer>3</integer>
	<key>StartPage</key>
	<integer>3</integer>
	<key>Stock</key>
	<dict>
		<key>Color</key>
		<integer>1</integer>
		<key>Modulus</key>
		<integer>5</integer>
		<key>Type</key>
		<integer>24</integer>
	</dict>
	<key>com.tarvo.print.ImageShiftOptionsPage</key>
	<dict>
		<key>FullPrecision</key>
		<true/>
		<key>Inches</key>
		<integer>1</integer>
		<key>Option</key>
		<integer>1</integer>
		<key>X1</key>
		<integer>76</integer>
		<key>X2</key>
		<integer>0</integer>
		<key>Y1</key>
		<integer>0</integer>
		<key>Y2</key>
		<integer>0</integer>
	</dict>
</dict>
</plist>
)";
    // The whole text is compared, so a changed default, key order or number form shows up here.
    // Color 1 comes from a new page's stock, while stock fields that are not set are missing from
    // the text.
    EXPECT_EQ(plist::toXml(Value(page.asTicket())), golden);
    EXPECT_EQ(plist::toXml(Value(ExceptionPage(page.asTicket()).asTicket())), golden);
}

TEST(SpecialPage, ReadingKeepsDefaultsForMissingOrWrongEntries) {
    auto d = Dictionary::create();
    // Types are not converted: the text "4" does not become page 4, and the boolean under
    // SidesImaged does not become a plex of 1.
    d->set("StartPage", Value("4"));
    d->set("Stock", Value("not a dictionary"));
    d->set("EndPage", Value::int64(9));
    d->set("SidesImaged", Value(true));
    ExceptionPage e(d);
    EXPECT_EQ(e.startPage(), 0);
    EXPECT_EQ(e.endPage(), 9);
    EXPECT_EQ(e.plex(), kValueNotSet);
    EXPECT_EQ(e.lightenDarken(), kValueNotSet);
    // A page made without a dictionary has color 1, as the XML above shows, so reading and default
    // construction give different stocks.
    EXPECT_EQ(e.stock().color(), kValueNotSet);  // built from no dictionary
    EXPECT_TRUE(e.imageShift().valid);
    EXPECT_EQ(e.imageShift().option, kValueNotSet);

    // Braces are needed here; with parentheses the line would declare a function named i.
    Insert i{DictionaryRef()};
    EXPECT_EQ(i.quantity(), 1);
    Cover c(Dictionary::create());
    EXPECT_EQ(c.sidesImaged(), kCoverBlank);
}

TEST(SpecialPage, RoundTripPerKind) {
    Cover cover;
    cover.setStartPage(1);
    cover.setSidesImaged(kCoverBothSides);
    cover.stock().setSource(3);
    // Cover equality skips the start page, so this comparison doesn't vouch for it.
    EXPECT_TRUE(Cover(cover.asTicket()) == cover);

    Insert insert;
    insert.setStartPage(12);
    insert.setQuantity(3);
    Insert insertRead(insert.asTicket());
    EXPECT_EQ(insertRead.startPage(), 12);
    EXPECT_EQ(insertRead.quantity(), 3);

    ExceptionPage e;
    e.setStartPage(2);
    e.setEndPage(4);
    e.setLightenDarken(-2);
    e.imageShift().option = kImageShiftOn;
    // Taken out of the default unit, so that both the flag and the plain 5 have to come back.
    e.imageShift().inches = false;
    e.imageShift().Y2 = 5;
    ExceptionPage eRead(e.asTicket());
    EXPECT_EQ(eRead.endPage(), 4);
    EXPECT_EQ(eRead.lightenDarken(), -2);
    EXPECT_FALSE(eRead.imageShift().inches);
    EXPECT_EQ(eRead.imageShift().Y2, 5);
}

TEST(SpecialPage, CloneIsIndependentAndOfTheSameClass) {
    ExceptionPage e;
    e.setEndPage(5);
    e.stock().setCustomName("Blue");
    auto copy = e.clone();
    auto* typed = dynamic_cast<ExceptionPage*>(copy.get());
    ASSERT_NE(typed, nullptr);
    typed->setEndPage(8);
    // The stock is a part of the page, and a clone that shared it would turn the original's name
    // to "Red" as well.
    typed->stock().setCustomName("Red");
    EXPECT_EQ(e.endPage(), 5);
    EXPECT_EQ(e.stock().customName(), "Blue");
    EXPECT_NE(dynamic_cast<Cover*>(Cover().clone().get()), nullptr);
    EXPECT_NE(dynamic_cast<Insert*>(Insert().clone().get()), nullptr);
}

TEST(SpecialPage, CoverEquality) {
    Cover a, b;
    // An empty custom name equals one that was never set.
    b.stock().setCustomName("");
    EXPECT_TRUE(a == b);
    b.setStartPage(7);  // not part of equality
    EXPECT_TRUE(a == b);
    b.setSidesImaged(kCoverFrontSide);
    EXPECT_FALSE(a == b);
    // Brings the printed sides back in line, which leaves the stock source as the only difference.
    b = a;
    b.stock().setSource(1);
    EXPECT_FALSE(a == b);
}

}  // namespace
}  // namespace ard
