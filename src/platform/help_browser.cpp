#include "platform/help_browser.h"

#include "platform/file_name_codec.h"
#include "shell/message_boxes.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// The viewer's own texts.
const char *const windowTitle = "Quillmark Help";
const char *const cannotOpen = "Cannot open the help file %1.";

// The help file is small; anything far larger is not our help file.
constexpr qint64 largestHelpFile = 16 * 1024 * 1024;

// Reads the whole file, through the lossless name codec so that a program
// directory whose name is not valid UTF-8 still finds its help. Only a
// regular file counts.
bool readHelpFile(const QString &path, QByteArray &content)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = encodeFileName(path);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > largestHelpFile) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    content = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

HelpBrowser::HelpBrowser(MessageBoxes *boxes) : m_boxes(boxes) {}

HelpBrowser::~HelpBrowser()
{
    delete m_window.data();
}

QDialog *HelpBrowser::createWindow(QWidget *owner)
{
    auto *window = new QDialog(owner);
    window->setObjectName(QStringLiteral("helpViewer"));
    window->setWindowTitle(QString::fromLatin1(windowTitle));
    window->setModal(false);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setSizeGripEnabled(true);

    auto *text = new QTextBrowser(window);
    text->setObjectName(QStringLiteral("helpText"));
    text->setOpenLinks(true);
    // Links to other sites are not followed from here; the page has none.
    text->setOpenExternalLinks(false);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    buttons->setObjectName(QStringLiteral("helpButtons"));
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("helpClose"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);

    auto *layout = new QVBoxLayout(window);
    layout->addWidget(text);
    layout->addWidget(buttons);

    // A comfortable reading size that still fits the smallest supported screen.
    QSize size(720, 560);
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QSize available = screen->availableGeometry().size();
        size = size.boundedTo(QSize(available.width() * 9 / 10, available.height() * 9 / 10));
    }
    window->resize(size);

    m_window = window;
    m_text = text;
    return window;
}

void HelpBrowser::showContents(const QString &helpFilePath, QWidget *owner)
{
    QByteArray content;
    if (!readHelpFile(helpFilePath, content)) {
        if (m_boxes) {
            m_boxes->show(QString::fromLatin1(cannotOpen).arg(helpFilePath), MsgButtons::Ok,
                          MsgIcon::Exclamation, QString::fromLatin1(windowTitle));
        }
        return;
    }

    QDialog *window = m_window;
    if (!window || !m_text || window->parentWidget() != owner) {
        delete window;
        window = createWindow(owner);
    }

    QStringDecoder decoder = QStringDecoder::decoderForHtml(content);
    const QString html = decoder.isValid() ? decoder.decode(content) : QString::fromUtf8(content);
    QTextDocument *document = m_text->document();
    // Pictures and other pages next to the help file are found beside it.
    const QString directory = QFileInfo(helpFilePath).absolutePath();
    m_text->setSearchPaths({directory});
    document->setBaseUrl(QUrl::fromLocalFile(directory + QLatin1Char('/')));
    m_text->clearHistory();
    m_text->setHtml(html);
    m_text->moveCursor(QTextCursor::Start);
    m_text->verticalScrollBar()->setValue(0);
    m_text->horizontalScrollBar()->setValue(0);

    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace qm
