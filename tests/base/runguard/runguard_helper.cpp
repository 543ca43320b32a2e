// Claims the guard key given as the first argument.
// Prints "OWNER" and holds the key until its standard input closes, or prints "DENIED" and exits 3.
#include <orv/XRunGuard.h>

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: runguard_helper <key>\n");
        return 2;
    }
    orv::XRunGuard guard(QString::fromLocal8Bit(argv[1]));
    if (!guard.run_instance_of_program()) {
        std::printf("DENIED\n");
        std::fflush(stdout);
        return 3;
    }
    std::printf("OWNER\n");
    std::fflush(stdout);
    char buf[64];
    while (std::fgets(buf, sizeof buf, stdin)) {}
    return 0;
}
