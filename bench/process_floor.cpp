// The floor of the whole-process figures of scripts/bench: a process that
// does nothing but read the files it is given, each to its end in 64 KiB
// pieces, started on the pseudo-terminal as the program is. It calls the
// system directly, without the platform layer or the C++ library's
// streams, so that it costs no more than a process and the reads.
//
//     process_floor FILE...
//     process_floor --list DIRECTORY      (the names of its entries, as the
//                                          system lists them, unsorted)
//     process_floor --headers DIRECTORY   (the same, then the first 190
//                                          bytes, a *.MSG header, of every
//                                          entry whose name ends in ".msg")
//
// Exits 1 when a file or the directory cannot be read.

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Reads the directory's entries with readdir and, with headers, opens each
// "*.msg" entry and reads its 190-byte header: what the *.MSG figures of
// scripts/bench set the program against.
int list_directory(const char* dir, bool headers) {
  DIR* d = opendir(dir);
  if (!d) {
    std::perror(dir);
    return 1;
  }
  char header[190];
  std::string path = std::string(dir) + "/";
  const size_t base = path.size();
  while (const dirent* e = readdir(d)) {
    const size_t n = std::strlen(e->d_name);
    if (!headers || n < 5 || strcasecmp(e->d_name + n - 4, ".msg") != 0) continue;
    path.resize(base);
    path += e->d_name;
    const int fd = open(path.c_str(), O_RDONLY);
    const bool read_it = fd >= 0 && read(fd, header, sizeof header) >= 0;
    if (fd >= 0) close(fd);
    if (!read_it) {
      std::perror(path.c_str());
      closedir(d);
      return 1;
    }
  }
  closedir(d);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && (std::strcmp(argv[1], "--list") == 0 || std::strcmp(argv[1], "--headers") == 0))
    return list_directory(argv[2], argv[1][2] == 'h');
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
