// demodata DIR [AS]: writes the demo install folder into DIR. AS names the folder DIR is to
// become when it is written beside its place and renamed into it (run.sh does so with demo/):
// a failure then names the file inside AS, which the user knows, not inside DIR.
#include <cstdio>
#include <exception>

#include "tools/demodata/lib/demo_data.h"

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: demodata DIR [AS]\n");
        return 2;
    }
    try {
        qd::demo::writeDemoInstall(argv[1]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", qd::demo::demoFailedMessage(e, argv[1], argc == 3 ? argv[2] : argv[1]).c_str());
        return 1;
    }
    return 0;
}
