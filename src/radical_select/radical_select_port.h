#pragma once
// What Radical Select needs of its own window, of the list window it was
// opened from, and of the clock. The windows implement these over their
// widgets; the rules stay in RadicalSelectLogic.

#include "shell/elapsed_clock.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace qm {

// frmsearch's controls.
class SearchWindowPort
{
public:
    virtual ~SearchWindowPort() = default;
    // The start directory, as Label2 shows it.
    virtual QString startDirectory() const = 0;
    // lbltime.
    virtual void setStatusText(const QString &text) = 0;
    // PB1: shown; the range is set apart, since no range fits no files.
    virtual void showProgress() = 0;
    virtual void setProgressMaximum(std::int64_t maximum) = 0;
    virtual void setProgressValue(std::int64_t value) = 0;
    // Lets pending window events run (repaints, Cancel, Esc).
    virtual void processEvents() = 0;
    // Discards the window.
    virtual void close() = 0;
};

// The list window as Radical Select uses it.
class ListWindowLink
{
public:
    virtual ~ListWindowLink() = default;
    // Its directory box Dir1: read when this window loads, written when it unloads.
    virtual QString directory() const = 0;
    virtual void setDirectory(const QString &path) = 0;
    // A long transfer's progress, done of total, told to the window that
    // asked for it; false from it calls the transfer off.
    using TransferSteps = std::function<bool(std::int64_t done, std::int64_t total)>;
    // Its hidden scratch box RichTextBox3, whose whole text the paths
    // replace, and the block transfer that moves the scratch box's text into
    // the document as one change. A long one reports its steps to steps and
    // shows no window of its own, so that the asking window's Cancel stays
    // the one the user reaches. False when it was called off (or memory ran
    // out) and the document stayed as it was.
    virtual void setScratchText(const QString &text) = 0;
    virtual bool blockTransfer(const TransferSteps &steps) = 0;
};

} // namespace qm
