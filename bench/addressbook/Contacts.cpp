/*
 * Builds a vCard text in memory by deriving every field from the card's index, so equal counts
 * give identical output. Name tables and remainders of the index choose the names and the optional
 * lines. Each card is appended to one growing string, and only its long note passes through the
 * folding helper.
 */
#include "bench/addressbook/Contacts.h"

#include <cstdio>

namespace ard::bench {

namespace {

const char* const kFirst[] = {"Anna", "Bo", "Chen", "Zoë", "Émile", "Олег", "Yusuf", "Aiko", "Mateo", "Priya",
                              "王", "Noor", "Lars", "Ines", "Kwame", "Sofía"};
const char* const kLast[] = {"Lee", "Kim", "Müller", "O'Brien", "Nakamura", "Иванов", "García", "Okafor", "Dubois",
                             "小明", "Haddad", "Sørensen", "Silva", "Novák", "Rossi", "Patel"};

// Content lines folded as vCard wants: at 75 octets, continuation lines starting with a
// space, never inside a UTF-8 sequence.
void appendFolded(std::string& out, const std::string& line) {
    // Continuations get 74 octets because their leading space counts towards the 75: 160 ASCII
    // octets split into 75, 74 and 11.
    std::size_t start = 0, limit = 75;
    while (line.size() - start > limit) {
        // The loop condition keeps this index inside the line. Stepping back over continuation
        // bytes puts the cut at the start of a character.
        std::size_t cut = start + limit;
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out.append(line, start, cut - start);
        out += "\r\n ";
        start = cut;
        limit = 74;
    }
    out.append(line, start, std::string::npos);
    out += "\r\n";
}

}  // namespace

std::string MakeContacts(int n) {
    std::string out;
    // A negative n would turn into a huge size here; zero yields an empty string.
    out.reserve(std::size_t(n) * 420);
    char buf[128];
    for (int i = 0; i < n; ++i) {
        // The last name advances once every 16 cards, so card 17 is Bo Kim. Pairs repeat after 256
        // cards, but the index in N and FN still tells them apart.
        const std::string first = kFirst[i % 16], last = kLast[(i / 16) % 16];
        const bool v4 = i % 2 == 1;
        out += "BEGIN:VCARD\r\n";
        out += v4 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
        std::snprintf(buf, sizeof buf, "UID:bench-%06d\r\n", i);
        out += buf;
        out += "N:" + last + ";" + first + " " + std::to_string(i) + ";;;\r\n";
        out += "FN:" + first + " " + std::to_string(i) + " " + last + "\r\n";
        if (i % 5 == 0) out += "ORG:Tarvo Büro " + std::to_string(i % 97) + "\r\n";
        std::snprintf(buf, sizeof buf, "TEL;TYPE=%s:+49 30 %07d\r\n", v4 ? "\"work,fax\"" : "WORK,FAX", i);
        out += buf;
        if (i % 3 != 0) {
            std::snprintf(buf, sizeof buf, "TEL;TYPE=CELL:0170 %07d\r\n", i);
            out += buf;
        }
        if (i % 4 == 0) {
            std::snprintf(buf, sizeof buf, "TEL;TYPE=HOME,FAX:089 %06d\r\n", i);
            out += buf;
        }
        std::snprintf(buf, sizeof buf, "EMAIL;TYPE=WORK:person%d@example.org\r\n", i);
        out += buf;
        if (i % 7 == 0) out += "X-TARVO-MAILBOX:" + std::to_string(i % 10000) + "\r\n";
        // The offset of 7 keeps the two groups different: card 15 joins Team 15 and Team 2.
        out += "CATEGORIES:Team " + std::to_string(i % 20) + (i % 3 == 0 ? ",Team " + std::to_string((i + 7) % 20) : "") +
               "\r\n";
        appendFolded(out, "NOTE:Met at the Ardenta fair 🙂 — call about the toner contract, ask for " + first + " " + last +
                              " at the front desk, extension " + std::to_string(i % 900 + 100));
        out += "END:VCARD\r\n";
    }
    return out;
}

}  // namespace ard::bench
