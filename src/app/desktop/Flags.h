// Flags: the desktop program's command line, read into the front-end's Options.
#pragma once
#include <string>
#include <vector>

#include "app/frontend/Options.h"

namespace desktop {

using frontend::Options;

// Parses argv[1..]; on a bad argument returns false with the reason in error.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* usageText();

}  // namespace desktop
