/*
 * Builds the memory the simulated receiver starts with, and turns a memory back into a file or
 * into text. initial() settles on one source from the options and hands a raw memory file on to
 * load(). save() writes the same raw form that load() takes, so the memory kept at exit can start
 * a later run. Functions that can fail return false and leave a message in *error.
 */
#include "SimMemory.h"

#include <QFile>
#include <QSaveFile>

#include "SimOptions.h"
#include "core/link/ImageSheetCopy.h"
#include "core/link/ReceiverModel.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/SettingsSheet.h"

namespace SimMemory {

bool load(const QString& path, ReceiverImage* image, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // Asking for one byte more than fits exposes a file that is too long without reading it whole:
    // it yields 7073 bytes, a short one fewer than 7072, and both fail the size test.
    const QByteArray data = file.read(ReceiverImage::Size + 1);
    if (data.size() != ReceiverImage::Size) {
        *error = QStringLiteral("%1 is not a receiver memory: it must hold exactly %2 bytes")
                     .arg(path)
                     .arg(ReceiverImage::Size);
        return false;
    }
    std::copy(data.cbegin(), data.cend(), image->bytes().begin());
    return true;
}

bool save(const QString& path, const ReceiverImage& image, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    // The result of write() needs no check here: QSaveFile remembers a write error and commit()
    // then fails, leaving a previous file at this path untouched.
    file.write(reinterpret_cast<const char*>(image.bytes().data()), ReceiverImage::Size);
    if (!file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool initial(const SimOptions& options, ReceiverImage* image, QString* error)
{
    *image = ReceiverImage();
    if (!options.memoryFile.isEmpty())
        return load(options.memoryFile, image, error);
    if (options.randomSeed) {
        *image = ReceiverModel::RandomMemory(*options.randomSeed);
        return true;
    }
    // The settings file is copied over a cleared image, so a run without --qel and a run with it
    // start from the same base.
    image->Clear(true);
    if (!options.qelFile.isEmpty()) {
        auto sheet = std::make_unique<SettingsSheet>();
        QelFileReader reader;
        if (!reader.read(options.qelFile, *sheet)) {
            *error = reader.errorString();
            return false;
        }
        CopySheetToImage(*sheet, *image);
    }
    return true;
}

QByteArray hexDump(const ReceiverImage& image)
{
    QByteArray out;
    // Two hex digits a byte and a newline: 221 * (2 * 32 + 1) = 14365 bytes, reserved in one go.
    out.reserve(ReceiverImage::BlockCount * (2 * ReceiverImage::BlockSize + 1));
    for (int b = 0; b < ReceiverImage::BlockCount; ++b) {
        const auto block = image.block(b);
        out += QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size())).toHex();
        out += '\n';
    }
    return out;
}

} // namespace SimMemory
