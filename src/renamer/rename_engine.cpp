#include "renamer/rename_engine.h"

#include "renamer/file_renamer.h"
#include "renamer/start_number.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/error_numbers.h"

#include <QStringBuilder>

#include <optional>

namespace qm {

namespace {

// Every fixed text the engine shows, in one place.
namespace text {
const QString confirmQuestion = QStringLiteral("Rename the selected file(s)?");
const QString confirmTitle = QStringLiteral("Rename?");
const QString completeMessage = QStringLiteral("Renaiming Complete");
const QString completeTitle = QStringLiteral("Stop");
const QString errorTitlePrefix = QStringLiteral("Error ");
const QString errorNumberPrefix = QStringLiteral("Error Number = ");
const QString errorDescriptionPrefix = QStringLiteral("Error description = ");
} // namespace text

constexpr int kMaxNumber = 32767;

const QChar kSeparator = QLatin1Char('/');
const QChar kLineBreak = QChar(13);
const QString kKeepNameMarker = QStringLiteral("*");

// The zero prefix of the fixed schemes, from the entry's own number.
QString fixedSchemePrefix(IndexScheme scheme, int k)
{
    switch (scheme) {
    case IndexScheme::Index0001:
        return k <= 9 ? QStringLiteral("000") : k <= 99 ? QStringLiteral("00")
             : k <= 999 ? QStringLiteral("0") : QString();
    case IndexScheme::Index001:
        return k <= 9 ? QStringLiteral("00") : k <= 99 ? QStringLiteral("0") : QString();
    case IndexScheme::Index01:
        return k <= 9 ? QStringLiteral("0") : QString();
    case IndexScheme::OwnStart:
        break;
    }
    return QString();
}

// The own-start prefix for width W and number n; leaves prefix as it was
// where the width's rule names no value for n.
void updateOwnStartPrefix(qsizetype width, int n, QString &prefix)
{
    if (n >= 10000)
        return;
    switch (width) {
    case 4:
        prefix = n < 10 ? QStringLiteral("000") : n < 100 ? QStringLiteral("00")
               : n < 1000 ? QStringLiteral("0") : QString();
        break;
    case 3:
        prefix = n < 10 ? QStringLiteral("00") : n < 100 ? QStringLiteral("0") : QString();
        break;
    case 2:
        if (n >= 10)
            prefix.clear();
        else if (n > 0)
            prefix = QStringLiteral("0");
        break;
    default:
        break;
    }
}

// Gives every entry its IndexText; the first failure ends the numbering.
std::optional<RenameFailure> numberEntries(SelectionList &selection, const RenameSettings &settings)
{
    const int count = selection.size();
    QString zeroPrefix;
    if (settings.Scheme != IndexScheme::OwnStart) {
        for (int k = 1; k <= count; ++k) {
            zeroPrefix = fixedSchemePrefix(settings.Scheme, k);
            selection.entry(k - 1).IndexText = zeroPrefix % QString::number(k);
        }
        return std::nullopt;
    }

    int errorNumber = 0;
    const std::optional<qint16> start = convertStartNumber(settings.StartText, &errorNumber);
    if (!start)
        return RenameFailure{errorNumber, err::description(errorNumber)};
    const qsizetype width = settings.StartText.size();
    for (int k = 1; k <= count; ++k) {
        const int n = *start + k - 1;
        if (n > kMaxNumber)
            return RenameFailure{err::Overflow, err::description(err::Overflow)};
        updateOwnStartPrefix(width, n, zeroPrefix);
        selection.entry(k - 1).IndexText = zeroPrefix % QString::number(n);
    }
    return std::nullopt;
}

// Keeps the renamer's batch open for the lifetime of the guard.
class RenameBatch
{
public:
    explicit RenameBatch(FileRenamer &renamer) : m_renamer(renamer) { m_renamer.beginBatch(); }
    ~RenameBatch() { m_renamer.endBatch(); }
    RenameBatch(const RenameBatch &) = delete;
    RenameBatch &operator=(const RenameBatch &) = delete;

private:
    FileRenamer &m_renamer;
};

QString newPathOf(const SelectionEntry &e, const RenameSettings &s)
{
    if (s.NewName == kKeepNameMarker) {
        if (s.KeepExtension)
            return e.Directory % kSeparator % e.NameHead % e.NameTail;
        return e.Directory % kSeparator % e.NameHead % s.NewExtension;
    }
    const QString &extension = s.KeepExtension ? e.NameTail : s.NewExtension;
    return e.Directory % kSeparator % s.NewName % e.IndexText % QLatin1Char('.') % extension;
}

} // namespace

RenameEngine::RenameEngine(RenameHost &host, MessageBoxes &boxes, FileRenamer &renamer)
    : m_host(host), m_boxes(boxes), m_renamer(renamer)
{
}

void RenameEngine::RenameSelection(SelectionList &selection, const RenameSettings &settings)
{
    // Only the empty text is refused; blanks are a name like any other.
    if (settings.NewName.isEmpty()) {
        m_boxes.show(str(sid::EnterNewNameMessage), MsgButtons::Ok, MsgIcon::Information,
                     m_host.executableName());
        m_host.focusNewNameField();
        return;
    }

    const int count = selection.size();

    m_host.setWaitPointer();
    for (int i = 0; i < count; ++i) {
        SelectionEntry &e = selection.entry(i);
        e.OldPath = e.Directory % kSeparator % e.FileName;
        const qsizetype headLength = e.FileName.indexOf(QLatin1Char('.')) + 1;
        e.NameHead = e.FileName.left(headLength);
        e.NameTail = e.FileName.mid(headLength);
    }
    m_host.restorePointer();

    m_host.setWaitPointer();
    if (const auto failure = numberEntries(selection, settings)) {
        ReportRenameError(failure->number, failure->description);
        return;
    }
    m_host.restorePointer();

    if (m_boxes.show(text::confirmQuestion, MsgButtons::OkCancel, MsgIcon::Question,
                     text::confirmTitle) != MsgAnswer::Ok) {
        m_host.ClearSelection();
        return;
    }

    m_host.setWaitPointer();
    std::optional<RenameFailure> failure;
    {
        const RenameBatch batch(m_renamer);
        for (int i = 0; i < count && !failure; ++i) {
            SelectionEntry &e = selection.entry(i);
            e.NewPath = newPathOf(e, settings);
            failure = m_renamer.rename(e.OldPath, e.NewPath);
        }
    }
    if (failure) {
        ReportRenameError(failure->number, failure->description);
        return;
    }
    m_host.restorePointer();

    m_boxes.show(text::completeMessage, MsgButtons::Ok, MsgIcon::Information, text::completeTitle);
    m_host.refreshFileBrowser();
    m_host.ClearSelection();
}

void RenameEngine::ReportRenameError(int number, const QString &description)
{
    const QString numberText = QString::number(number);
    const QString message = number == err::FileExists
        ? QString(text::errorTitlePrefix % numberText % kLineBreak % str(sid::FileExists))
        : QString(text::errorNumberPrefix % numberText % kLineBreak % text::errorDescriptionPrefix
                  % description);
    m_boxes.show(message, MsgButtons::Ok, MsgIcon::Critical, text::errorTitlePrefix % numberText);
    m_host.ClearSelection();
    m_host.refreshFileBrowser();
    m_host.focusNewNameField();
    m_host.restorePointer();
}

} // namespace qm
