// SPDX-License-Identifier: GPL-3.0-or-later
// Finding an ion in Kielland's table from any bytes. Beside the sanitizers: a text
// finds an entry of the table or raises UnknownIonError that quotes it and names
// three distinct entries; blanks around a text never change what it finds.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "calc/chem/ions.h"
#include "calc/number/errors.h"
#include "fuzz/fuzzcheck.h"

namespace {

using ionetta::fuzz::check;
using ionetta::fuzz::shown;

const ionetta::Ion* find(std::string_view text) {
    try {
        const ionetta::Ion& ion = ionetta::findIon(text);
        const auto& table = ionetta::ionTable();
        check(&ion >= table.data() && &ion < table.data() + table.size(),
              "a found ion is an entry of the table", shown(text));
        return &ion;
    } catch (const ionetta::UnknownIonError& error) {
        // The message is a C string, so a NUL byte in the text ends it there.
        const std::string quoted = ionetta::quoteForMessage(text);
        check(std::string_view(error.what()).starts_with(quoted.substr(0, quoted.find('\0'))),
              "the message quotes the text", shown(text));
        return nullptr;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ionetta::Ion* found = find(text);
    check(find("  " + std::string(text) + " ") == found, "blanks around a text change nothing",
          shown(text));
    const auto closest = ionetta::closestIons(text, 3);
    check(closest.size() == 3 && std::set(closest.begin(), closest.end()).size() == 3,
          "three distinct closest entries", shown(text));
    return 0;
}
