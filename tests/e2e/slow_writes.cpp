// Preloaded into a program (LD_PRELOAD), slows each of its writes to the
// terminal by 10 ms, as a slow line does: the month chart then takes about
// a second and a half, and keys typed while it draws meet its polls.

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    if (isatty(fd)) {
        const timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return next(fd, bytes, count);
}
