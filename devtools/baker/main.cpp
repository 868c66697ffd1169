#include <iostream>
#include <string>
#include <vector>

#include "devtools/baker/BakerProgram.h"

// The text-baking tool: each text to one PNG, through the game's text renderer and the software back end.
int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return Tarnwick::Spades::Baker::BakerMain(arguments, std::cout, std::cerr);
}
