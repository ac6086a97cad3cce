// A page starts no programs, and the browser's C library has no
// posix_spawnp. The desktop's link launcher is still linked in (links open in
// a tab here instead); should anything call it, it hears that it cannot.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
  return ENOSYS;
}
