// Development tool, not a test: writes one small picture of each type that
// picture view reads into a directory, to look at picture view on.
// Usage: make_picture_fixtures DIRECTORY

#include "listing/picture_fixtures.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture_fixtures DIRECTORY\n");
        return 2;
    }
    return qm::test::writePictureSet(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
