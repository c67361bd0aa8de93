#include "listing/aber_picture_view.h"

#include "browser/browser_file_list.h"
#include "listing/image_picture.h"
#include "listing/picture_view_logic.h"
#include "shell/apply_layout.h"

#include <QAction>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace qm {

namespace {

const char *entryName(PictureMenuEntry entry)
{
    switch (entry) {
    case PictureMenuEntry::selectss: return "selectss";
    case PictureMenuEntry::selects: return "selects";
    case PictureMenuEntry::exe: return "exe";
    case PictureMenuEntry::Allprg: return "Allprg";
    case PictureMenuEntry::DOC: return "DOC";
    case PictureMenuEntry::TXT: return "TXT";
    case PictureMenuEntry::RTF: return "RTF";
    case PictureMenuEntry::pdfiles: return "pdfiles";
    case PictureMenuEntry::alltxt: return "alltxt";
    case PictureMenuEntry::htm: return "htm";
    case PictureMenuEntry::Allinternet: return "Allinternet";
    }
    return "";
}

} // namespace

void AberPictureView::setVisible(PictureViewItem item, bool visible)
{
    QWidget *widget = nullptr;
    switch (item) {
    case PictureViewItem::Label2: widget = m_w.Label2; break;
    case PictureViewItem::Label3: widget = m_w.Label3; break;
    case PictureViewItem::cmdUndo: widget = m_w.cmdUndo; break;
    case PictureViewItem::cmdRedo: widget = m_w.cmdRedo; break;
    case PictureViewItem::Label1: widget = m_w.Label1; break;
    case PictureViewItem::RichTextBox2:
        // The focus-taking button behind the document goes with it; picture
        // view has no use for it.
        m_w.cmdDummy->setVisible(visible);
        widget = m_w.RichTextBox2;
        break;
    case PictureViewItem::Image3: widget = m_w.Image3; break;
    case PictureViewItem::Image4: widget = m_w.Image4; break;
    }
    widget->setVisible(visible);
}

void AberPictureView::setMenuEnabled(PictureMenuEntry entry, bool enabled)
{
    if (QAction *action = m_w.window->findChild<QAction *>(QLatin1String(entryName(entry))))
        action->setEnabled(enabled);
}

void AberPictureView::setViewChecked(bool checked)
{
    m_w.view->setCheckable(true);
    m_w.view->setChecked(checked);
}

void AberPictureView::setPatternText(const QString &text)
{
    // The field's change handler refills the list, only when the text changes.
    m_w.Text2->setText(text);
}

QString AberPictureView::currentFileName() const
{
    const int row = m_w.File1->currentIndex().row();
    if (!m_currentChosen || row < 0 || row >= m_w.File1->names().size())
        return QString();
    return m_w.File1->names().at(row);
}

void AberPictureView::setPicture(PictureBox box, const PictureHandle &picture)
{
    QLabel *label = box == PictureBox::Image3 ? m_w.Image3 : m_w.Image4;
    const auto *image = dynamic_cast<const ImagePicture *>(picture.get());
    if (image)
        label->setPixmap(QPixmap::fromImage(image->image()));
    else
        label->clear();
    if (box == PictureBox::Image3) {
        // A picture decoded smaller than its natural size fills its box even
        // unstretched, as it would at its own size.
        m_previewReduced = image && image->reduced();
        m_w.Image3->setScaledContents(m_previewStretch || m_previewReduced);
    }
}

void AberPictureView::setPreviewStretch(bool on)
{
    m_previewStretch = on;
    m_w.Image3->setScaledContents(on || m_previewReduced);
}

void AberPictureView::setPreviewSize(int widthTwips, int heightTwips)
{
    // From the fixed top-left corner, right and down.
    m_w.Image3->resize(twipsToPixelsX(widthTwips), twipsToPixelsY(heightTwips));
}

void AberPictureView::setSizeLine(const QString &text)
{
    m_w.Label2->setText(text);
}

void AberPictureView::setStretchLine(const QString &text)
{
    m_w.Label3->setText(text);
}

PreviewTrigger::PreviewTrigger(QObject *parent, FileListBox *files, AberPictureView &view, PictureViewLogic &logic)
    : QObject(parent), m_view(view), m_logic(logic)
{
    files->installEventFilter(this);
    files->viewport()->installEventFilter(this);
    connect(files, &QAbstractItemView::clicked, this, &PreviewTrigger::chosen);
    connect(files->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (m_byKey)
            chosen();
    });
    connect(files, &FileListBox::refilled, this, [this] { m_view.setCurrentChosen(false); });
}

void PreviewTrigger::chosen()
{
    m_view.setCurrentChosen(true);
    m_logic.preview();
}

bool PreviewTrigger::eventFilter(QObject *, QEvent *event)
{
    // Seen before the list handles the event: a key press may move the
    // current entry; a mouse press moves it for the click that follows, and
    // the focus arriving sets it without the user.
    switch (event->type()) {
    case QEvent::KeyPress:
        m_byKey = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
        m_byKey = false;
        break;
    default:
        break;
    }
    return false;
}

} // namespace qm
