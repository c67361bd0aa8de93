// The document files on disk, without the control: the size limit at its
// edge, names that are not UTF-8, and what an atomic write leaves behind.

#include "platform/file_name_codec.h"
#include "platform/posix_document_files.h"
#include "common/failure_text.h"
#include "shell/error_numbers.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "common/character_device.h"
#include "common/test_tree.h"
#include <QtTest>

#include <new>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qm;

namespace {

QStringList entries(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

using qm::test::writeFile;

// The file that was opened, or null.
std::unique_ptr<QFileDevice> opened(Result<std::unique_ptr<QFileDevice>> result)
{
    return result ? std::move(*result) : nullptr;
}

} // namespace

class TestPosixDocumentFiles : public QObject
{
    Q_OBJECT

private slots:
    void sizeLimitIsInclusive_data();
    void sizeLimitIsInclusive();
    void openedFileReadsBlocking();
    void undecodableNames();
    void writeReplacesByRename();
    void newFileGetsTheUsualPermissions();
    void streamedWrite_data();
    void streamedWrite();
    void writesOnlyOverARegularFile_data();
    void writesOnlyOverARegularFile();
    void failuresCarryTheirNumber_data();
    void failuresCarryTheirNumber();

private:
    PosixDocumentFiles m_files;
};

void TestPosixDocumentFiles::sizeLimitIsInclusive_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("opens");
    QTest::newRow("empty") << 0 << true;
    QTest::newRow("one below the limit") << 9 << true;
    QTest::newRow("at the limit") << 10 << true;
    QTest::newRow("one past the limit") << 11 << false;
}

void TestPosixDocumentFiles::sizeLimitIsInclusive()
{
    QFETCH(int, size);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    const QString path = dir.filePath("names.txt");
    const QByteArray bytes(size, 'n');
    QVERIFY(writeFile(path, bytes));
    Result<std::unique_ptr<QFileDevice>> result = m_files.openForReading(path, 10);
    const QString error = test::failureText(result);
    const auto file = opened(std::move(result));
    QCOMPARE(bool(file), opens);
    if (opens) {
        QVERIFY(error.isEmpty());
        QCOMPARE(file->readAll(), bytes);
        QCOMPARE(file->error(), QFileDevice::NoError);
    } else {
        QVERIFY2(error.contains("it is too large to open"), qPrintable(error));
        QVERIFY(error.contains(path));
    }
}

void TestPosixDocumentFiles::openedFileReadsBlocking()
{
    // Opened without blocking, so that a FIFO cannot stall the open; once it
    // is known to be a regular file it reads like any other, and no program
    // started later inherits it.
    QTemporaryDir dir;
    const QString path = dir.filePath("list.rtf");
    QVERIFY(writeFile(path, "{\\rtf1 x}"));
    const auto file = opened(m_files.openForReading(path, 100));
    QVERIFY(file);
    const int flags = ::fcntl(file->handle(), F_GETFL);
    QVERIFY(flags >= 0);
    QCOMPARE(flags & O_NONBLOCK, 0);
    QVERIFY(::fcntl(file->handle(), F_GETFD) & FD_CLOEXEC);
}

void TestPosixDocumentFiles::undecodableNames()
{
    // A Latin-1 name on disk: written and read back under the very same bytes.
    QTemporaryDir dir;
    const QByteArray raw = QFile::encodeName(dir.path()) + "/liste\xE9.txt";
    const QString name = decodeFileName(raw);
    const Result<void> written = m_files.writeAtomically(name, "content");
    QVERIFY2(written, qPrintable(test::failureText(written)));
    struct stat st {};
    QCOMPARE(::stat(raw.constData(), &st), 0);
    QCOMPARE(qint64(st.st_size), qint64(7));
    Result<std::unique_ptr<QFileDevice>> file = m_files.openForReading(name, 100);
    QVERIFY2(file, qPrintable(test::failureText(file)));
    QCOMPARE((*file)->readAll(), QByteArray("content"));
}

void TestPosixDocumentFiles::writeReplacesByRename()
{
    // The new content is a new file renamed over the old one: a reader that
    // had the old file open still reads it whole.
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    QVERIFY(writeFile(path, "old content"));
    const auto before = opened(m_files.openForReading(path, 100));
    QVERIFY(before);
    const Result<void> written = m_files.writeAtomically(path, "new");
    QVERIFY2(written, qPrintable(test::failureText(written)));
    QCOMPARE(before->readAll(), QByteArray("old content"));
    const auto after = opened(m_files.openForReading(path, 100));
    QVERIFY(after);
    QCOMPARE(after->readAll(), QByteArray("new"));
    QCOMPARE(entries(dir), QStringList{"list.txt"});
}

