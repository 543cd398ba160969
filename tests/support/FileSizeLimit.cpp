// Runs a command as on a full disk: FileSizeLimit BYTES COMMAND [ARGUMENTS...] lets no file the
// command writes grow past BYTES (RLIMIT_FSIZE), and ignores the signal the system sends when one
// would, so that such a write fails (EFBIG) the way a write to a full disk fails (ENOSPC). What
// is there already can still be read. No privileges needed.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: FileSizeLimit BYTES COMMAND [ARGUMENTS...]\n");
    return 2;
  }
  char* end = nullptr;
  const unsigned long long bytes = std::strtoull(argv[1], &end, 10);
  if (*end != '\0') {
    std::fprintf(stderr, "FileSizeLimit: not a number of bytes: %s\n", argv[1]);
    return 2;
  }
  const rlimit limit{bytes, bytes};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR) {
    std::perror("FileSizeLimit");
    return 2;
  }
  execvp(argv[2], argv + 2);
  std::perror("FileSizeLimit");
  return 127;
}
