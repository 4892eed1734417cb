// The floor of the whole-process figures of scripts/bench: a process that
// does nothing but read the files it is given, each to its end in 64 KiB
// pieces, started on the pseudo-terminal as the program is. It calls the
// system directly, without the platform layer or the C++ library's
// streams, so that it costs no more than a process and the reads.
//
//     process_floor FILE...
//
// Exits 1 when a file cannot be read.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  static char buffer[64 * 1024];
  long long bytes = 0;
  for (int i = 1; i < argc; ++i) {
    const int fd = open(argv[i], O_RDONLY);
    if (fd < 0) {
      std::perror(argv[i]);
      return 1;
    }
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes += got;
    close(fd);
    if (got < 0) {
      std::perror(argv[i]);
      return 1;
    }
  }
  return bytes < 0;
}
