// Prints the program's text of every id given on the command line, one a line
// in UTF-8, after the language has been taken from the environment.

#include "resources/strings.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray text = qm::str(std::atoi(argv[i])).toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
