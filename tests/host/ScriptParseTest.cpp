// The script language: what each line parses into, and where malformed lines fail.
#include <gtest/gtest.h>

#include "host/Script.h"

using namespace ard;
using namespace ard::host::script;

namespace {

// Checks the script parser by its output alone: parse turns source text into Steps, or returns
// nothing and fills a ParseError, and no step is carried out here. Tests of single valid lines go
// through parseOne, which records a failure and returns a default Step when the line does not
// parse. If a line parses into any number of steps but one, parseOne returns that default Step
// without a failure of its own, so the caller's expectations have to show it. Tables pair each
// line with its expected result and print the line on failure. The last table covers malformed
// source.
Step parseOne(const std::string& line) {
    ParseError error;
    auto steps = parse(line, error);
    EXPECT_TRUE(steps) << line << ": " << error.describe();
    if (!steps || steps->size() != 1) return {};
    return steps->front();
}

}  // namespace

TEST(ScriptParse, ControlsByIdTitleAndItem) {
    Step s = parseOne("click TPDE:102");
    EXPECT_EQ(s.op, Op::Click);
    EXPECT_EQ(s.control.by, ControlRef::By::ID);
    EXPECT_EQ(s.control.signature, FourCC("TPDE"));
    EXPECT_EQ(s.control.id, 102);

    // The quotes keep the two trailing spaces that bring the signature to four characters. The
    // number after the colon may be negative.
    s = parseOne("click 'ok  ':-3");
    EXPECT_EQ(s.control.signature, FourCC("ok  "));
    EXPECT_EQ(s.control.id, -3);

    // Text in plain quotes is literal, so isKey stays false; the key: prefix sets it.
    s = parseOne("click title:\"Print\"");
    EXPECT_EQ(s.control.by, ControlRef::By::Title);
    EXPECT_EQ(s.control.text.text, "Print");
    EXPECT_FALSE(s.control.text.isKey);

    // This line carries two texts: the one that finds the control goes to control.text, and the
    // title to choose goes to s.text. Each has its own isKey.
    s = parseOne("choose item:key:\"Send All\" title key:\"Send All\"");
    EXPECT_EQ(s.op, Op::ChooseTitle);
    EXPECT_EQ(s.control.by, ControlRef::By::Item);
    EXPECT_TRUE(s.control.text.isKey);
    EXPECT_EQ(s.control.text.text, "Send All");
    EXPECT_TRUE(s.text.isKey);
}

TEST(ScriptParse, TextsKeysAndFormats) {
    Step s = parseOne(R"(type TPDE:402 "a \"quoted\" \\ name")");
    EXPECT_EQ(s.text.text, "a \"quoted\" \\ name");

    // The parenthesised list after a key makes the message a format. A quoted text after answer
    // names a button, which is kept in button.
    s = parseOne(R"(alert key:"Default Codes Required Header" message key:"Default Codes Required Message"(1, 32) answer "OK")");
    EXPECT_EQ(s.op, Op::Alert);
    EXPECT_TRUE(s.hasMessage);
    EXPECT_TRUE(s.message.isFormat);
    // This has to be an ASSERT, because the next lines index the vector and would read past its
    // end if arguments were missing.
    ASSERT_EQ(s.message.arguments.size(), 2u);
    EXPECT_EQ(std::get<std::int64_t>(s.message.arguments[0]), 1);
    EXPECT_EQ(std::get<std::int64_t>(s.message.arguments[1]), 32);
    EXPECT_EQ(s.answer, Answer::Button);
    EXPECT_EQ(s.button.text, "OK");

    // The spelling decides an argument's type: quotes give a string, a decimal point a double, and
    // plain digits with an optional sign an int64. std::get throws on another alternative, so
    // these lines check the type as well as the value.
    s = parseOne(R"(expect TPDE:501 text key:"Fmt"("x", 2.5, -4))");
    ASSERT_EQ(s.text.arguments.size(), 3u);
    EXPECT_EQ(std::get<std::string>(s.text.arguments[0]), "x");
    EXPECT_DOUBLE_EQ(std::get<double>(s.text.arguments[1]), 2.5);
    EXPECT_EQ(std::get<std::int64_t>(s.text.arguments[2]), -4);

    // The bare words cancel and default are answers of their own, unlike the quoted "OK" above,
    // which names a button.
    EXPECT_EQ(parseOne("alert \"Invalid\" answer cancel").answer, Answer::Cancel);
    EXPECT_EQ(parseOne("alert \"Invalid\" answer default").answer, Answer::Default);
}

