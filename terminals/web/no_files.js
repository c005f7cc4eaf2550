// The web edition has no files. Built without emscripten's file system
// (-sFILESYSTEM=0, a large part of its JavaScript), the calls that look for
// one would claim success and return nothing; here each fails as it does
// for a file that is not there, which the programs already handle.
mergeInto(LibraryManager.library, {
  __syscall_open: function () { return -44; },  // -ENOENT
  __syscall_stat64: function () { return -44; },
  __syscall_lstat64: function () { return -44; },
  __syscall_fstatat64: function () { return -44; },
  __syscall_fstat64: function () { return -8; },  // -EBADF
  fd_read: function () { return 8; },  // EBADF: WASI calls return the code itself
});
