// The script language of printdialog --script: one step per line, '#' starts a comment.
// Parsing is separate from running so that a script with a syntax error is refused
// (with its line and column) before the dialog opens. The language is described in
// docs/scripts.md.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/FourCC.h"

namespace ard::host::script {

// A text: a literal, or the localised text of a key in the loaded bundles' tables,
// optionally used as a format and filled with arguments.
struct Text {
    using Argument = std::variant<std::int64_t, double, std::string>;
    bool isKey = false;
    std::string text;  // the literal, or the key
    bool isFormat = false;
    std::vector<Argument> arguments;
};

// A control: by ID, by the title of a button-like control, or by an item of its menu.
struct ControlRef {
    enum class By { ID, Title, Item };
    By by = By::ID;
    FourCC signature;
    std::int32_t id = 0;
    Text text;
};

// A value in an expectation of the ticket.
using TicketValue = std::variant<std::int64_t, double, std::string, bool>;

enum class Op {
    Pane, Click, ChooseValue, ChooseCommand, ChooseTitle, ChooseItem, Type, Clear, Set, Select, DoubleClick,
    Command, Print, Cancel, Sync, SaveTicket, Screenshot, Controls, Alert, Expect,
    AnswerFile, AnswerColour, DropColour,
    Sort, Clock, AddressBookImport, AddressBookMe,
    Fix, Printer,
    Preset  // preset save|apply|delete NAME: word holds the action, text the name
};

enum class Expect {
    Enabled, Disabled, Visible, Hidden, Exists, Absent, Password, Plain,  // states
    Value, ItemValue, Text, Title, Items, Drew, Menu, Item,               // of a control
    Focused, Cell, Selected, DrewRect,
    WindowTitle, WindowName, Beeps, Help, Opened, Ticket, Ppd,            // of the run
    Colour, Page, Ink, InkBox, InkColour,                                 // of a control's drawing
    Store,                                                                // of a machine-wide store
    Row, PageText,                                                        // of a list's shown row, a drawn page's text
    AddressBookPerson, AddressBookGroup,                                  // of the user's address book
    Conflicts, Conflict, Printer, Printers,                               // of the dialog's conflicts and printers
    Presets, Pages, PreviewDrew                                           // of the dialog (number)
};

enum class Answer { Button, Default, Cancel };

struct Step {
    int line = 0, column = 1;
    Op op = Op::Click;
    ControlRef control;
    Text text;      // pane title, choose title, typed text, alert text, expected text or title
    Text message;   // alert message; hasMessage tells whether one was given
    bool hasMessage = false;
    Answer answer = Answer::Button;
    Text button;    // the alert button's title
    std::int64_t number = 0;
    std::vector<std::uint32_t> rows;
    FourCC code;
    std::string word;  // file, image, help page, ticket path, PPD keyword
    Expect expect = Expect::Exists;
    // Expectations of the ticket and the PPD choices: the value, or nothing for
    // present/absent (present when presence is true).
    std::optional<TicketValue> value;
    bool pattern = false;  // value is a regular expression the item's text must match
    bool presence = true;
    std::string choice;  // expected PPD choice (empty with presence false: absent)
    // choose ... command CODE value N: the item must carry both (number holds N).
    bool withValue = false;
    // expect ... drew: the images of the last drawing, in order.
    std::vector<std::string> images;
    // answer-colour, drop-colour, expect ... colour: 16-bit red, green, blue (in rows).
    // expect ... page W H / ink-box X0 Y0 X1 Y1 within T / ink-colour R G B within T: the
    // numbers in order, the tolerance last.
    std::vector<double> reals;
    // expect store FILE ...: the file (word holds the path in it), the expected data of a
    // hexadecimal value, or with hasLength the expected length (in number).
    std::string storeFile;
    std::optional<std::vector<std::uint8_t>> data;
    bool hasLength = false;
    // select/doubleclick ... at N: rows are shown positions (from 1), not row IDs.
    bool atPositions = false;
    // sort CONTROL CODE descending.
    bool descending = false;
    // expect addressbook person TEXT FIELD VALUE: the field in word, the value in message.
    // expect ... menu [under TEXT]: the titles as shown, none for a separator; hasMessage
    // tells whether the submenu of item text is meant.
    std::vector<std::optional<Text>> titles;
};

struct ParseError {
    int line = 0, column = 0;
    std::string message;
    std::string describe() const;  // "line L, column C: message"
};

// Parses a whole script. nullopt and the first error when any line is malformed.
std::optional<std::vector<Step>> parse(std::string_view source, ParseError& error);

// A short description of a step for messages ("click TPDE:102").
std::string describe(const Step& step);
std::string describe(const ControlRef& control);
std::string describe(const Text& text);

}  // namespace ard::host::script