TEST(ScriptParse, ActionsAndTheirArguments) {
    // Only the operation is compared here; the arguments are checked below. The word after the
    // control picks the operation for choose, so value, command and item each give a different Op.
    // The cancel row also shows that a # after an action starts a comment.
    struct Case {
        const char* line;
        Op op;
    } cases[] = {
        {"pane \"Accounting\"", Op::Pane},          {"choose TPDE:201 value 8", Op::ChooseValue},
        {"choose TPDE:201 command 'TFup'", Op::ChooseCommand}, {"choose TPDE:201 item 2", Op::ChooseItem},
        {"clear TPDE:402", Op::Clear},             {"set TPDE:9 -5", Op::Set},
        {"select Tspg:1 1,3,4", Op::Select},       {"doubleclick Tspg:1 2", Op::DoubleClick},
        {"command 'ok  '", Op::Command},           {"command TFdn", Op::Command},
        {"print", Op::Print},                      {"cancel   # trailing comment", Op::Cancel},
        {"sync", Op::Sync},                        {"save-ticket \"/tmp/a b.plist\"", Op::SaveTicket},
        {"screenshot out.png", Op::Screenshot},
    };
    for (const auto& c : cases) EXPECT_EQ(parseOne(c.line).op, c.op) << c.line;

    EXPECT_EQ(parseOne("choose TPDE:201 command 'TFup'").code, FourCC("TFup"));
    EXPECT_EQ(parseOne("command 'ok  '").code, FourCC("ok  "));
    // The rows keep the order in which the line lists them.
    EXPECT_EQ(parseOne("select Tspg:1 1,3,4").rows, (std::vector<std::uint32_t>{1, 3, 4}));
    EXPECT_EQ(parseOne("set TPDE:9 -5").number, -5);
    // A path with a space needs quotes, and the quotes are not part of word; the table above has a
    // bare file name for screenshot.
    EXPECT_EQ(parseOne("save-ticket \"/tmp/a b.plist\"").word, "/tmp/a b.plist");
    // The verb goes to word and the preset's name to text. A name of one word may stand without
    // quotes, as Draft does below.
    Step preset = parseOne("preset apply \"Two Sided\"");
    EXPECT_EQ(preset.op, Op::Preset);
    EXPECT_EQ(preset.word, "apply");
    EXPECT_EQ(preset.text.text, "Two Sided");
    EXPECT_EQ(parseOne("preset save Draft").text.text, "Draft");
}

