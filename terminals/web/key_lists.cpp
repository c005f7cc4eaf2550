// Prints the lists of keys the page needs before a program's module has
// started, one key a line after its list's name and a tab: "never" for the
// keys the programs never take alone (the browser's), "modified" for the key
// events with Ctrl, Alt or Meta that are the programs'. Run under node by
// the build, which writes the lists into the page's script, so that the
// programs' modules need not carry the code that makes them.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "terminals/web/browser_keys.hpp"

namespace {

void printKey(const char* list, std::string_view name) {
    std::printf("%s\t%.*s\n", list, static_cast<int>(name.size()), name.data());
}

}  // namespace

int main() {
    using namespace terminals::web;
    for (std::size_t index = 0; !keyNeverTheProgramsAlone(index).empty(); ++index)
        printKey("never", keyNeverTheProgramsAlone(index));
    for (const std::string& entry : keysTheProgramsTakeWithModifiers()) printKey("modified", entry);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
