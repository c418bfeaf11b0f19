// The localiser plug-in in the main bundle, seen by a German user.
#include "PPDTestSupport.h"
#include "bundle/TrellanIdentity.h"

namespace ard {
namespace {

using test::SamplePPD;
using test::SessionScope;

// libcups keeps only the current language's translations when it parses a file, so the
// language is set before anything is parsed.
[[maybe_unused]] const bool kGermanUser = test::SetUserLanguage("de_DE.UTF-8");

std::string OptionText(ppd_file_t* ppd, const char* keyword) {
    ppd_option_t* option = PPDFindOption(ppd, keyword);
    return option ? option->text : "";
}

// Declared first: runs before any test opens the main bundle.
TEST(PPDLocalizer, MissingPlugInIsIgnored) {
    ASSERT_FALSE(Bundle::findByIdentifier(bundle::Trellan::kIdentifier));
    SessionScope scope(SamplePPD("Ardenta7110A.ppd"));
    ppd_file_t* ppd = PPDGetCurrent();
    ASSERT_NE(ppd, nullptr);
    EXPECT_EQ(PPDCopyChoiceText(ppd, "Duplex", "DuplexTumble"), "Short-Edge Binding");
}

// Translated texts in both encodings of the family, converted to UTF-8; texts without a
// translation stay English.
TEST(PPDLocalizer, TranslatesChoiceTexts) {
    ASSERT_TRUE(test::OpenMainBundle());
    for (const char* name : {"Ardenta7110A.ppd", "Ardenta7110A-UTF8.ppd"}) {
        SCOPED_TRACE(name);
        SessionScope scope(SamplePPD(name));
        ppd_file_t* ppd = PPDGetCurrent();
        ASSERT_NE(ppd, nullptr);
        EXPECT_EQ(PPDCopyChoiceText(ppd, "Duplex", "DuplexTumble"), "Bindung an der kurzen Kante");
        EXPECT_EQ(PPDCopyChoiceText(ppd, "TRFold", "BiFold"), "Brosch\xC3\xBCrenfalz");
        EXPECT_EQ(PPDCopyChoiceText(ppd, "MediaType", "Recycled"), "Recyclingpapier");
        EXPECT_EQ(PPDCopyChoiceText(ppd, "PageSize", "Letter"), "US Letter");
        EXPECT_EQ(OptionText(ppd, "StapleLocation"), "Heften");
        std::vector<std::string> titles;
        for (const auto& e : PPDCollectMenuChoices(ppd, "MediaType", false)) titles.push_back(e.title);
        ASSERT_GE(titles.size(), 9u);
        EXPECT_EQ(titles[1], "Normalpapier");
        EXPECT_EQ(titles[11], "Umschl\xC3\xA4ge");
    }
}

}  // namespace
}  // namespace ard
