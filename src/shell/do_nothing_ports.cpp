#include "shell/do_nothing_ports.h"

#include "shell/desktop_metrics.h"
#include "shell/help_viewer.h"
#include "shell/instance_guard.h"
#include "shell/message_boxes.h"
#include "shell/mouse_pointer.h"
#include "shell/sound_player.h"
#include "shell/user_name_source.h"

namespace qm {

namespace {

// Nobody to ask: every box is answered with its default button.
class NoMessageBoxes : public MessageBoxes
{
public:
    MsgAnswer show(const QString &, MsgButtons buttons, MsgIcon, const QString &) override
    {
        if (buttons == MsgButtons::YesNoDefaultNo)
            return MsgAnswer::No;
        return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    void beep() override {}
};

class NoPointer : public MousePointer
{
public:
    void saveCurrent() override {}
    void setWait() override {}
    void restore() override {}
};

class NoSound : public SoundPlayer
{
public:
    void play(const QString &) override {}
};

class NoHelp : public HelpViewer
{
public:
    void showContents(const QString &, QWidget *) override {}
};

class NoUserNames : public UserNameSource
{
public:
    std::optional<QString> userName() override { return std::nullopt; }
};

// Every copy is the first.
class NoInstanceGuard : public InstanceGuard
{
public:
    bool earlierInstanceRunning() override { return false; }
    bool activateEarlierInstance() override { return false; }
};

// No desktop: no work area (no screen rule holds) and no font height.
class NoDesktop : public DesktopMetrics
{
public:
    QSizeF workAreaTwips() override { return QSizeF(); }
    std::optional<int> systemFontHeightPixels() override { return std::nullopt; }
};

} // namespace

MessageBoxes &doNothingMessageBoxes() { static NoMessageBoxes s; return s; }
MousePointer &doNothingPointer() { static NoPointer s; return s; }
SoundPlayer &doNothingSound() { static NoSound s; return s; }
HelpViewer &doNothingHelp() { static NoHelp s; return s; }
UserNameSource &doNothingUserNames() { static NoUserNames s; return s; }
InstanceGuard &doNothingInstanceGuard() { static NoInstanceGuard s; return s; }
DesktopMetrics &doNothingDesktop() { static NoDesktop s; return s; }

} // namespace qm