TEST(ScriptParse, Expectations) {
    // The same word can lead to different expectations depending on its subject: title after a
    // control gives Title, while a quoted text after window gives WindowTitle and name gives
    // WindowName.
    struct Case {
        const char* line;
        Expect expect;
    } cases[] = {
        {"expect TPDE:404 disabled", Expect::Disabled},  {"expect TPDE:404 password", Expect::Password},
        {"expect TPDE:201 value 3", Expect::Value},      {"expect TPDE:201 item-value 8", Expect::ItemValue},
        {"expect TPDE:201 items 6", Expect::Items},      {"expect TPDE:202 drew Accounting-On.gif", Expect::Drew},
        {"expect title:\"OK\" title \"OK\"", Expect::Title}, {"expect window \"Print\"", Expect::WindowTitle},
        {"expect window name PromptAll", Expect::WindowName}, {"expect beeps 0", Expect::Beeps},
        {"expect help start", Expect::Help},             {"expect ppd TRFold BiFold", Expect::Ppd},
        {"expect presets 2", Expect::Presets},           {"expect pages 5", Expect::Pages},
        {"expect preview drew 3", Expect::PreviewDrew},
    };
    for (const auto& c : cases) EXPECT_EQ(parseOne(c.line).expect, c.expect) << c.line;

    Step s = parseOne("expect ticket com.tarvo.Act.On 8");
    EXPECT_EQ(s.expect, Expect::Ticket);
    EXPECT_EQ(s.word, "com.tarvo.Act.On");
    // value is optional, and dereferencing it while empty would be undefined, so the test stops
    // here if it is missing.
    ASSERT_TRUE(s.value);
    EXPECT_EQ(std::get<std::int64_t>(*s.value), 8);
    // A ticket value takes its type from its spelling: "x y" is a string, false a bool, 0.25 a
    // double and 8 above an int64.
    EXPECT_EQ(std::get<std::string>(*parseOne("expect ticket K/a/0 \"x y\"").value), "x y");
    EXPECT_EQ(std::get<bool>(*parseOne("expect ticket K false").value), false);
    EXPECT_DOUBLE_EQ(std::get<double>(*parseOne("expect ticket K 0.25").value), 0.25);
    // With absent there is no value to compare, and presence is false; present sets it to true.
    s = parseOne("expect ticket K absent");
    EXPECT_FALSE(s.value);
    EXPECT_FALSE(s.presence);
    EXPECT_TRUE(parseOne("expect ticket K present").presence);
    EXPECT_FALSE(parseOne("expect ppd TRVColor absent").presence);
    // Wall-clock counts: 2024-03-10 is day 43899 after 1904-01-01.
    EXPECT_EQ(std::get<std::int64_t>(*parseOne("expect ticket K local:\"2024-03-10 03:30:00\"").value),
              43899LL * 86400 + 3 * 3600 + 1800);
    // The count starts at 0 at midnight on 1904-01-01. One second earlier is refused in the error
    // table below.
    EXPECT_EQ(std::get<std::int64_t>(*parseOne("expect ticket K local:\"1904-01-01 00:00:00\"").value), 0);
    // The expression is stored as an ordinary string value, and only the pattern flag tells it
    // from a literal comparison. Without the word matches, a text that looks like an expression
    // stays literal.
    s = parseOne("expect ticket K matches \"^37[0-9]+$\"");
    EXPECT_TRUE(s.pattern);
    EXPECT_EQ(std::get<std::string>(*s.value), "^37[0-9]+$");
    EXPECT_FALSE(parseOne("expect ticket K \"^x\"").pattern);
    // A time field's value as a time of day.
    EXPECT_EQ(parseOne("set TPDE:21001 02:30").number, 9000);
    // Times become seconds since midnight: 23 * 3600 + 59 * 60 + 59 = 86399, and 02:30 without
    // seconds gives 7200 + 1800 = 9000. A number without a colon is taken as it is.
    EXPECT_EQ(parseOne("set TPDE:21001 23:59:59").number, 86399);
    EXPECT_EQ(parseOne("set TPDE:21001 -4").number, -4);
}

TEST(ScriptParse, MenusItemsAndDrawings) {
    // The value after a command is optional. withValue tells whether one was given, and the
    // smallest 32-bit integer has to come through unchanged.
    Step s = parseOne("choose TPDE:107 command Sclr value -2147483648");
    EXPECT_EQ(s.op, Op::ChooseCommand);
    EXPECT_TRUE(s.withValue);
    EXPECT_EQ(s.code, FourCC("Sclr"));
    EXPECT_EQ(s.number, INT32_MIN);
    EXPECT_FALSE(parseOne("choose TPDE:107 command Sclr").withValue);

    // The text after under goes to message, with hasMessage set. In the comma-separated titles a
    // bare - becomes an empty entry, so it still takes its place in the list.
    s = parseOne("expect TPDE:107 menu under key:\"OtherColor\" \"White\", -, key:\"Blue\"");
    EXPECT_EQ(s.expect, Expect::Menu);
    ASSERT_TRUE(s.hasMessage);
    EXPECT_EQ(s.message.text, "OtherColor");
    ASSERT_EQ(s.titles.size(), 3u);
    EXPECT_EQ(s.titles[0]->text, "White");
    EXPECT_FALSE(s.titles[1]);
    EXPECT_TRUE(s.titles[2]->isKey);
    s = parseOne("expect TPDE:107 menu -,\"A\"");
    EXPECT_FALSE(s.hasMessage);
    EXPECT_EQ(s.titles.size(), 2u);

    // The item's title goes to text and the expected state to word.
    s = parseOne("expect TPDE:107 item key:\"OtherSize\" disabled");
    EXPECT_EQ(s.expect, Expect::Item);
    EXPECT_EQ(s.text.text, "OtherSize");
    EXPECT_EQ(s.word, "disabled");

    // Image names are separated by spaces, quoted or bare, and keep their order. The word nothing
    // gives an empty list instead of an image of that name.
    EXPECT_EQ(parseOne("expect TPDE:108 drew Paper_Plain-Blue.gif \"Paper_Overlay-Labels.gif\"").images,
              (std::vector<std::string>{"Paper_Plain-Blue.gif", "Paper_Overlay-Labels.gif"}));
    EXPECT_TRUE(parseOne("expect TPDE:108 drew nothing").images.empty());
}