void TestPosixDocumentFiles::newFileGetsTheUsualPermissions()
{
    // The temporary file is private; the saved one is not.
    QTemporaryDir dir;
    const QString path = dir.filePath("new.rtf");
    const mode_t mask = ::umask(022);
    const bool written = m_files.writeAtomically(path, "x").has_value();
    ::umask(mask);
    QVERIFY(written);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
    QCOMPARE(entries(dir), QStringList{"new.rtf"});
}

void TestPosixDocumentFiles::streamedWrite_data()
{
    // The writer's pieces go into the new file as they come; a writer that
    // stops part-way, or throws, leaves the old file and no temporary one.
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("failAt"); // -1: never; 100: throws at piece 2
    QTest::newRow("complete") << 40 << -1;
    QTest::newRow("nothing written") << 0 << -1;
    QTest::newRow("fails part-way") << 40 << 25;
    QTest::newRow("throws part-way") << 40 << 100;
}

void TestPosixDocumentFiles::streamedWrite()
{
    QFETCH(int, pieces);
    QFETCH(int, failAt);
    QTemporaryDir dir;
    const QString path = dir.filePath("list.rtf");
    QVERIFY(writeFile(path, "old content"));
    const QByteArray piece(1 << 16, 'p');
    int written = 0;
    auto writer = [&](QIODevice &device) {
        for (int i = 0; i < pieces; ++i) {
            if (i == failAt)
                return false;
            if (failAt == 100 && i == 2)
                throw std::bad_alloc();
            if (device.write(piece) != piece.size())
                return false;
            ++written;
        }
        return true;
    };
    QString error;
    bool ok = false;
    bool threw = false;
    try {
        const Result<void> result = m_files.writeAtomically(path, DocumentFiles::ContentWriter(writer));
        ok = result.has_value();
        error = test::failureText(result);
    } catch (const std::bad_alloc &) {
        threw = true;
    }
    const auto file = opened(m_files.openForReading(path, 1 << 24));
    QVERIFY(file);
    if (failAt < 0) {
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(file->readAll(), piece.repeated(pieces));
    } else {
        QVERIFY(!ok);
        QCOMPARE(threw, failAt == 100);
        QVERIFY(threw || !error.isEmpty());
        QVERIFY(written > 0);
        QCOMPARE(file->readAll(), QByteArray("old content"));
    }
    QCOMPARE(entries(dir), QStringList{"list.rtf"});
}

void TestPosixDocumentFiles::writesOnlyOverARegularFile_data()
{
    QTest::addColumn<QString>("make");      // what stands at the name
    QTest::addColumn<int>("kind");          // SaveTargetKind, as inspected
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("reason");    // in the write's error; empty: written
    QTest::newRow("nothing") << "nothing" << int(SaveTargetKind::Missing) << false << false << "";
    QTest::newRow("regular file") << "file" << int(SaveTargetKind::Regular) << false << false << "";
    QTest::newRow("read-only file") << "readonly" << int(SaveTargetKind::Regular) << false << true << "";
    QTest::newRow("link to a file") << "link to file" << int(SaveTargetKind::Regular) << true << false << "";
    QTest::newRow("dangling link") << "dangling" << int(SaveTargetKind::DanglingLink) << true << false
                                   << "symbolic link to nothing";
    QTest::newRow("link loop") << "loop" << int(SaveTargetKind::LinkLoop) << true << false << "loop";
    QTest::newRow("fifo") << "fifo" << int(SaveTargetKind::Fifo) << false << false << "named pipe";
    QTest::newRow("link to a character device") << "link to null" << int(SaveTargetKind::CharacterDevice) << true << false
                                       << "character device";
    QTest::newRow("socket") << "socket" << int(SaveTargetKind::Socket) << false << false << "socket";
    QTest::newRow("folder") << "folder" << int(SaveTargetKind::Directory) << false << false << "folder";
}

