// pelora_manpage: writes the manual page pelora(6) to stdout, rendered from the program's own
// option table (the one --help prints), so the two never disagree. The build runs it.
#include <cstdio>

#include "platform/Program.h"

int main() {
    std::fputs(pelora::manPage().c_str(), stdout);
    return std::ferror(stdout) ? 1 : 0;
}
