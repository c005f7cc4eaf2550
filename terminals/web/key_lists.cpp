// Prints the lists of keys the page needs before a program's module has
// started, one key a line after its list's name and a tab: "never" for the
// keys the programs never take alone (the browser's), "modified" for the key
// events with Ctrl, Alt or Meta that are the programs'. Run under node by
// the build, which writes the lists into the page's script, so that the
// programs' modules need not carry the code that makes them.

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "terminals/web/browser_keys.hpp"

namespace {

void printList(const char* list, std::string_view (*key)(std::size_t)) {
    for (std::size_t index = 0; !key(index).empty(); ++index) {
        const std::string_view name = key(index);
        std::printf("%s\t%.*s\n", list, static_cast<int>(name.size()), name.data());
    }
}

}  // namespace

int main() {
    printList("never", terminals::web::keyNeverTheProgramsAlone);
    printList("modified", terminals::web::keyTheProgramsWithModifiers);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