TEST(ScriptParse, ListsClockAndAddressBook) {
    // The word at sets atPositions; the numbers land in rows either way, in written order.
    Step s = parseOne("select TPDE:1001 at 2,1");
    EXPECT_EQ(s.op, Op::Select);
    EXPECT_TRUE(s.atPositions);
    EXPECT_EQ(s.rows, (std::vector<std::uint32_t>{2, 1}));
    EXPECT_FALSE(parseOne("select TPDE:1001 2").atPositions);
    s = parseOne("doubleclick TPDE:1001 at 3");
    EXPECT_EQ(s.op, Op::DoubleClick);
    EXPECT_TRUE(s.atPositions);
    EXPECT_EQ(s.rows, (std::vector<std::uint32_t>{3}));

    // The quotes keep the trailing space of a three-letter code. Without descending the flag stays
    // false.
    s = parseOne("sort TPDE:1001 'FAX ' descending");
    EXPECT_EQ(s.op, Op::Sort);
    EXPECT_EQ(s.code, FourCC("FAX "));
    EXPECT_TRUE(s.descending);
    EXPECT_FALSE(parseOne("sort TPDE:1001 NAME").descending);

    // number holds the row, code the column and text the expected content.
    s = parseOne("expect TPDE:1001 row 2 NAME key:\"All\"");
    EXPECT_EQ(s.expect, Expect::Row);
    EXPECT_EQ(s.number, 2);
    EXPECT_EQ(s.code, FourCC("NAME"));
    EXPECT_TRUE(s.text.isKey);
    // The word lacks turns the expectation round through presence, while text still holds what to
    // look for.
    s = parseOne("expect TPDE:1040 preview-text lacks \"Notes\"");
    EXPECT_EQ(s.expect, Expect::PageText);
    EXPECT_FALSE(s.presence);
    EXPECT_EQ(s.text.text, "Notes");

    // word keeps the date as written, although an impossible date is refused while parsing, as the
    // error table shows.
    s = parseOne("clock \"2024-03-30 23:00:00\"");
    EXPECT_EQ(s.op, Op::Clock);
    EXPECT_EQ(s.word, "2024-03-30 23:00:00");
    s = parseOne("addressbook import \"cards.vcf\"");
    EXPECT_EQ(s.op, Op::AddressBookImport);
    EXPECT_EQ(s.word, "cards.vcf");
    s = parseOne("addressbook me \"Ann Lee\"");
    EXPECT_EQ(s.op, Op::AddressBookMe);
    EXPECT_EQ(s.text.text, "Ann Lee");

    // Three texts need three places: the person in text, the field's name in word and the field's
    // expected content in message. With absent there is no content, so hasMessage stays false.
    s = parseOne("expect addressbook person \"Ann Lee\" fax \"030 1234\"");
    EXPECT_EQ(s.expect, Expect::AddressBookPerson);
    EXPECT_EQ(s.text.text, "Ann Lee");
    EXPECT_EQ(s.word, "fax");
    ASSERT_TRUE(s.hasMessage);
    EXPECT_EQ(s.message.text, "030 1234");
    s = parseOne("expect addressbook person \"Bo\" absent");
    EXPECT_FALSE(s.hasMessage);
    EXPECT_FALSE(s.presence);
    s = parseOne("expect addressbook group \"Team\" members 2");
    EXPECT_EQ(s.expect, Expect::AddressBookGroup);
    EXPECT_EQ(s.number, 2);
}

TEST(ScriptParse, CommentsAndBlankLinesAreSkippedAndLinesAreCounted) {
    ParseError error;
    auto steps = parse("# heading\n\n   \nprint\n  # indented comment\ncancel\n", error);
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 2u);
    EXPECT_EQ((*steps)[0].line, 4);
    EXPECT_EQ((*steps)[1].line, 6);
}

