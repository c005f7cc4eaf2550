// The menu program as the Windows edition's hand-off case starts it (copied
// in as ZEK.EXE): notes its process id, its command line and the console's
// input mode in files of the current directory, then waits until the case
// lets it end, and ends with status 7, which the program it was started by
// must pass on.

#include <windows.h>

#include <cstdio>

namespace {

constexpr int kStatus = 7;
constexpr int kWaitSteps = 1000;  // 10 s at most

void note(const char* file, const char* format, unsigned long value) {
    if (FILE* out = std::fopen(file, "w")) {
        std::fprintf(out, format, value);
        std::fclose(out);
    }
}

}  // namespace

int main() {
    DWORD mode = 0;
    GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode);
    note("zek-mode", "%lu\n", mode);
    if (FILE* out = std::fopen("zek-command", "w")) {
        std::fprintf(out, "%ls\n", GetCommandLineW());
        std::fclose(out);
    }
    note("zek-pid", "%lu\n", GetCurrentProcessId());
    for (int step = 0; step < kWaitSteps; ++step) {
        if (GetFileAttributesA("release") != INVALID_FILE_ATTRIBUTES) break;
        Sleep(10);
    }
    return kStatus;
}
