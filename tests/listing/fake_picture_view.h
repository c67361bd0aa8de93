#pragma once
// Fakes of picture view's ports: the window's picture controls and a picture
// loader that reports chosen sizes, each recording what was asked of it.

#include "listing/picture_loader.h"
#include "listing/picture_view_port.h"

#include <QHash>
#include <QStringList>

namespace qm::test {

class FakePicture : public Picture
{
public:
    FakePicture(int w, int h, QString path) : m_w(w), m_h(h), m_path(std::move(path)) {}
    int width() const override { return m_w; }
    int height() const override { return m_h; }
    const QString &path() const { return m_path; }

private:
    int m_w;
    int m_h;
    QString m_path;
};

// Files by path: a natural size, or an error number for load or length.
// Loads finish at once, or, deferred, when the test finishes them.
class FakePictureLoader : public PictureLoader
{
public:
    struct File
    {
        int width = 0;
        int height = 0;
        std::int64_t bytes = 0;
        int loadError = 0;
        int lengthError = 0;
    };
    QHash<QString, File> files;
    QStringList loads;
    bool deferred = false;
    QString pending;    // the path of the load not yet finished
    Done pendingDone;
    int cancels = 0;    // pending loads dropped

    void startLoad(const QString &path, Done done) override
    {
        loads << path;
        cancelLoad();
        if (!deferred)
            return done(result(path));
        pending = path;
        pendingDone = std::move(done);
    }
    void cancelLoad() override
    {
        if (!pendingDone)
            return;
        ++cancels;
        pending.clear();
        pendingDone = nullptr;
    }
    // Finishes the pending load; false when there is none.
    bool finish()
    {
        if (!pendingDone)
            return false;
        const Done done = std::exchange(pendingDone, nullptr);
        done(result(std::exchange(pending, QString())));
        return true;
    }
    PictureLoad result(const QString &path) const
    {
        if (path.isEmpty())
            return {};
        const auto it = files.constFind(path);
        if (it == files.cend())
            return {nullptr, 53};
        if (it->loadError)
            return {nullptr, it->loadError};
        return {std::make_shared<FakePicture>(it->width, it->height, path)};
    }
    FileLength fileLength(const QString &path) override
    {
        const auto it = files.constFind(path);
        if (it == files.cend())
            return {0, 53};
        if (it->lengthError)
            return {0, it->lengthError};
        return {it->bytes, 0};
    }
};

class FakePictureView : public PictureViewPort
{
public:
    QHash<PictureViewItem, bool> visible;
    QHash<PictureMenuEntry, bool> menuEnabled;
    bool viewChecked = false;
    QString pattern = QStringLiteral("*.*");
    int patternRefills = 0; // the file list refills when the text changes
    QString current;        // the file list's current entry
    PictureHandle image3, image4;
    bool stretch = true;    // Image3 stretches at start
    int widthTwips = 0, heightTwips = 0;
    QString sizeLine, stretchLine;
    QStringList log;        // every call, in order

    void setVisible(PictureViewItem item, bool on) override
    {
        visible[item] = on;
        log << QStringLiteral("visible %1 %2").arg(int(item)).arg(on);
    }
    void setMenuEnabled(PictureMenuEntry entry, bool on) override
    {
        menuEnabled[entry] = on;
        log << QStringLiteral("menu %1 %2").arg(int(entry)).arg(on);
    }
    void setViewChecked(bool on) override
    {
        viewChecked = on;
        log << QStringLiteral("check %1").arg(on);
    }
    void setPatternText(const QString &text) override
    {
        if (text != pattern) {
            pattern = text;
            ++patternRefills;
            current.clear(); // a refilled list has no current entry
        }
        log << QStringLiteral("pattern ") + text;
    }
    QString currentFileName() const override { return current; }
    void setPicture(PictureBox box, const PictureHandle &p) override
    {
        (box == PictureBox::Image3 ? image3 : image4) = p;
        log << QStringLiteral("picture %1 %2").arg(int(box)).arg(p ? QStringLiteral("set") : QStringLiteral("empty"));
    }
    void setPreviewStretch(bool on) override
    {
        stretch = on;
        log << QStringLiteral("stretch %1").arg(on);
    }
    void setPreviewSize(int w, int h) override
    {
        widthTwips = w;
        heightTwips = h;
        log << QStringLiteral("size %1x%2").arg(w).arg(h);
    }
    void setSizeLine(const QString &t) override
    {
        sizeLine = t;
        log << QStringLiteral("Label2 ") + t;
    }
    void setStretchLine(const QString &t) override
    {
        stretchLine = t;
        log << QStringLiteral("Label3 ") + t;
    }
};

} // namespace qm::test
