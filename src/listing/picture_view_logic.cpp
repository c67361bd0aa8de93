#include "listing/picture_view_logic.h"

#include "listing/list_window_logic.h"
#include "shell/error_numbers.h"
#include "shell/mouse_pointer.h"

#include <cmath>

namespace qm {

QString picture_text::sizeLine(std::int64_t bytes)
{
    return QStringLiteral("Filesize= %1 bytes").arg(bytes);
}

std::optional<StretchLimits> stretchLimits(DisplayClass displayClass)
{
    // The width limit of "640" is that of "800", not its document width.
    switch (displayClass) {
    case DisplayClass::Screen640:
        return StretchLimits{6285, 3855, 4215, 3855};
    case DisplayClass::Screen800:
        return StretchLimits{6285, 5580, 6285, 5580};
    case DisplayClass::Screen1024:
        return StretchLimits{9735, 7230, 9735, 7230};
    case DisplayClass::None:
        break;
    }
    return std::nullopt;
}

int himetricToTwips(int himetric)
{
    return int(std::lround(double(himetric) * kTwipsPerInch / 2540.0));
}

PictureViewLogic::PictureViewLogic(const PictureViewPorts &ports)
    : m_ports(ports)
{
}


void PictureViewLogic::switchView()
{
    if (m_ports.window.pictureView())
        switchOn();
    else
        switchOff();
}

void PictureViewLogic::setFilterEntries(bool enabled)
{
    // The entries that select no pictures; the picture entries stay enabled.
    using E = PictureMenuEntry;
    for (E entry : {E::exe, E::Allprg, E::DOC, E::TXT, E::RTF, E::pdfiles, E::alltxt, E::htm, E::Allinternet})
        m_ports.view.setMenuEnabled(entry, enabled);
}

void PictureViewLogic::switchOn()
{
    PictureViewPort &view = m_ports.view;
    ListWindowPort &window = m_ports.window;
    using I = PictureViewItem;
    using C = ListControl;
    view.setVisible(I::Label2, true);
    view.setVisible(I::Label3, true);
    ListControlStates states = window.enabledStates();
    for (C c : {C::openss, C::mnuPaste, C::savess, C::printerss, C::mnuPrintPreview, C::newss, C::fontss, C::mnuUndo,
                C::mnuSelectAll, C::mnuRedo, C::mnuCut, C::mnuDelete, C::mnuCopy})
        states.set(c, false);
    for (int position = 2; position <= 6; ++position)
        states.set(toolbarButton(position), false);
    window.applyEnabled(states);
    view.setMenuEnabled(PictureMenuEntry::selectss, false);
    view.setMenuEnabled(PictureMenuEntry::selects, false);
    for (I item : {I::cmdUndo, I::cmdRedo, I::Label1, I::RichTextBox2})
        view.setVisible(item, false);
    view.setVisible(I::Image4, true);
    view.setVisible(I::Image3, true);
    view.setPatternText(picture_text::pattern);
    view.setViewChecked(true);
    setFilterEntries(false);
    window.setEnabled(C::Command1, false);
    preview();
    m_ports.files.focus();
}

void PictureViewLogic::switchOff()
{
    PictureViewPort &view = m_ports.view;
    using I = PictureViewItem;
    view.setVisible(I::Label2, false);
    view.setVisible(I::Label3, false);
    view.setMenuEnabled(PictureMenuEntry::selectss, true);
    view.setMenuEnabled(PictureMenuEntry::selects, true);
    for (I item : {I::cmdUndo, I::cmdRedo, I::Label1, I::RichTextBox2})
        view.setVisible(item, true);
    view.setVisible(I::Image4, false);
    view.setVisible(I::Image3, false);
    view.setViewChecked(false);
    setFilterEntries(true);
    preview(); // does nothing in list view
    m_ports.files.focus();
    m_ports.listLogic.checker2();
}

void PictureViewLogic::preview()
{
    if (!m_ports.window.pictureView())
        return;
    PictureViewPort &view = m_ports.view;
    const QString directory = m_ports.files.directory();
    const QString path = directory + QLatin1Char('/') + view.currentFileName();
    if (path == directory + QLatin1Char('/')) {
        // No current entry.
        m_ports.pointer.restore();
        return;
    }
    view.setVisible(PictureViewItem::RichTextBox2, false);
    view.setVisible(PictureViewItem::Image3, true);
    view.setVisible(PictureViewItem::Image4, true);
    m_ports.pointer.setWait();

    // One load serves both boxes: they show the same file.
    m_ports.loader.startLoad(path, [this, path, alive = std::weak_ptr<int>(m_lifetime)](const PictureLoad &loaded) {
        if (!alive.expired())
            showLoaded(path, loaded);
    });
}

void PictureViewLogic::showLoaded(const QString &path, const PictureLoad &loaded)
{
    PictureViewPort &view = m_ports.view;
    if (loaded.error != 0 || !loaded.picture) {
        previewFailed(loaded.error != 0 ? loaded.error : err::InvalidPicture);
        // The size line is always the clicked file's, whether it showed or
        // not: never the one before it.
        showSizeLine(path);
        return;
    }
    view.setPicture(PictureBox::Image3, loaded.picture);
    view.setPicture(PictureBox::Image4, loaded.picture);
    applyStretch(*loaded.picture);
    m_ports.pointer.restore();
    if (const int error = showSizeLine(path); error != 0)
        previewFailed(error);
}

int PictureViewLogic::showSizeLine(const QString &path)
{
    const FileLength length = m_ports.loader.fileLength(path);
    // A file that cannot be measured has no size to show.
    m_ports.view.setSizeLine(length.error == 0 ? picture_text::sizeLine(length.bytes) : QString());
    return length.error;
}

void PictureViewLogic::applyStretch(const Picture &picture)
{
    const std::optional<StretchLimits> limits = stretchLimits(displayClass());
    if (!limits)
        return; // stretch and size stay as they were
    PictureViewPort &view = m_ports.view;
    const int w = picture.width();
    const int h = picture.height();
    // Two tests in this order: the second undoes the first unless the
    // picture exceeds both limits.
    if (w > limits->widthLimit || h > limits->heightLimit) {
        view.setPreviewStretch(true);
        view.setPreviewSize(limits->stretchedWidth, limits->stretchedHeight);
        view.setStretchLine(picture_text::stretchOn);
    }
    if (w <= limits->widthLimit || h <= limits->heightLimit) {
        view.setPreviewStretch(false);
        // Unstretched, the box takes the picture's own size.
        view.setPreviewSize(himetricToTwips(w), himetricToTwips(h));
        view.setStretchLine(picture_text::stretchOff);
    }
}

void PictureViewLogic::previewFailed(int error)
{
    if (error == err::InvalidPicture) {
        m_ports.view.setPicture(PictureBox::Image3, nullptr);
        m_ports.view.setPicture(PictureBox::Image4, nullptr);
    }
    m_ports.pointer.restore();
}

} // namespace qm
