#pragma once
// What the rename benchmarks share: a host and message boxes that answer
// without a window (asked as the window asks them), a directory of empty
// photo files and its selection, a timed run of the engine, and the plain
// renameat2 loop that is the floor.

#include "platform/posix_file_renamer.h"
#include "renamer/rename_engine.h"
#include "renamer/rename_question_boxes.h"
#include "shell/message_boxes.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace qm::bench {

class SilentHost : public RenameHost
{
public:
    void setWaitPointer() override {}
    void restorePointer() override {}
    void refreshFileBrowser() override {}
    void focusNewNameField() override {}
    void ClearSelection() override { selection->clear(); }
    SelectionList *selection = nullptr;
};

class AnsweringBoxes : public MessageBoxes
{
public:
    MsgAnswer show(const QString &, MsgButtons, MsgIcon, const QString &) override
    {
        ++shown;
        return MsgAnswer::Ok;
    }
    void beep() override {}
    int shown = 0;
};

// photo00000.jpg and on, count of them, in dir (bytes as the disk has them).
inline bool createPhotoFiles(const QByteArray &dir, int count)
{
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "%s/photo%05d.jpg", dir.constData(), i);
        const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

// The selection of createPhotoFiles' files, in their order.
inline SelectionList photoSelection(const QString &dir, int count)
{
    SelectionList selection;
    for (int i = 0; i < count; ++i)
        selection.append(dir, QStringLiteral("photo%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
    return selection;
}

// Seconds for the engine and the real adapter to rename every entry of
// selection; negative when anything but the confirmation and the
// completion was shown (a failed run).
inline double engineSeconds(SelectionList selection, const RenameSettings &settings, DirectoryProbe *probe = nullptr,
                            RenameJournal *journal = nullptr)
{
    SilentHost host;
    host.selection = &selection;
    AnsweringBoxes boxes;
    RenameQuestionBoxes questions(boxes, QStringLiteral("bench"));
    PosixFileRenamer renamer;
    RenameEngine engine(host, questions, renamer, probe, journal);
    QElapsedTimer timer;
    timer.start();
    engine.RenameSelection(selection, settings);
    const double seconds = timer.nsecsElapsed() / 1e9;
    return boxes.shown == 2 && selection.isEmpty() ? seconds : -1.0;
}

// Seconds for renameat2 over createPhotoFiles' files in dir, each to the
// name newName(buffer, size, i) writes; negative on failure.
template <typename NewName>
double plainRenameSeconds(const QByteArray &dir, int count, NewName newName)
{
    QElapsedTimer timer;
    timer.start();
    const int dfd = ::open(dir.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return -1.0;
    char oldName[32];
    char to[256];
    for (int i = 0; i < count; ++i) {
        std::snprintf(oldName, sizeof oldName, "photo%05d.jpg", i);
        newName(to, sizeof to, i);
        if (::renameat2(dfd, oldName, dfd, to, RENAME_NOREPLACE) != 0) {
            ::close(dfd);
            return -1.0;
        }
    }
    ::close(dfd);
    return timer.nsecsElapsed() / 1e9;
}

// A date taken of its own for picture i, as EXIF writes it.
inline QByteArray takenDateOf(int i)
{
    return QStringLiteral("20%1:%2:%3 %4:%5:%6")
        .arg(10 + i % 14)
        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
        .arg(i % 24, 2, 10, QLatin1Char('0'))
        .arg(i % 60, 2, 10, QLatin1Char('0'))
        .arg((i / 60) % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

} // namespace qm::bench
