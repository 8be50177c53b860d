#include <cstring>
#include <iostream>

namespace {
const char* kUsage =
    "Usage: marovane-ref COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  dump FILE                       print the JSON form of a reference file\n"
    "  build JSON -o FILE              write a reference file from its JSON form\n"
    "  check FILE... [--types FILE]    verify reference files\n"
    "  resave --config DIR [KIND...]   load every reference and save the named kinds\n";
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::cout << kUsage;
        return argc < 2 ? 2 : 0;
    }
    std::cerr << "marovane-ref: the command '" << argv[1]
              << "' is not available yet in this version.\n\n"
              << kUsage;
    return 2;
}
