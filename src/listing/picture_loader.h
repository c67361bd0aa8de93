#pragma once
// The picture loader as picture view needs it: a picture file loaded into a
// picture object whose natural size is known, and the length of a file. The
// pixels stay with the adapter; the logic only passes the object on to the
// window's picture boxes.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace qm {

class Picture
{
public:
    virtual ~Picture() = default;
    // The natural size in HIMETRIC (hundredths of a millimetre).
    virtual int width() const = 0;
    virtual int height() const = 0;
};

// Null is the empty picture.
using PictureHandle = std::shared_ptr<const Picture>;

struct PictureLoad
{
    PictureHandle picture;
    // 0, or the error number: 481 for a file that is not a picture the
    // loader reads, 53, 70 or 75 when the file cannot be read at all.
    int error = 0;
};

struct FileLength
{
    std::int64_t bytes = 0;
    int error = 0; // 0, or 53, 70, 75
};

class PictureLoader
{
public:
    using Done = std::function<void(const PictureLoad &)>;

    virtual ~PictureLoader() = default;
    // Loads the file and calls done once with what it loaded: before
    // startLoad returns, or later from the event loop while a slow picture
    // is drawn elsewhere. Starting another load or cancelLoad() drops a
    // pending one, whose done is never called. An empty path gives the
    // empty picture.
    virtual void startLoad(const QString &path, Done done) = 0;
    virtual void cancelLoad() = 0;
    virtual FileLength fileLength(const QString &path) = 0;
};

} // namespace qm
