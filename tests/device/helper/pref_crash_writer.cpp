// Crash-test writer: loops committing generation numbers to every key and reports each commit
// on stdout, until the test kills it. Usage: pref_crash_writer <prefs file> <key count>
// GCC 12 at -O3 reports a false -Wrestrict inside std::string's copy (GCC bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/device/PrefStore.h"

namespace {

void report(const std::string& line) {
  std::string out = line + "\n";
  if (::write(1, out.data(), out.size()) != static_cast<ssize_t>(out.size())) std::_Exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int keys = std::atoi(argv[2]);
  eng::PrefStore store(argv[1]);
  int32_t gen = store.getInt("gen");
  report("ready " + std::to_string(gen));
  for (;;) {
    ++gen;
    store.setInt("gen", gen);
    for (int k = 0; k < keys; ++k) store.setInt("k" + std::to_string(k), gen);
    store.setString("note", "gen\t" + std::to_string(gen) + "\nline");
    store.setBool("odd", gen % 2 == 1);
    if (!store.flush()) return 4;
    report(std::to_string(gen));
  }
}
