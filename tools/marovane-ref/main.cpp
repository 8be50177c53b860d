/*
 * Hands the arguments and standard streams to RunRefTool, whose result becomes the exit status.
 */
#include "marovane-ref/RefTool.h"

#include <iostream>

int main(int argc, char** argv) {
    return RunRefTool(argc, argv, std::cin, std::cout, std::cerr);
}
