// The document's large load and insertion in a process of its own, so that
// a test can run them under an address-space limit (prlimit --as) and see
// how they end: the real document, the list window's logic recording its
// changes as the window does, the real files and the real memory figures.
//
//   document_memory_child base
//       prints the bytes this process has mapped once it has started
//   document_memory_child largest FILE
//       prints the largest file of FILE's kind (its first 64 KiB) that an
//       open would begin now
//   document_memory_child load FILE [--eat MIB]
//   document_memory_child insert MIB [--eat MIB]
//       opens FILE, or inserts MIB of listed names, into a document that
//       holds a line already; --eat takes that much more memory once the
//       first step has gone in, as something else in the program might.
//
// Exit status: 0 when the text went in whole and nothing was said, 3 when it
// was refused or stopped with the document as it was and the user was told
// so; 4 when the document or the message is wrong (the text in, and a
// message that it is not). A crash is the signal it dies of.

#include "common/list_window_logic_harness.h"
#include "common/mapped_memory.h"
#include "document/document_file_store.h"
#include "document/memory_need.h"
#include "document/rich_text_document.h"
#include "platform/posix_document_files.h"
#include "platform/posix_memory_headroom.h"
#include "resources/string_ids.h"
#include "resources/strings.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace qm;

namespace {

// Memory taken and touched, as another part of the program would.
void eat(qint64 mib)
{
    for (qint64 i = 0; i < mib; ++i) {
        void *block = std::malloc(1 << 20);
        if (!block)
            return;
        std::memset(block, 1, 1 << 20);
    }
}

QString names(qint64 bytes)
{
    QString text;
    text.reserve(bytes);
    for (int i = 0; text.size() < bytes; ++i)
        text += QStringLiteral("/home/user/photos/2023/img_%1.jpg\n").arg(i, 6, 10, QLatin1Char('0'));
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == QLatin1String("base")) {
        std::printf("%lld\n", static_cast<long long>(qm::test::mappedBytes()));
        return 0;
    }

    PosixDocumentFiles files;
    PosixMemoryHeadroom memory;
    RichTextDocument document;
    document.setMemory(&memory);
    DocumentFileStore store(files, document, document, &memory);
    qm::test::ListWindowLogicHarness<qm::test::FakeListPorts<DocumentBuffer &>> list(document);
    document.setSelText(QStringLiteral("a line typed before\n"));
    const QString before = document.text();

    if (mode == QLatin1String("largest")) {
        QFile file(args.value(1));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        const QByteArray start = file.read(1 << 16);
        const std::optional<qint64> room = memory.headroom();
        qint64 lo = 0;
        qint64 hi = qint64(1) << 40;
        while (lo < hi) {
            const qint64 mid = lo + (hi - lo + 1) / 2;
            if (memory::fits(room, memory::toOpen(mid, start, document.textLength())))
                lo = mid;
            else
                hi = mid - 1;
        }
        std::printf("%lld\n", static_cast<long long>(lo));
        return 0;
    }

    const qint64 eatMiB = args.contains(QLatin1String("--eat")) ? args.value(args.indexOf("--eat") + 1).toLongLong()
                                                                : 0;
    QStringList notices;
    document.setNotice([&](const QString &text) { notices << text; });
    bool eaten = false;
    document.setStepReport([&](RichTextDocument::StepKind, qint64 done, qint64 total) {
        if (!eaten && done < total && eatMiB > 0) {
            eaten = true;
            eat(eatMiB);
        }
        return true;
    });

    qint64 expectedLength = 0;
    if (mode == QLatin1String("load")) {
        const QString path = args.value(1);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        expectedLength = file.size() + file.readAll().count('\n');
        const Result<LoadedFile> loaded = store.load(path);
        if (loaded)
            list.logic.startHistoryAtLoad(); // as the open command does
    } else if (mode == QLatin1String("insert")) {
        const QString text = names(args.value(1).toLongLong() << 20);
        expectedLength = before.size() + text.size() + text.count(u'\n');
        document.setSelStart(document.textLength());
        document.setSelText(text);
    } else {
        return 2;
    }

    const int length = document.textLength();
    if (length == expectedLength && notices.isEmpty()) {
        std::printf("whole %d\n", length);
        return 0;
    }
    const QStringList told = {str(sid::DocumentTooLargeForMemory), str(sid::DocumentOutOfMemory)};
    if (document.text() == before && notices.size() >= 1 && told.contains(notices.first())) {
        std::printf("refused %s\n", qPrintable(notices.first()));
        return 3;
    }
    std::printf("wrong: length %d of %lld, %lld notices\n", length, static_cast<long long>(expectedLength),
                static_cast<long long>(notices.size()));
    return 4;
}
