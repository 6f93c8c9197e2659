/*
 * Builds the whole tone in memory before anything plays it. makeSineTone() works out the frame
 * count, shapes the loudness of each frame and passes the value to putSample(), which encodes it.
 * Channels are interleaved, and all channels of a frame get the same value.
 */
#include "platform/sound/SineTone.h"

#include <QtMath>

#include <algorithm>
#include <cstring>

namespace {

constexpr double kAmplitude = 0.4; // of full scale: audible, never harsh
constexpr int kFadeMs = 5;

void putSample(char* out, QAudioFormat::SampleFormat format, double value)
{
    switch (format) {
    case QAudioFormat::UInt8: {
        // Silence is 128 here, not 0: a value of 0.4 gives 178.8, stored as 179.
        const auto v = static_cast<quint8>(qRound(128.0 + value * 127.0));
        std::memcpy(out, &v, sizeof v);
        break;
    }
    case QAudioFormat::Int16: {
        const auto v = static_cast<qint16>(qRound(value * 32767.0));
        std::memcpy(out, &v, sizeof v);
        break;
    }
    case QAudioFormat::Int32: {
        const auto v = static_cast<qint32>(qRound64(value * 2147483647.0));
        std::memcpy(out, &v, sizeof v);
        break;
    }
    case QAudioFormat::Float: {
        const auto v = static_cast<float>(value);
        std::memcpy(out, &v, sizeof v);
        break;
    }
    default:
        break;
    }
}

} // namespace

QByteArray makeSineTone(const QAudioFormat& format, int hz, int ms)
{
    const int rate = format.sampleRate();
    const int channels = format.channelCount();
    const int sampleBytes = format.bytesPerSample();
    if (rate <= 0 || channels <= 0 || sampleBytes <= 0 || hz <= 0 || ms <= 0)
        return {};

    // Widened before multiplying: 44100 Hz for 60000 ms would overflow an int. 300 ms gives 13230
    // frames.
    const qint64 frames = qint64(rate) * ms / 1000;
    // 220 frames at 44100 Hz; the cap at half the tone keeps the two fades from overlapping.
    const qint64 fadeFrames = std::min<qint64>(qint64(rate) * kFadeMs / 1000, frames / 2);
    QByteArray pcm(frames * channels * sampleBytes, Qt::Uninitialized);
    char* out = pcm.data();
    for (qint64 i = 0; i < frames; ++i) {
        double gain = kAmplitude;
        // Zero for a one-frame tone, which would otherwise divide by zero.
        if (fadeFrames > 0) {
            if (i < fadeFrames)
                gain *= double(i) / double(fadeFrames);
            else if (i >= frames - fadeFrames)
                gain *= double(frames - 1 - i) / double(fadeFrames);
        }
        const double value = gain * qSin(2.0 * M_PI * hz * double(i) / rate);
        for (int c = 0; c < channels; ++c) {
            putSample(out, format.sampleFormat(), value);
            out += sampleBytes;
        }
    }
    return pcm;
}
