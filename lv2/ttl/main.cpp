// kaltro-lv2-ttl OUT: writes Kaltro's LV2 description to OUT, which it
// replaces only once the whole text is written. The build runs it.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "kaltro_ttl.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kaltro-lv2-ttl OUT\n";
    return 2;
  }
  const std::string path = argv[1], partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::binary);
    kaltro::lv2ttl::writeKaltroTtl(out);
    out.close();
    if (!out) {
      std::cerr << "kaltro-lv2-ttl: cannot write " << partial << "\n";
      return 1;
    }
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    std::perror(("kaltro-lv2-ttl: cannot replace " + path).c_str());
    return 1;
  }
  return 0;
}
