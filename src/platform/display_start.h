#pragma once
// Opening the display. Qt ends a program that finds no display it can open
// with a message that blames the installation ("Reinstalling the
// application may fix this problem") and abort(), status 134. While one of
// these lives (around the making of the QApplication), that failure prints
// what is really wrong, in the user's language, and ends with a status of
// the program's own.

#include <QString>

namespace qm {

class DisplayStart
{
public:
    // message: what the user reads when no display opens; status: the exit
    // status the program then ends with.
    DisplayStart(const QString &message, int status);
    // The display is open: Qt's messages of the start go where they went.
    ~DisplayStart();

    DisplayStart(const DisplayStart &) = delete;
    DisplayStart &operator=(const DisplayStart &) = delete;
};

} // namespace qm
