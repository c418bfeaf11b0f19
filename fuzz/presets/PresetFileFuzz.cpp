// A preset file of any content, read as the print dialog reads it: the presets it lists,
// each made into settings for a printer. Nothing crashes; settings that are used hold only
// choices the printer offers and copies a person could enter; storing them again leaves
// no secret and reads back to the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/Presets.h"
#include "host/SavedSettings.h"
#include "host/Secrets.h"
#include "host/SessionSetup.h"
#include "platform/core/PropertyList.h"
#include "platform/print/TicketFile.h"

namespace {

using namespace ard;
using namespace ard::host;

const PrinterDescription& printer() {
    static const PrinterDescription p = [] {
        PrinterDescription d;
        d.makeAndModel = "Tarvo Ardenta 7110";
        PpdOptionText size{"PageSize", "Page Size", "Letter", {{"Letter", "US Letter"}, {"A4", "A4"}, {"Custom", "Custom"}}};
        PpdOptionText duplex{"Duplex", "2-Sided Printing", "None", {{"None", "Off"}, {"DuplexNoTumble", "Long-Edge"}}};
        d.options = {size, duplex};
        return d;
    }();
    return p;
}

bool holdsSecret(const Value& v) {
    if (auto d = v.dictionary()) {
        for (const auto& [key, item] : *d)
            if (isSecretKey(key) || holdsSecret(item)) return true;
    } else if (auto a = v.array()) {
        for (const auto& item : *a)
            if (holdsSecret(item)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = plist::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!parsed || !parsed.value->isDictionary()) return 0;
    for (const auto& [name, stored] : presetsOf(*parsed.value->dictionary())) {
        if (name.empty() || name.size() > kLongestPresetName) std::abort();
        std::vector<std::string> dropped;
        std::string problem;
        auto settings = settingsForPrinter(stored, printer(), dropped, problem);
        if (!settings) continue;
        for (const auto& [keyword, choice] : *settings->ppdDict()) {
            if (!choice.isString()) std::abort();
            if (keyword != "PageSize" && keyword != "Duplex") std::abort();
        }
        if (const Value* copies = settings->item(kCopiesKey))
            if (auto n = copies->toInt64(); n && (*n < 1 || *n > kMaxCopies)) std::abort();
        const Value again = storableSettings(*settings);
        if (holdsSecret(again)) std::abort();
        std::string error;
        auto reread = print::ticketFromPropertyList(again, kHostClient, &error);
        if (!reread || !(Value(reread->ppdDict()) == Value(settings->ppdDict()))) std::abort();
    }
    return 0;
}
