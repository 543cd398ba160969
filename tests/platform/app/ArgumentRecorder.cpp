// A stand-in for the desktop opener in tests: writes each argument it was given on a line of
// the file named by FIELDOPS_RECORD_FILE.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* path = std::getenv("FIELDOPS_RECORD_FILE");
  if (path == nullptr) return 1;
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return 1;
  for (int i = 1; i < argc; ++i)
    std::fprintf(file, "%s\n", argv[i]);
  std::fclose(file);
  return 0;
}
