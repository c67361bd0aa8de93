#pragma once
// What the rename benchmarks share: a host and message boxes that answer
// without a window (asked as the window asks them), and a directory of
// empty photo files.

#include "renamer/rename_engine.h"
#include "renamer/rename_question_boxes.h"
#include "shell/message_boxes.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

#include <fcntl.h>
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

} // namespace qm::bench