TEST(ScriptParse, SyntaxErrorsNameLineAndColumn) {
    // Columns start at 1 and mark the offending place, not always the start of a word: in the "bad
    // \q" row the text opens at column 13 and the error is at the backslash, 18. Where something
    // is missing at the end, the column is one past the last character, as for "preset save",
    // which has 11 characters and fails at 12.
    struct Case {
        const char* source;
        int line, column;
        const char* fragment;
    } cases[] = {
        {"print\nfrobnicate X", 2, 1, "unknown action"},
        {"click TPDE", 1, 7, "expected a control"},
        {"click TPDE:x", 1, 12, "control number"},
        {"click TPDE:99999999999", 1, 7, "out of range"},
        {"type TPDE:1 unquoted", 1, 13, "quoted text"},
        {"type TPDE:1 \"open", 1, 13, "not closed"},
        {"type TPDE:1 \"bad \\q\"", 1, 18, "unknown escape"},
        {"choose TPDE:1 sideways 3", 1, 15, "value, command, title or item"},
        {"choose TPDE:1 item 0", 1, 15, "numbered from 1"},
        {"command okay!", 1, 9, "exactly four"},
        {"command 'ok '", 1, 9, "single quotes"},
        {"print now", 1, 7, "unexpected text"},
        {"alert \"x\" reply \"OK\"", 1, 11, "answer"},
        {"alert \"x\" answer maybe", 1, 18, "default or cancel"},
        {"expect TPDE:1 shiny", 1, 15, "unknown expectation"},
        {"expect ticket K maybe", 1, 17, "present or absent"},
        {"expect TPDE:1 text key:\"K\"(1,", 1, 30, "format arguments"},
        {"select Tlst:1 1,0", 1, 17, "start at 1"},
        {"choose TPDE:107 command Sclr value x", 1, 36, "item value"},
        {"expect TPDE:107 item \"Blue\" shown", 1, 29, "enabled, disabled, checked"},
        {"expect TPDE:107 menu \"A\" \"B\"", 1, 26, "unexpected text"},
        {"expect TPDE:107 menu \"A\",", 1, 26, "quoted text"},
        {"expect ticket K local:\"2023-02-29 00:00:00\"", 1, 17, "YYYY-MM-DD"},
        {"expect ticket K local:\"1903-12-31 23:59:59\"", 1, 17, "1904 to 9999"},
        {"expect ticket K local:\"2024-03-10 3:30\"", 1, 17, "YYYY-MM-DD"},
        {"set TPDE:1 24:00", 1, 12, "HH:MM"},
        {"set TPDE:1 12:3", 1, 12, "HH:MM"},
        {"set TPDE:1 9x", 1, 12, "expected a value"},
        {"doubleclick TPDE:1 at 1,2", 1, 26, "one row"},
        {"select TPDE:1 at 0", 1, 18, "start at 1"},
        {"sort TPDE:1 NAM", 1, 13, "exactly four"},
        {"sort TPDE:1 NAME upwards", 1, 18, "unexpected text"},
        {"expect TPDE:1 row 0 NAME \"x\"", 1, 15, "positions start at 1"},
        {"expect TPDE:1 preview-text shows \"x\"", 1, 28, "has or lacks"},
        {"clock \"2024-02-30 10:00:00\"", 1, 7, "YYYY-MM-DD"},
        {"clock 10:00", 1, 7, "quoted text"},
        {"addressbook export x", 1, 13, "import FILE or me TEXT"},
        {"expect addressbook persons \"x\" present", 1, 20, "person or group"},
        {"expect addressbook person \"x\" nickname \"y\"", 1, 31, "a field: first"},
        {"expect addressbook group \"x\" size 2", 1, 30, "members N"},
        {"preset rename A", 1, 8, "save, apply or delete"},
        {"preset save", 1, 12, "a preset name"},
        {"expect presets some", 1, 16, "a number of presets"},
        {"expect preview shows 3", 1, 16, "preview drew PAGE"},
        {"expect preview drew 0", 1, 21, "numbered from 1"},
    };
    // Each row gets a fresh ParseError, so nothing carries over from the row before. Only a
    // fragment of the message is compared, which leaves the rest of its wording free to change.
    for (const auto& c : cases) {
        ParseError error;
        EXPECT_FALSE(parse(c.source, error)) << c.source;
        EXPECT_EQ(error.line, c.line) << c.source;
        EXPECT_EQ(error.column, c.column) << c.source << ": " << error.describe();
        EXPECT_NE(error.message.find(c.fragment), std::string::npos) << c.source << ": " << error.describe();
    }
}