void TestPosixDocumentFiles::writesOnlyOverARegularFile()
{
    QFETCH(QString, make);
    QFETCH(int, kind);
    QFETCH(bool, throughLink);
    QFETCH(bool, readOnly);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.rtf"));
    const QByteArray name = QFile::encodeName(path);
    const QString real = dir.filePath(QStringLiteral("real.rtf"));
    int socketFd = -1;
    const auto closeSocket = qScopeGuard([&] { if (socketFd >= 0) ::close(socketFd); });
    if (make == QLatin1String("file") || make == QLatin1String("readonly")) {
        QVERIFY(writeFile(path, "old"));
        if (make == QLatin1String("readonly"))
            QVERIFY(::chmod(name.constData(), 0444) == 0);
    } else if (make == QLatin1String("link to file")) {
        QVERIFY(writeFile(real, "old"));
        QVERIFY(::symlink("real.rtf", name.constData()) == 0);
    } else if (make == QLatin1String("dangling")) {
        QVERIFY(::symlink("missing.rtf", name.constData()) == 0);
    } else if (make == QLatin1String("loop")) {
        QVERIFY(::symlink("list.rtf", name.constData()) == 0);
    } else if (make == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(name.constData(), 0644) == 0);
    } else if (make == QLatin1String("link to null")) {
        QVERIFY(qm::test::linkToACharacterDevice(dir.filePath(QStringLiteral("null")), name));
    } else if (make == QLatin1String("socket")) {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path)
            QSKIP("the temporary directory's path is too long for a socket");
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        QVERIFY(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    } else if (make == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    }
    struct stat before {};
    const bool existed = ::lstat(name.constData(), &before) == 0;

    const SaveTarget target = m_files.inspectSaveTarget(path);
    QCOMPARE(int(target.kind), kind);
    QCOMPARE(target.throughLink, throughLink);
    QCOMPARE(target.readOnly, readOnly);

    const Result<void> result = m_files.writeAtomically(path, "new");
    const bool written = result.has_value();
    const QString error = test::failureText(result);
    QCOMPARE(written, reason.isEmpty());
    if (!written) {
        QVERIFY2(error.contains(reason), qPrintable(error));
        // Left exactly as it was: the same entry, of the same type.
        struct stat after {};
        QCOMPARE(::lstat(name.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        left.removeOne(QStringLiteral("null"));
        QCOMPARE(left, QStringList{"list.rtf"});
        return;
    }
    if (make == QLatin1String("link to file")) {
        // Written through: the link stays a link, the file it leads to is new.
        struct stat after {};
        QCOMPARE(::lstat(name.constData(), &after), 0);
        QVERIFY(S_ISLNK(after.st_mode));
        QFile f(real);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("new"));
        return;
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new"));
    // A replaced file keeps its permissions, read-only included.
    struct stat after {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    if (existed)
        QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
}

// Each refusal carries the error number of its cause, beside its words
// (which name the path and say what failed).
void TestPosixDocumentFiles::failuresCarryTheirNumber_data()
{
    QTest::addColumn<QString>("operation"); // "open" or "save"
    QTest::addColumn<QString>("name");      // under the temporary folder; empty: no name at all
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("start");     // of the detail, after the path's quote
    const QString absent = QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("open: no such file") << "open" << "gone.txt" << err::FileNotFound << ": " + absent;
    QTest::newRow("open: through a file") << "open" << "file.txt/x" << err::PathNotFound
                                          << ": " + QString::fromLocal8Bit(std::strerror(ENOTDIR));
    QTest::newRow("open: a folder") << "open" << "folder" << err::PathFileAccess << ": it is a folder";
    QTest::newRow("open: a FIFO") << "open" << "fifo" << err::PathFileAccess << ": it is not a regular file";
    QTest::newRow("open: too large") << "open" << "large.txt" << err::Overflow << ": it is too large to open";
    QTest::newRow("save: no such folder") << "save" << "gone/list.rtf" << err::FileNotFound << ": " + absent;
    QTest::newRow("save: over a folder") << "save" << "folder" << err::PathFileAccess << ": it is a folder.";
    QTest::newRow("save: no name") << "save" << "" << err::BadFileName << "";
    QTest::newRow("save: no rights") << "save" << "locked/list.rtf" << err::PermissionDenied
                                     << ": " + QString::fromLocal8Bit(std::strerror(EACCES));
}

void TestPosixDocumentFiles::failuresCarryTheirNumber()
{
    QFETCH(QString, operation);
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(QString, start);
    if (name.startsWith(QLatin1String("locked/")) && ::geteuid() == 0)
        QSKIP("root writes into a read-only folder");
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("file.txt"), "x"));
    QVERIFY(writeFile(dir.filePath("large.txt"), QByteArray(101, 'x')));
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QVERIFY(QDir(dir.path()).mkdir("locked"));
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600) == 0);
    QVERIFY(QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto unlock = qScopeGuard([&] {
        QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ExeOwner);
    });
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    std::optional<Failure> failure;
    if (operation == QLatin1String("open")) {
        const Result<std::unique_ptr<QFileDevice>> file = m_files.openForReading(path, 100);
        QVERIFY(!file);
        failure = file.error();
        QVERIFY2(failure->detail.startsWith("Cannot open \"" + path + "\"")
                     || failure->detail.startsWith("Cannot read \"" + path + "\""),
                 qPrintable(failure->detail));
    } else {
        const Result<void> written = m_files.writeAtomically(path, "new");
        QVERIFY(!written);
        failure = written.error();
        QVERIFY2(path.isEmpty() ? failure->detail == "No file name given."
                                : failure->detail.startsWith("Cannot save \"" + path + "\""),
                 qPrintable(failure->detail));
    }
    QCOMPARE(failure->number, number);
    QCOMPARE(failure->stringId, 0);
    QVERIFY2(failure->detail.mid(failure->detail.indexOf(QLatin1String("\":")) + 1).startsWith(start),
             qPrintable(failure->detail));
    QCOMPARE(failure->text(), failure->detail);
}

QTEST_GUILESS_MAIN(TestPosixDocumentFiles)
#include "tst_posix_document_files.moc"
